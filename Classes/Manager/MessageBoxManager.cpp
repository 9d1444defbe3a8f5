/*
 * Plays a group of dialogue lines, one box per line, over the current screen. Each entry point
 * clears the previous dialogue, sets its mode flags and calls `start()`, which loads the lines and
 * shows the first. Going on runs through `nextMessageCallback()`, which a timer on the box calls
 * in auto mode: it shows the next line or, after the last, posts the end event and then tells the
 * delegate. Earlier boxes stay in `boxes_`, hidden or slid up, until `clear()`.
 */
#include "Manager/MessageBoxManager.h"

#include <algorithm>
#include <cmath>

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Manager/IMessageBoxDelegate.h"
#include "Manager/MessageBoxModalLayer.h"
#include "Model/_Chara.h"
#include "Model/_Text.h"
#include "Scene/BaseScene.h"
#include "Scene/LoadingScene.h"
#include "UI/MessageBox.h"
#include "UI/MessageBoxLoader.h"
#include "platform/actions/CallFunc.h"
#include "platform/actions/DelayTime.h"
#include "platform/actions/MoveBy.h"
#include "platform/actions/Sequence.h"
#include "platform/app/Director.h"
#include "platform/base/Log.h"
#include "platform/base/Values.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/NodeLoaderLibrary.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TextureCache.h"

