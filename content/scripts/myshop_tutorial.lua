-- First visit to the player shop. The shop clears step 2 when this finishes; the lesson on
-- setting out an item kind follows at once. The message does not block the shop's buttons.

function main()
    setMsgBoxModal(false)
    showMessage("tutorial.myshop")
end

function onMessageBoxFinish()
    hideMessage()
    onFinish()
    nextScript("myshop_tutorial_item_set")
end
