-- First battle. The battle tells the script when a member's command window opens (2) and when it
-- closes with a command chosen (3). Nothing else clears step 17, so the script does, once the
-- player has chosen a command and been told to fight.
-- On the board's first walk the board's lesson is still under way: the board clears step 10 on
-- any script's finish, so this one does not finish then but hands back to that lesson, which
-- ends at the goal.

local chosen = false
local finished = false

-- The battle layer and the header it raises stand above the screen's message boxes, so each
-- box is raised over them.
local kOverBattle = 250

function main()
    showMessage("tutorial.battle")
    setMsgBoxZOrder(kOverBattle)
end

function onCall(step)
    if finished then
        return
    end
    if step == 2 and not chosen then
        showMessage("tutorial.battle_command")
        setMsgBoxZOrder(kOverBattle)
    elseif step == 3 and not chosen then
        chosen = true
        showMessage("tutorial.battle_fight")
        setMsgBoxZOrder(kOverBattle)
    end
end

function onMessageBoxFinish()
    if chosen and not finished then
        finished = true
        tutorialClear(17)
        hideMessage()
        if boardLessonOpen then
            boardLessonResumed = true
            nextScript("adventure_map_tutorial_one")
        else
            onFinish()
        end
    end
end
