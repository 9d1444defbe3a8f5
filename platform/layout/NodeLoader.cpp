/*
 * Builds the plain scene node for a document entry, choosing the node class by the loader's base
 * kind. Only what a factory needs at creation is taken from the description here: the font, the
 * font size and the particle file. A custom class replaces the virtual methods and keeps its base
 * kind, which tells the reader which properties to set.
 */
#include "platform/layout/NodeLoader.h"

#include "platform/scene/ControlButton.h"
#include "platform/scene/Label.h"
#include "platform/scene/Layer.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Node.h"
#include "platform/scene/ParticleSystem.h"
#include "platform/scene/ProgressTimer.h"
#include "platform/scene/Scale9Sprite.h"
#include "platform/scene/ScrollView.h"
#include "platform/scene/Sprite.h"

namespace platform::layout {

NodeLoader* NodeLoader::create(NodeKind kind) {
    // The pool takes over the reference from new, so a caller that keeps the loader must hold its
    // own.
    auto* loader = new NodeLoader(kind);
    loader->autorelease();
    return loader;
}

Node* NodeLoader::createNode(const NodeDescription& nodeDescription) {
    // Bare nodes: the reader sets pictures, texts and the rest through the kind's setters, so a
    // custom class built on the kind gets exactly the same treatment.
    switch (baseKind_) {
        case NodeKind::Node: return Node::create();
        case NodeKind::Layer: return Layer::create();
        case NodeKind::ColorLayer: return LayerColor::create();
        case NodeKind::Sprite: return Sprite::create();
        case NodeKind::NineSliceSprite: return Scale9Sprite::create();
        // The size falls back to 12 when the document gives none.
        case NodeKind::TtfLabel: return Label::createWithTTF("", nodeDescription.font, nodeDescription.fontSize.value_or(12));
        case NodeKind::BitmapLabel: return Label::createWithBMFont("", nodeDescription.font);
        case NodeKind::Menu: return Menu::create();
        case NodeKind::MenuItem: return MenuItem::create();
        case NodeKind::Button: return ControlButton::create();
        case NodeKind::ProgressBar: return ProgressTimer::create(Sprite::create());
        case NodeKind::ParticleSystem: return ParticleSystem::create(nodeDescription.file);
        case NodeKind::ScrollView: return ScrollView::create();
        case NodeKind::SubDocument: return nullptr;  // the reader loads the other document instead
    }
    // Each enumerator returns above, so only a value outside the enum gets here.
    return nullptr;
}

// A plain kind has no custom properties, so it refuses each name.
bool NodeLoader::onSetCustomProperty(Node*, const std::string&, const CustomValue&) { return false; }

}  // namespace platform::layout
