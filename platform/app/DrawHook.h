#pragma once

namespace platform {

class Scene;

/// \brief Called by the director at the draw point of every frame (a renderer, or nothing headless).
class DrawHook {
public:
    virtual ~DrawHook() = default;
    /// `scene` is the running scene (possibly a transition), or null before the first scene.
    virtual void draw(Scene* scene) = 0;
};

}  // namespace platform
