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
    const NodeSpec* nodeSpec;
    Node* node;
};

/// A document while it is being built.
struct LayoutReader::Document {
    std::shared_ptr<const LayoutDocument> source;
    Node* root = nullptr;
    std::map<std::string, Node*> ids;
    std::vector<Built> nodes;
};

LayoutReader::LayoutReader(NodeLoaderLibrary* library)
    : library_(library ? library : NodeLoaderLibrary::create()) {}

LayoutReader::~LayoutReader() = default;

Node* LayoutReader::load(const std::string& path, Ref* owner, NodeLoaderLibrary* library) {
    LayoutReader reader(library);
    return reader.readNode(path, owner);
}

Node* LayoutReader::readNode(const std::string& path, Ref* owner) {
    return readNode(path, owner, Director::getInstance().getWinSize());
}

Node* LayoutReader::readNode(const std::string& path, Ref* owner, const Size& parentSize) {
    owner_ = owner;
    error_.reset();
    root_.reset();
    stack_.clear();
    autoPlay_.clear();
    reported_.clear();
    Node* root = nullptr;
    try {
        root = readDocument(path, parentSize, "", "");
    } catch (const ReadFailure& failure) {
        error_ = failure.error;
        PLATFORM_LOG_ERROR("%s", failure.error.toString().c_str());
        autoPlay_.clear();
        return nullptr;
    }
    root_ = root;
    // Only now, so a load that fails half-way leaves nothing running.
    for (auto& m : autoPlay_) m->runSequence(m->getAutoPlaySequenceName());
    autoPlay_.clear();
    return root;
}

Node* LayoutReader::readDocument(const std::string& path, const Size& parentSize, const std::string& from,
                                 const std::string& fromPlace) {
    const std::string file = LayoutDocument::withExtension(path);
    if (std::find(stack_.begin(), stack_.end(), file) != stack_.end())
        throw ReadFailure{{from, fromPlace + "/file", "sub-document \"" + path + "\" includes itself"}};
    if (stack_.size() >= kMaxNesting)
        throw ReadFailure{{from, fromPlace + "/file", "sub-documents nested too deeply"}};
    LayoutError error;
    auto parsed = LayoutDocument::loadShared(path, error);
    if (!parsed) {
        if (!from.empty() && error.place.empty())
            throw ReadFailure{{from, fromPlace + "/file", "no such layout document \"" + error.document + "\""}};
        throw ReadFailure{error};
    }
    stack_.push_back(file);
    Document doc;
    doc.source = std::move(parsed);
    doc.root = buildNode(doc, doc.source->root(), parentSize);
    bind(doc);
    buildAnimations(doc);
    stack_.pop_back();
    return doc.root;
}

Node* LayoutReader::buildNode(Document& doc, const NodeSpec& nodeSpec, const Size& parentSize) {
    const std::string& name = doc.source->name();
    Node* node = nullptr;
    NodeLoader* loader = nullptr;
    if (nodeSpec.kind == NodeKind::SubDocument) {
        node = readDocument(nodeSpec.file, parentSize, name, nodeSpec.place);
    } else {
        if (nodeSpec.className.empty()) {
            loader = library_->getDefaultLoader(nodeSpec.kind);
        } else {
            loader = library_->getNodeLoader(nodeSpec.className);
            if (!loader)
                throw ReadFailure{{name, nodeSpec.place + "/class", "class \"" + nodeSpec.className + "\" is not registered"}};
            if (loader->getBaseKind() != nodeSpec.kind)
                throw ReadFailure{{name, nodeSpec.place + "/kind",
                                   "class \"" + nodeSpec.className + "\" is built on " +
                                       NodeKinds::name(loader->getBaseKind()) + ", not " + NodeKinds::name(nodeSpec.kind)}};
        }
        node = loader->createNode(nodeSpec);
        if (!node) throw ReadFailure{{name, nodeSpec.place, "the loader made no node"}};
        applyKind(doc, node, nodeSpec, parentSize);
    }
    if (!doc.root) doc.root = node;
    applyCommon(node, nodeSpec, parentSize);

    if (!nodeSpec.container.empty()) {
        if (auto* view = dyncast<ScrollView>(node)) {
            const NodeSpec& cs = nodeSpec.container.front();
            Node* container = buildNode(doc, cs, view->getViewSize());
            view->setContainer(container);
            // Taking the container resets its anchor and position; the document's own win.
            if (cs.anchor) container->setAnchorPoint(*cs.anchor);
            if (cs.position) container->setPosition(cs.position->resolve(view->getViewSize()));
            // The view's own size is its content size, which went to the container just replaced.
            if (nodeSpec.size && !cs.size) container->setContentSize(nodeSpec.size->resolve(parentSize));
        }
    }
    for (const NodeSpec& childSpec : nodeSpec.children) {
        Node* child = buildNode(doc, childSpec, node->getContentSize());
        node->addChild(child, child->getZOrder());
    }
    if (!nodeSpec.id.empty()) doc.ids[nodeSpec.id] = node;
    doc.nodes.push_back({&nodeSpec, node});
    setCustomProperties(doc, node, loader, nodeSpec);
    return node;
}

