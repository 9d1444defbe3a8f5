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
    const NodeSpec* spec;
    Node* node;
};

/// A document while it is being built.
struct LayoutReader::Document {
    std::unique_ptr<LayoutDocument> source;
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
    auto parsed = LayoutDocument::load(path, error);
    if (!parsed) {
        if (!from.empty() && error.place.empty())
            throw ReadFailure{{from, fromPlace + "/file", "no such layout document \"" + error.document + "\""}};
        throw ReadFailure{error};
    }
    stack_.push_back(file);
    Document doc;
    doc.source = std::make_unique<LayoutDocument>(std::move(*parsed));
    doc.root = buildNode(doc, doc.source->root(), parentSize);
    bind(doc);
    buildAnimations(doc);
    stack_.pop_back();
    return doc.root;
}

Node* LayoutReader::buildNode(Document& doc, const NodeSpec& spec, const Size& parentSize) {
    const std::string& name = doc.source->name();
    Node* node = nullptr;
    NodeLoader* loader = nullptr;
    if (spec.kind == NodeKind::SubDocument) {
        node = readDocument(spec.file, parentSize, name, spec.place);
    } else {
        if (spec.className.empty()) {
            loader = library_->getDefaultLoader(spec.kind);
        } else {
            loader = library_->getNodeLoader(spec.className);
            if (!loader)
                throw ReadFailure{{name, spec.place + "/class", "class \"" + spec.className + "\" is not registered"}};
            if (loader->getBaseKind() != spec.kind)
                throw ReadFailure{{name, spec.place + "/kind",
                                   "class \"" + spec.className + "\" is built on " +
                                       NodeKinds::name(loader->getBaseKind()) + ", not " + NodeKinds::name(spec.kind)}};
        }
        node = loader->createNode(spec);
        if (!node) throw ReadFailure{{name, spec.place, "the loader made no node"}};
        applyKind(doc, node, spec, parentSize);
    }
    if (!doc.root) doc.root = node;
    applyCommon(node, spec, parentSize);

    if (!spec.container.empty()) {
        if (auto* view = dyncast<ScrollView>(node)) {
            const NodeSpec& cs = spec.container.front();
            Node* container = buildNode(doc, cs, view->getViewSize());
            view->setContainer(container);
            // Taking the container resets its anchor and position; the document's own win.
            if (cs.anchor) container->setAnchorPoint(*cs.anchor);
            if (cs.position) container->setPosition(cs.position->resolve(view->getViewSize()));
            // The view's own size is its content size, which went to the container just replaced.
            if (spec.size && !cs.size) container->setContentSize(spec.size->resolve(parentSize));
        }
    }
    for (const NodeSpec& childSpec : spec.children) {
        Node* child = buildNode(doc, childSpec, node->getContentSize());
        node->addChild(child, child->getZOrder());
    }
    if (!spec.id.empty()) doc.ids[spec.id] = node;
    doc.nodes.push_back({&spec, node});
    setCustomProperties(doc, node, loader, spec);
    return node;
}

