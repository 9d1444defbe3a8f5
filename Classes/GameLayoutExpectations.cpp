#include "Layer/ShellLayoutExpectations.h"
#include "Model/BattleLayoutExpectations.h"
#include "Model/SpriteLayoutExpectations.h"
#include "Scene/AdventureLayoutExpectations.h"
#include "Scene/AlchemyLayoutExpectations.h"
#include "Scene/BoardLayoutExpectations.h"
#include "Scene/CityLayoutExpectations.h"
#include "Scene/MyShopLayoutExpectations.h"
#include "Scene/OpeningLayoutExpectations.h"
#include "Scene/OtherScreensLayoutExpectations.h"
#include "Scene/ShopLayoutExpectations.h"
#include "UI/EquipmentLayoutExpectations.h"
#include "UI/ItemSelectLayoutExpectations.h"
#include "UI/MessageBoxLayoutExpectations.h"
#include "UI/RewardLayoutExpectations.h"
#include "UI/WidgetLayoutExpectations.h"
#include "platform/layout/LayoutExpectations.h"

namespace platform::layout {

// The one game-wide table of what each layout document must hold for the class that loads it;
// layout-check and the layout tests read it. Every area of the game adds its own part here.
void registerGameLayoutExpectations(LayoutExpectations& table) {
    layer::registerShellLayoutExpectations(table);
    myui::registerWidgetLayoutExpectations(table);
    myui::registerItemSelectLayoutExpectations(table);
    scene::registerAlchemyLayoutExpectations(table);
    myui::registerRewardLayoutExpectations(table);
    model::registerSpriteLayoutExpectations(table);
    scene::registerOtherScreensLayoutExpectations(table);
    model::registerBattleLayoutExpectations(table);
    model::registerBattleScreenLayoutExpectations(table);
    myui::registerMessageBoxLayoutExpectations(table);
    scene::registerCityLayoutExpectations(table);
    scene::registerAdventureLayoutExpectations(table);
    scene::registerBoardLayoutExpectations(table);
    scene::registerMyShopLayoutExpectations(table);
    scene::registerOpeningLayoutExpectations(table);
    scene::registerShopLayoutExpectations(table);
    myui::registerEquipmentLayoutExpectations(table);
}

}  // namespace platform::layout
