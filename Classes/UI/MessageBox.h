#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/scene/Label.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Scale9Sprite.h"
#include "platform/scene/Sprite.h"

namespace myui {

/// \brief One line of dialogue: the speaker's face, name and two lines of text, with a marker
/// when more lines follow. Built from "parts/CharaMessage", whose root is of this class.
///
/// In tap mode a touch that begins on the box advances the dialogue and is swallowed.
class MessageBox : public platform::Layer, public platform::layout::MemberAssigner {
public:
    static constexpr const char* kLayout = "kivo/alchemy/parts/CharaMessage";
    static constexpr float kHeight = 48;
    static constexpr int kTouchPriority = -1001;

    static MessageBox* create();
    const char* getKindName() const override { return "MessageBox"; }

    virtual platform::Sprite* getChara() const { return chara_.get(); }
    virtual void setChara(platform::Sprite* sprite) { chara_ = sprite; }
    virtual platform::Label* getMessage1() const { return message1_.get(); }
    virtual void setMessage1(platform::Label* label) { message1_ = label; }
    virtual platform::Label* getMessage2() const { return message2_.get(); }
    virtual void setMessage2(platform::Label* label) { message2_ = label; }
    virtual platform::Scale9Sprite* getBG() const { return bg_.get(); }
    virtual void setBG(platform::Scale9Sprite* bg) { bg_ = bg; }
    virtual platform::Label* getName() const { return name_.get(); }
    virtual void setName(platform::Label* label) { name_ = label; }
    virtual platform::Scale9Sprite* getNameBG() const { return nameBg_.get(); }
    virtual void setNameBG(platform::Scale9Sprite* bg) { nameBg_ = bg; }
    virtual platform::Node* getArrow() const { return arrow_.get(); }
    virtual void setArrow(platform::Node* arrow) { arrow_ = arrow; }
    virtual int getCharaId() const { return charaId_; }
    virtual void setCharaId(int id) { charaId_ = id; }

    /// Fills in the names and splits the text over the two lines.
    void setMessage(const std::string& text);
    /// The text with the first "{chara.N}" token and every "{nickname}" replaced.
    static std::string substitute(const std::string& text);
    /// The right-side layout: everything 48 points left, the face at the right edge.
    void changeRightChara();

    /// The path of the face picture, to drop it from the texture cache with the box.
    const std::string& getFacePath() const { return facePath_; }
    void setFacePath(const std::string& path) { facePath_ = path; }

    bool onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) override;
    bool onTouchBegan(platform::Touch* touch) override;

protected:
    MessageBox() = default;

private:
    platform::RefPtr<platform::Sprite> chara_;
    platform::RefPtr<platform::Label> message1_;
    platform::RefPtr<platform::Label> message2_;
    platform::RefPtr<platform::Scale9Sprite> bg_;
    platform::RefPtr<platform::Label> name_;
    platform::RefPtr<platform::Scale9Sprite> nameBg_;
    platform::RefPtr<platform::Node> arrow_;
    int charaId_ = 0;
    std::string facePath_;
};

}  // namespace myui
