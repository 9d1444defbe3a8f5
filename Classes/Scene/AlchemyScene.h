#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Event/IEventListener.h"
#include "Model/_Compound.h"
#include "Model/_UserCompound.h"
#include "Scene/BaseScene.h"
#include "UI/AlchemyWindow.h"
#include "UI/TabWindow.h"
#include "UI/TapItem.h"
#include "Util/IScriptValueBinder.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/scene/ControlButton.h"

namespace event {
class Event;
}

namespace scene {

/// \brief The alchemy screen: the compounds the player knows by category, the recipe list, the
/// alchemy window of one compound and the equipment button, with the tutorial hooks.
class AlchemyScene : public BaseScene,
                     public event::IEventListener,
                     public platform::layout::MemberAssigner,
                     public util::IScriptValueBinder {
public:
    enum Mode { kModeNone = 0, kModeCompoundList = 1, kModeAlchemyWindow = 2, kModeRecipeList = 3, kModeEquipment = 4 };

    static constexpr const char* kLayoutPath = "kivo/alchemy/scene/Alchemy";
    static constexpr const char* kSubMenu = "parts/SubMenuAlchemy";
    static constexpr const char* kListPath = "kivo/alchemy/parts/TabWindow";
    static constexpr const char* kRecipeListPath = "kivo/alchemy/parts/TabWindowSingleRecipe";
    static constexpr const char* kCompoundEntryPath = "kivo/alchemy/parts/TapItemAlchemy";
    static constexpr const char* kRecipeEntryPath = "kivo/alchemy/parts/TapItemCommon";
    static constexpr const char* kScriptHookEvent = "ScriptRunner::callScriptFunc()";
    static constexpr int kCategories = 5;

    /// What this screen needs from parts that come later (the script runner, the message boxes,
    /// the equipment window). Each does nothing until the game installs the real one.
    struct Hooks {
        std::function<void(const std::string& scriptName)> runScript;
        std::function<void(const std::string& messageKey)> showMessage;
        std::function<void(bool visible)> setMessagesVisible;
        /// Opens the equipment window over `scene`; false when there is none yet.
        std::function<bool(AlchemyScene* scene)> openEquipment;
    };
    static void setHooks(Hooks hooks);
    static const Hooks& hooks();

    static AlchemyScene* create();
    ~AlchemyScene() override;
    const char* getKindName() const override { return "AlchemyScene"; }

    int getMode() const { return mode_; }
    bool getTutorialFlag() const { return tutorialFlag_; }
    platform::Node* getLayoutRoot() const { return layoutRoot_.get(); }
    myui::TabWindow* getCompoundList() const { return compoundList_.get(); }
    myui::TabWindow* getRecipeList() const { return recipeList_.get(); }
    myui::AlchemyWindow* getAlchemyWindow() const { return alchemyWindow_.get(); }
    platform::ControlButton* getAllButton() const { return allButton_.get(); }
    platform::ControlButton* getRecipeButton() const { return recipeButton_.get(); }
    platform::ControlButton* getEquipmentButton() const { return equipmentButton_.get(); }

    void showAlchemy(int recipeItemId);
    /// Turns the pending compounds of `category` into list entries (once per category).
    void setupTabItem(int category);
    /// Marks one entry of the compound list from counts, made records and the player's level.
    static void setAlchemyPanelItem(myui::TapItem* item, const model::_Compound& compound, int playerLevel,
                                    const std::map<int, int>& counts,
                                    const std::map<int, model::_UserCompound::ptr>& made);
    /// Marks every entry of the compound list again, with fresh counts.
    void updateAlchemyPanel();
    void onAlchemySelectItem(myui::TapItem* item);
    void onAlchemy();
    void onRecipe();
    void onCharaEquip();

    /// The values tutorial scripts reach the screen through, by name.
    std::vector<std::pair<std::string, platform::Ref*>> getScriptValues() const;
    void bindScriptValue(lua_State* L) override;

    platform::Ref* ccObject() override { return this; }
    void onEvent(event::Event* event) override;
    bool onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) override;
    platform::layout::MenuHandler onResolveMenuItemHandler(platform::Ref* target,
                                                           const std::string& name) override;
    platform::layout::ControlHandler onResolveControlHandler(platform::Ref* target, const std::string& name,
                                                             std::uint32_t events) override;

    void onEnter() override;
    void onExit() override;

protected:
    AlchemyScene() = default;

private:
    void runTutorialOnEnter();
    void openAlchemyWindow(int compoundId);
    void closeAlchemyWindow(myui::AlchemyWindow* window);
    void onListClosed(myui::TabWindow* window);
    void onScriptFinished(event::Event* event);
    void onEquipmentClosed();
    void cleanupEvent();

    platform::RefPtr<platform::Node> layoutRoot_;
    platform::RefPtr<myui::TabWindow> compoundList_;
    platform::RefPtr<myui::TabWindow> recipeList_;
    platform::RefPtr<myui::AlchemyWindow> alchemyWindow_;
    platform::RefPtr<platform::ControlButton> allButton_;
    platform::RefPtr<platform::ControlButton> recipeButton_;
    platform::RefPtr<platform::ControlButton> equipmentButton_;
    std::map<int, model::_Compound::list> pendingCompounds_;
    int mode_ = kModeNone;
    bool tutorialFlag_ = false;
};

}  // namespace scene
