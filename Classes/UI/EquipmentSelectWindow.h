#pragma once

#include "Event/IEventListener.h"
#include "Model/BattleChara.h"
#include "UI/TabWindow.h"
#include "platform/base/RefPtr.h"
#include "platform/scene/Node.h"

namespace myui {

class BattleCharaDetail;

/// \brief The party for the equipment screen: the player's own character and every owned
/// companion; a tap opens that character's equipment view.
///
/// Posts "EquipmentSelectWindow::onClose" with itself when its list is closed, then removes itself.
class EquipmentSelectWindow : public platform::Node, public event::IEventListener {
public:
    static constexpr const char* kCloseEvent = "EquipmentSelectWindow::onClose";
    static constexpr const char* kWindowPath = "kivo/alchemy/parts/TabWindowSingle";
    static constexpr const char* kEntryPath = "kivo/alchemy/parts/TapItemCompanion";

    static EquipmentSelectWindow* create();
    ~EquipmentSelectWindow() override;
    const char* getKindName() const override { return "EquipmentSelectWindow"; }

    TabWindow* getTabWindow() const { return tabWindow_.get(); }
    model::BattleChara* getBattleChara() const { return chara_.get(); }
    BattleCharaDetail* getDetail() const { return detail_.get(); }
    /// Opens the equipment view of entry `id` (0 the player, else a companion row id).
    void openChara(int id);

    void onEnter() override;
    void onExit() override;
    void onEvent(event::Event* event) override;
    platform::Ref* ccObject() override { return this; }

protected:
    EquipmentSelectWindow() = default;
    bool init();

private:
    bool ownsEntry(platform::Ref* object) const;
    void close();
    void releaseChara();

    platform::RefPtr<TabWindow> tabWindow_;
    platform::RefPtr<model::BattleChara> chara_;
    platform::RefPtr<BattleCharaDetail> detail_;
};

}  // namespace myui