void LayoutReader::applyKind(Document& doc, Node* node, const NodeSpec& nodeSpec, const Size& parentSize) {
    auto mismatch = [&](const char* wanted) {
        warn(doc, nodeSpec.place, std::string("class \"") + nodeSpec.className + "\" made a node that is not a " + wanted +
                                  "; its properties are skipped");
    };
    switch (nodeSpec.kind) {
        case NodeKind::Sprite: {
            auto* sprite = dyncast<Sprite>(node);
            if (!sprite) return mismatch("Sprite");
            if (!nodeSpec.file.empty()) {
                if (Texture2D* texture = TextureCache::shared().addImage(nodeSpec.file)) {
                    sprite->setTexture(texture);
                    if (nodeSpec.textureRect) sprite->setTextureRect(*nodeSpec.textureRect);
                } else {
                    warn(doc, nodeSpec.place + "/file", "no image \"" + nodeSpec.file + "\"");
                }
            }
            if (!nodeSpec.frame.empty()) {
                if (SpriteFrame* frame = SpriteFrameCache::shared().spriteFrameByName(nodeSpec.frame))
                    sprite->setDisplayFrame(frame);
                else
                    warn(doc, nodeSpec.place + "/frame", "no sprite frame \"" + nodeSpec.frame + "\"");
            }
            break;
        }
        case NodeKind::NineSliceSprite: {
            auto* sprite = dyncast<Scale9Sprite>(node);
            if (!sprite) return mismatch("NineSliceSprite");
            if (!nodeSpec.file.empty()) {
                if (Texture2D* texture = TextureCache::shared().addImage(nodeSpec.file))
                    sprite->setSpriteFrame(SpriteFrame::create(texture));
                else
                    warn(doc, nodeSpec.place + "/file", "no image \"" + nodeSpec.file + "\"");
            }
            if (nodeSpec.capInsets) sprite->setCapInsets(*nodeSpec.capInsets);
            if (nodeSpec.preferredSize) sprite->setPreferredSize(nodeSpec.preferredSize->resolve(parentSize));
            break;
        }
        case NodeKind::TtfLabel:
        case NodeKind::BitmapLabel: {
            auto* label = dyncast<Label>(node);
            if (!label) return mismatch("Label");
            if (!nodeSpec.font.empty()) label->setFontName(nodeSpec.font);
            if (nodeSpec.fontSize) label->setFontSize(*nodeSpec.fontSize);
            if (nodeSpec.dimensions) label->setDimensions(*nodeSpec.dimensions);
            if (nodeSpec.hAlign) label->setHorizontalAlignment(hAlignment(*nodeSpec.hAlign));
            if (nodeSpec.vAlign) label->setVerticalAlignment(vAlignment(*nodeSpec.vAlign));
            label->setString(nodeSpec.text);
            break;
        }
        case NodeKind::MenuItem: {
            auto* item = dyncast<MenuItem>(node);
            if (!item) return mismatch("MenuItem");
            for (const auto& [state, file] : nodeSpec.images) {
                Sprite* image = Sprite::create(file);
                if (!image) {
                    warn(doc, nodeSpec.place + "/images", "no image \"" + file + "\"");
                    continue;
                }
                if (state == ButtonState::Normal)
                    item->setNormalImage(image);
                else if (state == ButtonState::Disabled)
                    item->setDisabledImage(image);
                else
                    item->setSelectedImage(image);
            }
            if (nodeSpec.enabled) item->setEnabled(*nodeSpec.enabled);
            break;
        }
        case NodeKind::Button: {
            auto* button = dyncast<ControlButton>(node);
            if (!button) return mismatch("Button");
            const bool hasTitle = !nodeSpec.titles.empty() || !nodeSpec.font.empty() || nodeSpec.fontSize;
            if (hasTitle && !button->getTitleLabel())
                button->setTitleLabel(Label::createWithTTF("", nodeSpec.font, nodeSpec.fontSize.value_or(12)));
            if (!nodeSpec.font.empty()) button->setTitleTTFForState(nodeSpec.font, ControlState::Normal);
            if (nodeSpec.fontSize) button->setTitleTTFSizeForState(*nodeSpec.fontSize, ControlState::Normal);
            for (const auto& [state, title] : nodeSpec.titles) button->setTitleForState(title, controlState(state));
            for (const auto& [state, color] : nodeSpec.titleColors) button->setTitleColorForState(color, controlState(state));
            for (const auto& [state, file] : nodeSpec.backgrounds) {
                if (Scale9Sprite* background = Scale9Sprite::create(file))
                    button->setBackgroundSpriteForState(background, controlState(state));
                else
                    warn(doc, nodeSpec.place + "/backgrounds", "no image \"" + file + "\"");
            }
            if (nodeSpec.preferredSize) button->setPreferredSize(nodeSpec.preferredSize->resolve(parentSize));
            if (nodeSpec.enabled) button->setEnabled(*nodeSpec.enabled);
            break;
        }
        case NodeKind::ProgressBar: {
            auto* bar = dyncast<ProgressTimer>(node);
            if (!bar) return mismatch("ProgressBar");
            if (!nodeSpec.file.empty()) {
                if (Sprite* sprite = Sprite::create(nodeSpec.file))
                    bar->setSprite(sprite);
                else
                    warn(doc, nodeSpec.place + "/file", "no image \"" + nodeSpec.file + "\"");
            }
            if (nodeSpec.barType) bar->setType(*nodeSpec.barType == BarType::Bar ? ProgressTimerType::Bar : ProgressTimerType::Radial);
            if (nodeSpec.midpoint) bar->setMidpoint(*nodeSpec.midpoint);
            if (nodeSpec.barChangeRate) bar->setBarChangeRate(*nodeSpec.barChangeRate);
            if (nodeSpec.percentage) bar->setPercentage(*nodeSpec.percentage);
            break;
        }
        case NodeKind::ScrollView: {
            auto* view = dyncast<ScrollView>(node);
            if (!view) return mismatch("ScrollView");
            if (nodeSpec.viewSize) view->setViewSize(nodeSpec.viewSize->resolve(parentSize));
            if (nodeSpec.direction) view->setDirection(scrollDirection(*nodeSpec.direction));
            if (nodeSpec.bounces) view->setBounceable(*nodeSpec.bounces);
            if (nodeSpec.minScale) view->setMinScale(*nodeSpec.minScale);
            if (nodeSpec.maxScale) view->setMaxScale(*nodeSpec.maxScale);
            break;
        }
        default: break;
    }
}

