-- Step 5: the shelves need stock. Points at the stock button; the add-stock window starts
-- "myshop_tutorial_add_stock_one" when it opens, and this one has nothing more to do.

function main()
    setMsgBoxModal(false)
    showMessage("tutorial.myshop_add_stock")
end

function onCall(step)
    -- The stock button was pressed (no payload while step 5 is open).
    if step == nil then
        hideMessage()
        onFinish()
    end
end
