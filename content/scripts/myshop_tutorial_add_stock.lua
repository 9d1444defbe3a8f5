-- Points at the stock button.

function main()
    showMessage("tutorial.myshop_add_stock")
end

function onMessageBoxFinish()
    onFinish()
end
