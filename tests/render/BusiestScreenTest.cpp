#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "BusiestScreen.h"
#include "Scene/AlchemyScene.h"
#include "TestPaths.h"
#include "platform/app/Director.h"
#include "platform/render/PngImage.h"
#include "platform/render/SceneRenderer.h"

using namespace platform;

namespace {

std::vector<Color4B> frameOf(const SceneRenderer& renderer) {
    std::vector<Color4B> pixels;
    pixels.reserve(static_cast<std::size_t>(renderer.width()) * static_cast<std::size_t>(renderer.height()));
    for (int y = 0; y < renderer.height(); ++y)
        for (int x = 0; x < renderer.width(); ++x) pixels.push_back(renderer.pixelAt(x, y));
    return pixels;
}

int difference(const Color4B& a, const Color4B& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

struct Frame {
    int w, h;
    std::vector<Color4B> pixels;
    const Color4B& at(int x, int y) const {
        return pixels[static_cast<std::size_t>(std::clamp(y, 0, h - 1)) * static_cast<std::size_t>(w) +
                      static_cast<std::size_t>(std::clamp(x, 0, w - 1))];
    }
};

// One design point at twice the design size.
constexpr int kReach = 2;

// The closest colour to pixel (x, y) of `a` among the pixels of `b` within kReach of it.
int nearestDifference(const Frame& a, const Frame& b, int x, int y) {
    int best = 255;
    for (int dy = -kReach; dy <= kReach; ++dy)
        for (int dx = -kReach; dx <= kReach; ++dx) best = std::min(best, difference(a.at(x, y), b.at(x + dx, y + dy)));
    return best;
}

// Blits and rectangle fills must draw what the triangle filler draws: the same screen both ways,
// compared pixel by pixel. The triangle filler picks texels slightly off (at 1:1 it repeats one
// texel in eight and drops the last; a third of a 32-texel picture stretched to 21 pixels shows 9
// texels instead of 10.7), so an edge inside a stretched picture may sit a few pixels away. What
// must not happen: blit pixels without a close colour within one design point in the other frame
// in a solid patch (a missing or shifted piece), in more than a sliver of the screen, or as a thin
// line across it that stands out from the blits' own pixels on both sides (a seam).
TEST(BusiestScreenTest, BlitsDrawTheSamePixelsAsTriangles) {
    testsupport::TempDir data("alchemy-busiest");
    struct Case {
        int w, h;
    };
    for (const Case& c : {Case{640, 960}, Case{640, 1136}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        std::unique_ptr<SceneRenderer> renderer = SceneRenderer::createOffscreen(c.w, c.h);
        ASSERT_NE(renderer, nullptr);
        scene::AlchemyScene* screen =
            testsupport::BusiestScreen::open(data.path(), Size(static_cast<float>(c.w), static_cast<float>(c.h)));
        ASSERT_NE(screen, nullptr);
        const std::filesystem::path out = testsupport::binaryDir() / "test-output";
        std::filesystem::create_directories(out);
        const std::string name = "busiest-" + std::to_string(c.w) + "x" + std::to_string(c.h);
        renderer->setBlits(false);
        renderer->draw(screen);
        EXPECT_TRUE(renderer->saveScreenshot((out / (name + "-triangles.png")).string()));
        const std::vector<Color4B> triangles = frameOf(*renderer);
        renderer->setBlits(true);
        renderer->draw(screen);
        const std::vector<Color4B> blits = frameOf(*renderer);
        EXPECT_TRUE(renderer->saveScreenshot((out / (name + "-blits.png")).string()));

        const Frame t{c.w, c.h, triangles}, b{c.w, c.h, blits};
        constexpr int kBlock = 8;
        int same = 0, unmatched = 0;
        std::vector<int> perRow(static_cast<std::size_t>(c.h)), perColumn(static_cast<std::size_t>(c.w));
        std::vector<int> perBlock(static_cast<std::size_t>((c.w / kBlock + 1) * (c.h / kBlock + 1)));
        // The pixels without a match over a dimmed copy, for a look when this fails: red where the
        // blits drew something the triangles did not, yellow the other way round.
        PngImage diff(c.w, c.h);
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                if (difference(t.at(x, y), b.at(x, y)) <= 2) ++same;
                // Blit pixels must all be explained by the triangles' frame; the other way round, the
                // triangle filler's own slip (it drops the last texel of a quad) shows along edges.
                const bool blitOff = nearestDifference(b, t, x, y) > 24;
                const bool off = blitOff || nearestDifference(t, b, x, y) > 24;
                const Color4B& shown = t.at(x, y);
                diff.setPixel(x, y, blitOff ? Color4B(255, 0, 0, 255)
                                    : off   ? Color4B(255, 255, 0, 255)
                                            : Color4B(shown.r / 3, shown.g / 3, shown.b / 3, 255));
                if (off) ++unmatched;
                if (!blitOff) continue;
                ++perBlock[static_cast<std::size_t>((y / kBlock) * (c.w / kBlock + 1) + x / kBlock)];
                const Color4B& p = b.at(x, y);
                if (difference(p, b.at(x, y - 2)) > 24 && difference(p, b.at(x, y + 2)) > 24)
                    ++perRow[static_cast<std::size_t>(y)];
                if (difference(p, b.at(x - 2, y)) > 24 && difference(p, b.at(x + 2, y)) > 24)
                    ++perColumn[static_cast<std::size_t>(x)];
            }
        }
        if (unmatched > 0) diff.save((out / (name + "-diff.png")).string());
        const int total = c.w * c.h;
        const auto worst = [](const std::vector<int>& counts) {
            return static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
        };
        EXPECT_GT(same, total * 8 / 10) << "pixels of the same colour in both";
        EXPECT_LT(unmatched, total / 100) << "pixels with no close colour within one design point";
        EXPECT_LE(perBlock[static_cast<std::size_t>(worst(perBlock))], kBlock * kBlock / 2)
            << "a patch of unmatched pixels at block " << worst(perBlock);
        EXPECT_LT(perRow[static_cast<std::size_t>(worst(perRow))], c.w / 8) << "a seam along row " << worst(perRow);
        EXPECT_LT(perColumn[static_cast<std::size_t>(worst(perColumn))], c.h / 8)
            << "a seam along column " << worst(perColumn);
        Director::getInstance().reset();
    }
}

}  // namespace