void LayoutReader::applyCommon(Node* node, const NodeSpec& nodeSpec, const Size& parentSize) {
    if (nodeSpec.member) node->setName(nodeSpec.member->name);
    if (nodeSpec.size) node->setContentSize(nodeSpec.size->resolve(parentSize));
    if (nodeSpec.anchor) node->setAnchorPoint(*nodeSpec.anchor);
    if (nodeSpec.position) node->setPosition(nodeSpec.position->resolve(parentSize));
    if (nodeSpec.scale) {
        node->setScaleX(nodeSpec.scale->x);
        node->setScaleY(nodeSpec.scale->y);
    }
    if (nodeSpec.rotation) node->setRotation(*nodeSpec.rotation);
    if (nodeSpec.visible) node->setVisible(*nodeSpec.visible);
    if (nodeSpec.zOrder) node->setZOrder(*nodeSpec.zOrder);
    if (nodeSpec.tag) node->setTag(*nodeSpec.tag);
    if (nodeSpec.color) node->setColor(*nodeSpec.color);
    if (nodeSpec.opacity) node->setOpacity(static_cast<std::uint8_t>(*nodeSpec.opacity));
}

void LayoutReader::setCustomProperties(Document& doc, Node* node, NodeLoader* loader, const NodeSpec& nodeSpec) {
    for (const CustomProperty& p : nodeSpec.customProperties) {
        bool taken = false;
        // Receivers read the value with std::get; a document that gives another type than the
        // class reads must not take the game down.
        try {
            taken = loader && loader->onSetCustomProperty(node, p.name, p.value);
            if (!taken)
                if (auto* receiver = dynamic_cast<CustomPropertyAssigner*>(node))
                    taken = receiver->onAssignCustomProperty(node, p.name, p.value);
            if (!taken)
                if (auto* receiver = dynamic_cast<CustomPropertyAssigner*>(owner_))
                    taken = receiver->onAssignCustomProperty(node, p.name, p.value);
        } catch (const std::bad_variant_access&) {
            warn(doc, p.place + "/type", "custom property \"" + p.name + "\" is not of the type its receiver takes");
            taken = true;
        }
        if (!taken) unclaimed(doc, "custom property", p.name, p.place);
    }
}

