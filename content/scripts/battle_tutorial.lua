-- First battle. The battle tells the script when a member's command window opens (2) and when it
-- closes with a command chosen (3). Nothing else clears step 17, so the script does, once the
-- player has chosen a command and been told to fight.
-- On the board's first walk the board's lesson is still under way: the board clears step 10 on
-- any script's finish, so this one does not finish then but hands back to that lesson, which
-- ends at the goal.

local chosen = false
local finished = false

-- The battle lies over the board above the message boxes' usual place: each message is brought in
-- front of it, or it would wait unseen behind the fighters.
local kInFrontOfTheBattle = 300

local function say(key)
    showMessage(key)
    setMsgBoxZOrder(kInFrontOfTheBattle)
end

function main()
    say("tutorial.battle")
end

function onCall(step)
    if finished then
        return
    end
    if step == 2 and not chosen then
        say("tutorial.battle_command")
    elseif step == 3 and not chosen then
        chosen = true
        say("tutorial.battle_fight")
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
