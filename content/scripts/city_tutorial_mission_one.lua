-- The first mission (28), the last step of the main tutorial. While it is the
-- tutorial's mission the city posts a hook at each step:
--   2 the offer opened, 3 accepted, 4 the delivery opened, 5 every order has enough,
--   6 delivered (the clearing plays), 7 the reward closed (the city clears step 14).
-- The messages do not block touches: the dialogs' buttons must keep working under them.
-- At the end step 15 starts the equipment lesson in the workshop, and the menu points there.

local finishing = false

function main()
    setMsgBoxModal(false)
    showMessage("tutorial.city_mission")
end

function onCall(step)
    if step == 2 then
        showMessage("tutorial.mission_offer")
    elseif step == 3 then
        showMessage("tutorial.mission_accepted")
    elseif step == 4 then
        showMessage("tutorial.mission_deliver")
    elseif step == 5 then
        showMessage("tutorial.mission_enough")
    elseif step == 6 then
        hideMessage()
    elseif step == 7 then
        finishing = true
        setMsgBoxModal(true)
        showMessage("tutorial.mission_done")
    end
end

function onMessageBoxFinish()
    if not finishing then return end
    finishing = false
    hideMessage()
    tutorialClear(15)
    changeScene(IndexAlchemy)
    onFinish()
end
