-- Back from the first adventure with materials.

function main()
    showMessage("tutorial.alchemy_two")
end

function onMessageBoxFinish()
    onFinish()
end
