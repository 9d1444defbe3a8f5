/*
 * Tests the reader that builds live nodes from layout documents. A document is read with an
 * optional owner and an optional library of loaders for custom classes; the tests then look at the
 * node tree, at what the owner or a custom root received, and at the logged errors. The helper
 * classes play the receivers and the custom classes, and they record calls so that order and
 * arguments can be compared. Sequences advance only when a test steps the clock, which callbacks
 * and frame changes depend on. A failed read must give no node and an error that names document
 * and place.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "LayoutTestSupport.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/AnimationManager.h"
#include "platform/layout/CallFuncResolver.h"
#include "platform/layout/ControlHandlerResolver.h"
#include "platform/layout/CustomPropertyAssigner.h"
#include "platform/layout/LayoutBinding.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/MenuItemHandlerResolver.h"
#include "platform/scene/ControlButton.h"
#include "platform/scene/Label.h"
#include "platform/scene/Layer.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/ParticleSystem.h"
#include "platform/scene/ProgressTimer.h"
#include "platform/scene/Scale9Sprite.h"
#include "platform/scene/ScrollView.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrameCache.h"

using namespace platform;
using namespace platform::layout;
using layouttest::LayoutTest;

namespace {

/// An owner that implements every binding callback and records what reached it.
class Owner : public Ref,
              public MemberAssigner,
              public MenuItemHandlerResolver,
              public ControlHandlerResolver,
              public CallFuncResolver,
              public CustomPropertyAssigner {
public:
    // Held by reference-counted pointers, so a bound node stays valid even if it leaves the tree.
    RefPtr<Label> nameLabel;
    // Stays null: the document gives this name to a node that is not a Label.
    RefPtr<Label> wrongKind;
    RefPtr<MenuItem> item;
    RefPtr<ControlButton> button;
    RefPtr<Node> dice;
    RefPtr<Sprite> face;
    RefPtr<ControlButton> tab;
    // What was called, in order, with enough of the arguments to tell a right sender from a wrong
    // one.
    std::vector<std::string> calls;
    // The event mask the reader passed when it asked for "onTap", as distinct from the single
    // event passed with each call.
    std::uint32_t tapMask = 0;
    int forOwner = 0;
    // Source line of the "wrongKind" binding, which the logged error is expected to name.
    int wrongKindLine = 0;

    // The parameter names matter, because the binding macros are not passed target, name or node.
    // Returning false says that this receiver does not know the name, and the reader then reports
    // it as taken by nobody.
    bool onAssignMember(Ref* target, const std::string& name, Node* node) override {
        PLATFORM_LAYOUT_MEMBER(this, "name", Label, nameLabel);
        // Must stay directly above the "wrongKind" binding. A line put between the two would make
        // the stored number differ from the logged one.
        wrongKindLine = __LINE__ + 1;
        PLATFORM_LAYOUT_MEMBER(this, "wrongKind", Label, wrongKind);
        PLATFORM_LAYOUT_MEMBER(this, "item", MenuItem, item);
        PLATFORM_LAYOUT_MEMBER(this, "button", ControlButton, button);
        PLATFORM_LAYOUT_MEMBER(this, "dice", Node, dice);
        PLATFORM_LAYOUT_MEMBER(this, "face", Sprite, face);
        PLATFORM_LAYOUT_MEMBER(this, "tab", ControlButton, tab);
        return false;
    }
    // An empty handler plays the part that false plays for members: the name is not known here.
    MenuHandler onResolveMenuItemHandler(Ref* target, const std::string& name) override {
        PLATFORM_LAYOUT_MENU_HANDLER(this, "onMenu", &Owner::onMenu);
        return {};
    }
    ControlHandler onResolveControlHandler(Ref* target, const std::string& name, std::uint32_t events) override {
        // Stored ahead of the macro, so the mask is kept whatever the macro returns.
        if (name == "onTap") tapMask = events;
        PLATFORM_LAYOUT_CONTROL_HANDLER(this, "onTap", &Owner::onTap);
        return {};
    }
    // The bound methods differ in shape: onThrowFinish takes the sending node and the other two
    // take nothing, and the same macro has to accept both.
    CallFuncHandler onResolveCallFunc(Ref* target, const std::string& name) override {
        PLATFORM_LAYOUT_CALLFUNC(this, "onFinish", &Owner::onFinish);
        PLATFORM_LAYOUT_CALLFUNC(this, "onThrowFinish", &Owner::onThrowFinish);
        PLATFORM_LAYOUT_CALLFUNC(this, "onDiceShown", &Owner::onDiceShown);
        return {};
    }
    bool onAssignCustomProperty(Ref*, const std::string& name, const CustomValue& value) override {
        if (name != "forOwner") return false;
        // std::get throws if the document gave another type than int, so the name alone is not
        // enough for a match to succeed.
        forOwner = std::get<int>(value);
        return true;
    }

    // Compares the sender with the bound item, so the log shows "?" if the call came from
    // elsewhere.
    void onMenu(Ref* sender) { calls.push_back(std::string("onMenu ") + (sender == item.get() ? "item" : "?")); }
    void onTap(Ref* sender, std::uint32_t event) {
        calls.push_back("onTap " + std::to_string(event) + (sender == button.get() ? " button" : " ?"));
    }
    void onFinish() { calls.push_back("onFinish"); }
    void onThrowFinish(Node* sender) { calls.push_back(std::string("onThrowFinish ") + (sender ? "root" : "null")); }
    void onDiceShown() { calls.push_back("onDiceShown"); }
};

/// A custom root class that takes the bindings the document aims at the root.
class BindingRoot : public Layer,
                    public MemberAssigner,
                    public MenuItemHandlerResolver,
                    public ControlHandlerResolver,
                    public CallFuncResolver {
public:
    // The new object belongs to the autorelease pool, so a caller that wants to keep it must
    // retain it before the pool is drained.
    static BindingRoot* create() {
        auto* r = new BindingRoot();
        r->autorelease();
        return r;
    }
    RefPtr<Sprite> icon;
    std::vector<std::string> calls;

    bool onAssignMember(Ref* target, const std::string& name, Node* node) override {
        PLATFORM_LAYOUT_MEMBER(this, "icon", Sprite, icon);
        return false;
    }
    MenuHandler onResolveMenuItemHandler(Ref* target, const std::string& name) override {
        PLATFORM_LAYOUT_MENU_HANDLER(this, "onRootMenu", &BindingRoot::onRootMenu);
        return {};
    }
    // The mask has no name here because this receiver ignores it. Its handler takes only the
    // sender, a shorter form than the owner's onTap.
    ControlHandler onResolveControlHandler(Ref* target, const std::string& name, std::uint32_t) override {
        PLATFORM_LAYOUT_CONTROL_HANDLER(this, "onRootTap", &BindingRoot::onRootTap);
        return {};
    }
    CallFuncHandler onResolveCallFunc(Ref* target, const std::string& name) override {
        PLATFORM_LAYOUT_CALLFUNC(this, "onRootFinish", &BindingRoot::onRootFinish);
        return {};
    }
    void onRootMenu() { calls.push_back("onRootMenu"); }
    void onRootTap(Ref*) { calls.push_back("onRootTap"); }
    void onRootFinish() { calls.push_back("onRootFinish"); }
};

// A loader for any class with a static create(). It takes no custom properties of its own.
template <class T>
class SimpleLoader : public NodeLoader {
public:
    // The kind is given apart from T, so a test can register a loader whose stated kind and
    // created node disagree.
    explicit SimpleLoader(NodeKind kind) : NodeLoader(kind) {}
    Node* createNode(const NodeDescription&) override { return T::create(); }
};

/// A tab button with the four kinds of custom property.
class TestTab : public ControlButton {
public:
    static TestTab* create() {
        auto* t = new TestTab();
        t->autorelease();
        return t;
    }
    // The defaults differ from the values in the CustomClass fixture, so a property that never
    // arrived shows up in that test.
    int index = 0;
    float ratio = 0;
    bool locked = false;
    std::string label;
};

class TestTabLoader : public NodeLoader {
public:
    // Stating Button as the base kind is what lets a document use this class on a Button node and
    // set a button's own properties on it.
    TestTabLoader() : NodeLoader(NodeKind::Button) {}
    Node* createNode(const NodeDescription&) override { return TestTab::create(); }
    // Takes four names and refuses the rest, which lets the reader offer them to the owner. A
    // value of another type makes std::get throw before the field is written, so the field keeps
    // its default.
    bool onSetCustomProperty(Node* node, const std::string& name, const CustomValue& value) override {
        // The cast succeeds for the nodes createNode() above makes, which is why the result is
        // used without a check.
        auto* tab = dyncast<TestTab>(node);
        if (name == "index") tab->index = std::get<int>(value);
        else if (name == "ratio") tab->ratio = std::get<float>(value);
        else if (name == "locked") tab->locked = std::get<bool>(value);
        else if (name == "label") tab->label = std::get<std::string>(value);
        else return false;
        return true;
    }
};

class TestBar : public Node {
public:
    static TestBar* create() {
        auto* b = new TestBar();
        b->autorelease();
        return b;
    }
    int length = 0;
};

class TestBarLoader : public NodeLoader {
public:
    TestBarLoader() : NodeLoader(NodeKind::Node) {}
    Node* createNode(const NodeDescription&) override { return TestBar::create(); }
    // Knows the one name "length" and leaves others to the owner, as the tab's loader does.
    bool onSetCustomProperty(Node* node, const std::string& name, const CustomValue& value) override {
        if (name != "length") return false;
        dyncast<TestBar>(node)->length = std::get<int>(value);
        return true;
    }
};

// Looks a node up by name and by type together: a node of another type under that name gives null,
// so a test for presence checks the kind as well.
template <class T>
T* find(Node* root, const std::string& name) {
    return dyncast<T>(TestHarness::findByName(root, name));
}

}  // namespace

TEST_F(LayoutTest, EveryKindIsBuiltWithItsProperties) {
    // The reader is a temporary that is gone after this line, so the tree must not depend on it.
    // The size passed in becomes the size of the root.
    RefPtr<Node> root = LayoutReader().readNode("kivo/test/AllKinds", nullptr, {320, 480});
    ASSERT_TRUE(root) << allErrors();
    EXPECT_EQ(root->getContentSize(), Size(320, 480));
    EXPECT_EQ(root->getAnchorPoint(), Point(0.5f, 0.5f));

    Node* plain = find<Node>(root.get(), "plain");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->getPosition(), Point(10, 20));
    EXPECT_EQ(plain->getAnchorPoint(), Point(0.25f, 0.75f));
    EXPECT_EQ(plain->getContentSize(), Size(30, 40));
    EXPECT_EQ(plain->getScaleX(), 2);
    EXPECT_EQ(plain->getScaleY(), 3);
    EXPECT_EQ(plain->getRotation(), 45);
    EXPECT_FALSE(plain->isVisible());
    EXPECT_EQ(plain->getZOrder(), 7);
    EXPECT_EQ(plain->getTag(), 12);
    EXPECT_EQ(plain->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(plain->getOpacity(), 128);
    // Children keep z-order: "plain" (z 7) draws after all its z 0 siblings.
    EXPECT_EQ(root->getChildren().back().get(), plain);

    EXPECT_TRUE(find<Layer>(root.get(), "layer"));
    auto* colorLayer = find<LayerColor>(root.get(), "colorLayer");
    ASSERT_TRUE(colorLayer);
    EXPECT_EQ(colorLayer->getColor(), Color3B(255, 0, 0));
    EXPECT_EQ(colorLayer->getOpacity(), 100);
    EXPECT_EQ(colorLayer->getContentSize(), Size(320, 6));

    auto* sprite = find<Sprite>(root.get(), "sprite");
    ASSERT_TRUE(sprite && sprite->getTexture());
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 16, 8));
    EXPECT_EQ(sprite->getContentSize(), Size(16, 8));
    // This sprite takes its picture from a sprite frame, so its size has to come from the frame.
    auto* frameSprite = find<Sprite>(root.get(), "frameSprite");
    ASSERT_TRUE(frameSprite);
    EXPECT_EQ(frameSprite->getContentSize(), Size(20, 10));

    auto* bg = find<Scale9Sprite>(root.get(), "bg");
    ASSERT_TRUE(bg && bg->getTexture());
    EXPECT_EQ(bg->getPreferredSize(), Size(200, 60));
    EXPECT_EQ(bg->getCapInsets(), Rect(4, 4, 8, 8));

    auto* title = find<Label>(root.get(), "title");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->getLabelKind(), Label::Kind::TrueType);
    EXPECT_EQ(title->getString(), "個 x3");
    EXPECT_EQ(title->getFontName(), "kivoResources/font/test.ttf");
    EXPECT_EQ(title->getFontSize(), 18);
    EXPECT_EQ(title->getDimensions(), Size(200, 40));
    EXPECT_EQ(title->getHorizontalAlignment(), TextHAlignment::Center);
    EXPECT_EQ(title->getVerticalAlignment(), TextVAlignment::Top);
    EXPECT_EQ(title->getColor(), Color3B(166, 166, 166));
    auto* score = find<Label>(root.get(), "score");
    ASSERT_TRUE(score);
    EXPECT_EQ(score->getLabelKind(), Label::Kind::BitmapFont);
    EXPECT_EQ(score->getString(), "123");

    auto* menu = find<Menu>(root.get(), "menu");
    ASSERT_TRUE(menu);
    // Searches below the menu, not below the root, and the parent check after it makes sure that
    // the item is a direct child.
    auto* start = find<MenuItem>(menu, "start");
    ASSERT_TRUE(start);
    EXPECT_EQ(start->getParent(), menu);
    EXPECT_TRUE(start->getNormalImage());
    EXPECT_TRUE(start->getSelectedImage());
    // An image the document does not give stays null and is not filled in from the normal one.
    EXPECT_FALSE(start->getDisabledImage());

    auto* ok = find<ControlButton>(root.get(), "okButton");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->getTitleForState(ControlState::Normal), "OK");
    EXPECT_EQ(ok->getTitleForState(ControlState::Disabled), "--");
    EXPECT_EQ(ok->getTitleColorForState(ControlState::Disabled), Color3B(86, 86, 86));
    EXPECT_TRUE(ok->getBackgroundSpriteForState(ControlState::Normal));
    EXPECT_TRUE(ok->getBackgroundSpriteForState(ControlState::Highlighted));
    EXPECT_EQ(ok->getPreferredSize(), Size(80, 30));
    EXPECT_FALSE(ok->isEnabled());
    ASSERT_TRUE(ok->getTitleLabel());
    EXPECT_EQ(ok->getTitleLabel()->getFontSize(), 14);

    auto* bar = find<ProgressTimer>(root.get(), "expBar");
    ASSERT_TRUE(bar && bar->getSprite());
    EXPECT_EQ(bar->getType(), ProgressTimerType::Bar);
    EXPECT_EQ(bar->getPercentage(), 50);
    EXPECT_EQ(bar->getBarChangeRate(), Point(1, 0));
    EXPECT_EQ(bar->getMidpoint(), Point(0, 0));

    auto* particle = find<ParticleSystem>(root.get(), "healParticle");
    ASSERT_TRUE(particle);
    EXPECT_EQ(particle->getFile(), "kivoResources/test/heal.plist");

    auto* panel = find<ScrollView>(root.get(), "itemPanel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getViewSize(), Size(300, 200));
    EXPECT_EQ(panel->getDirection(), ScrollViewDirection::Vertical);
    EXPECT_FALSE(panel->isBounceable());
    EXPECT_EQ(panel->getMinScale(), 0.5f);
    EXPECT_EQ(panel->getMaxScale(), 1);
    ASSERT_TRUE(panel->getContainer());
    // The container has a name and a size of its own, which shows that the document's node was
    // used as the container and not merely put inside one.
    EXPECT_EQ(panel->getContainer()->getName(), "panelContainer");
    EXPECT_EQ(panel->getContainer()->getContentSize(), Size(300, 400));
    EXPECT_TRUE(find<Sprite>(panel->getContainer(), "inside"));

    // Nothing took the owner bindings (there is no owner): each is reported once.
    EXPECT_EQ(errorsContaining("no receiver takes the member \"plain\""), 1) << allErrors();
    EXPECT_EQ(errorsContaining("no receiver takes the control handler \"onOk\""), 1) << allErrors();
}

// A scroll view's size is the size of what it scrolls, also when the document gives the container
// node itself; a size the container states wins.
TEST_F(LayoutTest, AScrollViewsSizeReachesItsContainer) {
    RefPtr<Node> root(LayoutReader::load("kivo/test/ScrollSizes", nullptr));
    ASSERT_TRUE(root) << allErrors();
    const struct {
        const char* name;
        Size content;
    } cases[] = {{"ownContainer", Size(300, 900)},
                 {"sizedContainer", Size(300, 600)},
                 {"defaultContainer", Size(300, 700)},
                 {"halfHeight", Size(300, 240)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* view = find<ScrollView>(root.get(), c.name);
        ASSERT_TRUE(view);
        ASSERT_TRUE(view->getContainer());
        EXPECT_EQ(view->getContainer()->getContentSize(), c.content);
        // The visible area stays 300 by 200 in all four cases, whatever the size of the content.
        EXPECT_EQ(view->getViewSize(), Size(300, 200));
    }
}

// The owner and the custom root both implement the binding callbacks, and the document chooses
// between them for each binding. Two separate call logs show that nothing reached the wrong one.
TEST_F(LayoutTest, BindingsReachTheOwnerOrTheRootAsTheDocumentSays) {
    RefPtr<NodeLoaderLibrary> library(NodeLoaderLibrary::create());
    // The temporary reference ends with this statement, so from here on the library has to hold
    // the loader itself.
    library->registerNodeLoader("BindingRoot", makeRef<SimpleLoader<BindingRoot>>(NodeKind::Layer).get());
    auto owner = makeRef<Owner>();
    LayoutReader reader(library.get());
    RefPtr<Node> root = reader.readNode("kivo/test/Bindings", owner.get());
    ASSERT_TRUE(root) << allErrors();
    auto* bindingRoot = dyncast<BindingRoot>(root.get());
    ASSERT_TRUE(bindingRoot);
    // The tree joins the scene before sequences run, so that stepping the clock further down acts
    // on nodes that are in use.
    scene->addChild(root.get());

    ASSERT_TRUE(owner->nameLabel);
    EXPECT_EQ(owner->nameLabel->getString(), "owner's label");
    EXPECT_GE(owner->nameLabel->getReferenceCount(), 2u) << "a bound member is retained by its receiver";
    ASSERT_TRUE(bindingRoot->icon);
    EXPECT_EQ(bindingRoot->icon->getName(), "icon");

    // The wrong kind: the receiver's own place is logged and the member stays unset.
    EXPECT_FALSE(owner->wrongKind);
    // Rebuilds the place the binding macro logs, made up of this source file, the method and the
    // line stored by the owner.
    std::string report = std::string(__FILE__) + " function:onAssignMember line:" + std::to_string(owner->wrongKindLine);
    EXPECT_EQ(errorsContaining(report), 1) << allErrors();

    // Unclaimed names: reported once each, even when a name appears twice.
    EXPECT_EQ(errorsContaining("no receiver takes the member \"nobodyTakesThis\""), 1) << allErrors();
    EXPECT_EQ(errorsContaining("kivo/test/Bindings.json: /root/children/3/member"), 1) << allErrors();
    EXPECT_EQ(errorsContaining("no receiver takes the control handler \"noSuchHandler\""), 1) << allErrors();
    // The total catches any further unclaimed name that the two checks above would not notice.
    EXPECT_EQ(errorsContaining("no receiver takes"), 2) << allErrors();

    ASSERT_TRUE(owner->item);
    owner->item->activate();
    // Aimed at the root and not bound to a member, so it is reached by position: the second item
    // in the root's sixth child.
    auto* rootItem = dyncast<MenuItem>(root->getChildren().at(5)->getChildren().at(1).get());
    ASSERT_TRUE(rootItem);
    rootItem->activate();
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"onMenu item"}));
    EXPECT_EQ(bindingRoot->calls, (std::vector<std::string>{"onRootMenu"}));

    // The owner's handler is bound to touch-down, drag-exit and touch-up-inside only.
    ASSERT_TRUE(owner->button);
    // 1 + 16 + 32 is 49, the mask for the three events the document lists for this handler.
    EXPECT_EQ(owner->tapMask, 1u + 16u + 32u);
    owner->calls.clear();
    bindingRoot->calls.clear();
    owner->button->sendActionsForControlEvents(ControlEvent::TouchDown);
    // Not in the mask of either handler, so it must leave no entry in either log.
    owner->button->sendActionsForControlEvents(ControlEvent::DragInside);
    owner->button->sendActionsForControlEvents(ControlEvent::DragExit);
    // Checked before touch-up-inside is sent, because the root's handler is bound to that event
    // and not to the earlier ones.
    EXPECT_TRUE(bindingRoot->calls.empty());
    owner->button->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    // Four events were sent and three arrive, each with its own bit and not with the whole mask.
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"onTap 1 button", "onTap 16 button", "onTap 32 button"}));
    EXPECT_EQ(bindingRoot->calls, (std::vector<std::string>{"onRootTap"}));

    // Callback keyframes go to their own targets too.
    owner->calls.clear();
    bindingRoot->calls.clear();
    ASSERT_TRUE(reader.getAnimationManager());
    EXPECT_TRUE(reader.getAnimationManager()->runSequence("Finish"));
    // Five steps of 0.1 make half a second, enough for the callbacks of this sequence to be
    // reached. Each log must then hold one call.
    TestHarness::step(5, 0.1f);
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"onFinish"}));
    EXPECT_EQ(bindingRoot->calls, (std::vector<std::string>{"onRootFinish"}));
}

// Follows custom properties along their whole path: the class's loader is asked first, then the
// owner, and what neither takes is reported.
TEST_F(LayoutTest, CustomClassesGetTheirKindAndTheirTypedProperties) {
    RefPtr<NodeLoaderLibrary> library(NodeLoaderLibrary::create());
    library->registerNodeLoader("TestTab", makeRef<TestTabLoader>().get());
    library->registerNodeLoader("TestBar", makeRef<TestBarLoader>().get());
    auto owner = makeRef<Owner>();
    RefPtr<Node> root = LayoutReader(library.get()).readNode("kivo/test/CustomClass", owner.get());
    ASSERT_TRUE(root) << allErrors();

    // The owner's field is a plain ControlButton, so a cast is needed to reach the fields of the
    // custom class.
    auto* tab = dyncast<TestTab>(owner->tab.get());
    ASSERT_TRUE(tab) << "the owner receives the custom class as a button";
    EXPECT_EQ(tab->index, 3);
    EXPECT_EQ(tab->ratio, 0.25f);
    EXPECT_TRUE(tab->locked);
    EXPECT_EQ(tab->label, "first");
    EXPECT_EQ(tab->getTitleForState(ControlState::Normal), "Tab 1") << "the base kind's properties apply";
    EXPECT_EQ(owner->forOwner, 9) << "a property the class does not take goes on to the owner";
    EXPECT_EQ(errorsContaining("no receiver takes the custom property \"unknownToAll\""), 1) << allErrors();
    auto* bar = find<TestBar>(root.get(), "bar");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->length, 120);
}

// Both cases must fail before any node is returned. In the first the class is not known at all; in
// the second it is known, but its loader states another kind than the document does.
TEST_F(LayoutTest, ACustomClassMustBeRegisteredAndMatchItsKind) {
    struct Case {
        const char* registerAs;
        NodeKind loaderKind;
        const char* error;
    };
    const Case cases[] = {
        {nullptr, NodeKind::Button, "kivo/test/CustomClass.json: /root/children/0/class: class \"TestTab\" is not registered"},
        {"TestTab", NodeKind::Sprite,
         "kivo/test/CustomClass.json: /root/children/0/kind: class \"TestTab\" is built on Sprite, not Button"},
    };
    for (const auto& c : cases) {
        errors.clear();
        RefPtr<NodeLoaderLibrary> library(NodeLoaderLibrary::create());
        // Only the loader's stated kind matters here, because the mismatch is found by comparing
        // kinds. A null name leaves the class unregistered.
        if (c.registerAs) library->registerNodeLoader(c.registerAs, makeRef<SimpleLoader<Sprite>>(c.loaderKind).get());
        // Registered in both cases, so "TestTab" is the only fault the reader can meet.
        library->registerNodeLoader("TestBar", makeRef<TestBarLoader>().get());
        LayoutReader reader(library.get());
        EXPECT_EQ(reader.readNode("kivo/test/CustomClass", nullptr), nullptr);
        ASSERT_TRUE(reader.getLastError());
        EXPECT_EQ(reader.getLastError()->toString(), c.error);
        EXPECT_EQ(errorsContaining(c.error), 1) << allErrors();
    }
}

// The included dice document binds to the owner that was given for the outer one, yet keeps its
// own animation manager. The test plays first the outer and then the inner sequence and checks
// that neither manager takes on the other's state.
TEST_F(LayoutTest, ASubDocumentBindsToTheSameOwnerAndHasItsOwnSequences) {
    auto owner = makeRef<Owner>();
    LayoutReader reader;
    RefPtr<Node> root = reader.readNode("kivo/test/DiceAnimation", owner.get());
    ASSERT_TRUE(root) << allErrors();
    scene->addChild(root.get());
    ASSERT_TRUE(owner->dice);
    ASSERT_TRUE(owner->face);
    EXPECT_EQ(owner->face->getParent(), owner->dice.get());
    EXPECT_EQ(owner->dice->getPosition(), Point(32, 32)) << "the including entry places the sub-document";
    EXPECT_EQ(owner->dice->getContentSize(), Size(64, 64));

    AnimationManager* outer = reader.getAnimationManager();
    // The reader hands out the manager of the outer document. The one of the sub-document is found
    // through the sub-document's root node, which the owner has bound.
    AnimationManager* inner = AnimationManager::forNode(owner->dice.get());
    ASSERT_TRUE(outer && inner);
    EXPECT_NE(outer, inner);
    EXPECT_EQ(outer->getSequenceNames(), (std::vector<std::string>{"throw"}));
    EXPECT_EQ(inner->getSequenceNames(), (std::vector<std::string>{"dice_1", "dice_2"}));
    EXPECT_EQ(outer->getRunningSequenceName(), "throw") << "auto-play";
    EXPECT_EQ(inner->getRunningSequenceName(), "");

    // One second in ten steps is enough for the sequence that started by itself to finish, call
    // back once and leave the root turned by 360 degrees.
    TestHarness::step(10, 0.1f);
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"onThrowFinish root"}));
    EXPECT_EQ(root->getRotation(), 360);

    SpriteFrame* one = SpriteFrameCache::shared().spriteFrameByName("kivoResources/test/dice_1.png");
    EXPECT_TRUE(inner->runSequence("dice_1"));
    // Starting a sequence in the inner manager must not show as running in the outer one.
    EXPECT_EQ(outer->getRunningSequenceName(), "");
    TestHarness::step(2, 0.1f);
    // After 0.2 seconds the frame keyframe has not been reached. One more step of 0.1 passes it,
    // and the face changes between these two checks.
    EXPECT_FALSE(owner->face->isFrameDisplayed(one));
    TestHarness::step(1, 0.1f);
    EXPECT_TRUE(owner->face->isFrameDisplayed(one));
    TestHarness::step(2, 0.1f);
    // Two further steps bring the total to 0.5 seconds, by which time the callback has come and
    // the sequence has ended.
    EXPECT_EQ(owner->calls.back(), "onDiceShown");
    EXPECT_EQ(inner->getRunningSequenceName(), "");
}

// Writes small broken documents, some of which include others, and checks which document is
// blamed. A missing sub-document is reported at the entry that includes it, while one that exists
// but cannot be parsed is reported under its own name.
TEST_F(LayoutTest, BadDocumentsYieldNoNodeAndANamedError) {
    testsupport::TempDir dir;
    // Creates the folders first, because an output stream does not create the directories in its
    // path.
    auto write = [&](const std::string& name, const std::string& text) {
        std::filesystem::create_directories((dir.path() / name).parent_path());
        std::ofstream(dir.path() / name) << text;
    };
    // The text is nine characters long and ends where a value is due, so the error is expected at
    // column 10.
    write("kivo/t/Malformed.json", "{\"root\": ");
    write("kivo/t/MissingSub.json", R"({"root": {"kind": "Node", "children": [{"kind": "SubDocument", "file": "kivo/t/Gone"}]}})");
    write("kivo/t/BadSub.json", R"({"root": {"kind": "SubDocument", "file": "kivo/t/Malformed"}})");
    write("kivo/t/A.json", R"({"root": {"kind": "Node", "children": [{"kind": "SubDocument", "file": "kivo/t/B"}]}})");
    // A and B include each other. Reading A leads to B and back to A, so the loop is reported in
    // B, at the entry that would open A a second time.
    write("kivo/t/B.json", R"({"root": {"kind": "SubDocument", "file": "kivo/t/A.json"}})");
    // The first child is a valid document that plays by itself, and the second child fails. The
    // failure therefore comes after the first child has been built.
    write("kivo/t/Half.json", R"({"root": {"kind": "Node", "children": [
        {"kind": "SubDocument", "file": "kivo/t/Spins"}, {"kind": "Sprite", "class": "Nope"}]}})");
    // The sequence names itself as the next one, so once started it would run without end and keep
    // its node in use.
    write("kivo/t/Spins.json", R"({"root": {"kind": "Node", "id": "r"}, "autoPlay": "spin", "sequences": [
        {"name": "spin", "duration": 1, "next": "spin",
         "tracks": [{"node": "r", "property": "rotation", "keyframes": [{"time": 0, "value": 0}]}]}]})");
    FileUtils::shared().setSearchPaths({dir.str() + "/"});

    struct Case {
        const char* path;
        const char* error;
    };
    const Case cases[] = {
        {"kivo/t/Nothing", "kivo/t/Nothing.json: no such layout document"},
        {"kivo/t/Malformed", "kivo/t/Malformed.json: line 1, column 10: malformed JSON"},
        {"kivo/t/MissingSub",
         "kivo/t/MissingSub.json: /root/children/0/file: no such layout document \"kivo/t/Gone.json\""},
        {"kivo/t/BadSub", "kivo/t/Malformed.json: line 1, column 10: malformed JSON"},
        {"kivo/t/A", "kivo/t/B.json: /root/file: sub-document \"kivo/t/A.json\" includes itself"},
        {"kivo/t/Half", "kivo/t/Half.json: /root/children/1/class: class \"Nope\" is not registered"},
    };
    for (const auto& c : cases) {
        errors.clear();
        LayoutReader reader;
        EXPECT_EQ(reader.readNode(c.path, nullptr), nullptr) << c.path;
        ASSERT_TRUE(reader.getLastError()) << c.path;
        EXPECT_EQ(reader.getLastError()->toString(), c.error);
        EXPECT_EQ(errorsContaining(c.error), 1) << allErrors();
        // A failed read leaves no manager behind, so no sequence of a rejected document can be
        // started through the reader.
        EXPECT_FALSE(reader.getAnimationManager());
    }
    // The looping sub-document of a document that fails later never starts, so the action
    // manager holds nothing of it once the pool has dropped the half-built nodes.
    AutoreleasePool::shared().drain();
    // Counted after a drain, so that leftovers from the cases above cannot hide or imitate a leak
    // in the read that follows.
    const auto before = Ref::liveObjectCount();
    EXPECT_EQ(LayoutReader().readNode("kivo/t/Half", nullptr), nullptr);
    AutoreleasePool::shared().drain();
    EXPECT_EQ(Ref::liveObjectCount(), before);
}

// Reads one document at two screen heights. Positions tied to the top keep their distance from it,
// 480 - 48 = 432 and 568 - 48 = 520, while shares of the height grow with it, so a quarter is 120
// and then 142. The node in the band stays put, because its parent is 50 high both times.
TEST_F(LayoutTest, RelativePositionsServeBothScreenHeights) {
    struct Case {
        float height;
        Point center, header, corner, mixed, inBand;
    };
    const Case cases[] = {
        {480, {160, 240}, {0, 432}, {305, 420}, {160, 120}, {160, 25}},
        {568, {160, 284}, {0, 520}, {305, 508}, {160, 142}, {160, 25}},
    };
    for (const auto& c : cases) {
        RefPtr<Node> root = LayoutReader().readNode("kivo/test/Relative", nullptr, {320, c.height});
        ASSERT_TRUE(root) << allErrors();
        EXPECT_EQ(root->getContentSize(), Size(320, c.height));
        EXPECT_EQ(find<Node>(root.get(), "center")->getPosition(), c.center) << c.height;
        EXPECT_EQ(find<Node>(root.get(), "header")->getPosition(), c.header) << c.height;
        EXPECT_EQ(find<Node>(root.get(), "corner")->getPosition(), c.corner) << c.height;
        EXPECT_EQ(find<Node>(root.get(), "mixed")->getPosition(), c.mixed) << c.height;
        EXPECT_EQ(find<Node>(root.get(), "band")->getContentSize(), Size(320, 50)) << c.height;
        EXPECT_EQ(find<Node>(root.get(), "inBand")->getPosition(), c.inBand) << c.height;
    }
}

// Without a size argument the root takes the size of the window. The second path spells out the
// extension and must lead to the same document.
TEST_F(LayoutTest, TheRootFollowsTheWindowByDefaultAndPathsMayCarryTheirExtension) {
    RefPtr<Node> a = LayoutReader::load("kivo/test/Relative", nullptr);
    RefPtr<Node> b = LayoutReader::load("kivo/test/Relative.json", nullptr);
    ASSERT_TRUE(a && b) << allErrors();
    EXPECT_EQ(a->getContentSize(), Director::getInstance().getWinSize());
    EXPECT_EQ(b->getContentSize(), a->getContentSize());
}

// The loader states Button, so the comparison of kinds passes and the mistake shows only once the
// node exists. Unlike an unregistered class this does not stop the read: the node stays in the
// tree without its properties.
TEST_F(LayoutTest, ACustomClassThatMakesTheWrongNodeIsReportedNotTrusted) {
    RefPtr<NodeLoaderLibrary> library(NodeLoaderLibrary::create());
    library->registerNodeLoader("TestTab", makeRef<SimpleLoader<Node>>(NodeKind::Button).get());
    library->registerNodeLoader("TestBar", makeRef<TestBarLoader>().get());
    auto owner = makeRef<Owner>();
    RefPtr<Node> root = LayoutReader(library.get()).readNode("kivo/test/CustomClass", owner.get());
    ASSERT_TRUE(root) << allErrors();
    EXPECT_EQ(errorsContaining("kivo/test/CustomClass.json: /root/children/0: class \"TestTab\" made a node that is "
                               "not a Button; its properties are skipped"),
              1)
        << allErrors();
    EXPECT_FALSE(owner->tab) << "the owner refuses a plain node where it binds a button";
    // The refused binding is a second, separate report, logged by the owner's own macro.
    EXPECT_EQ(errorsContaining(" function:onAssignMember line:"), 1) << allErrors();
}

// The document declares "index" as a float of 2.5 while the loader reads an int, so std::get
// throws. The reader has to turn that into an error naming the property, and then go on with the
// next one.
TEST_F(LayoutTest, ACustomPropertyOfAnotherTypeThanTheClassReadsIsReported) {
    testsupport::TempDir dir;
    std::ofstream(dir.path() / "Typed.json") << R"({"root": {"kind": "Button", "class": "TestTab", "customProperties": [
        {"name": "index", "type": "float", "value": 2.5}, {"name": "label", "type": "text", "value": "kept"}]}})";
    FileUtils::shared().setSearchPaths({dir.str() + "/"});
    RefPtr<NodeLoaderLibrary> library(NodeLoaderLibrary::create());
    library->registerNodeLoader("TestTab", makeRef<TestTabLoader>().get());
    RefPtr<Node> root = LayoutReader(library.get()).readNode("Typed", nullptr);
    ASSERT_TRUE(root) << allErrors();
    auto* tab = dyncast<TestTab>(root.get());
    ASSERT_TRUE(tab);
    // Still the default, because the throw comes before the assignment. 2.5 is not rounded into
    // the field.
    EXPECT_EQ(tab->index, 0);
    EXPECT_EQ(tab->label, "kept") << "the other properties still arrive";
    EXPECT_EQ(errorsContaining("Typed.json: /root/customProperties/0/type: custom property \"index\" is not of the "
                               "type its receiver takes"),
              1)
        << allErrors();
}
