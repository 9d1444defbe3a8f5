/*
 * Draws small scenes into an offscreen image and checks the colours of single pixels. The fixture
 * points the shared FileUtils at a temporary folder, installs a View in the Director and creates a
 * SceneRenderer of the same size; tests save generated pictures there, build nodes under scene_,
 * draw, and read pixels back. A pixel that still has the grey clear colour shows that nothing was
 * drawn there. View, search paths, texture cache, content scale and log sink are shared by the
 * whole process, so the fixture resets them after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "platform/app/Director.h"
#include "platform/app/View.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/render/PngImage.h"
#include "platform/render/SceneRenderer.h"
#include "platform/scene/Label.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/ProgressTimer.h"
#include "platform/scene/Scale9Sprite.h"
#include "platform/scene/Scene.h"
#include "platform/scene/ScrollView.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/TextureCache.h"
#include "TestPaths.h"

using namespace platform;

namespace {

const Color4B kRed(255, 0, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
const Color4B kWhite(255, 255, 255, 255);
const Color4B kGrey(40, 40, 40, 255);

// Alpha is not compared, only red, green and blue. The tolerance leaves room for rounding in
// blending and texture sampling.
bool near(const Color4B& a, const Color4B& b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string describe(const Color4B& c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

// A 320 × 480 design drawn 1:1 into an offscreen image, with pictures from a temporary folder.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedPaths_ = FileUtils::shared().getSearchPaths();
        FileUtils::shared().setSearchPaths({dir_.str()});
        useFrame(320, 480);
        scene_ = Scene::create();
        // Keeps the scene alive through the test; TearDown gives this reference back before it
        // drains the autorelease pool.
        scene_->retain();
    }
    void TearDown() override {
        scene_->release();
        renderer_.reset();
        TextureCache::shared().removeAllTextures();
        Director::getInstance().setContentScaleFactor(1);
        Director::getInstance().setView(nullptr);
        AutoreleasePool::shared().drain();
        FileUtils::shared().setSearchPaths(savedPaths_);
        Log::setSink({});
    }

    // Replaces both the view and the renderer, so a test may call it again to change the frame
    // size. The design width stays 320, and the clear colour has to be set anew because it belongs
    // to the renderer just made.
    void useFrame(int w, int h, float designHeight = 480) {
        View* view = View::create(Size(static_cast<float>(w), static_cast<float>(h)));
        view->setDesignResolutionSize(320, designHeight, ResolutionPolicy::ShowAll);
        Director::getInstance().setView(view);
        renderer_ = SceneRenderer::createOffscreen(w, h);
        ASSERT_NE(renderer_, nullptr);
        renderer_->setClearColor(kGrey);
    }

    // Returns the bare name, not the path, because sprites look the picture up through the search
    // path set in SetUp. A failed save is reported with EXPECT, since ASSERT cannot be used in a
    // function that returns a value.
    std::string picture(const std::string& name, const PngImage& image) {
        const std::string path = dir_.str() + "/" + name;
        EXPECT_TRUE(image.save(path)) << path;
        return name;
    }

    void draw() { renderer_->drawTree(scene_); }
    // A design point's pixel (1:1 frame, y flipped).
    Color4B at(float x, float y) const {
        // Design y counts up from the bottom and pixel rows count down from the top, so y = 0 is
        // row 479. This holds for the 320 × 480 frame only; tests with other frames call pixelAt
        // with their own pixels.
        return renderer_->pixelAt(static_cast<int>(x), 479 - static_cast<int>(y));
    }

    testsupport::TempDir dir_;
    std::vector<std::string> savedPaths_;
    std::unique_ptr<SceneRenderer> renderer_;
    Scene* scene_ = nullptr;
};

}  // namespace

TEST_F(RenderTest, SpritesDrawAtTheirPositionWithTintAndOpacity) {
    const std::string file = picture("white.png", PngImage(20, 20, kWhite));
    struct Case {
        Color3B tint;
        std::uint8_t opacity;
        Color4B expected;
    };
    const Case cases[] = {
        {Color3B::white(), 255, kWhite},
        {Color3B(255, 0, 0), 255, kRed},
        {Color3B(0, 0, 255), 255, kBlue},
        {Color3B::white(), 0, kGrey},
        {Color3B::white(), 128, Color4B(147, 147, 147, 255)},  // 40 + (255 − 40) · 128/255
    };
    for (const auto& c : cases) {
        scene_->removeAllChildren();
        Sprite* s = Sprite::create(file);
        ASSERT_NE(s, nullptr);
        s->setPosition(100, 200);
        s->setColor(c.tint);
        s->setOpacity(c.opacity);
        scene_->addChild(s);
        draw();
        EXPECT_TRUE(near(at(100, 200), c.expected, 4)) << describe(at(100, 200)) << " for opacity " << int(c.opacity);
        // The sprite is centred on its position and covers x 90 to 110 and y 190 to 210, so y =
        // 215 and x = 85 lie just outside.
        EXPECT_TRUE(near(at(100, 215), kGrey)) << "outside the 20 × 20 picture";
        EXPECT_TRUE(near(at(85, 200), kGrey));
    }
}

TEST_F(RenderTest, TextureRectsPickTheirCell) {
    PngImage sheet(20, 10, kRed);
    sheet.fillRect(10, 0, 10, 10, kBlue);
    const std::string file = picture("sheet.png", sheet);
    Sprite* left = Sprite::create(file, Rect(0, 0, 10, 10));
    Sprite* right = Sprite::create(file, Rect(10, 0, 10, 10));
    ASSERT_TRUE(left && right);
    left->setPosition(50, 50);
    right->setPosition(150, 50);
    scene_->addChild(left);
    scene_->addChild(right);
    draw();
    EXPECT_TRUE(near(at(50, 50), kRed)) << describe(at(50, 50));
    EXPECT_TRUE(near(at(150, 50), kBlue)) << describe(at(150, 50));
    // The cell ends at x = 155. If the whole 20-point sheet were drawn, it would reach 160 and
    // cover this point.
    EXPECT_TRUE(near(at(157, 50), kGrey)) << "the rect is 10 points wide";
}

TEST_F(RenderTest, TheSilhouetteBlendDarkensWhatIsBelow) {
    PngImage shape(20, 20, Color4B(0, 0, 0, 0));
    shape.fillRect(0, 0, 10, 20, kWhite);  // left half opaque, right half clear
    const std::string file = picture("shape.png", shape);
    // Added first, so it is drawn first and gives the blend something white to darken.
    scene_->addChild(LayerColor::create(kWhite, 320, 480));
    Sprite* normal = Sprite::create(file);
    Sprite* dark = Sprite::create(file);
    normal->setPosition(100, 100);
    dark->setPosition(200, 100);
    dark->setColor(Color3B(166, 166, 166));
    // Both source and destination are multiplied by one minus the texel's alpha. An opaque texel
    // turns both into 0 and leaves black, whatever the tint; a clear texel adds its own black and
    // keeps the white below in full.
    dark->setBlendFunc({BlendFactor::OneMinusSrcAlpha, BlendFactor::OneMinusSrcAlpha});
    normal->setColor(Color3B(255, 0, 0));
    scene_->addChild(normal);
    scene_->addChild(dark);
    draw();
    EXPECT_TRUE(near(at(95, 100), kRed)) << describe(at(95, 100));
    EXPECT_TRUE(near(at(195, 100), Color4B(0, 0, 0, 255))) << "opaque texels leave black: " << describe(at(195, 100));
    EXPECT_TRUE(near(at(205, 100), kWhite)) << "clear texels leave the layer below";
}

TEST_F(RenderTest, NineSliceKeepsCornersAndStretchesTheMiddle) {
    PngImage frame(30, 30, kRed);
    frame.fillRect(10, 10, 10, 10, kBlue);
    const std::string file = picture("frame.png", frame);
    Scale9Sprite* s = Scale9Sprite::create(file);
    ASSERT_NE(s, nullptr);
    // The picture splits into 10-point thirds. At 100 × 60 from (50, 50) it covers x 50 to 150 and
    // y 50 to 110, and the blue middle should fill x 60 to 140 and y 60 to 100.
    s->setPreferredSize(Size(100, 60));
    s->setAnchorPoint(Point(0, 0));
    s->setPosition(50, 50);
    scene_->addChild(s);
    draw();
    EXPECT_TRUE(near(at(100, 80), kBlue)) << "middle " << describe(at(100, 80));
    EXPECT_TRUE(near(at(55, 55), kRed)) << "corner";
    EXPECT_TRUE(near(at(100, 105), kRed)) << "top edge stays 10 points thick";
    // Only 2 points below the top border. Plain scaling would double the border to 20 points and
    // make this point red.
    EXPECT_TRUE(near(at(100, 98), kBlue)) << describe(at(100, 98));
    EXPECT_TRUE(near(at(145, 80), kRed)) << "right edge";
    EXPECT_TRUE(near(at(152, 80), kGrey)) << "stretched to exactly 100 points";
}

TEST_F(RenderTest, LabelsDrawTheirTextInsideTheirBox) {
    Label* label = Label::createWithTTF("錬金術 Alchemy", "kivoResources/font/mplus-2c-heavy.ttf", 24);
    ASSERT_NE(label, nullptr);
    label->setPosition(160, 240);
    scene_->addChild(label);
    const Size size = label->getContentSize();
    EXPECT_GT(size.width, 100) << "measured with the real font";
    EXPECT_GT(size.height, 20);
    draw();
    int lit = 0, stray = 0;
    for (int y = 0; y < 480; y += 2) {
        for (int x = 0; x < 320; x += 2) {
            // x and y are pixels here, so 479 - y turns the row back into design y. The extra
            // point on each side allows for glyph edges that fall between pixels.
            const bool inBox = std::abs(x - 160) <= size.width / 2 + 1 && std::abs((479 - y) - 240) <= size.height / 2 + 1;
            const bool bright = at(static_cast<float>(x), static_cast<float>(479 - y)).r > 128;
            if (bright && inBox) ++lit;
            if (bright && !inBox) ++stray;
        }
    }
    EXPECT_GT(lit, 40) << "white glyph pixels inside the label's box";
    EXPECT_EQ(stray, 0);

    label->setColor(Color3B(255, 0, 0));
    label->setString("");
    draw();
    EXPECT_TRUE(near(at(160, 240), kGrey)) << "an empty label draws nothing";
}

TEST_F(RenderTest, AMissingPictureDrawsAPlaceholderAndLogsOnce) {
    std::vector<std::string> warnings;
    // Collects warnings and anything more severe, so ordinary log lines do not affect the count
    // below.
    Log::setSink([&](LogLevel level, const std::string& line) {
        if (level >= LogLevel::Warn) warnings.push_back(line);
    });
    Sprite* a = Sprite::create("alchemy/item/999.png");
    ASSERT_NE(a, nullptr) << "a missing picture still makes a sprite";
    Sprite* b = Sprite::create("alchemy/item/999.png");
    ASSERT_NE(b, nullptr);
    a->setPosition(100, 100);
    b->setPosition(200, 100);
    scene_->addChild(a);
    scene_->addChild(b);
    draw();
    // Two sprites and two frames give several chances to repeat the warning; drawing again catches
    // one that is logged on every frame.
    draw();
    EXPECT_FALSE(near(at(100, 100), kGrey)) << "the placeholder is visible";
    EXPECT_FALSE(near(at(200, 100), kGrey));
    std::size_t mentions = 0;
    for (const auto& w : warnings) mentions += w.find("999.png") != std::string::npos;
    EXPECT_EQ(mentions, 1u);
}

TEST_F(RenderTest, PixelSizesOfRealPicturesBecomeTextureSizes) {
    // Neither side is a power of two, so a texture size rounded up to 64 × 32 would be noticed.
    // The content scale is 1 here, which makes the size in points equal to the size in pixels.
    const std::string file = picture("odd.png", PngImage(37, 21, kWhite));
    Sprite* s = Sprite::create(file);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getTexture()->getPixelsWide(), 37);
    EXPECT_EQ(s->getTexture()->getPixelsHigh(), 21);
    EXPECT_EQ(s->getContentSize(), Size(37, 21));
}

TEST_F(RenderTest, TexturesLoadedBeforeTheRendererAreDecodedWhenFirstDrawn) {
    const std::string good = picture("early.png", PngImage(20, 20, kBlue));
    // A PNG whose header is sound but whose pixel data is cut off: its size is known, its pixels not.
    const std::string full = dir_.str() + "/" + picture("cut.png", PngImage(30, 10, kRed));
    auto bytes = FileUtils::shared().getDataFromFile(full);
    ASSERT_TRUE(bytes.has_value());
    // A PNG starts with an 8-byte signature and a 25-byte header chunk, 33 bytes together. Keeping
    // 40 bytes leaves width and height readable but ends before any pixel data.
    ASSERT_TRUE(FileUtils::shared().writeToFile(bytes->substr(0, 40), full));

    renderer_.reset();  // the headless header reader loads these
    Sprite* early = Sprite::create(good);
    Sprite* cut = Sprite::create("cut.png");
    ASSERT_TRUE(early && cut);
    EXPECT_EQ(cut->getContentSize(), Size(30, 10));
    // The new renderer meets textures that were created without it, so it has to decode their
    // pixels at the first draw.
    useFrame(320, 480);
    early->setPosition(100, 100);
    cut->setPosition(200, 100);
    scene_->addChild(early);
    scene_->addChild(cut);
    draw();
    EXPECT_TRUE(near(at(100, 100), kBlue)) << describe(at(100, 100));
    EXPECT_EQ(cut->getTexture()->getPixelsWide(), 30) << "the placeholder keeps the header's size";
    EXPECT_EQ(cut->getContentSize(), Size(30, 10));
    EXPECT_FALSE(near(at(200, 100), kGrey)) << "drawn as a placeholder";
    // The picture is 10 points high and centred on y = 100, so it ends at 105.
    EXPECT_TRUE(near(at(200, 108), kGrey)) << "no taller than the picture was";
}

TEST_F(RenderTest, ScrollViewsClipTheirContainer) {
    // The container is 200 × 200 but the view only 50 × 50. From (20, 20) the view shows x and y
    // up to 70, so (100, 100) lies inside the container and is hidden by the clip alone.
    ScrollView* view = ScrollView::create(Size(50, 50), LayerColor::create(kRed, 200, 200));
    ASSERT_NE(view, nullptr);
    view->setPosition(20, 20);
    scene_->addChild(view);
    draw();
    EXPECT_TRUE(near(at(40, 40), kRed)) << describe(at(40, 40));
    EXPECT_TRUE(near(at(100, 100), kGrey)) << "the container outside the view is cut off";
    EXPECT_TRUE(near(at(10, 10), kGrey));
}

TEST_F(RenderTest, ABarProgressShowsItsShareOfThePicture) {
    Sprite* bar = Sprite::create(picture("bar.png", PngImage(100, 10, kBlue)));
    ProgressTimer* timer = ProgressTimer::create(bar);
    ASSERT_NE(timer, nullptr);
    timer->setType(ProgressTimerType::Bar);
    // A midpoint at x = 0 with a change rate of (1, 0) makes the bar grow from its left edge along
    // x only, at full height. At 30 % it covers x 100 to 130, and the points checked are 3 to
    // either side of that end.
    timer->setMidpoint(Point(0, 0.5f));
    timer->setBarChangeRate(Point(1, 0));
    timer->setPercentage(30);
    timer->setAnchorPoint(Point(0, 0));
    timer->setPosition(100, 100);
    scene_->addChild(timer);
    draw();
    EXPECT_TRUE(near(at(110, 105), kBlue)) << describe(at(110, 105));
    EXPECT_TRUE(near(at(127, 105), kBlue));
    EXPECT_TRUE(near(at(133, 105), kGrey)) << "beyond 30 % of the width";
}

TEST_F(RenderTest, ShowAllLetterboxesAWiderFrame) {
    useFrame(400, 480);  // 40-pixel bars on the left and right
    scene_->addChild(LayerColor::create(kRed, 10, 10));
    renderer_->drawTree(scene_);
    // The clear colour fills the design area only; the bars stay black, which tells them apart
    // from an empty part of the scene.
    EXPECT_TRUE(near(renderer_->pixelAt(20, 240), Color4B(0, 0, 0, 255))) << "bar";
    EXPECT_TRUE(near(renderer_->pixelAt(380, 240), Color4B(0, 0, 0, 255))) << "bar";
    EXPECT_TRUE(near(renderer_->pixelAt(200, 240), kGrey)) << "design area";
    EXPECT_TRUE(near(renderer_->pixelAt(45, 475), kRed)) << "design (0, 0) is at pixel (40, 479)";
    // Same row as the red pixel above but 5 pixels left of the design area, so the layer must not
    // spill into the bar.
    EXPECT_TRUE(near(renderer_->pixelAt(35, 475), Color4B(0, 0, 0, 255)));
}

TEST_F(RenderTest, ScreenshotsAreReadablePngFiles) {
    scene_->addChild(LayerColor::create(kBlue, 100, 100));
    draw();
    const std::string path = dir_.str() + "/shot.png";
    ASSERT_TRUE(renderer_->saveScreenshot(path));
    const PngImage shot = PngImage::load(path);
    ASSERT_EQ(shot.width(), 320);
    ASSERT_EQ(shot.height(), 480);
    // Rows in the saved file count from the top: row 430 is design y 49, inside the blue 100 × 100
    // layer at the bottom left.
    EXPECT_TRUE(near(shot.pixel(50, 430), kBlue)) << describe(shot.pixel(50, 430));
    EXPECT_TRUE(near(shot.pixel(200, 100), kGrey));
    // Missing folders are not created; the save reports failure.
    EXPECT_FALSE(renderer_->saveScreenshot(dir_.str() + "/no/such/folder/shot.png"));
}

TEST_F(RenderTest, LargeScaledPicturesKeepEveryPartInPlace) {
    // A grid of distinct cells, drawn over the whole design area at frame sizes whose scale is not
    // a whole number; each cell's centre must show that cell's colour, on both halves of the quad.
    constexpr int kColumns = 4, kRows = 6;
    // Columns differ by 60 in red and 50 in blue, rows by 40 in green, well beyond the tolerance
    // of 6 used below. The largest values are 220, 230 and 250, so nothing overflows a byte.
    auto cellColour = [](int c, int r) {
        return Color4B(static_cast<std::uint8_t>(40 + 60 * c), static_cast<std::uint8_t>(30 + 40 * r),
                       static_cast<std::uint8_t>(250 - 50 * c), 255);
    };
    struct Case {
        int frameWidth, frameHeight;
        int designHeight;                 // tall frames get a taller design area
        int pictureWidth, pictureHeight;  // pixels of the picture covering the whole design area
        float contentScale;
    };
    // Picture pixels divided by the content scale give the design size: 640 × 1136 at 2 is 320 ×
    // 568. The frames give scales of 2.25, 3.375 and 2.0625.
    const Case cases[] = {
        {720, 1280, 568, 640, 1136, 2},
        {720, 1280, 480, 640, 960, 2},
        {720, 1080, 480, 640, 960, 2},
        {1080, 1620, 480, 320, 480, 1},
        {660, 990, 480, 640, 960, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.frameWidth) + "x" + std::to_string(c.frameHeight));
        PngImage grid(c.pictureWidth, c.pictureHeight);
        // Whole-number division leaves a remainder for 1136 / 6: six rows of 189 fill 1134 pixel
        // rows and the last two stay unpainted. Only cell centres are checked, so this does not
        // matter.
        const int cw = c.pictureWidth / kColumns, ch = c.pictureHeight / kRows;
        for (int r = 0; r < kRows; ++r)
            for (int col = 0; col < kColumns; ++col) grid.fillRect(col * cw, r * ch, cw, ch, cellColour(col, r));
        const std::string file = picture("grid" + std::to_string(c.frameWidth) + ".png", grid);
        scene_->removeAllChildren();
        useFrame(c.frameWidth, c.frameHeight, static_cast<float>(c.designHeight));
        // Set before the sprite is created, because its size in points is worked out from the
        // picture's pixels and this factor.
        Director::getInstance().setContentScaleFactor(c.contentScale);
        Sprite* s = Sprite::create(file);
        ASSERT_NE(s, nullptr);
        s->setAnchorPoint(Point(0, 0));
        s->setPosition(0, 0);
        scene_->addChild(s);
        draw();
        // Works out the ShowAll fit independently of the view. For a 720 × 1280 frame and a design
        // height of 480 the scale is min(2.25, 2.67) = 2.25, the area is 1080 pixels high, and the
        // bar above it is 100.
        const float scale = std::min(c.frameWidth / 320.0f, c.frameHeight / static_cast<float>(c.designHeight));
        const float left = (c.frameWidth - 320 * scale) / 2, top = (c.frameHeight - c.designHeight * scale) / 2;
        const float cellHeight = static_cast<float>(c.designHeight) / kRows;
        for (int r = 0; r < kRows; ++r) {
            for (int col = 0; col < kColumns; ++col) {
                // 80 is the cell width in design points, 320 / 4. With scale 2.25 and no side bar,
                // column 1 is checked at 1.5 · 80 · 2.25 = 270. Grid rows and pixel rows both
                // count from the top, so no flip is needed.
                const int x = static_cast<int>(left + (col + 0.5f) * 80 * scale);
                const int y = static_cast<int>(top + (r + 0.5f) * cellHeight * scale);
                const Color4B got = renderer_->pixelAt(x, y);
                EXPECT_TRUE(near(got, cellColour(col, r), 6))
                    << "cell " << col << "," << r << " at pixel " << x << "," << y << ": " << describe(got);
            }
        }
        // Three cases save different pictures under the same name, grid720.png. Without emptying
        // the cache, a later case could get the texture of an earlier one.
        TextureCache::shared().removeAllTextures();
    }
}

TEST_F(RenderTest, AVeryWideLabelIsCutToADrawableTextureAndLogged) {
    // 10,000 wide characters at twice the design size: a line of about 240,000 pixels.
    useFrame(640, 960);
    std::vector<std::string> warnings;
    Log::setSink([&](LogLevel level, const std::string& message) {
        if (level >= LogLevel::Warn) warnings.push_back(message);
    });
    std::string text;
    for (int i = 0; i < 10000; ++i) text += "錬";
    struct Case {
        const char* what;
        float fontSize, anchorX, x;
        bool startShown;
    };
    // With the anchor at 0 the text begins at the left edge of the frame. Centred on x = 160, its
    // first character lies tens of thousands of points to the left, so the pixels at the left edge
    // are not checked.
    const Case cases[] = {
        {"anchored at its start", 12, 0, 0, true},
        {"centred, the line reaching far out on both sides", 13, 0.5f, 160, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has to log its own single warning, so those of the case before are dropped.
        warnings.clear();
        scene_->removeAllChildren();
        Label* label = Label::createWithTTF(text, "kivoResources/font/mplus-2c-heavy.ttf", c.fontSize);
        ASSERT_NE(label, nullptr);
        label->setAnchorPoint(Point(c.anchorX, 0.5f));
        label->setPosition(c.x, 240);
        scene_->addChild(label);
        draw();
        draw();
        int lit = 0;
        // Row 479 runs through the middle of the line, as design y 240 is row 480 in this frame.
        // At 12 points and scale 2 a character is about 24 pixels wide, so 48 pixels cover the
        // first two.
        for (int x = 0; x < 48; ++x) lit += renderer_->pixelAt(x, 479).r > 128 ? 1 : 0;
        if (c.startShown) {
            EXPECT_GT(lit, 4) << "the start of the text is drawn";
        }
        // This pixel is design (160, 400), 160 points above the line.
        EXPECT_TRUE(near(renderer_->pixelAt(320, 160), kGrey)) << "nothing drawn away from the line";
        ASSERT_EQ(warnings.size(), 1u) << "the cut is logged once, not every frame";
        EXPECT_NE(warnings[0].find("cut"), std::string::npos) << warnings[0];
    }
}

TEST_F(RenderTest, ScrollViewsFarAwayHugeOrNotANumberClipSafely) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        Point position;
        float scale;
        bool coversTheMiddle;
    };
    // In float arithmetic 50 · 1e37 exceeds the largest value, about 3.4e38, so the far edge of
    // that clip becomes infinite. The view still starts at (20, 20), which leaves (10, 10) grey
    // while the middle turns red. With a NaN position or scale nothing may be drawn at either
    // point.
    const Case cases[] = {
        {"placed at 3e38", Point(3e38f, 3e38f), 1, false},
        {"placed at NaN", Point(kNaN, kNaN), 1, false},
        {"scaled by 1e37", Point(20, 20), 1e37f, true},
        {"scaled by NaN", Point(20, 20), kNaN, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the view of the case before, whose red could otherwise show at the points
        // checked.
        scene_->removeAllChildren();
        ScrollView* view = ScrollView::create(Size(50, 50), LayerColor::create(kRed, 200, 200));
        ASSERT_NE(view, nullptr);
        view->setPosition(c.position);
        view->setScale(c.scale);
        scene_->addChild(view);
        draw();
        EXPECT_TRUE(near(at(10, 10), kGrey)) << describe(at(10, 10));
        if (c.coversTheMiddle) {
            EXPECT_TRUE(near(at(160, 240), kRed)) << describe(at(160, 240));
        } else {
            EXPECT_TRUE(near(at(160, 240), kGrey)) << describe(at(160, 240));
        }
    }
}
