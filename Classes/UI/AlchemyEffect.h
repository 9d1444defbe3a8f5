#pragma once

#include <string>
#include <vector>

#include "Model/_Item.h"
#include "UI/ModalLayer.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/CallFuncResolver.h"
#include "platform/layout/ControlHandlerResolver.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/MenuItemHandlerResolver.h"
#include "platform/scene/Label.h"
#include "platform/scene/Sprite.h"

namespace myui {

/// \brief The result presentation after an alchemy: the materials circle the product, then its
/// name, count and quality are shown; the player may skip to the end.
///
/// Posts "AlchemyEffect::onFinishEffect" with the effect once, when the layout's timeline reaches
/// its end. The player data has already changed when the effect starts, so skipping loses nothing.
class AlchemyEffect : public ModalLayer,
                      public platform::layout::MemberAssigner,
                      public platform::layout::MenuItemHandlerResolver,
                      public platform::layout::ControlHandlerResolver,
                      public platform::layout::CallFuncResolver {
public:
    static constexpr const char* kFinishEvent = "AlchemyEffect::onFinishEffect";
    static constexpr const char* kFinishSequence = "Finish";
    static constexpr int kMaterialRoots = 5;
    static constexpr int kIconHolderTag = 1;

    /// An effect from the layout document at `path` for the result item. Null when the document
    /// cannot be read.
    static AlchemyEffect* create(const std::string& path, int resultItemId, const std::string& name);
    ~AlchemyEffect() override;
    const char* getKindName() const override { return "AlchemyEffect"; }

    /// Adds a material item to the circle (at most five are shown).
    void addItem(const model::_Item::ptr& item);
    void setName(const std::string& text);
    /// Shown as "x%d".
    void setNum(int num);
    /// Shown as "%d".
    void setQuality(int quality);
    /// Removes the "new" mark: the product was made before.
    void disableNewIcon();

    /// Runs the layout's "Finish" sequence; ignored while it runs already.
    void onSkipEffect();
    void onFinishEffect();

    /// Lays the materials out around the circle, then takes the touches.
    void onEnter() override;

    /// The rotation of material root `i` (from 0) among `n`: evenly spaced from the top.
    static float angleFor(int i, int n);

    bool onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) override;
    platform::layout::MenuHandler onResolveMenuItemHandler(platform::Ref* target,
                                                           const std::string& name) override;
    platform::layout::ControlHandler onResolveControlHandler(platform::Ref* target, const std::string& name,
                                                             std::uint32_t events) override;
    platform::layout::CallFuncHandler onResolveCallFunc(platform::Ref* target, const std::string& name) override;

    platform::Node* getRootNode(int i) const;
    platform::Node* getResultItemIcon() const { return resultItemIcon_.get(); }
    platform::Label* getNameLabel() const { return name_.get(); }
    platform::Label* getNumLabel() const { return num_.get(); }
    platform::Label* getQualityLabel() const { return quality_.get(); }
    platform::Sprite* getNewIcon() const { return newIcon_.get(); }
    const model::_Item::list& getItems() const { return items_; }
    bool isFinished() const { return finished_; }

protected:
    AlchemyEffect() = default;

private:
    bool init(const std::string& path, int resultItemId, const std::string& name);
    void layoutMaterials();

    platform::RefPtr<platform::Node> layout_;
    platform::RefPtr<platform::Node> roots_[kMaterialRoots];
    platform::RefPtr<platform::Node> resultItemIcon_;
    platform::RefPtr<platform::Label> name_;
    platform::RefPtr<platform::Label> num_;
    platform::RefPtr<platform::Label> quality_;
    platform::RefPtr<platform::Sprite> newIcon_;
    model::_Item::list items_;
    bool laidOut_ = false;
    bool finished_ = false;
};

}  // namespace myui
