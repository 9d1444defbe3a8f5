-- Points the player at the first mission giver.

function main()
    showMessage("tutorial.city_mission")
end

function onMessageBoxFinish()
    onFinish()
end
