-- First look at the world map (step 9 not cleared; the map holds still). Bram asks for a tap on
-- the first dungeon; the world map posts a hook without payload when a dungeon is tapped, and
-- the preparation window's own script takes over from there.

function main()
    setMsgBoxModal(false)
    showMessage("tutorial.adventure")
end

function onCall(step)
    if step == nil then
        hideMessage()
        onFinish()
    end
end
