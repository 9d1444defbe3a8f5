-- The equipment lesson. The alchemy screen locks its list buttons and the menu while this runs;
-- the equipment windows keep the player on one path and report each step:
--   2  the party list opened          5  an item chosen in the list
--   3  a character opened             6  a long press in the quality window (the item card)
--   4  the weapon slot tapped         7  the piece put on
-- The equipment view clears the lesson when it closes and goes back to the alchemy screen.

local steps = {
    [2] = "tutorial.equipment_list",
    [3] = "tutorial.equipment_view",
    [4] = "tutorial.equipment_items",
    [5] = "tutorial.equipment_quality",
    [6] = "tutorial.equipment_detail",
    [7] = "tutorial.equipment_done",
}
local done = false

function main()
    showMessage("tutorial.equipment_start")
end

function onCall(step)
    local key = steps[step]
    if key then
        if step == 7 then done = true end
        showMessage(key)
    end
end

function onMessageBoxFinish()
    if done then onFinish() end
end
