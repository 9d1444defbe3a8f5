#pragma once

#include <memory>
#include <string>

#include "platform/app/DrawHook.h"
#include "platform/base/AffineTransform.h"
#include "platform/base/Geometry.h"

namespace platform {

class FontLibrary;
class Node;
class RenderWindow;

/// \brief Draws the running scene's node tree with SDL: into a window, or into an offscreen image.
///
/// While it lives it is the texture cache's loader (so textures get their real pixel sizes) and
/// the labels' metrics. Design points map to pixels through the director's view (show-all, with
/// black bars); without a view the target's pixels are the design points.
/// Blend functions: a destination factor of one draws additively; source and destination factors
/// both one-minus-source-alpha draw the dark silhouette (the picture's alpha darkens what is
/// below); every other function draws as normal alpha blending.
class SceneRenderer : public DrawHook {
public:
    /// Software drawing into a `width` × `height` image; needs no display. Null on failure.
    static std::unique_ptr<SceneRenderer> createOffscreen(int width, int height);
    /// Draws into `window` (accelerated when available, software otherwise). Null on failure.
    static std::unique_ptr<SceneRenderer> createForWindow(RenderWindow& window);
    ~SceneRenderer() override;

    /// Draws one frame of `scene` (letter-box bars in black) and shows it.
    void draw(Scene* scene) override;
    /// Draws a subtree as if it were the scene (tests).
    void drawTree(Node* root);

    /// Writes the last frame as a PNG; a window writes it when the next frame is drawn.
    bool saveScreenshot(const std::string& pngPath);
    /// A pixel of the last offscreen frame, from the top-left corner; transparent black outside.
    Color4B pixelAt(int x, int y) const;
    int width() const;
    int height() const;
    /// World points to target pixels (top-left origin, y down) as the last frame was drawn.
    const AffineTransform& worldToPixels() const;
    bool isOffscreen() const;

    void setClearColor(const Color4B& color);
    /// On (the default), quads that stay axis-aligned are drawn as blits and rectangle fills; off,
    /// every quad goes through the triangle filler, the slower reference the blits are compared to.
    void setBlits(bool on);
    FontLibrary& fonts();

    struct Impl;

private:
    explicit SceneRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
