-- First battle. Nothing else clears step 17, so the script does.

function main()
    showMessage("tutorial.battle")
end

function onMessageBoxFinish()
    tutorialClear(17)
    onFinish()
end
