-- The set-item window is open.

function main()
    showMessage("tutorial.myshop_item_set_2")
end

function onMessageBoxFinish()
    onFinish()
end