namespace manager {

namespace {

constexpr float kSlideSeconds = 0.2f;
constexpr float kCutinSeconds = 0.5f;

void post(const char* key, platform::Ref* object = nullptr) {
    event::EventManager::sharedManager()->sendEvent(event::Event::make(key, object));
}

}  // namespace

MessageBoxManager* MessageBoxManager::sharedManager() {
    static auto* manager = new MessageBoxManager();
    return manager;
}

void MessageBoxManager::showTap(const std::string& key, IMessageBoxDelegate* delegate) {
    // Clearing has to come before the mode flag is set, because it resets all the mode flags.
    clear();
    tap_ = true;
    start(key, delegate);
}

void MessageBoxManager::showAuto(const std::string& key, IMessageBoxDelegate* delegate) {
    clear();
    auto_ = true;
    start(key, delegate);
}

void MessageBoxManager::cutinAuto(const std::string& key, IMessageBoxDelegate* delegate) {
    clear();
    cutin_ = true;
    slideUp_ = true;
    auto_ = true;
    start(key, delegate);
}

void MessageBoxManager::start(const std::string& key, IMessageBoxDelegate* delegate) {
    delegate_ = delegate;
    // `clear()` left this true, and lowering it is what lets the end be reported for the new
    // group.
    ended_ = false;
    setMessageGroup(key);
    post(kStartEvent);
    showNextMessage();
}

void MessageBoxManager::setMessageGroup(const std::string& key) {
    groupKey_ = key;
    messages_.clear();
    nextIndex_ = 0;
    // The key is bound, not formatted into the condition: scripts pass keys too.
    for (const model::_Text::ptr& row : model::_Text::findWhere("key = ?", {key}, "id")) {
        Message message;
        message.chara = row->chara;
        message.text = row->text;
        // A negative face index would give a rectangle outside the sheet, so it falls back to the
        // first cell.
        message.index = std::max(0, row->index);
        message.right = row->align == 1;
        // A time left empty in the data reads as one second.
        message.time = row->time > 0 ? row->time : 1.0f;
        message.event = row->event;
        messages_.push_back(std::move(message));
    }
}

void MessageBoxManager::showNextMessage() {
    // A key without rows gets here straight from `start()`, so the start event is followed at once
    // by the end, unless a wait is set.
    if (nextIndex_ >= messages_.size()) {
        nextMessageCallback();
        return;
    }
    // A copy, because listeners of the events below may clear the dialogue and with it
    // `messages_`. The index moves on first, so `display()` can tell whether more lines follow.
    const Message message = messages_[nextIndex_++];
    display(message);
    post(kNextEvent);
    if (message.event > 0) post(kEventEvent, platform::Integer::create(message.event));
}

platform::Rect MessageBoxManager::faceRect(int index) {
    // Faces lie four to a row, counted from the top left. Index 6 gives column 2 and row 1, which
    // with cells of 48 is the rectangle at (96, 48).
    const int column = index % 4;
    const int row = static_cast<int>(std::floor(index * 0.25));
    return platform::Rect(static_cast<float>(kFaceCell * column), static_cast<float>(kFaceCell * row),
                          static_cast<float>(kFaceCell), static_cast<float>(kFaceCell));
}

platform::Node* MessageBoxManager::currentScreen() {
    // While a loading scene is set it takes the boxes in place of the running scene.
    if (scene::LoadingScene::currentScene) return scene::LoadingScene::currentScene;
    return platform::Director::getInstance().getRunningScene();
}

myui::MessageBox* MessageBoxManager::loadNode(const Message& message) {
    platform::layout::NodeLoaderLibrary* library = platform::layout::NodeLoaderLibrary::create();
    library->registerNodeLoader("MessageBox", myui::MessageBoxLoader::loader());
    platform::layout::LayoutReader reader(library);
    auto* box = platform::dyncast<myui::MessageBox>(reader.readNode(myui::MessageBox::kLayout, nullptr));
    if (!box) {
        PLATFORM_LOG_ERROR("MessageBoxManager: cannot build a box from %s", myui::MessageBox::kLayout);
        return nullptr;
    }
    box->setCharaId(message.chara);
    model::_Chara::ptr chara = model::_Chara::findOne(message.chara);
    if (chara) {
        const std::string path = "alchemy/face/" + chara->sprite_name + ".png";
        platform::Sprite* placeholder = box->getChara();
        platform::Sprite* face = platform::Sprite::create(path, faceRect(message.index));
        // The face takes over the placeholder's anchor, position, name and z order, so the layout
        // decides where it appears. When either sprite is missing, the placeholder stays and no
        // face path is recorded for `clear()` to drop.
        if (placeholder && face) {
            // The picture folder of the display's scale is chosen by the file lookup; rectangles
            // are in points, so one cell is 48 at every scale.
            face->setAnchorPoint(placeholder->getAnchorPoint());
            face->setPosition(placeholder->getPosition());
            face->setName(placeholder->getName());
            box->addChild(face, placeholder->getZOrder());
            placeholder->removeFromParent();
            box->setChara(face);
            box->setFacePath(path);
        }
    } else {
        // A line whose speaker the data lacks still reads, without face or name.
        PLATFORM_LOG_ERROR("MessageBoxManager: no character %d for a line of \"%s\"", message.chara,
                           groupKey_.c_str());
    }
    box->setMessage(message.text);
    if (box->getName()) box->getName()->setString(chara ? chara->full_name : std::string());
    if (box->getNameBG()) box->getNameBG()->setVisible(static_cast<bool>(chara));
    if (message.right) box->changeRightChara();
    // `nextIndex_` already points past this line, so the last line of a group shows no arrow.
    if (box->getArrow()) box->getArrow()->setVisible(tap_ && !wait_ && nextIndex_ < messages_.size());
    return box;
}

void MessageBoxManager::display(const Message& message) {
    myui::MessageBox* box = loadNode(message);
    if (!box) return;
    for (const auto& old : boxes_) {
        // Stopping the entry action also cancels its pending advance, so a line that was left
        // early cannot skip the next one later.
        if (old->getActionByTag(kEntryActionTag)) {
            old->stopActionByTag(kEntryActionTag);
            old->setPosition(platform::Point(0, old->getPosition().y));
        }
        if (slideUp_) {
            // The slide is relative and runs on every kept box, so older lines climb one box
            // height for each new line.
            platform::Action* slide = platform::MoveBy::create(kSlideSeconds, platform::Point(0, size_.height));
            slide->setTag(kSlideActionTag);
            old->runAction(slide);
        } else {
            old->setVisible(false);
        }
    }
    // Captures nothing and looks the manager up when it fires, so the action holds no pointer into
    // this call.
    auto advance = [] { MessageBoxManager::sharedManager()->nextMessageCallback(); };
    if (cutin_) {
        // The box starts one width to the right of its resting place, and the move by minus one
        // width brings it exactly to `position_`.
        box->setPosition(position_ + platform::Point(size_.width, 0));
        std::vector<platform::FiniteTimeAction*> steps = {
            platform::MoveBy::create(kCutinSeconds, platform::Point(-size_.width, 0))};
        if (auto_) {
            // The reading time starts once the box has arrived: a line of 1 second goes on 1.5
            // seconds after it appears.
            steps.push_back(platform::DelayTime::create(message.time));
            steps.push_back(platform::CallFunc::create(advance));
        }
        platform::Action* entry = platform::Sequence::createWithArray(steps);
        entry->setTag(kEntryActionTag);
        box->runAction(entry);
    } else {
        box->setPosition(position_);
        if (auto_) {
            platform::Action* wait = platform::Sequence::create(
                {platform::DelayTime::create(message.time), platform::CallFunc::create(advance)});
            // The wait shares the tag of the cut-in entry, so the next `display()` finds and stops
            // either kind the same way.
            wait->setTag(kEntryActionTag);
            box->runAction(wait);
        }
    }
    if (tap_) {
        box->setTouchPriority(myui::MessageBox::kTouchPriority);
        box->setSwallowsTouches(true);
        box->setTouchEnabled(true);
        // Only the newest box may take taps; an older one left enabled could advance the dialogue
        // as well.
        if (!boxes_.empty()) boxes_.back()->setTouchEnabled(false);
    }
    platform::Node* screen = currentScreen();
    if (!screen) return;
    platform::Node* parent = screen;
    if (modal_) {
        // One backdrop serves the whole dialogue. It carries the front tag in place of the boxes,
        // which become its children.
        if (!backdrop_) {
            backdrop_ = MessageBoxModalLayer::create();
            backdrop_->setTag(kFrontTag);
            screen->addChild(backdrop_.get(), kBackdropZ);
        }
        // Clamped before the cast, since converting a float outside the byte range is undefined;
        // 300 becomes 255.
        backdrop_->setOpacity(static_cast<std::uint8_t>(std::clamp(modalOpacity_, 0.0f, 255.0f)));
        backdrop_->setColor(modalColor_);
        parent = backdrop_.get();
    } else {
        // The front tag passes from the previous box to the new one, so a lookup by tag finds the
        // newest.
        if (!boxes_.empty() && boxes_.back()->getTag() == kFrontTag) boxes_.back()->setTag(-1);
        box->setTag(kFrontTag);
    }
    parent->addChild(box, kBoxZ);
    boxes_.emplace_back(box);
}

void MessageBoxManager::nextMessageCallback() {
    // A call made during a wait is dropped and not remembered. Ending the wait restores the arrow
    // but does not advance, so another call is needed to go on.
    if (wait_) return;
    if (nextIndex_ < messages_.size()) {
        showNextMessage();
        return;
    }
    // Further calls after the last line end here, which keeps the end event and the delegate call
    // to one per dialogue.
    if (ended_) return;
    ended_ = true;
    // Copied because a listener or the delegate may call `clear()`, which empties `groupKey_`
    // while the key is still being passed on.
    const std::string key = groupKey_;
    IMessageBoxDelegate* delegate = delegate_;
    post(kEndEvent);
    // Last: the delegate may clear or start another dialogue.
    if (delegate) delegate->messageBoxCallback(key.c_str());
}

void MessageBoxManager::clear() {
    // The list is emptied before any node is torn down, and the local references keep the boxes
    // alive through the loop.
    const std::vector<platform::RefPtr<myui::MessageBox>> boxes = std::move(boxes_);
    boxes_.clear();
    for (const auto& box : boxes) {
        // Stops pending timers, so a removed box cannot advance the dialogue that follows.
        box->stopAllActions();
        if (!box->getFacePath().empty()) platform::TextureCache::shared().removeTextureForKey(box->getFacePath());
        box->setTouchEnabled(false);
        box->removeFromParentAndCleanup(true);
    }
    nextIndex_ = 0;
    // The wait flag and the modal settings are not reset here and carry over to the next dialogue.
    cutin_ = slideUp_ = keep_ = auto_ = tap_ = false;
    // Idle again: nothing is left to report, so a stray callback posts no end.
    ended_ = true;
    groupKey_.clear();
    messages_.clear();
    // The delegate may be a screen that is going away.
    delegate_ = nullptr;
    if (backdrop_) {
        backdrop_->removeFromParentAndCleanup(true);
        backdrop_.reset();
    }
}

void MessageBoxManager::setVisible(bool visible) {
    // Boxes are children of the backdrop in modal mode, so hiding it hides them too.
    if (modal_) {
        if (backdrop_) backdrop_->setVisible(visible);
        return;
    }
    if (boxes_.empty()) return;
    boxes_.back()->setVisible(visible);
    // A box that is shown again takes touches only in tap mode, and a hidden one takes none.
    boxes_.back()->setTouchEnabled(visible && tap_);
}

void MessageBoxManager::setNextMessageWait(bool wait) {
    wait_ = wait;
    if (boxes_.empty() || !boxes_.back()->getArrow()) return;
    platform::Node* arrow = boxes_.back()->getArrow();
    if (wait) {
        // The arrow follows the same rule as in `display()`: it shows only in tap mode, without a
        // wait and with lines left.
        arrow->setVisible(false);
    } else if (tap_ && nextIndex_ < messages_.size()) {
        arrow->setVisible(true);
    }
}

void MessageBoxManager::updateZOrder(int z) {
    platform::Node* screen = currentScreen();
    if (!screen) return;
    // The tagged node is the backdrop in modal mode and otherwise the newest box, so older boxes
    // keep their z order.
    if (platform::Node* front = screen->getChildByTag(kFrontTag)) front->setZOrder(z);
}

}  // namespace manager
