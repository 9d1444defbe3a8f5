-- Guides the first alchemy to the Healing Salve.

function main()
    showMessage("tutorial.alchemy_two_2")
end

function onMessageBoxFinish()
    onFinish()
end
