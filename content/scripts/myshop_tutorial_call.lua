-- Calling customers with a magic stone (step 13 not cleared). Hooks: 2 the call dialog shown,
-- 5 it was cancelled, 3 the sales report after the call, 4 the report closed (the shop clears
-- step 13). Then the menu points at the city, where mission 28 waits.

function main()
    setMsgBoxModal(false)
    showMessage("tutorial.myshop_call")
end

function onCall(step)
    if step == 2 then
        showMessage("tutorial.myshop_call_dialog")
    elseif step == 5 then
        showMessage("tutorial.myshop_call_later")
    elseif step == 3 then
        showMessage("tutorial.myshop_call_report")
    elseif step == 4 then
        hideMessage()
        changeScene(IndexCity)
        onFinish()
    end
end
