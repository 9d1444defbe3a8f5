-- First walk through the home city. The city holds the map still until this script finishes and
-- then clears its step (7). Rina's messages block touches while she talks, so the walk is not
-- left half-way; the second message points at Olga's shop, the next lesson.
-- The townspeople's talk ends with the same message event, so only our own messages count.

local step = 0

function main()
    setMsgBoxModal(true)
    showMessage("tutorial.city")
    step = 1
end

function onMessageBoxFinish()
    if step == 1 then
        step = 2
        showMessage("tutorial.city_shop_point")
    elseif step == 2 then
        step = 3
        hideMessage()
        onFinish()
    end
end
