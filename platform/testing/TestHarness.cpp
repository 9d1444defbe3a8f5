/*
 * Drives the director, touch dispatcher and clock from test code, and reads node trees back as
 * text or pointers. Gestures are built from touch events with director steps between the moves, so
 * time-based behaviour sees frames pass. The dump goes depth first with one line per node. Lookups
 * take a const root but return mutable nodes.
 */
#include "platform/testing/TestHarness.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/app/Director.h"
#include "platform/app/View.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/Clock.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/scene/TextureCache.h"
#include "platform/scene/TransitionScene.h"

namespace platform {

namespace {
TouchDispatcher& dispatcher() { return Director::getInstance().getTouchDispatcher(); }

// Names the dynamic type of the node, not the static one. The demangler allocates with malloc,
// hence std::free as the deleter; if it fails, the raw type name is used.
std::string className(const Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

// Two decimals, with "-0" folded to "0", so dumps do not change with float noise.
std::string num(float v) {
    double r = std::round(static_cast<double>(v) * 100) / 100;
    // Negative zero compares equal to zero, so the assignment drops its sign: -0.001 rounds to -0
    // and prints as 0.
    if (r == 0) r = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", r);
    return buf;
}

void dumpNode(const Node& node, int depth, bool includeHidden, std::string& out) {
    // Returning before the children are visited leaves out the whole subtree of a hidden node,
    // visible children included.
    if (!node.isVisible() && !includeHidden) return;
    const Point world = node.convertToWorldSpace(Point());
    const Size& size = node.getContentSize();
    const Color3B c = node.getColor();
    std::string line(static_cast<std::size_t>(depth) * 2, ' ');
    line += node.getKindName();
    line += " [" + className(node) + "]";
    if (!node.getName().empty()) line += " name=" + node.getName();
    line += " tag=" + std::to_string(node.getTag());
    line += " z=" + std::to_string(node.getZOrder());
    line += " world=(" + num(world.x) + "," + num(world.y) + ")";
    line += " size=(" + num(size.width) + "x" + num(size.height) + ")";
    line += " anchor=(" + num(node.getAnchorPoint().x) + "," + num(node.getAnchorPoint().y) + ")";
    line += " scale=(" + num(node.getScaleX()) + "," + num(node.getScaleY()) + ")";
    line += " rot=" + num(node.getRotation());
    if (!node.isVisible()) line += " hidden";
    line += " opacity=" + std::to_string(node.getOpacity());
    line += " color=(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
    const std::string extra = node.getDescription();
    if (!extra.empty()) line += " " + extra;
    const auto tags = Director::getInstance().getActionManager().runningActionTags(&node);
    if (!tags.empty()) {
        line += " actions=[";
        for (std::size_t i = 0; i < tags.size(); ++i) line += (i ? "," : "") + std::to_string(tags[i]);
        line += "]";
    }
    out += line;
    out += '\n';
    for (const auto& child : node.getChildren()) dumpNode(*child, depth + 1, includeHidden, out);
    // A transition's scenes are not its children; the one on screen is listed under it.
    if (auto* transition = dynamic_cast<const TransitionScene*>(&node))
        if (Scene* shown = transition->getShownScene()) dumpNode(*shown, depth + 1, includeHidden, out);
}

// Tests a node before its children, so results come in tree order and the root itself can match.
// With firstOnly, a filled out also stops the siblings still to be visited.
void collectByName(const Node* node, const std::string& name, std::vector<Node*>& out, bool firstOnly) {
    if (!node || (firstOnly && !out.empty())) return;
    if (node->getName() == name) {
        out.push_back(const_cast<Node*>(node));
        if (firstOnly) return;
    }
    for (const auto& child : node->getChildren()) collectByName(child.get(), name, out, firstOnly);
}
}  // namespace

void TestHarness::step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Director::getInstance().step(dt);
}

int TestHarness::stepSeconds(double seconds, float dt) {
    // Time would never reach the goal with such a step, and the loop would not end.
    if (dt <= 0) return 0;
    int frames = 0;
    double elapsed = 0;
    // Rounds up to whole frames: 1 second at dt 0.3 takes 4 steps.
    while (elapsed < seconds) {
        Director::getInstance().step(dt);
        elapsed += dt;
        ++frames;
    }
    return frames;
}

void TestHarness::advanceClock(double seconds) { Clock::advance(seconds); }

void TestHarness::resetPlatform() {
    Director::getInstance().reset();
    // Cached frames hold references to textures, so both caches are emptied. The pool is drained
    // last to take in what was autoreleased during the earlier steps.
    SpriteFrameCache::shared().removeSpriteFrames();
    TextureCache::shared().removeAllTextures();
    AutoreleasePool::shared().drain();
}

void TestHarness::useView(const Size& frame, int maxTextureSize) {
    Director::getInstance().setView(View::create(frame, maxTextureSize));
}

// Converts the middle of the content box, (50, 20) for a 100x40 node. A null node gives a default
// Point.
Point TestHarness::worldCentre(const Node* node) {
    if (!node) return {};
    const Size& s = node->getContentSize();
    return node->convertToWorldSpace(Point(s.width / 2, s.height / 2));
}

void TestHarness::touchDown(int id, const Point& world) { dispatcher().touchBegan(id, world); }
void TestHarness::touchMove(int id, const Point& world) { dispatcher().touchMoved(id, world); }
void TestHarness::touchUp(int id, const Point& world) { dispatcher().touchEnded(id, world); }
void TestHarness::touchCancel(int id, const Point& world) { dispatcher().touchCancelled(id, world); }

// No frame runs between down and up; use hold when the touch must last.
void TestHarness::tapAt(const Point& world, int id) {
    touchDown(id, world);
    touchUp(id, world);
}

void TestHarness::tap(const Node* node, int id) { tapAt(worldCentre(node), id); }

void TestHarness::drag(const Point& from, const Point& to, int moves, float dt, int id) {
    touchDown(id, from);
    for (int i = 1; i <= moves; ++i) {
        // Counting from 1 makes the last move land on the end point: 4 moves from x 0 to 100 give
        // 25, 50, 75, 100. With no moves, the touch goes straight from down to up.
        const float f = static_cast<float>(i) / static_cast<float>(moves);
        touchMove(id, from + (to - from) * f);
        step(1, dt);
    }
    touchUp(id, to);
}

void TestHarness::hold(const Point& world, double seconds, float dt, int id) {
    touchDown(id, world);
    stepSeconds(seconds, dt);
    touchUp(id, world);
}

void TestHarness::pinch(const Point& centre, float startDistance, float endDistance, int moves, float dt) {
    // Finger 0 lies left of the centre and finger 1 right: centre x 100 and distance 40 give 80
    // and 120.
    auto at = [&](float d, int finger) { return Point(centre.x + (finger ? d : -d) / 2, centre.y); };
    dispatcher().touchesBegan({0, 1}, {at(startDistance, 0), at(startDistance, 1)});
    for (int i = 1; i <= moves; ++i) {
        const float d = startDistance + (endDistance - startDistance) * static_cast<float>(i) / static_cast<float>(moves);
        // Both fingers go in one call, so the dispatcher gets them as a pair.
        dispatcher().touchesMoved({0, 1}, {at(d, 0), at(d, 1)});
        step(1, dt);
    }
    dispatcher().touchesEnded({0, 1}, {at(endDistance, 0), at(endDistance, 1)});
}

// Goes down one level per tag; an empty list returns the root.
Node* TestHarness::findByTagPath(const Node* root, std::initializer_list<int> tags) {
    const Node* node = root;
    for (int tag : tags) {
        if (!node) return nullptr;
        node = node->getChildByTag(tag);
    }
    return const_cast<Node*>(node);
}

// The path "3/12" takes the child tagged 3, then its child tagged 12. An empty path returns the
// root, and one trailing slash is ignored.
Node* TestHarness::findByTagPath(const Node* root, const std::string& path) {
    const Node* node = root;
    std::size_t pos = 0;
    while (node && pos < path.size()) {
        const std::size_t slash = path.find('/', pos);
        const std::string part = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        char* end = nullptr;
        const long tag = std::strtol(part.c_str(), &end, 10);
        // strtol stops at the first character it cannot use, so "4x" leaves a rest and is
        // rejected. An empty part leaves no rest, hence its own test.
        if (part.empty() || *end != '\0') return nullptr;
        node = node->getChildByTag(static_cast<int>(tag));
        if (slash == std::string::npos) break;
        pos = slash + 1;
    }
    return const_cast<Node*>(node);
}

Node* TestHarness::findByName(const Node* root, const std::string& name) {
    std::vector<Node*> out;
    collectByName(root, name, out, true);
    return out.empty() ? nullptr : out.front();
}

std::vector<Node*> TestHarness::findAllByName(const Node* root, const std::string& name) {
    std::vector<Node*> out;
    collectByName(root, name, out, false);
    return out;
}

// A null root gives an empty string, also when the director hands dumpRunningScene a null scene.
std::string TestHarness::dump(const Node* root, bool includeHidden) {
    std::string out;
    if (root) dumpNode(*root, 0, includeHidden, out);
    return out;
}

std::string TestHarness::dumpRunningScene(bool includeHidden) {
    return dump(Director::getInstance().getRunningScene(), includeHidden);
}

}  // namespace platform
