#pragma once

#include <filesystem>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace platform {
class Node;
class SceneRenderer;
}  // namespace platform

namespace testsupport {

/// \brief Checks a screen the way a player meets it: every control reachable, every text readable.
///
/// How a screen joins the audit:
///   1. Make a `UiAudit` for the frame in pixels (for example 640 x 960 and 640 x 1136) before the
///      screen is built: it installs the offscreen renderer, so labels are measured with the real
///      font and textures carry their real pixels. The director's view must have that frame size.
///   2. Build the screen and step the frames until it shows what the player sees (each window,
///      pad and dialog that the screen opens is a state of its own).
///   3. `EXPECT_UI_AUDIT(audit, "my shop: stock list");` or inspect `audit.run("...")` yourself.
///   `ignore(node)` leaves a node's subtree out (a deliberately hidden-behind-the-bar decoration);
///   use it sparingly and say why at the call.
///
/// What `run` checks, over the running scene (when a modal layer or dialog is open, only what is
/// in the front one, and only what is drawn after the last full-screen dimmer or backdrop; what
/// lies behind those is out of reach or out of focus by design):
///   - tap: every visible, enabled button receives a touch at its centre through the director's
///     touch dispatcher (the touch is cancelled at once, so no handler runs); its centre must lie
///     on the screen and nothing opaque may be drawn over it;
///   - contrast: every visible label's text against the pixels rendered behind it, by the WCAG 2
///     formula: the 10th-percentile ratio of the drawn text colour against the background pixels
///     under the text must be at least 4.5 : 1;
///   - panel: a label's text stays inside the smallest frame, colour layer or picture drawn behind
///     its centre (the screen when there is none);
///   - overlap: a label's text does not run over a sibling label's text or a sibling icon.
/// A failure names the screen, the check, the node (its path of bound names, kinds and tags, with
/// its text) and the numbers, in design points.
class UiAudit {
public:
    struct Failure {
        std::string screen;
        std::string check;
        std::string node;
        std::string detail;
    };

    UiAudit(int frameWidth, int frameHeight);
    ~UiAudit();
    UiAudit(const UiAudit&) = delete;
    UiAudit& operator=(const UiAudit&) = delete;

    /// Audits the running scene as it is now. `screen` names the state in the failures (and the
    /// screenshot file when a folder is set).
    std::vector<Failure> run(const std::string& screen);
    /// Leaves `node` and its subtree out of every check.
    void ignore(const platform::Node* node);
    /// When set, every run also writes "<folder>/<screen> <w>x<h>.png" for people to look at.
    void setScreenshotFolder(const std::filesystem::path& folder);

    platform::SceneRenderer& renderer() { return *renderer_; }
    int frameWidth() const { return width_; }
    int frameHeight() const { return height_; }

    /// One failure per line.
    static std::string describe(const std::vector<Failure>& failures);

    /// The WCAG 2 contrast ratio of two sRGB colours (1 to 21).
    static double contrastRatio(int r1, int g1, int b1, int r2, int g2, int b2);

private:
    struct Impl;

    int width_;
    int height_;
    std::unique_ptr<platform::SceneRenderer> renderer_;
    std::set<const platform::Node*> ignored_;
    std::filesystem::path screenshots_;
};

std::ostream& operator<<(std::ostream& out, const UiAudit::Failure& failure);

}  // namespace testsupport

/// Runs the audit over the running scene and lists every failure when there is one.
#define EXPECT_UI_AUDIT(audit, screen)                                                               \
    do {                                                                                             \
        const auto uiAuditFailures_ = (audit).run(screen);                                           \
        EXPECT_TRUE(uiAuditFailures_.empty()) << ::testsupport::UiAudit::describe(uiAuditFailures_); \
    } while (false)
