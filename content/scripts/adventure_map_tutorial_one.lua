-- The adventure board and its die. The lesson stays open while the party walks: the first throw
-- always shows 6 and lands on step 6; closing the goal's rewards ends it and leads to alchemy,
-- where the finds are used.

local done = false

function main()
    showMessage("tutorial.adventure_map")
end

function onCall(step)
    if step == 2 then
        showMessage("tutorial.adventure_map_find")
    elseif step == 3 then
        done = true
        showMessage("tutorial.adventure_map_goal")
    end
end

function onMessageBoxFinish()
    hideMessage()
    if done then
        onFinish()
        changeScene(IndexAlchemy)
    end
end
