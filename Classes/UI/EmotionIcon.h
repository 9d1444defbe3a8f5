#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/scene/Node.h"
#include "platform/scene/Sprite.h"

namespace myui {

/// \brief The balloon over a character: three frames of one emotion shown by the four sprites of
/// "parts/Emotion", animated by the document's sequences ("loop" among them).
class EmotionIcon : public platform::Node, public platform::layout::MemberAssigner {
public:
    static constexpr const char* kLayout = "kivo/alchemy/parts/Emotion";

    /// Null (and a log line) when the document cannot be read.
    static EmotionIcon* create(int emoId);
    const char* getKindName() const override { return "EmotionIcon"; }

    bool init(int emoId);
    /// Runs the document's sequence `name`.
    void setAnim(const std::string& name);
    int getEmoId() const { return emoId_; }
    /// The sprite-frame name of frame `index` (0-2) of emotion `emoId`.
    static std::string frameName(int emoId, int index);

    bool onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) override;

    platform::Sprite* getIcon(int n) const;

protected:
    EmotionIcon() = default;

private:
    int emoId_ = 0;
    platform::RefPtr<platform::Node> root_;
    platform::RefPtr<platform::Sprite> icons_[4];
};

}  // namespace myui
