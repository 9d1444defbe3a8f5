/*
 * Keeps kind, name and base together in one constant table and answers the lookups by searching it
 * from the top. The family tree exists only as the base column, so the ancestry test climbs it row
 * by row until a kind has no base.
 */
#include "platform/layout/NodeKind.h"

#include <array>
#include <utility>

namespace platform::layout {

namespace {

struct KindInfo {
    NodeKind kind;
    const char* name;
    std::optional<NodeKind> base;
};

// Mirrors the scene classes: buttons, menus and scroll views are touch layers.
constexpr std::array<KindInfo, 14> kKinds{{
    {NodeKind::Node, "Node", std::nullopt},
    {NodeKind::Layer, "Layer", NodeKind::Node},
    {NodeKind::ColorLayer, "ColorLayer", NodeKind::Layer},
    {NodeKind::Sprite, "Sprite", NodeKind::Node},
    {NodeKind::NineSliceSprite, "NineSliceSprite", NodeKind::Node},
    {NodeKind::TtfLabel, "TtfLabel", NodeKind::Node},
    {NodeKind::BitmapLabel, "BitmapLabel", NodeKind::Node},
    {NodeKind::Menu, "Menu", NodeKind::Layer},
    {NodeKind::MenuItem, "MenuItem", NodeKind::Node},
    {NodeKind::Button, "Button", NodeKind::Layer},
    {NodeKind::ProgressBar, "ProgressBar", NodeKind::Node},
    {NodeKind::ParticleSystem, "ParticleSystem", NodeKind::Node},
    {NodeKind::ScrollView, "ScrollView", NodeKind::Layer},
    {NodeKind::SubDocument, "SubDocument", NodeKind::Node},
}};

const KindInfo& info(NodeKind kind) {
    for (const auto& k : kKinds)
        if (k.kind == kind) return k;
    // A kind without a row reads as Node, so a new enum value needs its own row above.
    return kKinds[0];
}

}  // namespace

namespace NodeKinds {

const char* name(NodeKind kind) { return info(kind).name; }

std::optional<NodeKind> fromName(const std::string& name) {
    for (const auto& k : kKinds)
        if (name == k.name) return k.kind;
    return std::nullopt;
}

std::optional<NodeKind> base(NodeKind kind) { return info(kind).base; }

bool satisfies(NodeKind kind, const std::string& wanted) {
    // "Label" has no row in the table, so the climb below could not match it.
    if (wanted == "Label") return kind == NodeKind::TtfLabel || kind == NodeKind::BitmapLabel;
    // Button tries "Button", "Layer", then "Node", so it satisfies "Layer" but not "Menu".
    for (std::optional<NodeKind> k = kind; k; k = base(*k))
        if (wanted == name(*k)) return true;
    return false;
}

}  // namespace NodeKinds

}  // namespace platform::layout
