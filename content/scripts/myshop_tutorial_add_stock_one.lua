-- The add-stock window is open for the first time. The shop clears step 5 when this finishes,
-- and with it the first stocking counts.

function main()
    setMsgBoxModal(false)
    showMessage("tutorial.myshop_add_stock_one")
end

function onMessageBoxFinish()
    hideMessage()
    onFinish()
end
