/*
 * Shows the player's record in a bar along the top edge and animates experience gains. Loading the
 * layout fills the labels and placeholder sprites, makeBar turns the placeholders into progress
 * bars, and setupHeaderParam writes the first values. Later an update event leads to
 * updateHeaderParam, which compares the record with oldUser_, the copy of what was last shown, and
 * queues the animation for the difference. Between events, update runs per frame and derives the
 * countdown and the regained power from that same copy. oldUser_ must therefore be refreshed after
 * the comparison, not before.
 */
#include "Layer/HeaderLayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Model/_AlchemyLevel.h"
#include "Model/_Level.h"
#include "Model/_SystemText.h"
#include "Model/_Title.h"
#include "Util/Util.h"
#include "platform/actions/CallFunc.h"
#include "platform/actions/DelayTime.h"
#include "platform/actions/Sequence.h"
#include "platform/layout/LayoutBinding.h"
#include "platform/layout/LayoutReader.h"
#include "platform/scene/Label.h"
#include "platform/scene/ProgressTimer.h"
#include "platform/scene/Sprite.h"

namespace layer {

namespace {

// Fill of a new bar until real values arrive; it stays visible if there is no player record during
// setup.
constexpr float kInitialBarPercent = 50;

// Row::exp is the span of the level and total_exp the total at which it starts. With total_exp 300
// and exp 200, a player total of 350 gives (350 - 300) / 200 * 100 = 25. The subtraction is done
// in long long so that it cannot overflow int.
template <class Row>
float percentWithin(int level, int exp) {
    typename Row::ptr row = Row::findOne("level = %d", level);
    if (!row || row->exp <= 0) return 100;
    const float percent = static_cast<float>(static_cast<long long>(exp) - row->total_exp) /
                          static_cast<float>(row->exp) * 100.0f;
    return std::clamp(percent, 0.0f, 100.0f);
}

}  // namespace

HeaderLayer* HeaderLayer::create() {
    auto* header = new HeaderLayer();
    if (!header->init()) {
        header->release();
        return nullptr;
    }
    header->autorelease();
    return header;
}

bool HeaderLayer::init() {
    // Must come first: loading calls onAssignMember, which fills the sprites and labels used
    // below.
    platform::Node* root = platform::layout::LayoutReader::load(kPath, this);
    if (!root) return false;
    root->setPosition(platform::Point(0, 0));
    root->setVisible(true);
    addChild(root);

    // The layer's origin is its lower edge, so a view 568 high with a zero origin puts it at y =
    // 568 - 48 = 520.
    setPosition(platform::Point(0, util::Util::getViewSize().height - kHeight) + util::Util::getOrigin());
    initEvent();

    // The bars have to exist before setupHeaderParam, because the change methods skip a null bar
    // and its value would be lost.
    expProgress_ = makeBar(expBar_.get(), {expText_.get()});
    alchemyExpProgress_ = makeBar(alchemyExpBar_.get(), {alchemyExpText_.get()});
    powerProgress_ = makeBar(powerBar_.get(), {powerText_.get(), powerTimeText_.get()});

    setupHeaderParam();
    scheduleUpdate();
    return true;
}

// Returns null without a placeholder, parent or picture; the placeholder then stays visible and
// the setters pass over the missing bar.
platform::ProgressTimer* HeaderLayer::makeBar(platform::Sprite* placeholder,
                                              std::initializer_list<platform::Label*> labels) {
    if (!placeholder || !placeholder->getParent()) return nullptr;
    platform::Sprite* picture =
        platform::Sprite::createWithTexture(placeholder->getTexture(), placeholder->getTextureRect());
    platform::ProgressTimer* bar = picture ? platform::ProgressTimer::create(picture) : nullptr;
    if (!bar) return nullptr;
    // The bars share one picture and differ only by the tint their placeholders carry.
    picture->setColor(placeholder->getColor());
    picture->setOpacity(placeholder->getOpacity());
    bar->setScaleX(placeholder->getScaleX());
    bar->setScaleY(placeholder->getScaleY());
    bar->setType(platform::ProgressTimerType::Bar);
    // Midpoint and change rate together make the fill grow horizontally from the left edge, with
    // the height unchanged.
    bar->setMidpoint(platform::Point(0, 0));
    bar->setBarChangeRate(platform::Point(1, 0));
    bar->setPercentage(kInitialBarPercent);
    bar->setTag(placeholder->getTag());
    bar->setPosition(placeholder->getPosition());
    bar->setAnchorPoint(placeholder->getAnchorPoint());
    placeholder->getParent()->addChild(bar, placeholder->getZOrder());
    placeholder->setVisible(false);
    // The new bar was added after the labels, so at an equal z-order it would cover them.
    for (platform::Label* label : labels) {
        if (label) label->setZOrder(bar->getZOrder() + 1);
    }
    return bar;
}

void HeaderLayer::initEvent() { event::EventManager::sharedManager()->addListener(kUpdateKey, this); }

void HeaderLayer::cleanupEvent() { event::EventManager::sharedManager()->removeListener(this); }

// Repeats the registration made in init, because onExit removes it and the layer may enter a scene
// again.
void HeaderLayer::onEnter() {
    platform::Layer::onEnter();
    initEvent();
}

void HeaderLayer::onExit() {
    cleanupEvent();
    platform::Layer::onExit();
}

void HeaderLayer::onEvent(event::Event* event) {
    if (event && event->isEqualKey(kUpdateKey)) updateHeaderParam();
}

// The frame time is not needed, as the remaining seconds are asked from the copied record each
// time.
void HeaderLayer::update(float) { updateRecoverTimeText(); }

// Ends by storing the copy, which makes the values shown here the starting point for the next
// experience gain. Without a record nothing is touched.
void HeaderLayer::setupHeaderParam() {
    model::_User::ptr user = model::_User::get();
    if (!user) return;
    setLevel(user->level);
    setAlchemyLevel(user->alchemy_level);
    setMoney(user->money);
    setItem(user->pay_item);
    setExp(user->level, user->exp);
    setAlchemyExp(user->alchemy_level, user->alchemy_exp);
    setName(user->title);
    shownPower_ = user->getAdventurePower();
    setPower(shownPower_, user->getAdventureMaxPower());
    shownSeconds_ = user->getAdventureRecoverTime();
    copyOldUser(user);
}

// Money, items, title and power change at once, while levels and experience bars change through
// the animation alone. Experience is a running total across levels, so comparing totals also
// detects a level-up. A total that is equal or lower starts no animation.
void HeaderLayer::updateHeaderParam() {
    model::_User::ptr user = model::_User::get();
    if (!user) return;
    setMoney(user->money);
    setItem(user->pay_item);
    setName(user->title);
    shownPower_ = user->getAdventurePower();
    setPower(shownPower_, user->getAdventureMaxPower());
    shownSeconds_ = user->getAdventureRecoverTime();

    if (oldUser_.exp < user->exp) {
        // A gain that arrives while the last one still runs starts from where that one was going.
        stopActionByTag(kExpAnimationTag);
        if (platform::FiniteTimeAction* steps =
                expSequence(oldUser_.level, expPercent(oldUser_.level, oldUser_.exp), user->level,
                            expPercent(user->level, user->exp), false)) {
            steps->setTag(kExpAnimationTag);
            runAction(steps);
        }
    }
    if (oldUser_.alchemy_exp < user->alchemy_exp) {
        stopActionByTag(kAlchemyExpAnimationTag);
        if (platform::FiniteTimeAction* steps = expSequence(
                oldUser_.alchemy_level, alchemyExpPercent(oldUser_.alchemy_level, oldUser_.alchemy_exp),
                user->alchemy_level, alchemyExpPercent(user->alchemy_level, user->alchemy_exp), true)) {
            steps->setTag(kAlchemyExpAnimationTag);
            runAction(steps);
        }
    }
    // Comes last because both sequences above take their start from oldUser_. It does not wait for
    // the animation to end.
    copyOldUser(user);
}

// For every level passed, sets the level label and then moves the bar in steps of one percent. The
// first level begins at start, later ones at 0; the last ends at end, earlier ones at 100. From
// level 2 at 98 to level 3 at 1 the bar shows 98, 99, 100, 0, 1: five steps of 0.01 s. The list is
// empty only if oldLevel is above newLevel.
platform::FiniteTimeAction* HeaderLayer::expSequence(int oldLevel, float start, int newLevel, float end,
                                                     bool alchemy) {
    std::vector<platform::FiniteTimeAction*> steps;
    for (int level = oldLevel; level <= newLevel; ++level) {
        steps.push_back(platform::CallFunc::create([this, level, alchemy] {
            if (alchemy)
                setAlchemyLevel(level);
            else
                setLevel(level);
        }));
        const float last = level == newLevel ? end : 100.0f;
        // Percents are clamped to 0…100, so this always ends.
        for (float p = level == oldLevel ? start : 0.0f; p <= last; p += 1.0f) {
            steps.push_back(platform::DelayTime::create(kStepSeconds));
            // Captured by value, since the callback runs long after the loop variables have moved
            // on.
            steps.push_back(platform::CallFunc::create([this, p, alchemy] {
                if (alchemy)
                    changeAlchemyExpBar(p);
                else
                    changeExpBar(p);
            }));
        }
    }
    if (steps.empty()) return nullptr;
    return platform::Sequence::createWithArray(steps);
}

void HeaderLayer::updateRecoverTimeText() {
    // Zero means full power or no countdown. It stays that way until setupHeaderParam or
    // updateHeaderParam stores a new time.
    if (shownSeconds_ == 0) {
        if (powerTimeText_ && powerTimeText_->isVisible()) powerTimeText_->setVisible(false);
        return;
    }
    const int seconds = oldUser_.getAdventureRecoverTime();
    const bool hidden = powerTimeText_ && !powerTimeText_->isVisible();
    // Rewrites the label when the second changes or when it is still hidden, not on every frame.
    // 125 seconds are passed as 2 and 5; there is no hour part, so 3725 gives 62 and 5.
    if (seconds != shownSeconds_ || hidden) {
        if (powerTimeText_) {
            powerTimeText_->setString(model::_SystemText::get("common.header.power.time", seconds / 60, seconds % 60));
            powerTimeText_->setVisible(true);
        }
        const int power = oldUser_.getAdventurePower();
        if (power != shownPower_) {
            setPower(power, oldUser_.getAdventureMaxPower());
            shownPower_ = power;
        }
    }
    // At zero the power above has already been refreshed. Storing 0 below sends the next frame
    // into the early return.
    if (seconds == 0 && powerTimeText_) powerTimeText_->setVisible(false);
    shownSeconds_ = seconds;
}

void HeaderLayer::setLevel(int level) {
    if (level_) level_->setString(model::_SystemText::get("common.header.level.title.adventure", level));
}

void HeaderLayer::setAlchemyLevel(int level) {
    if (alchemyLevel_) alchemyLevel_->setString(model::_SystemText::get("common.header.level.title.alchemy", level));
}

void HeaderLayer::setMoney(int money) {
    if (money_) money_->setString(util::Util::formatMoney(money));
}

void HeaderLayer::setItem(int count) {
    // The temporary string lives until the end of this statement, so the pointer is valid during
    // the call.
    if (item_) item_->setString(model::_SystemText::get("common.header.item.title", groupDigits(count).c_str()));
}

void HeaderLayer::setName(int titleId) {
    if (!name_) return;
    model::_Title::ptr title = model::_Title::findOne(titleId);
    // An unknown title clears the label, so the previous title does not linger.
    name_->setString(title ? title->name : std::string());
}

void HeaderLayer::setExp(int level, int exp) { changeExpBar(expPercent(level, exp)); }

void HeaderLayer::setAlchemyExp(int level, int exp) { changeAlchemyExpBar(alchemyExpPercent(level, exp)); }

void HeaderLayer::setPower(int power, int max) {
    if (powerText_) powerText_->setString(model::_SystemText::get("common.header.power.num", power, max));
    // A level row without power would divide by zero.
    changePowerBar(max > 0 ? static_cast<float>(power) / static_cast<float>(max) * 100.0f : 0.0f);
}

void HeaderLayer::changeExpBar(float percent) {
    if (expProgress_) expProgress_->setPercentage(percent);
    // The cast cuts off the fraction, so 99.9 reads as 99 and 100 appears only for a full bar.
    if (expText_) expText_->setString(model::_SystemText::get("common.header.exp.num", static_cast<int>(percent)));
}

void HeaderLayer::changeAlchemyExpBar(float percent) {
    if (alchemyExpProgress_) alchemyExpProgress_->setPercentage(percent);
    if (alchemyExpText_)
        alchemyExpText_->setString(model::_SystemText::get("common.header.exp.num", static_cast<int>(percent)));
}

void HeaderLayer::changePowerBar(float percent) {
    if (powerProgress_) powerProgress_->setPercentage(percent);
}

std::string HeaderLayer::groupDigits(long long n) {
    const bool negative = n < 0;
    // Through unsigned, so the most negative value has a magnitude too.
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    std::string digits = std::to_string(magnitude);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits left are a multiple of three. For 1234567 that is
        // before index 1 (six left) and index 4 (three left), giving 1,234,567. The test i > 0
        // prevents a leading comma, as in 123, and the sign is added last so it is not counted.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return negative ? "-" + grouped : grouped;
}

float HeaderLayer::expPercent(int level, int exp) { return percentWithin<model::_Level>(level, exp); }

float HeaderLayer::alchemyExpPercent(int level, int exp) { return percentWithin<model::_AlchemyLevel>(level, exp); }

// Fields not listed keep their defaults in the copy. Whatever the animation or countdown reads
// from oldUser_ must be copied here; ap_recover_at is needed for the recovery time.
void HeaderLayer::setOldUser(const model::_User& user) {
    // A fresh record, so the maximum power is worked out again for the copied experience.
    model::_User copy;
    copy.level = user.level;
    copy.exp = user.exp;
    copy.alchemy_level = user.alchemy_level;
    copy.alchemy_exp = user.alchemy_exp;
    copy.money = user.money;
    copy.title = user.title;
    copy.pay_item = user.pay_item;
    copy.ap_recover_at = user.ap_recover_at;
    oldUser_ = copy;
}

// A null record leaves the previous copy in place.
void HeaderLayer::copyOldUser(const marrowdin::bean_ptr<model::_User>& user) {
    if (user) setOldUser(*user);
}

// Runs during loading in init. The three bar names bind placeholder sprites; the progress bars
// themselves are created later by makeBar.
bool HeaderLayer::onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) {
    PLATFORM_LAYOUT_MEMBER(this, "name", platform::Label, name_);
    PLATFORM_LAYOUT_MEMBER(this, "level", platform::Label, level_);
    PLATFORM_LAYOUT_MEMBER(this, "alchemyLevel", platform::Label, alchemyLevel_);
    PLATFORM_LAYOUT_MEMBER(this, "money", platform::Label, money_);
    PLATFORM_LAYOUT_MEMBER(this, "item", platform::Label, item_);
    PLATFORM_LAYOUT_MEMBER(this, "expBar", platform::Sprite, expBar_);
    PLATFORM_LAYOUT_MEMBER(this, "alchemyExpBar", platform::Sprite, alchemyExpBar_);
    PLATFORM_LAYOUT_MEMBER(this, "powerBar", platform::Sprite, powerBar_);
    PLATFORM_LAYOUT_MEMBER(this, "expText", platform::Label, expText_);
    PLATFORM_LAYOUT_MEMBER(this, "alchemyExpText", platform::Label, alchemyExpText_);
    PLATFORM_LAYOUT_MEMBER(this, "powerText", platform::Label, powerText_);
    PLATFORM_LAYOUT_MEMBER(this, "powerTimeText", platform::Label, powerTimeText_);
    return false;
}

// The header offers no control handlers, so every name gets an empty one.
platform::layout::ControlHandler HeaderLayer::onResolveControlHandler(platform::Ref*, const std::string&,
                                                                     std::uint32_t) {
    return {};
}

}  // namespace layer
