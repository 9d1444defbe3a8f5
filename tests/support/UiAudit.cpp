/*
 * Audits the running scene as a player meets it: whether texts can be read, stay on their panel
 * and keep clear of neighbours, and whether enabled buttons can be tapped. One run flattens the
 * visible tree into a list in draw order, marks what lies in front of modal layers and dimmers,
 * and renders the scene with and without its labels to compare pixels. The contrast check also
 * measures where each text really lies, and the panel and overlap checks work from those boxes, so
 * it has to come first. Real touches are sent last because they may change the tree. Problems are
 * collected as readable failures instead of being thrown.
 */
#include "UiAudit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "Layer/ModalDialogLayer.h"
#include "UI/ModalLayer.h"
#include "platform/app/Director.h"
#include "platform/app/View.h"
#include "platform/input/TouchDispatcher.h"
#include "platform/render/SceneRenderer.h"
#include "platform/scene/ControlButton.h"
#include "platform/scene/Label.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Scale9Sprite.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/TransitionScene.h"

namespace testsupport {

using platform::AffineTransform;
using platform::Node;
using platform::Point;
using platform::Rect;

namespace {

// The least contrast WCAG asks of normal-size text at level AA; the formulas below follow the same
// standard.
constexpr double kMinContrast = 4.5;
// The share of background pixels under a text that may fall below the ratio (a frame line, a
// highlight): one in ten.
constexpr double kContrastPercentile = 0.1;
// Points a text may reach past its panel or into a neighbour before it counts (rounding, glyph
// overhang).
constexpr float kTolerance = 1.0f;
// Anything drawn over a control at this opacity or more hides it; a dimmer (100) does not.
constexpr int kCoveringOpacity = 128;
// A colour layer over the whole screen at this opacity or more puts what it covers behind it.
constexpr int kDimmerOpacity = 64;
// Colour distance (sum over the channels) at which a pixel counts as drawn by the text.
constexpr int kInkThreshold = 24;
// The began and cancelled calls of one probe carry this same id, so they belong to one touch.
constexpr int kAuditTouchId = 7013;

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

// Undoes the sRGB curve for one channel, giving 0 to 1. Dark values lie on a straight part: 10
// gives 0.0392 / 12.92 = 0.0030, while 11 already takes the power branch.
double channel(std::uint8_t v) {
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const Rgb& c) {
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

// The order of the colours does not matter. The 0.05 keeps the divisor above zero: black on white
// gives 1.05 / 0.05 = 21, and equal colours give 1.
double ratio(const Rgb& a, const Rgb& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string hex(const Rgb& c) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", c.r, c.g, c.b);
    return buffer;
}

std::string fmt(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(v));
    return buffer;
}

std::string rectText(const Rect& r) {
    return "(" + fmt(r.getMinX()) + ", " + fmt(r.getMinY()) + " " + fmt(r.size.width) + "x" +
           fmt(r.size.height) + ")";
}

// Rectangles that only touch share no area and give the empty Rect, which callers test with
// isEmpty.
Rect intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
    const float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
    if (x1 <= x0 || y1 <= y0) return Rect();
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

bool isEmpty(const Rect& r) {
    return r.size.width <= 0 || r.size.height <= 0;
}

bool inside(const Rect& inner, const Rect& outer, float tolerance) {
    return inner.getMinX() >= outer.getMinX() - tolerance && inner.getMaxX() <= outer.getMaxX() + tolerance &&
           inner.getMinY() >= outer.getMinY() - tolerance && inner.getMaxY() <= outer.getMaxY() + tolerance;
}

// Strict: a node is not its own ancestor, and a null node has none.
bool isAncestor(const Node* ancestor, const Node* node) {
    for (const Node* n = node ? node->getParent() : nullptr; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

// Lengths are in bytes. A text of 33 or more is cut to 29 plus three dots, so the result stays
// within 32.
std::string shortText(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\n' ? ' ' : c;
    return out.size() > 32 ? out.substr(0, 29) + "..." : out;
}

// Builds a path a reader can find in the tree, leaving out the scene. Unnamed nodes show their
// kind and, when set, their tag.
std::string nodeName(const Node* node) {
    std::vector<std::string> parts;
    for (const Node* n = node; n && !dynamic_cast<const platform::Scene*>(n); n = n->getParent()) {
        std::string part = n->getName();
        if (part.empty()) {
            part = n->getKindName();
            if (n->getTag() != Node::kInvalidTag) part += "#" + std::to_string(n->getTag());
        }
        parts.push_back(part);
    }
    std::string path;
    const std::size_t shown = std::min<std::size_t>(parts.size(), 5);
    if (parts.size() > shown) path = ".../";
    // parts runs from the node upwards, so it is printed backwards and the node comes last. With
    // seven levels the two outermost are replaced by \".../\" and the nearest five remain.
    for (std::size_t i = shown; i-- > 0;) path += parts[i] + (i ? "/" : "");
    path += " (";
    path += node->getKindName();
    if (auto* label = dynamic_cast<const platform::Label*>(node))
        path += " \"" + shortText(label->getString()) + "\"";
    if (auto* button = dynamic_cast<const platform::ControlButton*>(node))
        path += " \"" + shortText(button->getTitleForState(platform::ControlState::Normal)) + "\"";
    return path + ")";
}

// One pass over the scene in draw order, as the renderer walks it.
struct Drawn {
    // A plain pointer, good only while the tree is unchanged; run() takes references before it
    // sends touches.
    Node* node = nullptr;
    AffineTransform world;
    bool clipped = false;
    Rect clip;  // world points, when clipped
    // Counts up with each entry, so a higher number is drawn later and lies on top. It also equals
    // the index in the list.
    int order = 0;
    // Set for nodes in the front modal layer, or for the whole scene when there is none, then
    // cleared for what a dimmer covers.
    bool front = false;
    bool ignored = false;
};

class Pixels {
public:
    void read(const platform::SceneRenderer& renderer) {
        w_ = renderer.width();
        h_ = renderer.height();
        // Rows are stored one after another, so pixel (x, y) is at y * width + x. Alpha is
        // dropped, as only the final colours are compared.
        data_.resize(static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_));
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const platform::Color4B c = renderer.pixelAt(x, y);
                data_[static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) +
                      static_cast<std::size_t>(x)] = Rgb{c.r, c.g, c.b};
            }
    }
    const Rgb& at(int x, int y) const {
        // No range check: coordinates have to come from a box that pixelBox has already cut to the
        // frame.
        return data_[static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) +
                     static_cast<std::size_t>(x)];
    }
    int width() const { return w_; }
    int height() const { return h_; }

private:
    int w_ = 0, h_ = 0;
    std::vector<Rgb> data_;
};

struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

}  // namespace

// The state of a single run, built afresh each time. UiAudit::run fills it by position, so adding
// or moving a field means changing that initialiser too.
struct UiAudit::Impl {
    UiAudit& audit;
    std::string screen;
    std::vector<Failure> failures;
    std::vector<Drawn> drawn;
    AffineTransform toPixels;
    AffineTransform fromPixels;
    Rect visible;
    const Node* front = nullptr;
    Pixels withText, withoutText;

    struct LabelInk {
        // Points into drawn, so that vector must not grow or be reordered once the label checks
        // have begun.
        const Drawn* item;
        Rect ink;  // world points
    };
    std::vector<LabelInk> inks;

    void fail(const std::string& check, const Node* node, const std::string& detail) {
        failures.push_back(Failure{screen, check, nodeName(node), detail});
    }

    void computeVisibleArea() {
        const platform::Size size = platform::Director::getInstance().getVisibleSize();
        const Point origin = platform::Director::getInstance().getVisibleOrigin();
        visible = Rect(origin, size);
    }

    // Rounds outwards so that partly covered pixels count: 10.2 to 14.6 becomes 10 to 15, five
    // pixels. Cutting to the frame leaves an empty box for a rectangle that lies wholly outside.
    PixelBox pixelBox(const Rect& world) const {
        const Rect r = toPixels.apply(world);
        PixelBox box;
        box.x0 = std::max(0, static_cast<int>(std::floor(r.getMinX())));
        box.y0 = std::max(0, static_cast<int>(std::floor(r.getMinY())));
        box.x1 = std::min(audit.width_, static_cast<int>(std::ceil(r.getMaxX())));
        box.y1 = std::min(audit.height_, static_cast<int>(std::ceil(r.getMaxY())));
        return box;
    }