void LayoutReader::bind(Document& doc) {
    auto targetOf = [&](const Binding& b) -> Ref* { return b.target == BindingTarget::Owner ? owner_ : doc.root; };
    for (const Built& built : doc.nodes) {
        const NodeSpec& nodeSpec = *built.nodeSpec;
        if (nodeSpec.member) {
            Ref* target = targetOf(*nodeSpec.member);
            auto* receiver = dynamic_cast<MemberAssigner*>(target);
            if (!receiver || !receiver->onAssignMember(target, nodeSpec.member->name, built.node))
                unclaimed(doc, "member", nodeSpec.member->name, nodeSpec.place + "/member");
        }
        if (nodeSpec.menuHandler) {
            Ref* target = targetOf(*nodeSpec.menuHandler);
            auto* resolver = dynamic_cast<MenuItemHandlerResolver*>(target);
            MenuHandler handler = resolver ? resolver->onResolveMenuItemHandler(target, nodeSpec.menuHandler->name) : MenuHandler();
            auto* item = dyncast<MenuItem>(built.node);
            if (handler && item)
                item->setCallback(std::move(handler));
            else
                unclaimed(doc, "menu-item handler", nodeSpec.menuHandler->name, nodeSpec.place + "/handler");
        }
        for (std::size_t i = 0; i < nodeSpec.controlHandlers.size(); ++i) {
            const ControlHandlerBinding& h = nodeSpec.controlHandlers[i];
            Ref* target = targetOf(h.handler);
            auto* resolver = dynamic_cast<ControlHandlerResolver*>(target);
            ControlHandler handler = resolver ? resolver->onResolveControlHandler(target, h.handler.name, h.events) : ControlHandler();
            auto* control = dyncast<Control>(built.node);
            if (handler && control) {
                control->addTargetWithActionForControlEvents(
                    target, [handler](Ref* sender, ControlEvent event) { handler(sender, static_cast<std::uint32_t>(event)); },
                    static_cast<ControlEvent>(h.events));
            } else {
                unclaimed(doc, "control handler", h.handler.name, nodeSpec.place + "/handlers/" + std::to_string(i));
            }
        }
    }
}

void LayoutReader::buildAnimations(Document& doc) {
    const LayoutDocument& source = *doc.source;
    AnimationManager* manager = AnimationManager::create(doc.root, source.name());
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
            handlers.push_back(std::move(handler));
        }
        manager->addSequence(sequences[s], std::move(handlers));
    }
    manager->setAutoPlaySequenceName(source.autoPlay());
    doc.root->setUserObject(manager);
    if (!source.autoPlay().empty()) autoPlay_.emplace_back(manager);
}

void LayoutReader::unclaimed(const Document& doc, const char* what, const std::string& name, const std::string& place) {
    if (!reported_.insert(doc.source->name() + "\n" + what + "\n" + name).second) return;
    PLATFORM_LOG_ERROR("%s: %s: no receiver takes the %s \"%s\"", doc.source->name().c_str(), place.c_str(), what,
                       name.c_str());
}

void LayoutReader::warn(const Document& doc, const std::string& place, const std::string& message) {
    PLATFORM_LOG_ERROR("%s: %s: %s", doc.source->name().c_str(), place.c_str(), message.c_str());
}

}  // namespace platform::layout
