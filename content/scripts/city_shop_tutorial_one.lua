-- First visit to a city shop: what the shop is for, the tabs, then how to buy.
-- The shop posts the hook (no value) each time a tab is chosen; any message box that ends after
-- the buying hint (the hint itself, or the shopkeeper's own lines once the player is buying)
-- finishes the lesson, and the shop then marks it done.

local stage = "intro"

function main()
    -- The shopkeeper speaks where the shop's own lines appear, under the list.
    local origin = scene:getMessageOrigin()
    setMsgBoxPos(origin.x, origin.y)
    showMessage("tutorial.city_shop")
end

function onMessageBoxFinish()
    if stage == "intro" then
        stage = "tabs"
        showMessage("tutorial.city_shop_tab")
    elseif stage == "buy" then
        stage = "done"
        onFinish()
    end
end

function onCall(arg)
    if stage == "intro" or stage == "tabs" then
        stage = "buy"
        showMessage("tutorial.city_shop_buy")
    end
end
