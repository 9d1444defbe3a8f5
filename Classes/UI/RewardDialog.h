#pragma once

#include <set>

#include <string>

#include "Model/RewardData.h"
#include "UI/TapItemBase.h"

namespace myui {

/// \brief One reward shown in a small window of its kind, closed by a tap on its button.
///
/// The window's layout follows the kind ("dialog/GetDialogItem" and its siblings). A reward with
/// nothing to show (a kind outside the nine, a city object that is neither a gate nor a shop, a
/// record the game data lacks) loads no layout and moves its owner on by itself (`skipNext`).
class RewardDialog : public TapItemBase {
public:
    static constexpr const char* kDummyText = "----DUMMY----";

    static RewardDialog* create();
    const char* getKindName() const override { return "RewardDialog"; }

    using TapItemBase::setup;
    /// Chooses the layout for the reward's kind and fills it.
    virtual void setup(const model::RewardData& reward);
    /// Items that were new to the player before a grant made ahead of the window; when given, the
    /// "new" mark follows it instead of the collection (which the grant has already filled).
    void setNewItemsBeforeGrant(const std::set<int>* itemIds) { newBeforeGrant_ = itemIds; }
    /// Posts "TapItemBase::onSelectItem" with the dialog on the queue, as a tap would at once.
    void skipNext();
    bool isSkipped() const { return skipped_; }
    const model::RewardData& getReward() const { return reward_; }

    /// The layout document of a kind; null for a kind no window shows.
    static const char* layoutFor(const model::RewardData& reward);

    bool onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) override;

    platform::Label* getNumLabel() const { return num_.get(); }
    platform::Label* getQualityLabel() const { return quality_.get(); }
    platform::Sprite* getNewIcon() const { return newIcon_.get(); }

protected:
    RewardDialog() = default;

private:
    bool load(const char* layout, int id);
    void setNum(int n);
    void setQuality(int quality);
    void showItem(const model::RewardData& reward);
    void showShopItemExt(const model::RewardData& reward);
    void showCompanion(const model::RewardData& reward);
    void showMapObject(const model::RewardData& reward);
    void showCityObject(const model::RewardData& reward);
    void showIcon(platform::Sprite* sprite);

    model::RewardData reward_;
    bool skipped_ = false;
    platform::RefPtr<platform::Label> num_;
    platform::RefPtr<platform::Label> quality_;
    platform::RefPtr<platform::Sprite> newIcon_;
    const std::set<int>* newBeforeGrant_ = nullptr;
};

}  // namespace myui
