-- Second stocking (step 12 not cleared; the stocking itself clears it). Hooks from the add-stock
-- window: 1 opened, 2 a tab selected, 3 an item tapped (its piece window opens), -1 nothing
-- chosen or cancelled, 4 stock added with step 12 newly cleared.

local done = false

function main()
    setMsgBoxModal(false)
    showMessage("tutorial.myshop_add_stock_two")
end

function onCall(step)
    if step == 1 or step == 2 then
        showMessage("tutorial.myshop_add_stock_tab")
    elseif step == 3 then
        showMessage("tutorial.myshop_add_stock_pick")
    elseif step == -1 then
        showMessage("tutorial.myshop_add_stock_retry")
    elseif step == 4 then
        done = true
        showMessage("tutorial.myshop_add_stock_done")
    end
end

function onMessageBoxFinish()
    if done then
        done = false
        hideMessage()
        -- The next lesson, calling customers, starts on the next visit; the report lives here.
        onFinish()
    end
end
