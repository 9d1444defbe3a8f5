-- The add-stock window is open for the first time (step 4 cleared, 5 not). Hooks: none when a tab
-- is chosen or the window opens again, 3 an item tapped (its piece window opens), -1 nothing
-- chosen or cancelled, 4 the stock is on the shelf. The lesson ends only after that, and the
-- shop then clears step 5, so this first stocking is not taken for the second (step 12).

local done = false

function main()
    setMsgBoxModal(false)
    showMessage("tutorial.myshop_add_stock_one")
end

function onCall(step)
    if done then return end
    if step == nil then
        showMessage("tutorial.myshop_add_stock_tab")
    elseif step == 3 then
        showMessage("tutorial.myshop_add_stock_pick")
    elseif step == -1 then
        showMessage("tutorial.myshop_add_stock_retry")
    elseif step == 4 then
        done = true
        showMessage("tutorial.myshop_add_stock_first_done")
    end
end

function onMessageBoxFinish()
    if done then
        hideMessage()
        -- The workshop's lesson is next: point at its menu button.
        changeScene(IndexAlchemy)
        onFinish()
    end
end
