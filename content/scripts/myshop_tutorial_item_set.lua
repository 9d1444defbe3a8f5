-- Step 4: choose an item kind for display. Only the set-item button works until its window
-- opens; the window starts "myshop_tutorial_item_set_2", which unlocks the rest.

local locked = {addStockButton, sellInfoButton, levelupButton, setupShopButton, callButton}

function main()
    for _, button in pairs(locked) do button:setEnabled(false) end
    setMsgBoxModal(false)
    showMessage("tutorial.myshop_item_set")
end