void LayoutReader::applyKind(Document& doc, Node* node, const NodeSpec& spec, const Size& parentSize) {
    auto mismatch = [&](const char* wanted) {
        warn(doc, spec.place, std::string("class \"") + spec.className + "\" made a node that is not a " + wanted +
                                  "; its properties are skipped");
    };
    switch (spec.kind) {
        case NodeKind::Sprite: {
            auto* sprite = dyncast<Sprite>(node);
            if (!sprite) return mismatch("Sprite");
            if (!spec.file.empty()) {
                if (Texture2D* texture = TextureCache::shared().addImage(spec.file)) {
                    sprite->setTexture(texture);
                    if (spec.textureRect) sprite->setTextureRect(*spec.textureRect);
                } else {
                    warn(doc, spec.place + "/file", "no image \"" + spec.file + "\"");
                }
            }
            if (!spec.frame.empty()) {
                if (SpriteFrame* frame = SpriteFrameCache::shared().spriteFrameByName(spec.frame))
                    sprite->setDisplayFrame(frame);
                else
                    warn(doc, spec.place + "/frame", "no sprite frame \"" + spec.frame + "\"");
            }
            break;
        }
        case NodeKind::NineSliceSprite: {
            auto* sprite = dyncast<Scale9Sprite>(node);
            if (!sprite) return mismatch("NineSliceSprite");
            if (!spec.file.empty()) {
                if (Texture2D* texture = TextureCache::shared().addImage(spec.file))
                    sprite->setSpriteFrame(SpriteFrame::create(texture));
                else
                    warn(doc, spec.place + "/file", "no image \"" + spec.file + "\"");
            }
            if (spec.capInsets) sprite->setCapInsets(*spec.capInsets);
            if (spec.preferredSize) sprite->setPreferredSize(spec.preferredSize->resolve(parentSize));
            break;
        }
        case NodeKind::TtfLabel:
        case NodeKind::BitmapLabel: {
            auto* label = dyncast<Label>(node);
            if (!label) return mismatch("Label");
            if (!spec.font.empty()) label->setFontName(spec.font);
            if (spec.fontSize) label->setFontSize(*spec.fontSize);
            if (spec.dimensions) label->setDimensions(*spec.dimensions);
            if (spec.hAlign) label->setHorizontalAlignment(hAlignment(*spec.hAlign));
            if (spec.vAlign) label->setVerticalAlignment(vAlignment(*spec.vAlign));
            label->setString(spec.text);
            break;
        }
        case NodeKind::MenuItem: {
            auto* item = dyncast<MenuItem>(node);
            if (!item) return mismatch("MenuItem");
            for (const auto& [state, file] : spec.images) {
                Sprite* image = Sprite::create(file);
                if (!image) {
                    warn(doc, spec.place + "/images", "no image \"" + file + "\"");
                    continue;
                }
                if (state == ButtonState::Normal)
                    item->setNormalImage(image);
                else if (state == ButtonState::Disabled)
                    item->setDisabledImage(image);
                else
                    item->setSelectedImage(image);
            }
            if (spec.enabled) item->setEnabled(*spec.enabled);
            break;
        }
        case NodeKind::Button: {
            auto* button = dyncast<ControlButton>(node);
            if (!button) return mismatch("Button");
            const bool hasTitle = !spec.titles.empty() || !spec.font.empty() || spec.fontSize;
            if (hasTitle && !button->getTitleLabel())
                button->setTitleLabel(Label::createWithTTF("", spec.font, spec.fontSize.value_or(12)));
            if (!spec.font.empty()) button->setTitleTTFForState(spec.font, ControlState::Normal);
            if (spec.fontSize) button->setTitleTTFSizeForState(*spec.fontSize, ControlState::Normal);
            for (const auto& [state, title] : spec.titles) button->setTitleForState(title, controlState(state));
            for (const auto& [state, color] : spec.titleColors) button->setTitleColorForState(color, controlState(state));
            for (const auto& [state, file] : spec.backgrounds) {
                if (Scale9Sprite* background = Scale9Sprite::create(file))
                    button->setBackgroundSpriteForState(background, controlState(state));
                else
                    warn(doc, spec.place + "/backgrounds", "no image \"" + file + "\"");
            }
            if (spec.preferredSize) button->setPreferredSize(spec.preferredSize->resolve(parentSize));
            if (spec.enabled) button->setEnabled(*spec.enabled);
            break;
        }
        case NodeKind::ProgressBar: {
            auto* bar = dyncast<ProgressTimer>(node);
            if (!bar) return mismatch("ProgressBar");
            if (!spec.file.empty()) {
                if (Sprite* sprite = Sprite::create(spec.file))
                    bar->setSprite(sprite);
                else
                    warn(doc, spec.place + "/file", "no image \"" + spec.file + "\"");
            }
            if (spec.barType) bar->setType(*spec.barType == BarType::Bar ? ProgressTimerType::Bar : ProgressTimerType::Radial);
            if (spec.midpoint) bar->setMidpoint(*spec.midpoint);
            if (spec.barChangeRate) bar->setBarChangeRate(*spec.barChangeRate);
            if (spec.percentage) bar->setPercentage(*spec.percentage);
            break;
        }
        case NodeKind::ScrollView: {
            auto* view = dyncast<ScrollView>(node);
            if (!view) return mismatch("ScrollView");
            if (spec.viewSize) view->setViewSize(spec.viewSize->resolve(parentSize));
            if (spec.direction) view->setDirection(scrollDirection(*spec.direction));
            if (spec.bounces) view->setBounceable(*spec.bounces);
            if (spec.minScale) view->setMinScale(*spec.minScale);
            if (spec.maxScale) view->setMaxScale(*spec.maxScale);
            break;
        }
        default: break;
    }
}

