#pragma once

#include <string>
#include "UI/ControlButtonCustom.h"
#include "platform/scene/Scale9Sprite.h"
#include "platform/scene/ScrollView.h"

#include "platform/base/RefPtr.h"
#include "platform/layout/ControlHandlerResolver.h"
#include "platform/layout/CustomPropertyAssigner.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/MenuItemHandlerResolver.h"
#include "platform/scene/Node.h"

namespace myui {

/// \brief A list's scroll bar: a track with a thumb sized to the visible part of the content, placed
/// by the scroll offset and dragged to scroll the view it is attached to.
///
/// The bar's origin is the middle of the track; the thumb moves along y within the track.
class ScrollBar : public platform::Node,
                  public platform::layout::MemberAssigner,
                  public platform::layout::CustomPropertyAssigner,
                  public platform::layout::MenuItemHandlerResolver,
                  public platform::layout::ControlHandlerResolver {
public:
    static constexpr const char* kLayoutName = "parts/ScrollBar";

    /// A bar built from its layout document ("kivo/alchemy/parts/ScrollBar").
    static ScrollBar* create();
    ~ScrollBar() override;
    const char* getKindName() const override { return "ScrollBar"; }

    virtual platform::Scale9Sprite* getBackgroundSprite() const { return backgroundSprite_.get(); }
    virtual void setBackgroundSprite(platform::Scale9Sprite* sprite);
    virtual ControlButtonCustom* getBarSprite() const { return barSprite_.get(); }
    virtual void setBarSprite(ControlButtonCustom* bar);
    virtual platform::ScrollView* getScrollView() const { return scrollView_.get(); }
    virtual void setScrollView(platform::ScrollView* view);

    bool onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) override;
    bool onAssignCustomProperty(platform::Ref* target, const std::string& name,
                                const platform::layout::CustomValue& value) override;
    platform::layout::MenuHandler onResolveMenuItemHandler(platform::Ref* target,
                                                           const std::string& name) override;
    platform::layout::ControlHandler onResolveControlHandler(platform::Ref* target, const std::string& name,
                                                             std::uint32_t events) override;

    /// The track's length; the track sprite takes it as its height.
    void setTrackLength(float length);
    float getTrackLength() const { return trackLength_; }
    void setLength(float trackLength, float contentLength, float viewLength);
    /// Sizes the thumb to the visible share of the content; the thumb shows only while part of the
    /// content is out of view.
    void setLength(float contentLength, float viewLength);
    /// Places the thumb for a scroll offset: 0 at the bottom, content − view at the top.
    void setBarPosision(float offset);
    float getBarPosition() const { return barPosition_; }
    float getRatio() const { return ratio_; }
    float getContentLength() const { return contentLength_; }
    float getViewLength() const { return viewLength_; }

protected:
    ScrollBar() = default;

private:
    void onButtonEvent(platform::Ref* sender, std::uint32_t event);

    platform::RefPtr<platform::Scale9Sprite> backgroundSprite_;
    platform::RefPtr<ControlButtonCustom> barSprite_;
    platform::RefPtr<platform::ScrollView> scrollView_;
    float trackLength_ = 0;
    float ratio_ = 1;
    float barPosition_ = 0;
    float contentLength_ = 0;
    float viewLength_ = 0;
};

}  // namespace myui
