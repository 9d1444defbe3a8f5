-- The board's first walk (step 10 not cleared): the first throw is a 6 and the party stops on
-- step 6, a sure find. Hooks: 2 the party stopped on step 6, 3 the goal's reward list closed (the
-- board then stays open). The board clears step 10 when this finishes, so it finishes at the goal
-- and takes the player home to the workshop with what was found.
-- Messages leave the board usable: the Roll button and the reward lists take the taps.

local atGoal = false

function main()
    setMsgBoxModal(false)
    -- "battle_tutorial" hands the board back to this lesson after the first battle.
    if boardLessonResumed then
        boardLessonResumed = false
    else
        showMessage("tutorial.adventure_map")
    end
    boardLessonOpen = true
end

function onCall(step)
    if step == 2 then
        showMessage("tutorial.adventure_map_find")
    elseif step == 3 then
        atGoal = true
        showMessage("tutorial.adventure_map_goal")
    end
end

function onMessageBoxFinish()
    if atGoal then
        atGoal = false
        boardLessonOpen = false
        hideMessage()
        onFinish()
        changeScene(IndexAlchemy)
    end
end
