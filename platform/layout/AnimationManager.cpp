/*
 * Plays named keyframe sequences on the nodes of a document. Nodes and sequences are registered
 * first; running a sequence applies its pose at time 0 and puts a ticker action on the root.
 * Advancing moves the clock, applies the tracks, fires the callbacks that are due and, at the end,
 * starts the chained sequence or stops before telling the delegate. Callbacks may start or stop
 * sequences from inside that loop, so starts and stops raise a generation number that the loop
 * compares after calling out.
 */
#include "platform/layout/AnimationManager.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/layout/AnimationTicker.h"
#include "platform/scene/Node.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrameCache.h"

namespace platform::layout {

namespace {

// Frame times are float sums; a keyframe counts as reached within this margin.
constexpr double kEpsilon = 1e-6;
// Sequences chained within one frame before the rest waits for the next frame.
constexpr int kMaxChainPerFrame = 64;

// Maps progress p from 0 to 1 onto a blend factor. With rate 2, p = 0.5 gives 0.25 for EaseIn and
// 0.75 for EaseOut. Instant stays at 0, which holds the earlier keyframe's value until the next
// one is reached.
double ease(Easing easing, double p, double rate) {
    switch (easing) {
        case Easing::Linear: return p;
        case Easing::Instant: return 0;
        case Easing::EaseIn: return std::pow(p, rate);
        case Easing::EaseOut: return 1 - std::pow(1 - p, rate);
        case Easing::EaseInOut:
            return p < 0.5 ? 0.5 * std::pow(2 * p, rate) : 1 - 0.5 * std::pow(2 * (1 - p), rate);
        case Easing::BackOut: {
            // The factor passes 1 on the way and comes back: p = 0.5 gives about 1.088.
            const double s = 1.70158;
            double q = p - 1;
            return q * q * ((s + 1) * q + s) + 1;
        }
        case Easing::ElasticOut: {
            // The ends are returned as they are, because the formula can miss 1 slightly at p = 1.
            if (p <= 0 || p >= 1) return p;
            const double pi = 3.14159265358979323846;
            return std::pow(2, -10 * p) * std::sin((p - rate / 4) * 2 * pi / rate) + 1;
        }
    }
    return p;
}

float mix(float a, float b, double e) { return static_cast<float>(a + (b - a) * e); }

// The clamp is needed because some easings overshoot: from 0 to 255 with factor 1.088 gives 277,
// which would not fit a byte.
std::uint8_t mixByte(float a, float b, double e) {
    double v = std::round(a + (b - a) * e);
    return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
}

}  // namespace

AnimationManager::AnimationManager(Node* root, std::string documentName)
    : root_(root), documentName_(std::move(documentName)) {}

AnimationManager::~AnimationManager() = default;

AnimationManager* AnimationManager::create(Node* root, const std::string& documentName) {
    auto* m = new AnimationManager(root, documentName);
    m->autorelease();
    return m;
}

AnimationManager* AnimationManager::forNode(const Node* node) {
    return node ? dyncast<AnimationManager>(node->getUserObject()) : nullptr;
}

void AnimationManager::setNode(const std::string& id, Node* node) {
    if (!node) return;
    nodes_[id] = node;
    // The root holds this manager, so holding the root back would keep both alive forever.
    if (node != root_) retained_.emplace_back(node);
}

void AnimationManager::addSequence(const Sequence& sequence, std::vector<CallFuncHandler> callbacks) {
    Entry e;
    e.sequence = sequence;
    e.callbacks = std::move(callbacks);
    // Matches the handlers to the sequence's callbacks by index: missing ones become empty and are
    // skipped when due, surplus ones are dropped.
    e.callbacks.resize(sequence.callbacks.size());
    e.shownFrames.resize(sequence.tracks.size());
    // `next` names are looked up when a sequence ends, so a chain may name sequences added later.
    indexByName_.emplace(sequence.name, static_cast<int>(entries_.size()));
    entries_.push_back(std::move(e));
}

int AnimationManager::find(const std::string& name) const {
    auto it = indexByName_.find(name);
    return it == indexByName_.end() ? -1 : it->second;
}

std::vector<std::string> AnimationManager::getSequenceNames() const {
    std::vector<std::string> names;
    for (const auto& e : entries_) names.push_back(e.sequence.name);
    return names;
}

float AnimationManager::getSequenceDuration(const std::string& name) const {
    int i = find(name);
    // -1 tells an unknown name from a sequence of zero length.
    return i < 0 ? -1.0f : entries_[static_cast<std::size_t>(i)].sequence.duration;
}

const std::string& AnimationManager::getRunningSequenceName() const {
    static const std::string none;
    return running_ < 0 ? none : entries_[static_cast<std::size_t>(running_)].sequence.name;
}

// Lets go of the root, which is not retained here. Entries that point to it are removed, whatever
// their ids, and the stop makes an advance under way return after its current callback.
void AnimationManager::detachFromNode(Node* node) {
    if (!node || node != root_) return;
    root_ = nullptr;
    for (auto it = nodes_.begin(); it != nodes_.end();) it = it->second == node ? nodes_.erase(it) : std::next(it);
    stop();
    // Still on the (living) root when it only swapped its user object.
    if (driver_) node->stopAction(driver_);
}

bool AnimationManager::runSequence(const std::string& name) {
    if (!root_) {
        PLATFORM_LOG_ERROR("%s: the document's root is gone; sequence \"%s\" not run", documentName_.c_str(), name.c_str());
        return false;
    }
    int index = find(name);
    if (index < 0) {
        PLATFORM_LOG_ERROR("%s: no sequence named \"%s\"", documentName_.c_str(), name.c_str());
        return false;
    }
    // Replaces a running sequence without reporting it as completed. The first pose shows at once,
    // but callbacks at time 0 wait for the next advance.
    start(index);
    ensureDriven();
    return true;
}

void AnimationManager::stop() {
    running_ = -1;
    // Tells an advance further up the call stack that its sequence is no longer current.
    ++generation_;
}

void AnimationManager::start(int index) {
    running_ = index;
    elapsed_ = 0;
    nextCallback_ = 0;
    ++generation_;
    Entry& e = entries_[static_cast<std::size_t>(index)];
    // Forgets the shown frames so sprite tracks set theirs again, as something else may have
    // changed the sprite since.
    std::fill(e.shownFrames.begin(), e.shownFrames.end(), std::string());
    apply(e, 0);
}

void AnimationManager::ensureDriven() {
    // One ticker serves successive sequences; a new one is made only after the old one was
    // reported stopped.
    if (driver_ || !root_) return;
    driver_ = AnimationTicker::create(this);
    root_->runAction(driver_);
}

void AnimationManager::onDriverStopped(AnimationTicker* driver) {
    // A late report from an earlier ticker must not end what the current one drives.
    if (driver != driver_) return;
    driver_ = nullptr;
    if (running_ >= 0) stop();
}

void AnimationManager::advance(float dt) {
    if (!root_) return;
    RefPtr<AnimationManager> keep(this);  // a callback may drop the root and with it this manager
    double remaining = std::max(0.0, static_cast<double>(dt));
    int chained = 0;
    while (running_ >= 0) {
        const std::uint64_t generation = generation_;
        Entry& e = entries_[static_cast<std::size_t>(running_)];
        const double end = e.sequence.duration;
        const double reached = elapsed_ + remaining;
        // With duration 1.0, elapsed 0.95 and a step of 0.1, reached is 1.05: the clock is set to
        // 1.0 and the extra 0.05 goes to the chained sequence.
        const bool finished = reached >= end - kEpsilon;
        elapsed_ = finished ? end : reached;
        // The pose comes first, so callbacks see the nodes as they are at this time.
        apply(e, elapsed_);
        while (nextCallback_ < e.sequence.callbacks.size() &&
               e.sequence.callbacks[nextCallback_].time <= elapsed_ + kEpsilon) {
            // The index moves on before the call, so a callback that restarts the sequence leaves
            // it at 0. The walk stops at the first callback not yet due, so the list has to be in
            // time order.
            const CallFuncHandler handler = e.callbacks[nextCallback_++];
            if (handler) handler(root_);
            if (generation_ != generation) return;  // the callback ran or stopped a sequence
        }
        if (!finished) return;

        remaining = std::max(0.0, reached - end);
        // Copied, so the delegate is told the finished sequence's name after the switch below.
        const std::string name = e.sequence.name;
        if (const int next = e.sequence.next.empty() ? -1 : find(e.sequence.next); next >= 0)
            start(next);
        else
            stop();
        // Taken after the switch, so only a change made by the delegate ends the loop; a sequence
        // it starts then waits at time 0 for the next advance.
        const std::uint64_t afterEnd = generation_;
        if (delegate_) delegate_->onSequenceCompleted(name);
        if (generation_ != afterEnd || running_ < 0) return;
        // A sequence of no length that loops would never let the frame end.
        if (entries_[static_cast<std::size_t>(running_)].sequence.duration <= 0 || ++chained >= kMaxChainPerFrame)
            return;
    }
}

void AnimationManager::apply(Entry& entry, double time) {
    for (std::size_t i = 0; i < entry.sequence.tracks.size(); ++i)
        applyTrack(entry.sequence.tracks[i], entry.shownFrames[i], time);
}

void AnimationManager::applyTrack(const Track& track, std::string& shownFrame, double time) {
    auto it = nodes_.find(track.nodeId);
    if (it == nodes_.end() || track.keyframes.empty()) return;
    Node* node = it->second;
    const auto& keys = track.keyframes;
    // Before its first keyframe a track leaves the node as it is.
    if (time < keys.front().time - kEpsilon) return;
    // Finds the last keyframe at or before the time, which needs keyframes in ascending order.
    // With keys at 0, 0.5 and 1, time 0.6 picks the one at 0.5 and a progress of 0.2.
    std::size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].time <= time + kEpsilon) ++i;
    const Keyframe& a = keys[i];
    // Past the last keyframe both ends are the same, so its value holds.
    const Keyframe& b = i + 1 < keys.size() ? keys[i + 1] : a;
    double e = 0;
    // The margin can pick a keyframe slightly ahead of the time; the clamp keeps progress from
    // going below 0, where pow may give no number.
    if (&a != &b && b.time > a.time) e = ease(a.easing, std::clamp((time - a.time) / (b.time - a.time), 0.0, 1.0), a.rate);

    switch (track.property) {
        case TrackProperty::Position:
            node->setPosition(mix(a.value.x, b.value.x, e), mix(a.value.y, b.value.y, e));
            break;
        case TrackProperty::Scale:
            node->setScaleX(mix(a.value.x, b.value.x, e));
            node->setScaleY(mix(a.value.y, b.value.y, e));
            break;
        case TrackProperty::Rotation: node->setRotation(mix(a.value.x, b.value.x, e)); break;
        case TrackProperty::Opacity: node->setOpacity(mixByte(a.value.x, b.value.x, e)); break;
        case TrackProperty::Color:
            node->setColor(Color3B(mixByte(a.value.color.r, b.value.color.r, e), mixByte(a.value.color.g, b.value.color.g, e),
                                   mixByte(a.value.color.b, b.value.color.b, e)));
            break;
        // Flags do not blend: the value switches when its keyframe is reached.
        case TrackProperty::Visible: node->setVisible(a.value.flag); break;
        case TrackProperty::SpriteFrame: {
            if (shownFrame == a.value.frame) break;
            // Noted before the lookup, so a missing frame is logged once when its keyframe is
            // reached and not on each tick.
            shownFrame = a.value.frame;
            auto* sprite = dyncast<Sprite>(node);
            SpriteFrame* frame = SpriteFrameCache::shared().spriteFrameByName(a.value.frame);
            if (sprite && frame)
                sprite->setDisplayFrame(frame);
            else
                PLATFORM_LOG_ERROR("%s: no sprite frame \"%s\" for node \"%s\"", documentName_.c_str(),
                                   a.value.frame.c_str(), track.nodeId.c_str());
            break;
        }
    }
}

}  // namespace platform::layout