    void collect(Node* node, const AffineTransform& parentWorld, bool clipped, const Rect& clip, bool inFront,
                 bool ignored, int& counter) {
        // An invisible node takes its whole subtree out of the list, and so out of the checks.
        if (!node || !node->isVisible()) return;
        const AffineTransform world = parentWorld.concat(node->getNodeToParentTransform());
        bool nowClipped = clipped;
        Rect nowClip = clip;
        Rect own;
        if (node->getClippingRect(own)) {
            // Nested clips narrow each other. The node's rectangle is used as world points,
            // without a transform, and once nothing is left the subtree cannot show.
            nowClip = clipped ? intersection(clip, own) : own;
            nowClipped = true;
            if (isEmpty(nowClip)) return;
        }
        // Both flags are inherited, so marking a layer or ignoring a container also covers
        // everything below it.
        inFront = inFront || node == front;
        ignored = ignored || audit.ignored_.count(node) > 0;
        const auto& children = node->getChildren();
        std::size_t i = 0;
        // Children with a negative z-order are drawn before their parent, the others after it. The
        // loop stops at the first child that is not negative, so it counts on the children being
        // sorted by z-order.
        for (; i < children.size() && children[i]->getZOrder() < 0; ++i)
            collect(children[i].get(), world, nowClipped, nowClip, inFront, ignored, counter);
        drawn.push_back(Drawn{node, world, nowClipped, nowClip, counter++, inFront, ignored});
        for (; i < children.size(); ++i)
            collect(children[i].get(), world, nowClipped, nowClip, inFront, ignored, counter);
    }

    // The front modal layer: the first one the touch dispatcher asks that is on screen.
    const Node* findFront(const platform::Scene* scene) const {
        const platform::TouchDispatcher& touches = platform::Director::getInstance().getTouchDispatcher();
        for (platform::TouchDelegate* delegate : touches.getDelegatesInOrder()) {
            auto* node = dynamic_cast<Node*>(delegate);
            if (!node ||
                !(dynamic_cast<myui::ModalLayer*>(node) || dynamic_cast<layer::ModalDialogLayer*>(node)))
                continue;
            // A delegate may still be registered while its layer is hidden, so the node and its
            // whole chain of parents must be visible.
            bool shown = node->isRunning();
            for (const Node* n = node; n && shown; n = n->getParent()) shown = n->isVisible();
            if (shown && (node == scene || isAncestor(scene, node))) return node;
        }
        // Without a modal layer, run() treats the whole scene as being in front.
        return nullptr;
    }

    // Gives the part of the content box that its clip lets through, which can be empty.
    Rect worldRect(const Drawn& d) const {
        const platform::Size s = d.node->getContentSize();
        Rect r = d.world.apply(Rect(0, 0, s.width, s.height));
        return d.clipped ? intersection(r, d.clip) : r;
    }

    // Where the renderer puts the text of a label, in world points.
    static Rect textRect(const Drawn& d, const platform::Label& label) {
        // Without metrics the size is only an estimate; the pixel comparison later finds the real
        // extent.
        platform::LabelMetrics* metrics = platform::Label::getMetrics();
        const platform::Size text =
            metrics ? metrics->measure(label)
                    : platform::Label::estimateSize(label.getString(), label.getFontSize(),
                                                    label.getDimensions().width);
        // The text is placed inside the content box with y pointing up. It may be larger than the
        // box: a centred text 140 wide in a box of 100 starts at x = -20 and sticks out on both
        // sides. The result is not clipped, so callers cut it themselves.
        const platform::Size content = label.getContentSize();
        float x = 0, y = 0;
        switch (label.getHorizontalAlignment()) {
            case platform::TextHAlignment::Left:
                x = 0;
                break;
            case platform::TextHAlignment::Center:
                x = (content.width - text.width) * 0.5f;
                break;
            case platform::TextHAlignment::Right:
                x = content.width - text.width;
                break;
        }
        switch (label.getVerticalAlignment()) {
            case platform::TextVAlignment::Top:
                y = content.height - text.height;
                break;
            case platform::TextVAlignment::Center:
                y = (content.height - text.height) * 0.5f;
                break;
            case platform::TextVAlignment::Bottom:
                y = 0;
                break;
        }
        return d.world.apply(Rect(x, y, text.width, text.height));
    }

