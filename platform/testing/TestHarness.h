#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/base/Geometry.h"

namespace platform {

class Node;
class Scene;

/// \brief Drives the headless platform from tests: frames, clock, touches, node look-up and dumps.
///
/// Touch helpers inject through the director's touch dispatcher in world points; each injected
/// event is followed by nothing else, so tests decide where frames fall.
class TestHarness {
public:
    static constexpr float kFrame = 1.0f / 60;

    /// Runs `frames` director steps of `dt` seconds.
    static void step(int frames = 1, float dt = kFrame);
    /// Steps frames of `dt` until at least `seconds` have passed; returns the number of frames.
    static int stepSeconds(double seconds, float dt = kFrame);
    /// Moves the process clock (fixing it first) without running frames.
    static void advanceClock(double seconds);
    /// Director reset plus an emptied pool, texture and frame caches: a clean slate between tests.
    static void resetPlatform();
    /// Attaches a fresh view of `frame` pixels (no design resolution yet) to the director, as a
    /// device of that screen would.
    static void useView(const Size& frame, int maxTextureSize = 4096);

    /// The centre of a node's content rectangle, in world points.
    static Point worldCentre(const Node* node);
    static void touchDown(int id, const Point& world);
    static void touchMove(int id, const Point& world);
    static void touchUp(int id, const Point& world);
    static void touchCancel(int id, const Point& world);
    /// Down and up at one point, no frame in between.
    static void tapAt(const Point& world, int id = 0);
    /// A tap at the node's world centre.
    static void tap(const Node* node, int id = 0);
    /// Down at `from`, `moves` evenly spaced moves to `to` with one frame after each, up at `to`.
    static void drag(const Point& from, const Point& to, int moves = 4, float dt = kFrame, int id = 0);
    /// Down, frames for `seconds`, up.
    static void hold(const Point& world, double seconds, float dt = kFrame, int id = 0);
    /// Two fingers (ids 0 and 1) about `centre`, spreading on the x axis from `startDistance` to
    /// `endDistance` in `moves` moves, one frame each; both lift at the end.
    static void pinch(const Point& centre, float startDistance, float endDistance, int moves = 4,
                      float dt = kFrame);

    /// Follows children by tag from `root` ({1, 2}: child tag 1, then its child tag 2); null if absent.
    static Node* findByTagPath(const Node* root, std::initializer_list<int> tags);
    /// "1/2" form of the same.
    static Node* findByTagPath(const Node* root, const std::string& path);
    /// Depth-first, pre-order: the first node bound under `name` (the root included).
    static Node* findByName(const Node* root, const std::string& name);
    static std::vector<Node*> findAllByName(const Node* root, const std::string& name);

    /// One line per visible node, two spaces of indent per depth, children in draw order:
    /// kind, class, name, tag, z, world position, size, anchor, scale, rotation, opacity, colour,
    /// kind-specific fields and running action tags. Hidden subtrees appear only with `includeHidden`.
    /// A running transition lists the scene it shows now under itself.
    static std::string dump(const Node* root, bool includeHidden = false);
    /// The running scene's dump (empty without one).
    static std::string dumpRunningScene(bool includeHidden = false);
};

}  // namespace platform
