#pragma once

#include <string>
#include <vector>

namespace platform::layout {

/// Which binding callback a handler name goes through.
enum class HandlerKind { Menu, Control, CallFunc, Any };

/// \brief What one owner class binds from one document: members with their kinds, handlers, sequences.
///
/// Built with chained calls: `.member("okButton", "Button").handler("onOk", HandlerKind::Control)`.
/// A member kind is a node kind name ("Sprite"), "Label" for either label kind, or a custom class name.
class LayoutExpectation {
public:
    struct Member {
        std::string name;
        std::string kind;
    };
    struct Handler {
        std::string name;
        HandlerKind kind;
    };
    struct SequenceName {
        std::string name;
        std::string member;  // empty: the document's own; else the sub-document bound under this member
    };

    LayoutExpectation(std::string path, std::string ownerClass);

    LayoutExpectation& member(const std::string& name, const std::string& kind = "Node");
    LayoutExpectation& handler(const std::string& name, HandlerKind kind = HandlerKind::Any);
    /// A sequence of the document itself, or of the sub-document bound as `member` (the dice's
    /// "dice_1" lives in the sub-document its owner binds as "dice").
    LayoutExpectation& sequence(const std::string& name, const std::string& member = {});

    const std::string& path() const { return path_; }
    const std::string& ownerClass() const { return ownerClass_; }
    const std::vector<Member>& members() const { return members_; }
    const std::vector<Handler>& handlers() const { return handlers_; }
    const std::vector<SequenceName>& sequences() const { return sequences_; }

private:
    std::string path_;
    std::string ownerClass_;
    std::vector<Member> members_;
    std::vector<Handler> handlers_;
    std::vector<SequenceName> sequences_;
};

}  // namespace platform::layout
