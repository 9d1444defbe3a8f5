#pragma once

#include <cstddef>
#include <set>
#include <utility>
#include <vector>

#include "Event/IEventListener.h"
#include "Model/RewardData.h"
#include "UI/ModalLayer.h"
#include "platform/base/RefPtr.h"

namespace myui {
class RewardDialog;
}

namespace layer {

/// \brief Shows a list of rewards one window after another, each closed by a tap, then posts
/// "RewardDialogLayer::onClose" (queued, with the layer) once and removes itself.
///
/// The caller positions the layer (the windows centre on it), attaches any object it wants back
/// with the notice, sets the list and adds the layer to its scene.
class RewardDialogLayer : public myui::ModalLayer, public event::IEventListener {
public:
    static constexpr const char* kCloseEvent = "RewardDialogLayer::onClose";

    static RewardDialogLayer* create();
    ~RewardDialogLayer() override;
    const char* getKindName() const override { return "RewardDialogLayer"; }

    /// Replaces the list and starts it from its first reward.
    void setRewardData(const std::vector<model::RewardData>& rewards);
    const std::vector<model::RewardData>& getRewardData() const { return rewards_; }
    /// For a list granted before it is shown: the items that were new until that grant.
    void setNewItemsBeforeGrant(std::set<int> itemIds) {
        newBeforeGrant_ = std::move(itemIds);
        hasNewBeforeGrant_ = true;
    }
    /// Any object the caller wants back with the close notice; not retained.
    void setObject(platform::Ref* object) { object_ = object; }
    platform::Ref* getObject() const { return object_; }

    /// Shows the next reward in place of the current window.
    void showRewardData();
    bool isNext() const { return next_ < rewards_.size(); }
    void onClose();

    myui::RewardDialog* getDialog() const;
    std::size_t getNextIndex() const { return next_; }

    void onEnter() override;
    void onExit() override;
    platform::Ref* ccObject() override { return this; }
    void onEvent(event::Event* event) override;

protected:
    RewardDialogLayer() = default;

private:
    std::vector<model::RewardData> rewards_;
    std::size_t next_ = 0;
    platform::RefPtr<platform::Node> dialog_;
    platform::Ref* object_ = nullptr;
    bool closed_ = false;
    std::set<int> newBeforeGrant_;
    bool hasNewBeforeGrant_ = false;
};

}  // namespace layer
