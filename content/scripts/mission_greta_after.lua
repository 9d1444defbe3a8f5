-- After Elder Greta's request: she points the player to the road to Duskmere.

function main()
    showMessage("mission.107.script")
end

function onMessageBoxFinish()
    hideMessage()
    onFinish()
end
