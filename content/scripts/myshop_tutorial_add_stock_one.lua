-- The add-stock window is open for the first time.

function main()
    showMessage("tutorial.myshop_add_stock_one")
end

function onMessageBoxFinish()
    onFinish()
end
