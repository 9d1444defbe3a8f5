-- First visit to the player shop.

function main()
    showMessage("tutorial.myshop")
end

function onMessageBoxFinish()
    onFinish()
end