    // Tells nodes that put pixels on the screen from mere containers. A sprite or frame without a
    // texture draws nothing and cannot be a panel or a cover.
    static bool drawsPicture(const Node* node) {
        if (auto* sprite = dynamic_cast<const platform::Sprite*>(node))
            return sprite->getTexture() != nullptr;
        if (auto* frame = dynamic_cast<const platform::Scale9Sprite*>(node))
            return frame->getTexture() != nullptr;
        return dynamic_cast<const platform::LayerColor*>(node) != nullptr;
    }

    // Draws the scene twice, with and without labels, so that a difference between the two frames
    // is text. The transforms between points and pixels are taken from the first draw, and the
    // checks need them.
    void renderFrames(platform::Scene* scene, const std::string& shotName) {
        platform::SceneRenderer& renderer = *audit.renderer_;
        renderer.draw(scene);
        toPixels = renderer.worldToPixels();
        fromPixels = toPixels.inverted();
        withText.read(renderer);
        if (!audit.screenshots_.empty()) {
            std::filesystem::create_directories(audit.screenshots_);
            std::string file =
                shotName + " " + std::to_string(audit.width_) + "x" + std::to_string(audit.height_) + ".png";
            // A slash in the screen name would otherwise be taken as a subfolder, which has not
            // been created.
            std::replace(file.begin(), file.end(), '/', '-');
            renderer.saveScreenshot((audit.screenshots_ / file).string());
        }
        // Remembers just the labels hidden here, so that restoring them does not show one that was
        // hidden before.
        std::vector<Node*> hidden;
        for (const Drawn& d : drawn)
            if (dynamic_cast<platform::Label*>(d.node) && d.node->isVisible()) {
                d.node->setVisible(false);
                hidden.push_back(d.node);
            }
        // The screenshot is saved before this draw, while the renderer still holds the frame with
        // the texts.
        renderer.draw(scene);
        withoutText.read(renderer);
        for (Node* node : hidden) node->setVisible(true);
    }

    // The text box of a label the checks look at, clipped to what can show; empty when none.
    Rect shownTextRect(const Drawn& d) const {
        auto* label = dynamic_cast<platform::Label*>(d.node);
        // Empty or fully transparent labels are left out, since having no visible ink is correct
        // for them.
        if (!label || label->getString().empty() || label->getDisplayedOpacity() == 0) return Rect();
        if (label->getString().find_first_not_of(" \n\t") == std::string::npos) return Rect();
        Rect text = intersection(textRect(d, *label), visible);
        if (d.clipped) text = intersection(text, d.clip);
        return text;
    }

    // Where another label's line box reaches into this one (a descender above, an accent below),
    // only a frame without this label alone tells whose pixels are whose.
    bool sharesItsBox(const Drawn& d, const Rect& text) const {
        // Only labels that are themselves checked count as neighbours; ignored ones and those
        // behind the front window are passed over.
        for (const Drawn& other : drawn) {
            if (&other == &d || !other.front || other.ignored) continue;
            const Rect r = shownTextRect(other);
            if (!isEmpty(r) && !isEmpty(intersection(r, text))) return true;
        }
        return false;
    }

