-- The set-item window is open (step 4 not cleared). Hooks: 3 a tab selected, 4 an item kind
-- toggled with at least one on display. Closing the window clears step 4 and starts
-- "myshop_tutorial_add_stock".

local shown = false

function main()
    -- Whatever the entry lesson locked is usable again once the window is closed.
    for _, button in pairs({addStockButton, sellInfoButton, levelupButton, setupShopButton, callButton}) do
        button:setEnabled(true)
    end
    setMsgBoxModal(false)
    showMessage("tutorial.myshop_item_set_2")
end

function onCall(step)
    if step == 3 then
        showMessage("tutorial.myshop_item_set_tab")
    elseif step == 4 and not shown then
        shown = true
        showMessage("tutorial.myshop_item_set_done")
    end
end
