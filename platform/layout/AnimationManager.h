#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/AnimationManagerDelegate.h"
#include "platform/layout/LayoutDocument.h"
#include "platform/layout/LayoutHandlers.h"
#include "platform/scene/NodeAttachment.h"

namespace platform {
class Node;
}

namespace platform::layout {

class AnimationTicker;

/// \brief Plays the named sequences of one document (a root or a sub-document) on its nodes.
///
/// The reader keeps it as the document root's user object (`forNode`). Running a sequence replaces
/// the running one and shows its first frame at once; the frames then advance it through an action
/// on the root, so it pauses with the root and stops when the root's actions are stopped. Time left
/// over when a sequence ends carries into its `next` sequence.
class AnimationManager : public Ref, public NodeAttachment {
public:
    /// The tag of the action that drives the sequences on the root.
    static constexpr int kActionTag = -0x4c41;

    static AnimationManager* create(Node* root, const std::string& documentName);
    ~AnimationManager() override;
    /// The manager the reader attached to a document root, or null.
    static AnimationManager* forNode(const Node* node);

    /// Used by the reader while it builds the document.
    void setNode(const std::string& id, Node* node);
    void addSequence(const Sequence& sequence, std::vector<CallFuncHandler> callbacks);
    void setAutoPlaySequenceName(const std::string& name) { autoPlay_ = name; }

    /// Starts `name` in place of the running sequence; false (and a log line) when there is none.
    bool runSequence(const std::string& name);
    /// Stops the running sequence where it is, without a completion notice.
    void stop();
    /// Empty when nothing runs.
    const std::string& getRunningSequenceName() const;
    bool isRunning() const { return running_ >= 0; }
    /// Seconds into the running sequence.
    double getElapsed() const { return elapsed_; }
    bool hasSequence(const std::string& name) const { return find(name) >= 0; }
    std::vector<std::string> getSequenceNames() const;
    /// Duration of a sequence in seconds, -1 when there is none.
    float getSequenceDuration(const std::string& name) const;
    const std::string& getAutoPlaySequenceName() const { return autoPlay_; }
    /// Null once the root has let go of this manager (destroyed, or given another user object):
    /// from then on nothing runs.
    Node* getRootNode() const { return root_; }
    const std::string& getDocumentName() const { return documentName_; }
    void detachFromNode(Node* node) override;

    /// Not owned: the delegate clears itself before it goes.
    void setDelegate(AnimationManagerDelegate* delegate) { delegate_ = delegate; }
    AnimationManagerDelegate* getDelegate() const { return delegate_; }

    /// One frame of `dt` seconds (called by the driving action).
    void advance(float dt);

private:
    friend class AnimationTicker;

    struct Entry {
        Sequence sequence;
        std::vector<CallFuncHandler> callbacks;  // parallel to sequence.callbacks
        std::vector<std::string> shownFrames;    // last frame name per track, so frames are looked up once
    };

    AnimationManager(Node* root, std::string documentName);
    int find(const std::string& name) const;
    void start(int index);
    void apply(Entry& entry, double time);
    void applyTrack(const Track& track, std::string& shownFrame, double time);
    void ensureDriven();
    void onDriverStopped(AnimationTicker* driver);

    Node* root_;  // not retained: the root holds this manager and detaches it when letting go
    std::string documentName_;
    std::map<std::string, Node*> nodes_;
    std::vector<RefPtr<Node>> retained_;  // every animated node except the root
    std::vector<Entry> entries_;
    std::unordered_map<std::string, int> indexByName_;
    std::string autoPlay_;
    AnimationManagerDelegate* delegate_ = nullptr;
    int running_ = -1;
    double elapsed_ = 0;
    std::size_t nextCallback_ = 0;
    std::uint64_t generation_ = 0;  // changes whenever the running sequence starts or stops
    AnimationTicker* driver_ = nullptr;  // the action now driving this manager, if any
};

}  // namespace platform::layout