    // Finds the pixels the label really changed, takes its colour from them and measures that
    // colour against the background. The box of those pixels goes into inks for the later checks.
    void checkLabel(const Drawn& d) {
        auto* label = dynamic_cast<platform::Label*>(d.node);
        const Rect text = shownTextRect(d);
        if (!label || isEmpty(text)) return;  // scrolled out of its view, off the screen, or blank
        const PixelBox box = pixelBox(text);
        if (box.empty()) return;
        Pixels alone;
        const Pixels* without = &withoutText;
        if (sharesItsBox(d, text)) {
            // Hides this label alone, so a neighbour's glyphs are the same in both frames and
            // cancel out. It is shown again at once, because the following checks expect the tree
            // unchanged.
            label->setVisible(false);
            audit.renderer_->draw(platform::Director::getInstance().getRunningScene());
            alone.read(*audit.renderer_);
            label->setVisible(true);
            without = &alone;
        }

        // Pixels the text changed; the strongest of them is the text colour as drawn.
        PixelBox ink{box.x1, box.y1, box.x0, box.y0};
        double strongest = -1;
        Rgb fg;
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x) {
                const Rgb& a = withText.at(x, y);
                const Rgb& b = without->at(x, y);
                const int distance = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
                // Filters out slight changes: channel differences of 8, 8 and 7 add up to 23 and
                // are skipped, while 24 counts.
                if (distance < kInkThreshold) continue;
                ink.x0 = std::min(ink.x0, x);
                ink.y0 = std::min(ink.y0, y);
                ink.x1 = std::max(ink.x1, x + 1);
                ink.y1 = std::max(ink.y1, y + 1);
                // Glyph edges are blended with the background, so the pixel whose brightness
                // changed most is the least blended one.
                const double change = std::abs(luminance(a) - luminance(b));
                if (change > strongest) {
                    strongest = change;
                    fg = a;
                }
            }
        // The ink box starts inside out and closes around the first changed pixel. If it is still
        // empty, not one pixel passed the threshold.
        if (ink.empty()) {
            const Rgb& b = withoutText.at((box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2);
            fail("contrast", label,
                 "the text does not show: no pixel of " + rectText(text) + " differs from the background " +
                     hex(b) + " (1.0:1, needs " + fmt(static_cast<float>(kMinContrast)) + ":1)");
            // The estimated text box stands in for the ink, so the panel and overlap checks still
            // cover a label nobody can see.
            inks.push_back(LabelInk{&d, text});
            return;
        }
        // The whole ink box is sampled, gaps between letters included, from the frame without
        // labels, so neighbouring texts do not count as background.
        std::vector<double> ratios;
        std::vector<double> lums;
        for (int y = ink.y0; y < ink.y1; ++y)
            for (int x = ink.x0; x < ink.x1; ++x) {
                ratios.push_back(ratio(fg, withoutText.at(x, y)));
                lums.push_back(luminance(withoutText.at(x, y)));
            }
        std::sort(ratios.begin(), ratios.end());
        // With the ratios in ascending order this picks the one at the tenth percentile. For 200
        // pixels 0.1 * 199 = 19.9 is cut to index 19, so 19 pixels may be worse without deciding
        // the result; a single pixel gives index 0.
        const double low =
            ratios[static_cast<std::size_t>(kContrastPercentile * static_cast<double>(ratios.size() - 1))];
        const Rect inkWorld =
            fromPixels.apply(Rect(static_cast<float>(ink.x0), static_cast<float>(ink.y0),
                                  static_cast<float>(ink.x1 - ink.x0), static_cast<float>(ink.y1 - ink.y0)));
        if (low < kMinContrast) {
            // Name the typical background: the pixel of median brightness.
            Rgb bg = withoutText.at((ink.x0 + ink.x1) / 2, (ink.y0 + ink.y1) / 2);
            std::vector<double> sorted = lums;
            // Only the middle element has to be in its place, so a full sort is not needed. For an
            // even count this is the upper of the two middle values, not their mean, so it belongs
            // to a real pixel.
            std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2),
                             sorted.end());
            const double median = sorted[sorted.size() / 2];
            // The exact comparison works because the same function is applied to the same pixels
            // again. If several match, the last one is reported.
            for (int y = ink.y0; y < ink.y1; ++y)
                for (int x = ink.x0; x < ink.x1; ++x)
                    if (luminance(withoutText.at(x, y)) == median) bg = withoutText.at(x, y);
            char buffer[160];
            std::snprintf(buffer, sizeof buffer, "%.2f:1 (text %s on %s), needs %.1f:1", low, hex(fg).c_str(),
                          hex(bg).c_str(), kMinContrast);
            fail("contrast", label, buffer + std::string(" at ") + rectText(inkWorld));
        }
        inks.push_back(LabelInk{&d, inkWorld});
    }

    // Takes as panel the smallest picture drawn before the text that contains the centre of its
    // ink. With a 480x320 backdrop and a 200x100 window both behind the text, the window is
    // chosen. If none fits, the visible screen is the limit.
    void checkPanel(const LabelInk& li) {
        const Point centre(li.ink.getMidX(), li.ink.getMidY());
        const float inkArea = li.ink.size.width * li.ink.size.height;
        const Drawn* best = nullptr;
        Rect bestRect = visible;
        float bestArea = visible.size.width * visible.size.height;
        for (const Drawn& d : drawn) {
            // The list is in draw order, so everything from here on lies above the text and cannot
            // be its panel.
            if (d.order >= li.item->order) break;
            if (!d.front || !drawsPicture(d.node) || d.node->getDisplayedOpacity() == 0) continue;
            // A picture hanging below the label itself belongs to the text and is no panel for it.
            if (isAncestor(li.item->node, d.node)) continue;
            const Rect r = worldRect(d);
            const float area = r.size.width * r.size.height;
            // An icon smaller than the text is a neighbour, not a panel (the overlap check sees it).
            if (dynamic_cast<platform::Sprite*>(d.node) && area < inkArea) continue;
            if (!r.containsPoint(centre) || area >= bestArea) continue;
            best = &d;
            bestRect = r;
            bestArea = area;
        }
        // Only the centre had to lie in the panel to choose it; here the whole ink has to fit,
        // give or take the tolerance.
        if (inside(li.ink, bestRect, kTolerance)) return;
        const std::string panel = best ? nodeName(best->node) : std::string("the screen");
        fail("panel", li.item->node,
             "text " + rectText(li.ink) + " runs outside " + panel + " " + rectText(bestRect));
    }

    // Compares texts with their siblings only, because nodes with different parents may be layered
    // on purpose. Boxes are those of the ink, not the larger content boxes.
    void checkOverlaps() {
        for (std::size_t i = 0; i < inks.size(); ++i) {
            const LabelInk& a = inks[i];
            // Starting after i reports each pair once, under the label that was drawn later.
            for (std::size_t j = i + 1; j < inks.size(); ++j) {
                const LabelInk& b = inks[j];
                if (a.item->node->getParent() != b.item->node->getParent()) continue;
                const Rect both = intersection(a.ink, b.ink);
                // Both directions must exceed the tolerance: an overlap 30 points wide but 0.8
                // high is accepted.
                if (both.size.width > kTolerance && both.size.height > kTolerance)
                    fail("overlap", b.item->node,
                         "text " + rectText(b.ink) + " runs over " + nodeName(a.item->node) + " " +
                             rectText(a.ink));
            }
            const Node* parent = a.item->node->getParent();
            for (const Drawn& d : drawn) {
                // Only plain sprites are compared here; frames and colour layers are treated as
                // backgrounds by the panel check.
                if (d.node->getParent() != parent || !dynamic_cast<platform::Sprite*>(d.node)) continue;
                if (!drawsPicture(d.node) || d.node->getDisplayedOpacity() == 0) continue;
                const Rect r = worldRect(d);
                if (inside(a.ink, r, 0)) continue;  // a picture behind the whole text is its background
                const Rect both = intersection(a.ink, r);
                if (both.size.width > kTolerance && both.size.height > kTolerance)
                    fail("overlap", a.item->node,
                         "text " + rectText(a.ink) + " runs over the picture " + nodeName(d.node) + " " +
                             rectText(r));
            }
        }
    }

    // Something opaque from another widget drawn over the control's centre.
    const Drawn* coverOf(const Drawn& control, const Point& centre) const {
        // The parent is taken to be the widget the control belongs to, so anything else under that
        // parent does not count as a cover.
        const Node* owner = control.node->getParent();
        for (const Drawn& d : drawn) {
            // Nodes drawn earlier lie below the control, and its own children are part of its
            // look.
            if (d.order <= control.order || d.node == control.node || isAncestor(control.node, d.node))
                continue;
            if (owner && isAncestor(owner, d.node)) continue;  // the widget's own name, icon or marks
            if (d.node->getDisplayedOpacity() < kCoveringOpacity) continue;
            Rect r;
            if (auto* label = dynamic_cast<platform::Label*>(d.node)) {
                if (label->getString().empty()) continue;
                // The whole text box counts as covering, including the gaps between letters.
                r = textRect(d, *label);
                if (d.clipped) r = intersection(r, d.clip);
            } else if (drawsPicture(d.node)) {
                r = worldRect(d);
            } else {
                continue;
            }
            // Only the centre matters, as that is where the touch goes. The first cover in draw
            // order is returned, which need not be the topmost.
            if (r.containsPoint(centre)) return &d;
        }
        return nullptr;
    }

    // Names who gets a touch before the button, to explain a failed tap. It follows the
    // dispatcher's own order and stops at the button.
    std::string askedBefore(const platform::ControlButton* button, const Point& at) const {
        std::string names;
        const platform::TouchDispatcher& touches = platform::Director::getInstance().getTouchDispatcher();
        for (platform::TouchDelegate* delegate : touches.getDelegatesInOrder()) {
            auto* node = dynamic_cast<Node*>(delegate);
            if (node == button) break;
            if (!node || !node->isRunning()) continue;
            bool shown = true;
            for (const Node* n = node; n && shown; n = n->getParent()) shown = n->isVisible();
            if (!shown) continue;
            const platform::Size s = node->getContentSize();
            const Rect r = node->getNodeToWorldTransform().apply(Rect(0, 0, s.width, s.height));
            // Delegates whose box misses the point are left out, except modal layers, which are
            // listed wherever their box lies.
            if (!r.containsPoint(at) && !dynamic_cast<myui::ModalLayer*>(node) &&
                !dynamic_cast<layer::ModalDialogLayer*>(node))
                continue;
            names += (names.empty() ? "" : ", ") + nodeName(node);
            // Each name contains an opening bracket, so three brackets limit the list to three
            // names; a title with a bracket of its own ends it sooner.
            if (std::count(names.begin(), names.end(), '(') >= 3) break;
        }
        return names.empty() ? "nothing" : names;
    }

    // Looks at the centre first and then sends a real touch there, so both the picture and the
    // dispatcher's order are tested. Disabled buttons are skipped, as they need not react.
    void checkControl(const Drawn& d) {
        auto* button = dynamic_cast<platform::ControlButton*>(d.node);
        if (!button || !button->isEnabled()) return;
        const platform::Size s = button->getContentSize();
        const Point centre = d.world.apply(Point(s.width * 0.5f, s.height * 0.5f));
        if (d.clipped && !d.clip.containsPoint(centre)) return;  // scrolled out of its list
        const std::string where = "(" + fmt(centre.x) + ", " + fmt(centre.y) + ")";
        if (!visible.containsPoint(centre)) {
            fail("tap", button, "its centre " + where + " is off the screen " + rectText(visible));
            return;
        }
        // Does not return: a button can be drawn over and still get its touch, or fail both ways,
        // so the touch is tried too.
        if (const Drawn* cover = coverOf(d, centre)) {
            fail("tap", button, "its centre " + where + " is drawn over by " + nodeName(cover->node));
        }
        platform::TouchDispatcher& touches = platform::Director::getInstance().getTouchDispatcher();
        // With dispatching off the probe would fail for any button, so the cause is reported
        // instead of a misleading list of delegates.
        if (!touches.isDispatchEvents()) {
            fail("tap", button, "touches are off (a transition is running)");
            return;
        }
        // A button that is already pushed cannot show that this touch reached it, so only a change
        // from not pushed to pushed counts.
        const bool before = button->isPushed();
        touches.touchBegan(kAuditTouchId, centre);
        const bool received = button->isPushed() && !before;
        // Cancelled rather than ended, so that the probe is not completed as a tap. The pushed
        // state has to be read before this call.
        touches.touchCancelled(kAuditTouchId, centre);
        if (!received)
            fail("tap", button,
                 "a touch at its centre " + where +
                     " does not reach it; asked first: " + askedBefore(button, centre));
    }

    // The steps depend on each other: the visible area and front layer are needed to collect and
    // mark the nodes, rendering needs the list, and the panel and overlap checks need the inks of
    // all labels.
    void run(platform::Scene* scene, const std::string& shotName) {
        computeVisibleArea();
        front = findFront(scene);
        int counter = 0;
        collect(scene, AffineTransform::identity(), false, Rect(), front == nullptr, false, counter);
        // What a full-screen dimmer or backdrop is drawn over is behind the window that drew it.
        int behind = -1;
        for (const Drawn& d : drawn)
            if (dynamic_cast<platform::LayerColor*>(d.node) &&
                d.node->getDisplayedOpacity() >= kDimmerOpacity && inside(visible, worldRect(d), 0))
                behind = std::max(behind, d.order);
        // Flags are only cleared here. The covering layer loses its own flag too, so it is not
        // taken for a panel. Without such a layer behind is -1 and nothing changes.
        for (Drawn& d : drawn)
            if (d.order <= behind) d.front = false;
        renderFrames(scene, shotName);
        for (const Drawn& d : drawn)
            if (d.front && !d.ignored) checkLabel(d);
        for (const LabelInk& li : inks) checkPanel(li);
        checkOverlaps();
        // Touches last: a handler might change the tree.
        std::vector<platform::RefPtr<Node>> controls;
        // The references keep the buttons alive, and their addresses unique, even if a touch
        // handler removes them from the tree.
        for (const Drawn& d : drawn)
            if (d.front && !d.ignored && dynamic_cast<platform::ControlButton*>(d.node))
                controls.emplace_back(d.node);
        // Each button is found again in drawn by its address, and its position is the one recorded
        // before the first touch.
        for (const auto& control : controls)
            for (const Drawn& d : drawn)
                if (d.node == control.get()) {
                    checkControl(d);
                    break;
                }
    }
};

