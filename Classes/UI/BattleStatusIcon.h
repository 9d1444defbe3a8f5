#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/layout/AnimationManagerDelegate.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/scene/Node.h"
#include "platform/scene/Sprite.h"

namespace myui {

/// \brief The small icon over a battle character that plays, one after the other and over and
/// over, the animation of each stat raise and reduction the character has.
class BattleStatusIcon : public platform::Node,
                         public platform::layout::MemberAssigner,
                         public platform::layout::AnimationManagerDelegate {
public:
    static constexpr const char* kLayout = "kivo/alchemy/battle/BattleStatusIcon";
    static constexpr int kStatusCount = 8;
    /// Index → sequence: raises of atk, matk, def, mdef, then their reductions.
    static const char* const kSequences[kStatusCount];

    /// Null (and a log line) when the layout cannot be read.
    static BattleStatusIcon* create();
    ~BattleStatusIcon() override;
    const char* getKindName() const override { return "BattleStatusIcon"; }

    void setFlag(int index, bool on);
    bool getFlag(int index) const { return index >= 0 && index < kStatusCount && flags_[index]; }
    /// Visible, and the next flagged status's sequence started.
    void startAnimation();
    void stopAnimation();
    /// Every flag off, back to the first status, hidden.
    void clear();
    int getNextIndex() const { return index_; }
    std::string getRunningSequence() const;

    void onSequenceCompleted(const std::string& name) override;
    bool onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) override;
    platform::Sprite* getIcon(int index) const;

protected:
    BattleStatusIcon() = default;

private:
    bool init();
    /// Starts the first flagged status at or after the index, wrapping around.
    void playNext();

    platform::RefPtr<platform::Node> root_;
    platform::RefPtr<platform::Sprite> icons_[kStatusCount];
    bool flags_[kStatusCount] = {};
    int index_ = 0;
};

}  // namespace myui
