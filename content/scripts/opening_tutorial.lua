-- After the story: Master Ivo hands over the workshop, then the player is sent to the shop.

function main()
    showMessage("tutorial.opening")
end

function onMessageBoxFinish()
    changeScene(IndexMyShop)
    onFinish()
end