// The frame size is fixed for the life of the object; auditing another size takes another UiAudit.
UiAudit::UiAudit(int frameWidth, int frameHeight)
    : width_(frameWidth),
      height_(frameHeight),
      renderer_(platform::SceneRenderer::createOffscreen(frameWidth, frameHeight)) {
    if (!renderer_) throw std::runtime_error("UiAudit: no offscreen renderer for the frame");
}

UiAudit::~UiAudit() = default;

// The pointer is only compared, not followed, and the node's whole subtree is skipped with it.
void UiAudit::ignore(const platform::Node* node) {
    ignored_.insert(node);
}

// An empty path, the initial state, means no pictures are saved.
void UiAudit::setScreenshotFolder(const std::filesystem::path& folder) {
    screenshots_ = folder;
}

// Can be called repeatedly: failures belong to one call, while ignored nodes and the screenshot
// folder carry over. The frame size is added to the screen name so that reports from several sizes
// can be told apart.
std::vector<UiAudit::Failure> UiAudit::run(const std::string& screen) {
    Impl impl{*this, screen + " @" + std::to_string(width_) + "x" + std::to_string(height_),
              {},    {},
              {},    {},
              {},    nullptr,
              {},    {},
              {}};
    platform::Scene* scene = platform::Director::getInstance().getRunningScene();
    if (!scene) {
        impl.failures.push_back(Failure{impl.screen, "scene", "(none)", "no scene is running"});
        return impl.failures;
    }
    // During a transition touches are off and the picture is between two scenes, so this one
    // failure replaces the checks. Let it finish before calling.
    if (dynamic_cast<platform::TransitionScene*>(scene)) {
        impl.failures.push_back(
            Failure{impl.screen, "scene", nodeName(scene), "a transition is still running"});
        return impl.failures;
    }
    impl.run(scene, screen);
    return impl.failures;
}

// Gives tests the same formula the audit uses. Channels are clamped first, so 300 counts as 255
// instead of wrapping round to 44.
double UiAudit::contrastRatio(int r1, int g1, int b1, int r2, int g2, int b2) {
    auto byte = [](int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); };
    return ratio(Rgb{byte(r1), byte(g1), byte(b1)}, Rgb{byte(r2), byte(g2), byte(b2)});
}

// Puts the count first and then one indented line for each failure, to serve as an assertion
// message. An empty list still gives the heading, with 0.
std::string UiAudit::describe(const std::vector<Failure>& failures) {
    std::ostringstream out;
    out << failures.size() << " UI audit failure(s):\n";
    for (const Failure& f : failures) out << "  " << f << "\n";
    return out.str();
}

// Gives one line such as \"[shop @960x640] tap: node: detail\", with no line break at the end, so
// the caller adds its own.
std::ostream& operator<<(std::ostream& out, const UiAudit::Failure& failure) {
    return out << "[" << failure.screen << "] " << failure.check << ": " << failure.node << ": "
               << failure.detail;
}

}  // namespace testsupport
