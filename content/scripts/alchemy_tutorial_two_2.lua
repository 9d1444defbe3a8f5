-- Guides the first alchemy once the compound list is open: the Healing Salve, its slots, the
-- start, and on to the shop. The alchemy screen posts a hook at each step:
--   nil        an entry opened (the alchemy window)
--   -2         a slot tapped (its material window opened); 3 also when slot 1 is not full
--   4 to 8     a material window closed full (slot + 3); -1 closed while not full
--   -3         the alchemy started
--   7          the alchemy window closed after the alchemy
-- 7 is also slot 4 closed full, so it means the close only once the alchemy has started.

local filled = {}
local started = false
local done = false

function main()
    showMessage("tutorial.alchemy_two_2")
end

function onCall(step)
    if started then
        if step == 7 then
            done = true
            showMessage("tutorial.alchemy_two_done")
        end
    elseif step == nil then
        showMessage("tutorial.alchemy_two_window")
    elseif step == -2 then
        showMessage("tutorial.alchemy_two_pick")
    elseif step == -1 then
        showMessage("tutorial.alchemy_two_short")
    elseif type(step) == "number" and step >= 4 and step <= 8 then
        if not filled[step] then
            filled[step] = true
            showMessage("tutorial.alchemy_two_filled")
        end
    elseif step == -3 then
        started = true
        showMessage("tutorial.alchemy_two_started")
    end
end

function onMessageBoxFinish()
    if done then
        -- Points at the shop button; the player goes there with a tap.
        hideMessage()
        changeScene(IndexMyShop)
        onFinish()
    end
end
