-- Explains calling customers with a magic stone.

function main()
    showMessage("tutorial.myshop_call")
end

function onMessageBoxFinish()
    onFinish()
end
