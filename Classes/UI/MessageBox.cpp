/*
 * Shows a message of up to two lines, with placeholders filled in, and passes taps on to the
 * message box manager. Text is substituted first and split afterwards, so a line break inside an
 * inserted name counts as well. The layout's nodes arrive through onAssignMember, and a node that
 * was not bound is skipped when text is set or the box is rearranged.
 */
#include "UI/MessageBox.h"

#include <cstdlib>

#include "Manager/MessageBoxManager.h"
#include "Model/GlobalEntity.h"
#include "Model/_Chara.h"
#include "platform/app/Director.h"
#include "platform/base/Log.h"
#include "platform/input/Touch.h"

namespace myui {

namespace {

constexpr float kRightShift = 48;

void replaceAll(std::string& text, const std::string& token, const std::string& with) {
    if (token.empty()) return;
    // The search resumes behind the inserted text, so a replacement that contains the token cannot
    // loop forever. An empty token would match at every position, hence the early return.
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + with.size())) {
        text.replace(at, token.size(), with);
    }
}

template <class T>
bool take(platform::Node* node, platform::RefPtr<T>& into, const std::string& name) {
    auto* typed = platform::dyncast<T>(node);
    if (!typed) {
        PLATFORM_LOG_ERROR("MessageBox: member %s has the wrong kind", name.c_str());
        return false;
    }
    into = typed;
    return true;
}

}  // namespace

MessageBox* MessageBox::create() {
    auto* box = new MessageBox();
    box->setContentSize(platform::Size(320, kHeight));
    box->autorelease();
    return box;
}

std::string MessageBox::substitute(const std::string& source) {
    std::string text = source;
    const std::size_t start = text.find("{chara.");
    if (start != std::string::npos) {
        const std::size_t end = text.find('}', start);
        if (end != std::string::npos) {
            const std::string token = text.substr(start, end - start + 1);
            // The prefix is 7 characters long, so for "{chara.12}" atoi reads "12}" and stops at
            // the brace, giving 12.
            const int charaId = std::atoi(token.c_str() + 7);
            model::_Chara::ptr chara = model::_Chara::findOne(charaId);
            // An unknown character keeps its token, so the slip shows instead of a blank.
            if (chara) replaceAll(text, token, chara->name);
        }
    }
    const char* nickname = model::GlobalEntity::getStringObject("_User::nickname");
    // The nickname goes in last, so a character token typed into it is shown as it stands.
    replaceAll(text, "{nickname}", nickname ? nickname : "");
    return text;
}

void MessageBox::setMessage(const std::string& source) {
    const std::string text = substitute(source);
    // The two-character sequence of backslash and n wins over a real newline, even one that comes
    // earlier in the text.
    const std::size_t cut = text.find("\\n") != std::string::npos ? text.find("\\n") : text.find('\n');
    std::string first = text;
    std::string second;
    if (cut != std::string::npos) {
        // The width of the break found is skipped: 2 for the written sequence, 1 for a newline.
        // With written breaks, "AB\nCD\nEF" cuts at 2, leaving "AB" and "CD\nEF", which is then
        // trimmed to "CD".
        const std::size_t width = text.compare(cut, 2, "\\n") == 0 ? 2 : 1;
        first = text.substr(0, cut);
        second = text.substr(cut + width);
        // Only two lines fit; the rest is dropped.
        const std::size_t more = second.find("\\n") != std::string::npos ? second.find("\\n") : second.find('\n');
        if (more != std::string::npos) second = second.substr(0, more);
    }
    if (message1_) message1_->setString(first);
    // Without a break this is empty, which clears the second line of an earlier message.
    if (message2_) message2_->setString(second);
}

// The shift is relative, so each further call moves the nodes another 48 to the left.
void MessageBox::changeRightChara() {
    platform::Node* moved[] = {chara_.get(), bg_.get(), nameBg_.get(), name_.get(),
                               message1_.get(), message2_.get(), arrow_.get()};
    for (platform::Node* node : moved) {
        if (node) node->setPosition(node->getPosition() - platform::Point(kRightShift, 0));
    }
    if (chara_) {
        const float width = platform::Director::getInstance().getWinSize().width;
        // This replaces the shifted x of the character and keeps its y: on a screen 320 wide it
        // lands at 272.
        chara_->setPosition(platform::Point(width - kRightShift, chara_->getPosition().y));
    }
}

bool MessageBox::onAssignMember(platform::Ref*, const std::string& name, platform::Node* node) {
    // Unlike the selection windows' binding, a node of the wrong kind makes the result false here.
    if (name == "chara") return take(node, chara_, name);
    if (name == "message1") return take(node, message1_, name);
    if (name == "message2") return take(node, message2_, name);
    if (name == "bg") return take(node, bg_, name);
    if (name == "name") return take(node, name_, name);
    if (name == "nameBg") return take(node, nameBg_, name);
    if (name == "arrow") {
        arrow_ = node;
        return true;
    }
    return false;
}

bool MessageBox::onTouchBegan(platform::Touch* touch) {
    if (!isVisible() || !getParent()) return false;
    // The bounding box is in the parent's coordinates, so the touch is converted to that space; a
    // touch outside is not claimed.
    const platform::Point at = getParent()->convertTouchToNodeSpace(touch);
    if (!getBoundingBox().containsPoint(at)) return false;
    manager::MessageBoxManager::sharedManager()->nextMessageCallback();
    return true;
}

}  // namespace myui
