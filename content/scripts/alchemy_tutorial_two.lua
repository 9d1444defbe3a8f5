-- Back from the first adventure with materials: the player is sent to the compound list, where
-- "alchemy_tutorial_two_2" takes over.

function main()
    showMessage("tutorial.alchemy_two")
end

function onMessageBoxFinish()
    hideMessage()
    onFinish()
end
