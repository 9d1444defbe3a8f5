-- First battle. Nothing else clears step 17, so the script does.
-- On the board's first walk the board's lesson is still under way: the board clears step 10 on
-- any script's finish, so this one does not finish then but hands back to that lesson, which
-- ends at the goal.

function main()
    showMessage("tutorial.battle")
end

function onMessageBoxFinish()
    tutorialClear(17)
    hideMessage()
    if boardLessonOpen then
        boardLessonResumed = true
        nextScript("adventure_map_tutorial_one")
    else
        onFinish()
    end
end