void LayoutReader::applyCommon(Node* node, const NodeSpec& spec, const Size& parentSize) {
    if (spec.member) node->setName(spec.member->name);
    if (spec.size) node->setContentSize(spec.size->resolve(parentSize));
    if (spec.anchor) node->setAnchorPoint(*spec.anchor);
    if (spec.position) node->setPosition(spec.position->resolve(parentSize));
    if (spec.scale) {
        node->setScaleX(spec.scale->x);
        node->setScaleY(spec.scale->y);
    }
    if (spec.rotation) node->setRotation(*spec.rotation);
    if (spec.visible) node->setVisible(*spec.visible);
    if (spec.zOrder) node->setZOrder(*spec.zOrder);
    if (spec.tag) node->setTag(*spec.tag);
    if (spec.color) node->setColor(*spec.color);
    if (spec.opacity) node->setOpacity(static_cast<std::uint8_t>(*spec.opacity));
}

void LayoutReader::setCustomProperties(Document& doc, Node* node, NodeLoader* loader, const NodeSpec& spec) {
    for (const CustomProperty& p : spec.customProperties) {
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
        const NodeSpec& spec = *built.spec;
        if (spec.member) {
            Ref* target = targetOf(*spec.member);
            auto* receiver = dynamic_cast<MemberAssigner*>(target);
            if (!receiver || !receiver->onAssignMember(target, spec.member->name, built.node))
                unclaimed(doc, "member", spec.member->name, spec.place + "/member");
        }
        if (spec.menuHandler) {
            Ref* target = targetOf(*spec.menuHandler);
            auto* resolver = dynamic_cast<MenuItemHandlerResolver*>(target);
            MenuHandler handler = resolver ? resolver->onResolveMenuItemHandler(target, spec.menuHandler->name) : MenuHandler();
            auto* item = dyncast<MenuItem>(built.node);
            if (handler && item)
                item->setCallback(std::move(handler));
            else
                unclaimed(doc, "menu-item handler", spec.menuHandler->name, spec.place + "/handler");
        }
        for (std::size_t i = 0; i < spec.controlHandlers.size(); ++i) {
            const ControlHandlerBinding& h = spec.controlHandlers[i];
            Ref* target = targetOf(h.handler);
            auto* resolver = dynamic_cast<ControlHandlerResolver*>(target);
            ControlHandler handler = resolver ? resolver->onResolveControlHandler(target, h.handler.name, h.events) : ControlHandler();
            auto* control = dyncast<Control>(built.node);
            if (handler && control) {
                control->addTargetWithActionForControlEvents(
                    target, [handler](Ref* sender, ControlEvent event) { handler(sender, static_cast<std::uint32_t>(event)); },
                    static_cast<ControlEvent>(h.events));
            } else {
                unclaimed(doc, "control handler", h.handler.name, spec.place + "/handlers/" + std::to_string(i));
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
