#pragma once

#include <climits>
#include <string>

#include "UI/ModalLayer.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/ControlHandlerResolver.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/MenuItemHandlerResolver.h"
#include "platform/scene/Label.h"

namespace myui {

/// \brief The modal number entry for quantities: digits typed replace the preset value, then
/// append, never beyond the maximum.
///
/// Posts "NumPad::onFinish" or "NumPad::onCancel" with the pad as the object and then removes
/// itself; listeners read the value with `getNum()`. The pad does not enforce the minimum on
/// finish: owners clamp.
class NumPad : public ModalLayer,
               public platform::layout::MemberAssigner,
               public platform::layout::MenuItemHandlerResolver,
               public platform::layout::ControlHandlerResolver {
public:
    static constexpr const char* kFinishEvent = "NumPad::onFinish";
    static constexpr const char* kCancelEvent = "NumPad::onCancel";

    /// A pad built from "kivo/alchemy/parts/NumPad" over the dimmer.
    static NumPad* create();
    ~NumPad() override;
    const char* getKindName() const override { return "NumPad"; }

    virtual platform::Label* getDisplay() const { return display_.get(); }
    virtual void setDisplay(platform::Label* label) { display_ = label; }
    virtual platform::Label* getTitle() const { return title_.get(); }
    virtual void setTitleLabel(platform::Label* label) { title_ = label; }
    virtual platform::Label* getMaxNumText() const { return maxNumText_.get(); }
    virtual void setMaxNumText(platform::Label* label) { maxNumText_ = label; }
    virtual int getNum() const { return num_; }
    virtual void setNum(int num) { num_ = num; }
    virtual int getMaxNum() const { return maxNum_; }
    virtual void setMaxNum(int maxNum) { maxNum_ = maxNum; }
    virtual int getMinNum() const { return minNum_; }
    virtual void setMinNum(int minNum) { minNum_ = minNum; }
    virtual bool getDoneFirstInput() const { return doneFirstInput_; }
    virtual void setDoneFirstInput(bool done) { doneFirstInput_ = done; }
    bool onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) override;
    platform::layout::MenuHandler onResolveMenuItemHandler(platform::Ref* target,
                                                           const std::string& name) override;
    platform::layout::ControlHandler onResolveControlHandler(platform::Ref* target, const std::string& name,
                                                             std::uint32_t events) override;

    void setTitle(const char* title);
    bool isValid() const { return minNum_ <= num_ && num_ <= maxNum_; }

    /// Showing the pad brings the value into range and shows it with the maximum.
    void onEnter() override;

    void onTap(platform::Ref* sender);
    void onDelete();
    void onFinish();
    void onCancel();

protected:
    NumPad() = default;

private:
    void showNum();
    void close(const char* key);

    platform::RefPtr<platform::Label> display_;
    platform::RefPtr<platform::Label> title_;
    platform::RefPtr<platform::Label> maxNumText_;
    int num_ = 0;
    int maxNum_ = INT_MAX;
    int minNum_ = 0;
    bool doneFirstInput_ = false;
};

}  // namespace myui
