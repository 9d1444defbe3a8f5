-- Introduces the equipment view. The alchemy screen locks its list buttons and the menu while
-- this runs; the equipment view posts 2 when it opens and clears the tutorial when it closes.

function main()
    showMessage("tutorial.equipment_two")
end

function onCall(step)
    if step == 2 then
        showMessage("tutorial.equipment_two_open")
    end
end

function onMessageBoxFinish()
    -- Without an equipment view to open, the locked buttons must not stay locked.
    if allButton then allButton:setEnabled(true) end
end
