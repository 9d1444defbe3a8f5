#pragma once

#include <string>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/base/RefPtr.h"

namespace platform {
class Node;
}
namespace myui {
class MessageBox;
}

namespace manager {

class IMessageBoxDelegate;
class MessageBoxModalLayer;

/// \brief Shows a dialogue (the "Text" rows of one key, in id order) as a stack of message boxes
/// at the bottom of the content area, advancing on tap, by itself, or sliding in as cut-ins.
///
/// Posts "message_box_start" per dialogue, "message_box_next" per line, "message_box_event" with
/// a line's event number, and "message_box_end" once; the delegate hears of the end too. The boxes
/// stay until `clear()`. One process-wide manager; its boxes belong to the screen they were shown on.
class MessageBoxManager {
public:
    static constexpr const char* kStartEvent = "message_box_start";
    static constexpr const char* kNextEvent = "message_box_next";
    static constexpr const char* kEventEvent = "message_box_event";
    static constexpr const char* kEndEvent = "message_box_end";
    /// The tag of the backdrop, or of the newest box when there is none.
    static constexpr int kFrontTag = 990;
    static constexpr int kBackdropZ = 100;
    static constexpr int kBoxZ = 101;
    static constexpr int kEntryActionTag = 1;
    static constexpr int kSlideActionTag = 2;

    struct Message {
        int chara = 0;
        std::string text;
        int index = 0;
        bool right = false;
        float time = 1.0f;
        int event = 0;
    };

    static MessageBoxManager* sharedManager();

    void showTap(const std::string& key, IMessageBoxDelegate* delegate);
    void showAuto(const std::string& key, IMessageBoxDelegate* delegate);
    void cutinAuto(const std::string& key, IMessageBoxDelegate* delegate);

    void setMessageGroup(const std::string& key);
    void showNextMessage();
    void nextMessageCallback();
    void clear();

    void setVisible(bool visible);
    void setNextMessageWait(bool wait);
    void updateZOrder(int z);

    void setPosition(const platform::Point& point) { position_ = point; }
    const platform::Point& getPosition() const { return position_; }
    const platform::Size& getSize() const { return size_; }
    bool getModal() const { return modal_; }
    void setModal(bool modal) { modal_ = modal; }
    const platform::Color3B& getModalColor() const { return modalColor_; }
    void setModalColor(const platform::Color3B& color) { modalColor_ = color; }
    float getModalOpacity() const { return modalOpacity_; }
    void setModalOpacity(float opacity) { modalOpacity_ = opacity; }

    const std::vector<platform::RefPtr<myui::MessageBox>>& getBoxes() const { return boxes_; }
    MessageBoxModalLayer* getBackdrop() const { return backdrop_.get(); }
    const std::vector<Message>& getMessages() const { return messages_; }
    const std::string& getGroupKey() const { return groupKey_; }
    bool isEnded() const { return ended_; }
    bool isTapMode() const { return tap_; }
    bool isAutoMode() const { return auto_; }
    bool getNextMessageWait() const { return wait_; }

    /// The side of one face cell in points.
    static constexpr int kFaceCell = 48;
    /// The picture rectangle of face cell `index`: four cells a row.
    static platform::Rect faceRect(int index);

private:
    MessageBoxManager() = default;
    void start(const std::string& key, IMessageBoxDelegate* delegate);
    void display(const Message& message);
    myui::MessageBox* loadNode(const Message& message);
    static platform::Node* currentScreen();

    bool modal_ = true;
    platform::Color3B modalColor_{0, 0, 0};
    float modalOpacity_ = 100.0f;
    std::vector<platform::RefPtr<myui::MessageBox>> boxes_;
    platform::Point position_{0, 48};
    platform::Size size_{320, 48};
    std::vector<Message> messages_;
    std::size_t nextIndex_ = 0;
    bool cutin_ = false;
    bool slideUp_ = false;
    bool keep_ = false;
    bool auto_ = false;
    bool tap_ = false;
    bool ended_ = true;
    bool wait_ = false;
    std::string groupKey_;
    IMessageBoxDelegate* delegate_ = nullptr;
    platform::RefPtr<MessageBoxModalLayer> backdrop_;
};

}  // namespace manager
