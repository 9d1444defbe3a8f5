#pragma once

#include <initializer_list>
#include <string>

#include "Event/IEventListener.h"
#include "Mapping/bean_ptr.h"
#include "Model/_User.h"
#include "platform/actions/FiniteTimeAction.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/ControlHandlerResolver.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/scene/Label.h"
#include "platform/scene/Layer.h"
#include "platform/scene/ProgressTimer.h"
#include "platform/scene/Sprite.h"

namespace layer {

/// \brief The bar at the top of every main screen: title, both levels with their experience, money,
/// magic items and power with the countdown to full power.
///
/// "HeaderLayer::update_header" makes it re-read the player record; experience gains then run
/// level by level through the bars, one percent per 0.01 s.
class HeaderLayer : public platform::Layer,
                    public platform::layout::MemberAssigner,
                    public platform::layout::ControlHandlerResolver,
                    public event::IEventListener {
public:
    static constexpr const char* kPath = "kivo/alchemy/parts/Header";
    static constexpr const char* kUpdateKey = "HeaderLayer::update_header";
    /// The bar's height below the top of the window.
    static constexpr float kHeight = 48;
    /// Seconds per percent of the experience animation.
    static constexpr float kStepSeconds = 0.01f;
    static constexpr int kExpAnimationTag = 9101;
    static constexpr int kAlchemyExpAnimationTag = 9102;

    /// Autoreleased; null when the document cannot be read.
    static HeaderLayer* create();

    const char* getKindName() const override { return "HeaderLayer"; }

    /// Listens to "HeaderLayer::update_header"; registering again changes nothing.
    virtual void initEvent();
    virtual void cleanupEvent();

    /// Shows the player record as it is, without animation.
    void setupHeaderParam();
    /// Shows the player record, running experience gains since the last shown values.
    void updateHeaderParam();

    void setLevel(int level);
    void setAlchemyLevel(int level);
    void setMoney(int money);
    void setItem(int count);
    void setName(int titleId);
    void setExp(int level, int exp);
    void setAlchemyExp(int level, int exp);
    void setPower(int power, int max);
    void changeExpBar(float percent);
    void changeAlchemyExpBar(float percent);
    void changePowerBar(float percent);
    /// Per frame: the time left to full power, and the power once a point has come back.
    void updateRecoverTimeText();

    /// Digits of `n` grouped by three with ",": 1200000 gives "1,200,000".
    static std::string groupDigits(long long n);
    /// How far `exp` is into its level's row ("Level", "alchemy_level"), 0 to 100. A missing row,
    /// or one without a span to the next level (the top level), counts as full.
    static float expPercent(int level, int exp);
    static float alchemyExpPercent(int level, int exp);

    const model::_User& getOldUser() const { return oldUser_; }
    void setOldUser(const model::_User& user);
    void copyOldUser(const marrowdin::bean_ptr<model::_User>& user);

    platform::ProgressTimer* getExpProgress() const { return expProgress_.get(); }
    platform::ProgressTimer* getAlchemyExpProgress() const { return alchemyExpProgress_.get(); }
    platform::ProgressTimer* getPowerProgress() const { return powerProgress_.get(); }
    platform::Label* getLevelLabel() const { return level_.get(); }
    platform::Label* getAlchemyLevelLabel() const { return alchemyLevel_.get(); }
    platform::Label* getPowerTimeText() const { return powerTimeText_.get(); }
    platform::Label* getPowerText() const { return powerText_.get(); }
    platform::Label* getItemLabel() const { return item_.get(); }
    int getShownPower() const { return shownPower_; }
    int getShownSeconds() const { return shownSeconds_; }

    bool onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) override;
    platform::layout::ControlHandler onResolveControlHandler(platform::Ref* target, const std::string& name,
                                                             std::uint32_t events) override;

    platform::Ref* ccObject() override { return this; }
    void onEvent(event::Event* event) override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

protected:
    HeaderLayer() = default;
    bool init();

private:
    /// A progress bar in place of `placeholder`, with `label` drawn above it.
    platform::ProgressTimer* makeBar(platform::Sprite* placeholder, std::initializer_list<platform::Label*> labels);
    /// The bar's steps from (oldLevel, start) to (newLevel, end); null when there is none.
    platform::FiniteTimeAction* expSequence(int oldLevel, float start, int newLevel, float end, bool alchemy);

    platform::RefPtr<platform::Label> name_;
    platform::RefPtr<platform::Label> level_;
    platform::RefPtr<platform::Label> alchemyLevel_;
    platform::RefPtr<platform::Label> money_;
    platform::RefPtr<platform::Label> item_;
    platform::RefPtr<platform::Sprite> expBar_;
    platform::RefPtr<platform::Sprite> alchemyExpBar_;
    platform::RefPtr<platform::Sprite> powerBar_;
    platform::RefPtr<platform::Label> expText_;
    platform::RefPtr<platform::Label> alchemyExpText_;
    platform::RefPtr<platform::Label> powerText_;
    platform::RefPtr<platform::Label> powerTimeText_;

    platform::RefPtr<platform::ProgressTimer> expProgress_;
    platform::RefPtr<platform::ProgressTimer> alchemyExpProgress_;
    platform::RefPtr<platform::ProgressTimer> powerProgress_;

    model::_User oldUser_;
    int shownPower_ = 0;
    int shownSeconds_ = 0;
};

}  // namespace layer
