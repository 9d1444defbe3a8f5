-- After the story: Master Ivo hands over the workshop and a first herb, then sends the player to
-- the shop. The opening screen records the step when this script finishes.

function main()
    if itemSp then
        local centre = scene:getContentCenterWithoutMSGBox()
        itemSp:setPosition(centre.x, centre.y)
        itemSp:setScale(2)
        scene:addChild(itemSp)
    end
    showMessage("tutorial.opening")
end

function onMessageBoxNext() end
function onMessageBoxEvent(n) end
function onCall(arg) end

function onMessageBoxFinish()
    hideMessage()
    -- The menu is hidden here, so this moves on at once.
    changeScene(IndexMyShop)
    onFinish()
end
