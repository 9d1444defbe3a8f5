#pragma once

#include <optional>
#include <string>

namespace platform::layout {

/// The node kinds a document can create; custom classes name one of these as their base.
enum class NodeKind {
    Node,
    Layer,
    ColorLayer,
    Sprite,
    NineSliceSprite,
    TtfLabel,
    BitmapLabel,
    Menu,
    MenuItem,
    Button,
    ProgressBar,
    ParticleSystem,
    ScrollView,
    SubDocument,
};

/// \brief Names of the node kinds as documents write them, and their family tree.
namespace NodeKinds {

const char* name(NodeKind kind);
std::optional<NodeKind> fromName(const std::string& name);
/// The kind a kind is built on (Layer for Button, Node for Sprite); none for Node itself.
std::optional<NodeKind> base(NodeKind kind);
/// True when a node of `kind` can stand where `wanted` is expected ("Label" covers both labels).
bool satisfies(NodeKind kind, const std::string& wanted);

}  // namespace NodeKinds

}  // namespace platform::layout
