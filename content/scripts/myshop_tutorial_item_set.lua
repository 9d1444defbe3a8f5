-- Asks the player to choose an item kind for display.

function main()
    showMessage("tutorial.myshop_item_set")
end

function onMessageBoxFinish()
    onFinish()
end
