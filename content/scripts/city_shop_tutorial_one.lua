-- First visit to a city shop.

function main()
    showMessage("tutorial.city_shop")
end

function onMessageBoxFinish()
    onFinish()
end
