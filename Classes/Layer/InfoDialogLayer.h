#pragma once

#include "Layer/ModalDialogLayer.h"
#include "platform/base/RefPtr.h"
#include "platform/scene/ControlButton.h"
#include "platform/scene/Label.h"

namespace layer {

/// \brief The generic title, body, OK and Cancel dialog; answers "InfoDialog::OK" or "InfoDialog::Cancel".
///
/// Listeners cast the event's object back to the dialog and tell questions apart by `getType()`
/// and `getObject()`. Every answer closes the dialog, so each answer is posted at most once.
class InfoDialogLayer : public ModalDialogLayer {
public:
    static constexpr const char* kOkKey = "InfoDialog::OK";
    static constexpr const char* kCancelKey = "InfoDialog::Cancel";
    static constexpr const char* kDefaultPath = "kivo/alchemy/dialog/InfoDialog";
    static constexpr const char* kSinglePath = "kivo/alchemy/dialog/InfoDialogSingle";

    /// Autoreleased; null when `path` cannot be read.
    static InfoDialogLayer* create(const char* path);
    /// With OK and Cancel.
    static InfoDialogLayer* create();
    /// With a single OK button.
    static InfoDialogLayer* createSingle();

    const char* getKindName() const override { return "InfoDialogLayer"; }

    bool init();
    bool init(const char* path) override;
    void onClose() override;

    platform::layout::ControlHandler onResolveControlHandler(platform::Ref* target, const std::string& name,
                                                             std::uint32_t events) override;
    platform::layout::CallFuncHandler onResolveCallFunc(platform::Ref* target, const std::string& name) override;
    bool onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) override;

    virtual void onOk();
    virtual void onCancel();
    /// Adds the dialog at the centre of the visible area of the current screen (the running scene
    /// when scene navigation has registered none).
    virtual void show();

    virtual int getType() const { return type_; }
    virtual void setType(int type) { type_ = type; }
    virtual platform::Label* getTitle() const { return title_.get(); }
    virtual void setTitle(platform::Label* title) { title_ = title; }
    virtual platform::Label* getBody() const { return body_.get(); }
    virtual void setBody(platform::Label* body) { body_ = body; }
    virtual platform::ControlButton* getCancelButton() const { return cancelButton_.get(); }
    virtual void setCancelButton(platform::ControlButton* button) { cancelButton_ = button; }
    virtual platform::ControlButton* getOkButton() const { return okButton_.get(); }
    virtual void setOkButton(platform::ControlButton* button) { okButton_ = button; }
    /// Not retained: the caller keeps the object alive while the dialog is open.
    virtual platform::Ref* getObject() const { return object_; }
    virtual void setObject(platform::Ref* object) { object_ = object; }

    void setTitle(const char* text);
    void setBody(const char* text);
    /// Nothing happens when the layout has no such button.
    void setOKLabel(const char* text);
    void setCancelLabel(const char* text);

protected:
    InfoDialogLayer() = default;

private:
    /// Posts `key` once, then closes.
    void answer(const char* key);

    int type_ = 0;
    platform::RefPtr<platform::Label> title_;
    platform::RefPtr<platform::Label> body_;
    platform::RefPtr<platform::ControlButton> cancelButton_;
    platform::RefPtr<platform::ControlButton> okButton_;
    platform::Ref* object_ = nullptr;
    bool answered_ = false;
};

}  // namespace layer
