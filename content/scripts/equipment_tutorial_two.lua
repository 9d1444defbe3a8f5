-- Introduces the equipment view.

function main()
    showMessage("tutorial.equipment_two")
end

function onMessageBoxFinish()
    onFinish()
end
