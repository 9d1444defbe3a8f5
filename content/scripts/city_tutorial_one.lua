-- First walk through a city.

function main()
    showMessage("tutorial.city")
end

function onMessageBoxFinish()
    onFinish()
end
