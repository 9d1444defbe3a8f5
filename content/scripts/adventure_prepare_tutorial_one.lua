-- The preparation window: area and companions.

function main()
    showMessage("tutorial.adventure_prepare")
end

function onMessageBoxFinish()
    onFinish()
end
