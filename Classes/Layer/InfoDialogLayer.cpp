/*
 * Runs a modal question box: it loads a layout, binds the labels and buttons named there, adds
 * itself to the current screen and reports which button was pressed. Creation goes through
 * init(path), and the lookup methods connect layout names to members and handlers. Presses reach
 * onOk() or onCancel(), and both lead to answer(), which sends one event carrying the dialog and
 * then closes it. Texts are written to the bound labels, so they must be set after creation and
 * before closing.
 */
#include "Layer/InfoDialogLayer.h"

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Scene/BaseScene.h"
#include "Scene/LoadingScene.h"
#include "platform/app/Director.h"
#include "platform/layout/LayoutBinding.h"
#include "platform/scene/ControlButton.h"
#include "platform/scene/Label.h"
#include "platform/scene/Scene.h"

namespace layer {

InfoDialogLayer* InfoDialogLayer::create(const char* path) {
    auto* dialog = new InfoDialogLayer();
    if (!dialog->init(path)) {
        dialog->release();
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

InfoDialogLayer* InfoDialogLayer::create() { return create(kDefaultPath); }

InfoDialogLayer* InfoDialogLayer::createSingle() { return create(kSinglePath); }

bool InfoDialogLayer::init() { return init(kDefaultPath); }

bool InfoDialogLayer::init(const char* path) {
    // Fields are reset before the base init, so members bound while it loads the layout are not
    // wiped afterwards.
    type_ = 0;
    title_ = nullptr;
    body_ = nullptr;
    cancelButton_ = nullptr;
    okButton_ = nullptr;
    object_ = nullptr;
    answered_ = false;
    return ModalDialogLayer::init(path);
}

void InfoDialogLayer::onClose() {
    // Drops the references to the layout's nodes; from here on the text setters find null and do
    // nothing.
    title_ = nullptr;
    body_ = nullptr;
    cancelButton_ = nullptr;
    okButton_ = nullptr;
    ModalDialogLayer::onClose();
}

platform::layout::ControlHandler InfoDialogLayer::onResolveControlHandler(platform::Ref* target,
                                                                         const std::string& name,
                                                                         std::uint32_t events) {
    PLATFORM_LAYOUT_CONTROL_HANDLER(this, "onOk", &InfoDialogLayer::onOk);
    PLATFORM_LAYOUT_CONTROL_HANDLER(this, "onCancel", &InfoDialogLayer::onCancel);
    return ModalDialogLayer::onResolveControlHandler(target, name, events);
}

platform::layout::CallFuncHandler InfoDialogLayer::onResolveCallFunc(platform::Ref* target, const std::string& name) {
    return ModalDialogLayer::onResolveCallFunc(target, name);
}

bool InfoDialogLayer::onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) {
    PLATFORM_LAYOUT_MEMBER(this, "title", platform::Label, title_);
    PLATFORM_LAYOUT_MEMBER(this, "body", platform::Label, body_);
    PLATFORM_LAYOUT_MEMBER(this, "cancelButton", platform::ControlButton, cancelButton_);
    PLATFORM_LAYOUT_MEMBER(this, "okButton", platform::ControlButton, okButton_);
    return ModalDialogLayer::onAssignMember(target, name, node);
}

void InfoDialogLayer::answer(const char* key) {
    // A second tap in the same touch, or a handler bound twice, must not answer again.
    if (answered_) return;
    // Set before the event goes out, so a listener that triggers another answer during sendEvent()
    // is turned away.
    answered_ = true;
    // Holds a reference while listeners run, since one of them may drop the last other reference
    // and onClose() still needs the object.
    platform::RefPtr<InfoDialogLayer> keep(this);
    event::EventManager::sharedManager()->sendEvent(event::Event::make(key, this));
    onClose();
}

void InfoDialogLayer::onOk() { answer(kOkKey); }

void InfoDialogLayer::onCancel() { answer(kCancelKey); }

void InfoDialogLayer::show() {
    if (platform::Node* root = getLayoutRoot()) root->setPosition(platform::Point(0, 0));
    platform::Scene* target = scene::LoadingScene::currentScene;
    if (!target) target = platform::Director::getInstance().getRunningScene();
    // With neither a registered screen nor a running scene, the dialog is not added anywhere.
    if (!target) return;
    platform::Director& director = platform::Director::getInstance();
    const platform::Size visible = director.getVisibleSize();
    // Half the visible size plus its origin: a 960 by 640 area with origin (0, 40) gives (480,
    // 360).
    const platform::Point centre =
        director.getVisibleOrigin() + platform::Point(visible.width * 0.5f, visible.height * 0.5f);
    setPosition(target->convertToWorldSpace(centre));
    target->addChild(this);
}

void InfoDialogLayer::setTitle(const char* text) {
    // A null text becomes an empty string, and a layout without this label is tolerated.
    if (title_) title_->setString(text ? text : "");
}

void InfoDialogLayer::setBody(const char* text) {
    if (body_) body_->setString(text ? text : "");
}

void InfoDialogLayer::setOKLabel(const char* text) {
    if (okButton_) okButton_->setTitleForState(text ? text : "", platform::ControlState::Normal);
}

void InfoDialogLayer::setCancelLabel(const char* text) {
    if (cancelButton_) cancelButton_->setTitleForState(text ? text : "", platform::ControlState::Normal);
}

}  // namespace layer
