-- The compound list opened for the first time.

function main()
    showMessage("tutorial.alchemy_one_2")
end

function onMessageBoxFinish()
    hideMessage()
    onFinish()
end
