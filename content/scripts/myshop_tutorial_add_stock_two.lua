-- Second stocking.

function main()
    showMessage("tutorial.myshop_add_stock_two")
end

function onMessageBoxFinish()
    onFinish()
end
