-- First visit to the alchemy screen.

function main()
    showMessage("tutorial.alchemy_one")
end

function onMessageBoxFinish()
    hideMessage()
    onFinish()
end
