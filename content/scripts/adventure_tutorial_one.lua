-- First look at the world map.

function main()
    showMessage("tutorial.adventure")
end

function onMessageBoxFinish()
    onFinish()
end
