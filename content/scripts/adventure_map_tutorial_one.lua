-- The adventure board and its die.

function main()
    showMessage("tutorial.adventure_map")
end

function onMessageBoxFinish()
    onFinish()
end
