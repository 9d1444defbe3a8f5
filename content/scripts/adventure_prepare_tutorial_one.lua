-- The preparation window on the first setting out. Its hooks:
--   2 an area chosen, 3 a companion taken along, 4 Finish with enough power (the confirmation
--   shows), 5 confirmed (the board opens; setting out clears step 9).
-- The messages do not block touches, so the window's lists and buttons stay usable.

local companion = false

function main()
    setMsgBoxModal(false)
    showMessage("tutorial.adventure_prepare")
end

function onCall(step)
    if step == 2 then
        companion = false
        showMessage("tutorial.adventure_companion")
    elseif step == 3 then
        -- Posted on every pick while one is chosen: say it once.
        if not companion then
            companion = true
            showMessage("tutorial.adventure_finish")
        end
    elseif step == 4 then
        showMessage("tutorial.adventure_confirm")
    elseif step == 5 then
        hideMessage()
        onFinish()
    end
end
