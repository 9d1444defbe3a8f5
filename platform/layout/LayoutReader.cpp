/*
 * Turns a parsed layout document into a node tree in two phases. The first builds nodes
 * depth-first, recursing into sub-documents and parking each completed document in `finished_`; a
 * fatal fault is thrown as `ReadFailure` and becomes a null result in `readNode`. The second runs
 * once the whole tree stands: each finished document offers its leftover custom properties, binds
 * members and handlers, then sets up its animation manager. Auto-play sequences start last.
 * Included documents finish before the ones that include them, which lets an outer document find
 * and share an inner manager.
 */
#include "platform/layout/LayoutReader.h"

#include <algorithm>
#include <map>
#include <variant>

#include "platform/app/Director.h"
#include "platform/base/Log.h"
#include "platform/layout/CallFuncResolver.h"
#include "platform/layout/ControlHandlerResolver.h"
#include "platform/layout/CustomPropertyAssigner.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/MenuItemHandlerResolver.h"
#include "platform/scene/ControlButton.h"
#include "platform/scene/Label.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Node.h"
#include "platform/scene/ProgressTimer.h"
#include "platform/scene/Scale9Sprite.h"
#include "platform/scene/ScrollView.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrame.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/scene/TextureCache.h"

namespace platform::layout {

namespace {

// Deeper nesting than this is taken for a fault in the documents rather than a design.
constexpr std::size_t kMaxNesting = 16;

/// Carries a fatal fault out of the recursive build; never leaves this file.
struct ReadFailure {
    LayoutError error;
};

ControlState controlState(ButtonState s) {
    switch (s) {
        case ButtonState::Normal: return ControlState::Normal;
        case ButtonState::Highlighted: return ControlState::Highlighted;
        case ButtonState::Disabled: return ControlState::Disabled;
        case ButtonState::Selected: return ControlState::Selected;
    }
    // Reached only by a value outside the enumerators. The switch has no default, so compilers can
    // warn when a new state is not mapped.
    return ControlState::Normal;
}

TextHAlignment hAlignment(HAlign a) {
    switch (a) {
        case HAlign::Left: return TextHAlignment::Left;
        case HAlign::Center: return TextHAlignment::Center;
        case HAlign::Right: return TextHAlignment::Right;
    }
    return TextHAlignment::Left;
}

TextVAlignment vAlignment(VAlign a) {
    switch (a) {
        case VAlign::Top: return TextVAlignment::Top;
        case VAlign::Center: return TextVAlignment::Center;
        case VAlign::Bottom: return TextVAlignment::Bottom;
    }
    return TextVAlignment::Top;
}

ScrollViewDirection scrollDirection(ScrollDirection d) {
    switch (d) {
        case ScrollDirection::Horizontal: return ScrollViewDirection::Horizontal;
        case ScrollDirection::Vertical: return ScrollViewDirection::Vertical;
        case ScrollDirection::Both: return ScrollViewDirection::Both;
    }
    return ScrollViewDirection::Both;
}

}  // namespace

/// One node of a document as built, in document order.
struct LayoutReader::Built {
    // Points into the parsed document, so it is valid only while `Document::source` is held.
    const NodeDescription* nodeDescription;
    Node* node;
};

/// A custom property no node took, waiting for the owner until the load has succeeded.
struct OwnerProperty {
    Node* node;
    const CustomProperty* property;
};

/// A document while it is being built.
struct LayoutReader::Document {
    // Keeps the descriptions alive for the raw pointers in `nodes` and `ownerProperties`, even if
    // the shared cache drops the document during the load.
    std::shared_ptr<const LayoutDocument> source;
    // Set by `buildNode` to the first node it makes for this document, before any child is built.
    Node* root = nullptr;
    std::map<std::string, Node*> ids;
    std::vector<Built> nodes;
    std::vector<OwnerProperty> ownerProperties;
};

LayoutReader::LayoutReader(NodeLoaderLibrary* library)
    : library_(library ? library : NodeLoaderLibrary::create()) {}

LayoutReader::~LayoutReader() = default;

// The local reader gives up its own reference to the root on return, so the caller must retain the
// node or add it to a tree to keep it.
Node* LayoutReader::load(const std::string& path, Ref* owner, NodeLoaderLibrary* library) {
    LayoutReader reader(library);
    return reader.readNode(path, owner);
}

Node* LayoutReader::readNode(const std::string& path, Ref* owner) {
    return readNode(path, owner, Director::getInstance().getWinSize());
}

// Resets all per-load state first, so one reader can be used again. The previous root is released
// here and lives on only if something else holds it.
Node* LayoutReader::readNode(const std::string& path, Ref* owner, const Size& parentSize) {
    owner_ = owner;
    error_.reset();
    root_.reset();
    // A failed load throws past the `pop_back` in `readDocument`. Paths left behind by it would
    // look like an include loop in this load.
    stack_.clear();
    finished_.clear();
    nodesBuilt_ = 0;
    autoPlay_.clear();
    reported_.clear();
    Node* root = nullptr;
    try {
        // The empty `from` marks the outermost document, which has no including document to blame
        // in an error.
        root = readDocument(path, parentSize, "", "");
    } catch (const ReadFailure& failure) {
        error_ = failure.error;
        PLATFORM_LOG_ERROR("%s", failure.error.toString().c_str());
        finished_.clear();
        return nullptr;
    }
    // Held before any owner callback runs, so the tree stays alive through the binding phase.
    root_ = root;
    // Only now, so a load that fails half-way gives the owner nothing and leaves nothing running.
    for (auto& doc : finished_) giveToOwner(*doc);
    finished_.clear();
    // Starts after every document is bound, so a callback fired by the first step of a sequence
    // finds members from the whole load already assigned.
    for (auto& m : autoPlay_) m->runSequence(m->getAutoPlaySequenceName());
    autoPlay_.clear();
    return root;
}

// Reads one document and all it includes, and returns its root. `from` and `fromPlace` name the
// including document and the node in it, and serve only for error messages.
Node* LayoutReader::readDocument(const std::string& path, const Size& parentSize, const std::string& from,
                                 const std::string& fromPlace) {
    // The loop check compares paths with their extension, so "ui/Panel" and "ui/Panel.json" count
    // as the same document.
    const std::string file = LayoutDocument::withExtension(path);
    // The stack holds just the chain of documents still being read. Including one document twice
    // side by side is therefore allowed, while including an ancestor is refused.
    if (std::find(stack_.begin(), stack_.end(), file) != stack_.end())
        throw ReadFailure{{from, fromPlace + "/file", "sub-document \"" + path + "\" includes itself"}};
    // The outermost document sees a size of 0 and the sixteenth sees 15, so sixteen levels pass
    // and the seventeenth is refused before it is loaded.
    if (stack_.size() >= kMaxNesting)
        throw ReadFailure{{from, fromPlace + "/file", "sub-documents nested too deeply"}};
    LayoutError error;
    auto parsed = LayoutDocument::loadShared(path, error);
    if (!parsed) {
        // An empty place means the file itself is missing, so the fault is put at the "file" entry
        // that asked for it. Faults inside an included document keep their own name and place.
        if (!from.empty() && error.place.empty())
            throw ReadFailure{{from, fromPlace + "/file", "no such layout document \"" + error.document + "\""}};
        throw ReadFailure{error};
    }
    stack_.push_back(file);
    auto doc = std::make_unique<Document>();
    doc->source = std::move(parsed);
    doc->root = buildNode(*doc, doc->source->root(), parentSize);
    // Must run before this document joins `finished_`: the check searches there for a document
    // with the same root and would otherwise find this one.
    checkSharedManager(*doc);
    stack_.pop_back();
    // Sub-documents were pushed during `buildNode`, so they stand before this one.
    // `buildAnimations` depends on that order.
    finished_.push_back(std::move(doc));
    return finished_.back()->root;
}

// Applies only when the document's root is itself a sub-document, because only then do two
// documents end up with one root node. A clash of names ends the load while the owner has still
// received nothing.
void LayoutReader::checkSharedManager(const Document& doc) const {
    if (doc.source->root().kind != NodeKind::SubDocument) return;
    // The included document finished last with the same root; both documents' sequences and ids
    // go to its manager, so they must not clash.
    const Document* inner = nullptr;
    for (auto it = finished_.rbegin(); it != finished_.rend() && !inner; ++it)
        if ((*it)->root == doc.root) inner = it->get();
    if (!inner) return;
    const std::string& name = doc.source->name();
    const auto& sequences = doc.source->sequences();
    for (std::size_t s = 0; s < sequences.size(); ++s)
        if (inner->source->findSequence(sequences[s].name))
            throw ReadFailure{{name, "/sequences/" + std::to_string(s) + "/name",
                               "sequence \"" + sequences[s].name + "\" is also a sequence of \"" + inner->source->name() + "\""}};
    for (const auto& [id, node] : doc.ids)
        if (inner->ids.count(id))
            throw ReadFailure{{name, "/root/id", "id \"" + id + "\" is also an id of \"" + inner->source->name() + "\""}};
}

// Called once per finished document, after the build has succeeded. It throws no `ReadFailure`;
// whatever nobody takes is logged and skipped.
void LayoutReader::giveToOwner(Document& doc) {
    for (const OwnerProperty& p : doc.ownerProperties) {
        bool taken = false;
        try {
            // A null owner makes the cast yield null, so the property is reported as unclaimed
            // instead of being dereferenced.
            if (auto* receiver = dynamic_cast<CustomPropertyAssigner*>(owner_))
                taken = receiver->onAssignCustomProperty(p.node, p.property->name, p.property->value);
        } catch (const std::bad_variant_access&) {
            warn(doc, p.property->place + "/type", "custom property \"" + p.property->name + "\" is not of the type its receiver takes");
            // The type fault has been logged already; counting the property as taken prevents a
            // second, misleading report that nobody wanted it.
            taken = true;
        }
        if (!taken) unclaimed(doc, "custom property", p.property->name, p.property->place);
    }
    bind(doc);
    buildAnimations(doc);
}

// Makes one node with everything below it. The order matters: the node gets its own size before
// its children are built, because their relative sizes and positions are resolved against it.
// Custom properties come last, when the subtree is complete but the node has not yet been added to
// its parent.
Node* LayoutReader::buildNode(Document& doc, const NodeDescription& nodeDescription, const Size& parentSize) {
    const std::string& name = doc.source->name();
    Node* node = nullptr;
    NodeLoader* loader = nullptr;
    // A sub-document entry makes no node of its own; the included root is counted when its own
    // document is built. With a limit of 20000, the 20001st node ends the load.
    if (nodeDescription.kind != NodeKind::SubDocument && ++nodesBuilt_ > kMaxNodesPerLoad)
        throw ReadFailure{{name, nodeDescription.place,
                           "more than " + std::to_string(kMaxNodesPerLoad) + " nodes in one load (sub-documents included)"}};
    if (nodeDescription.kind == NodeKind::SubDocument) {
        // The included root is resolved against the same parent size as this entry. `loader` stays
        // null here, so custom properties on the entry skip the loader step.
        node = readDocument(nodeDescription.file, parentSize, name, nodeDescription.place);
    } else {
        if (nodeDescription.className.empty()) {
            loader = library_->getDefaultLoader(nodeDescription.kind);
        } else {
            loader = library_->getNodeLoader(nodeDescription.className);
            if (!loader)
                throw ReadFailure{{name, nodeDescription.place + "/class", "class \"" + nodeDescription.className + "\" is not registered"}};
            // `applyKind` chooses what to apply from the kind in the document, so a class built on
            // another kind would get the wrong set of properties.
            if (loader->getBaseKind() != nodeDescription.kind)
                throw ReadFailure{{name, nodeDescription.place + "/kind",
                                   "class \"" + nodeDescription.className + "\" is built on " +
                                       NodeKinds::name(loader->getBaseKind()) + ", not " + NodeKinds::name(nodeDescription.kind)}};
        }
        node = loader->createNode(nodeDescription);
        if (!node) throw ReadFailure{{name, nodeDescription.place, "the loader made no node"}};
        applyKind(doc, node, nodeDescription, parentSize);
    }
    if (!doc.root) doc.root = node;
    // For a sub-document this is a second pass over the same node: values given by the including
    // entry win, and absent ones leave the included document's own. The included children were
    // already resolved against the earlier size, so a size given here does not resolve them again.
    applyCommon(node, nodeDescription, parentSize);

    if (!nodeDescription.container.empty()) {
        if (auto* view = dyncast<ScrollView>(node)) {
            const NodeDescription& cs = nodeDescription.container.front();
            // The container's relative values refer to the visible area of the view, not to its
            // content size.
            Node* container = buildNode(doc, cs, view->getViewSize());
            view->setContainer(container);
            // Taking the container resets its anchor and position; the document's own win.
            if (cs.anchor) container->setAnchorPoint(*cs.anchor);
            if (cs.position) container->setPosition(cs.position->resolve(view->getViewSize()));
            // The view's own size is its content size, which went to the container just replaced.
            if (nodeDescription.size && !cs.size) container->setContentSize(nodeDescription.size->resolve(parentSize));
        }
    }
    for (const NodeDescription& childSpec : nodeDescription.children) {
        Node* child = buildNode(doc, childSpec, node->getContentSize());
        // The child's z order was stored by `applyCommon` while it was built, and is passed on
        // here.
        node->addChild(child, child->getZOrder());
    }
    // If an id occurs twice in one document, the node recorded later replaces the earlier one.
    if (!nodeDescription.id.empty()) doc.ids[nodeDescription.id] = node;
    // Added after the container and children, so `bind` visits descendants before their parent. An
    // included root is listed in both documents, which lets each of them bind it under its own
    // member name.
    doc.nodes.push_back({&nodeDescription, node});
    setCustomProperties(doc, node, loader, nodeDescription);
    return node;
}

// Applies the properties that belong to one kind of node. Values the document leaves out are
// mostly not touched, so the defaults set by the loader or the class remain. A missing picture is
// logged and the rest still applies.
void LayoutReader::applyKind(Document& doc, Node* node, const NodeDescription& nodeDescription, const Size& parentSize) {
    // A registered class may return a node of another type than its kind promises. The `return
    // mismatch(...)` calls below skip the kind's properties, but the node stays in the tree and
    // still gets its common ones.
    auto mismatch = [&](const char* wanted) {
        warn(doc, nodeDescription.place, std::string("class \"") + nodeDescription.className + "\" made a node that is not a " + wanted +
                                  "; its properties are skipped");
    };
    switch (nodeDescription.kind) {
        case NodeKind::Sprite: {
            auto* sprite = dyncast<Sprite>(node);
            if (!sprite) return mismatch("Sprite");
            if (!nodeDescription.file.empty()) {
                if (Texture2D* texture = TextureCache::shared().addImage(nodeDescription.file)) {
                    sprite->setTexture(texture);
                    if (nodeDescription.textureRect) sprite->setTextureRect(*nodeDescription.textureRect);
                } else {
                    warn(doc, nodeDescription.place + "/file", "no image \"" + nodeDescription.file + "\"");
                }
            }
            // Applied after the file, so when a document gives both, the sprite frame is set last.
            if (!nodeDescription.frame.empty()) {
                if (SpriteFrame* frame = SpriteFrameCache::shared().spriteFrameByName(nodeDescription.frame))
                    sprite->setDisplayFrame(frame);
                else
                    warn(doc, nodeDescription.place + "/frame", "no sprite frame \"" + nodeDescription.frame + "\"");
            }
            break;
        }
        case NodeKind::NineSliceSprite: {
            auto* sprite = dyncast<Scale9Sprite>(node);
            if (!sprite) return mismatch("NineSliceSprite");
            if (!nodeDescription.file.empty()) {
                if (Texture2D* texture = TextureCache::shared().addImage(nodeDescription.file))
                    sprite->setSpriteFrame(SpriteFrame::create(texture));
                else
                    warn(doc, nodeDescription.place + "/file", "no image \"" + nodeDescription.file + "\"");
            }
            if (nodeDescription.capInsets) {
                sprite->setCapInsets(*nodeDescription.capInsets);
                // Whether the insets fit depends on the picture, so this check needs the frame set
                // above and is skipped when there is none.
                if (sprite->getSpriteFrame() && !sprite->capInsetsFit())
                    warn(doc, nodeDescription.place + "/capInsets",
                         "the cap insets reach outside the picture; its middle third is stretched instead");
            }
            if (nodeDescription.preferredSize) sprite->setPreferredSize(nodeDescription.preferredSize->resolve(parentSize));
            break;
        }
        case NodeKind::TtfLabel:
        case NodeKind::BitmapLabel: {
            auto* label = dyncast<Label>(node);
            if (!label) return mismatch("Label");
            if (!nodeDescription.font.empty()) label->setFontName(nodeDescription.font);
            if (nodeDescription.fontSize) label->setFontSize(*nodeDescription.fontSize);
            if (nodeDescription.dimensions) label->setDimensions(*nodeDescription.dimensions);
            if (nodeDescription.hAlign) label->setHorizontalAlignment(hAlignment(*nodeDescription.hAlign));
            if (nodeDescription.vAlign) label->setVerticalAlignment(vAlignment(*nodeDescription.vAlign));
            // Set without a condition, unlike the other label properties: an empty text also
            // replaces one that the class put there.
            label->setString(nodeDescription.text);
            break;
        }
        case NodeKind::MenuItem: {
            auto* item = dyncast<MenuItem>(node);
            if (!item) return mismatch("MenuItem");
            for (const auto& [state, file] : nodeDescription.images) {
                Sprite* image = Sprite::create(file);
                if (!image) {
                    warn(doc, nodeDescription.place + "/images", "no image \"" + file + "\"");
                    continue;
                }
                // Highlighted and Selected both end in the last branch and share the selected
                // image. If a document gives both, the one visited later is set last.
                if (state == ButtonState::Normal)
                    item->setNormalImage(image);
                else if (state == ButtonState::Disabled)
                    item->setDisabledImage(image);
                else
                    item->setSelectedImage(image);
            }
            if (nodeDescription.enabled) item->setEnabled(*nodeDescription.enabled);
            break;
        }
        case NodeKind::Button: {
            auto* button = dyncast<ControlButton>(node);
            if (!button) return mismatch("Button");
            // Title colours alone do not count as a title, so they do not cause a label to be
            // created.
            const bool hasTitle = !nodeDescription.titles.empty() || !nodeDescription.font.empty() || nodeDescription.fontSize;
            // A label the class already made is kept. A new one starts empty and gets its text
            // from the titles below; with titles but no font size, it is created at size 12.
            if (hasTitle && !button->getTitleLabel())
                button->setTitleLabel(Label::createWithTTF("", nodeDescription.font, nodeDescription.fontSize.value_or(12)));
            // The document has one font and one size for the whole button, and both are registered
            // under the Normal state.
            if (!nodeDescription.font.empty()) button->setTitleTTFForState(nodeDescription.font, ControlState::Normal);
            if (nodeDescription.fontSize) button->setTitleTTFSizeForState(*nodeDescription.fontSize, ControlState::Normal);
            for (const auto& [state, title] : nodeDescription.titles) button->setTitleForState(title, controlState(state));
            for (const auto& [state, color] : nodeDescription.titleColors) button->setTitleColorForState(color, controlState(state));
            for (const auto& [state, file] : nodeDescription.backgrounds) {
                if (Scale9Sprite* background = Scale9Sprite::create(file))
                    button->setBackgroundSpriteForState(background, controlState(state));
                else
                    warn(doc, nodeDescription.place + "/backgrounds", "no image \"" + file + "\"");
            }
            if (nodeDescription.preferredSize) button->setPreferredSize(nodeDescription.preferredSize->resolve(parentSize));
            if (nodeDescription.enabled) button->setEnabled(*nodeDescription.enabled);
            break;
        }
        case NodeKind::ProgressBar: {
            auto* bar = dyncast<ProgressTimer>(node);
            if (!bar) return mismatch("ProgressBar");
            if (!nodeDescription.file.empty()) {
                if (Sprite* sprite = Sprite::create(nodeDescription.file))
                    bar->setSprite(sprite);
                else
                    warn(doc, nodeDescription.place + "/file", "no image \"" + nodeDescription.file + "\"");
            }
            // Any bar type other than Bar becomes Radial.
            if (nodeDescription.barType) bar->setType(*nodeDescription.barType == BarType::Bar ? ProgressTimerType::Bar : ProgressTimerType::Radial);
            if (nodeDescription.midpoint) bar->setMidpoint(*nodeDescription.midpoint);
            if (nodeDescription.barChangeRate) bar->setBarChangeRate(*nodeDescription.barChangeRate);
            if (nodeDescription.percentage) bar->setPercentage(*nodeDescription.percentage);
            break;
        }
        case NodeKind::ScrollView: {
            auto* view = dyncast<ScrollView>(node);
            if (!view) return mismatch("ScrollView");
            // Must be set before `buildNode` goes on to the container, which is resolved against
            // this view size.
            if (nodeDescription.viewSize) view->setViewSize(nodeDescription.viewSize->resolve(parentSize));
            if (nodeDescription.direction) view->setDirection(scrollDirection(*nodeDescription.direction));
            if (nodeDescription.bounces) view->setBounceable(*nodeDescription.bounces);
            if (nodeDescription.minScale) view->setMinScale(*nodeDescription.minScale);
            if (nodeDescription.maxScale) view->setMaxScale(*nodeDescription.maxScale);
            break;
        }
        // The remaining kinds have nothing of their own to set and rely on `applyCommon`.
        default: break;
    }
}

// Sets what every kind shares, and runs for sub-document entries too. Each value is optional and
// skipped when absent, which is what lets an entry override only part of an included root.
void LayoutReader::applyCommon(Node* node, const NodeDescription& nodeDescription, const Size& parentSize) {
    // The member name also becomes the node's name, whether or not a receiver later takes the
    // member.
    if (nodeDescription.member) node->setName(nodeDescription.member->name);
    if (nodeDescription.size) node->setContentSize(nodeDescription.size->resolve(parentSize));
    if (nodeDescription.anchor) node->setAnchorPoint(*nodeDescription.anchor);
    if (nodeDescription.position) node->setPosition(nodeDescription.position->resolve(parentSize));
    if (nodeDescription.scale) {
        node->setScaleX(nodeDescription.scale->x);
        node->setScaleY(nodeDescription.scale->y);
    }
    if (nodeDescription.rotation) node->setRotation(*nodeDescription.rotation);
    if (nodeDescription.visible) node->setVisible(*nodeDescription.visible);
    if (nodeDescription.zOrder) node->setZOrder(*nodeDescription.zOrder);
    if (nodeDescription.tag) node->setTag(*nodeDescription.tag);
    if (nodeDescription.color) node->setColor(*nodeDescription.color);
    // The cast is exact only for values from 0 to 255, so the description must hold the opacity in
    // that range.
    if (nodeDescription.opacity) node->setOpacity(static_cast<std::uint8_t>(*nodeDescription.opacity));
}

// Offers each property to the loader first, then to the node itself. What both decline is kept for
// the owner, who is asked only once the whole load has succeeded.
void LayoutReader::setCustomProperties(Document& doc, Node* node, NodeLoader* loader, const NodeDescription& nodeDescription) {
    for (const CustomProperty& p : nodeDescription.customProperties) {
        bool taken = false;
        // Receivers read the value with std::get; a document that gives another type than the
        // class reads must not take the game down.
        try {
            taken = loader && loader->onSetCustomProperty(node, p.name, p.value);
            if (!taken)
                if (auto* receiver = dynamic_cast<CustomPropertyAssigner*>(node))
                    taken = receiver->onAssignCustomProperty(node, p.name, p.value);
        } catch (const std::bad_variant_access&) {
            warn(doc, p.place + "/type", "custom property \"" + p.name + "\" is not of the type its receiver takes");
            // Stops here for a value of the wrong type, so it is not also offered to the owner.
            taken = true;
        }
        // The pointer into the description stays valid because `Document::source` holds the parsed
        // document until the owner has been served.
        if (!taken) doc.ownerProperties.push_back({node, &p});
    }
}

// Connects members, menu handlers and control handlers for one document. A target that is null,
// lacks the matching interface or does not know the name leads to a log entry, and the remaining
// bindings continue.
void LayoutReader::bind(Document& doc) {
    // The root meant here is that of the document holding the binding, so a binding in a
    // sub-document goes to the sub-document's root, not the outermost one.
    auto targetOf = [&](const Binding& b) -> Ref* { return b.target == BindingTarget::Owner ? owner_ : doc.root; };
    for (const Built& built : doc.nodes) {
        const NodeDescription& nodeDescription = *built.nodeDescription;
        if (nodeDescription.member) {
            Ref* target = targetOf(*nodeDescription.member);
            auto* receiver = dynamic_cast<MemberAssigner*>(target);
            if (!receiver || !receiver->onAssignMember(target, nodeDescription.member->name, built.node))
                unclaimed(doc, "member", nodeDescription.member->name, nodeDescription.place + "/member");
        }
        if (nodeDescription.menuHandler) {
            Ref* target = targetOf(*nodeDescription.menuHandler);
            auto* resolver = dynamic_cast<MenuItemHandlerResolver*>(target);
            MenuHandler handler = resolver ? resolver->onResolveMenuItemHandler(target, nodeDescription.menuHandler->name) : MenuHandler();
            auto* item = dyncast<MenuItem>(built.node);
            // Both parts are needed: a resolved handler on a node that is not a menu item has
            // nowhere to go and is reported the same way as an unknown name.
            if (handler && item)
                item->setCallback(std::move(handler));
            else
                unclaimed(doc, "menu-item handler", nodeDescription.menuHandler->name, nodeDescription.place + "/handler");
        }
        for (std::size_t i = 0; i < nodeDescription.controlHandlers.size(); ++i) {
            const ControlHandlerBinding& h = nodeDescription.controlHandlers[i];
            Ref* target = targetOf(h.handler);
            auto* resolver = dynamic_cast<ControlHandlerResolver*>(target);
            ControlHandler handler = resolver ? resolver->onResolveControlHandler(target, h.handler.name, h.events) : ControlHandler();
            auto* control = dyncast<Control>(built.node);
            if (handler && control) {
                // `h.events` may combine several event bits in one registration. The lambda owns a
                // copy of the handler and turns the typed event back into the plain number that
                // handlers take.
                control->addTargetWithActionForControlEvents(
                    target, [handler](Ref* sender, ControlEvent event) { handler(sender, static_cast<std::uint32_t>(event)); },
                    static_cast<ControlEvent>(h.events));
                // The name is passed separately because the stored lambda no longer carries it.
                control->addBoundHandlerName(h.handler.name);
            } else {
                unclaimed(doc, "control handler", h.handler.name, nodeDescription.place + "/handlers/" + std::to_string(i));
            }
        }
    }
}

// Fills the manager that runs this document's sequences and attaches it to the root. Needs the
// included documents to have been handled first, or the lookup for a shared manager would find
// nothing.
void LayoutReader::buildAnimations(Document& doc) {
    const LayoutDocument& source = *doc.source;
    // A root that is itself a sub-document already holds that document's manager; keep it.
    AnimationManager* manager = source.root().kind == NodeKind::SubDocument ? AnimationManager::forNode(doc.root) : nullptr;
    if (!manager) manager = AnimationManager::create(doc.root, source.name());
    // With a shared manager these ids join those of the included document; `checkSharedManager`
    // has ruled out a clash between the two.
    for (const auto& [id, node] : doc.ids) manager->setNode(id, node);
    const auto& sequences = source.sequences();
    for (std::size_t s = 0; s < sequences.size(); ++s) {
        std::vector<CallFuncHandler> handlers;
        for (std::size_t c = 0; c < sequences[s].callbacks.size(); ++c) {
            const Binding& f = sequences[s].callbacks[c].function;
            Ref* target = f.target == BindingTarget::Owner ? owner_ : doc.root;
            auto* resolver = dynamic_cast<CallFuncResolver*>(target);
            CallFuncHandler handler = resolver ? resolver->onResolveCallFunc(target, f.name) : CallFuncHandler();
            if (!handler)
                unclaimed(doc, "call-function", f.name,
                          "/sequences/" + std::to_string(s) + "/callbacks/" + std::to_string(c));
            // Empty handlers are pushed too, so that positions match the callbacks. If the second
            // of three is unresolved, the third must still be found at index 2.
            handlers.push_back(std::move(handler));
        }
        manager->addSequence(sequences[s], std::move(handlers));
    }
    // On a shared manager, an outer document that names a sequence overrides the inner choice; one
    // that names none leaves it in place.
    if (!source.autoPlay().empty()) manager->setAutoPlaySequenceName(source.autoPlay());
    // This occupies the root's user object, so a custom root class cannot keep its own object
    // there after a load.
    doc.root->setUserObject(manager);
    // A shared manager comes past once for each document and would otherwise be started twice. The
    // queue holds the manager rather than a name: if the inner document chose "intro" and the
    // outer then sets "loop", `readNode` starts "loop".
    const bool queued = std::any_of(autoPlay_.begin(), autoPlay_.end(), [&](const auto& m) { return m.get() == manager; });
    if (!manager->getAutoPlaySequenceName().empty() && !queued) autoPlay_.emplace_back(manager);
}

void LayoutReader::unclaimed(const Document& doc, const char* what, const std::string& name, const std::string& place) {
    // The place is not part of the key. Three buttons in one document that ask for the same
    // missing "onOk" control handler produce one log line, with the place of the first.
    if (!reported_.insert(doc.source->name() + "\n" + what + "\n" + name).second) return;
    PLATFORM_LOG_ERROR("%s: %s: no receiver takes the %s \"%s\"", doc.source->name().c_str(), place.c_str(), what,
                       name.c_str());
}

// For faults that do not end the load. Repeats are not filtered, and `getLastError` is not
// changed.
void LayoutReader::warn(const Document& doc, const std::string& place, const std::string& message) {
    PLATFORM_LOG_ERROR("%s: %s: %s", doc.source->name().c_str(), place.c_str(), message.c_str());
}

}  // namespace platform::layout
