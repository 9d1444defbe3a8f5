/*
 * Exercises image header reading, the texture and frame caches, and the sizes that sprites,
 * nine-slice pictures, labels and progress bars derive from them. Pictures are faked as bare
 * headers, since only the dimensions matter here. The fixture writes them to a temporary directory
 * that is the sole search path while a test runs, so names resolve to those files alone. Tests
 * about cache eviction drain the autorelease pool first, because pooled references would otherwise
 * count as use.
 */
#include <cmath>
#include <string>

#include "PlatformFixture.h"
#include "TestPaths.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/ImageHeaderLoader.h"
#include "platform/scene/Label.h"
#include "platform/scene/ProgressTimer.h"
#include "platform/scene/Scale9Sprite.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/scene/TextureCache.h"

using namespace platform;

namespace {

// Most significant byte first, as PNG stores its integers: 96 becomes 00 00 00 60.
std::string be32(unsigned v) {
    return {char(v >> 24), char((v >> 16) & 255), char((v >> 8) & 255), char(v & 255)};
}
// Signature (8 bytes), chunk length (4) and chunk type (4) put the width at offset 16 and the
// height at 20, so the size fields end at byte 24. The five closing zeros stand in the place of
// the remaining IHDR fields.
std::string pngHeader(unsigned w, unsigned h) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(w) + be32(h) + std::string(5, '\0');
}
// The frame segment stores the height before the width, both high byte first: 1136 is 04 70 and
// 640 is 02 80. The start marker (2), skipped segment (6), frame prefix (5) and sizes (4) end at
// byte 17. The ten zeros fill the frame segment up to its declared length of 17.
std::string jpegHeader(unsigned w, unsigned h) {
    std::string s = "\xFF\xD8";
    s += std::string("\xFF\xE0\x00\x04\x00\x00", 6);  // a short APP0 segment to skip
    // The explicit length is needed because the literal holds a zero byte, at which a plain C
    // string would stop.
    s += std::string("\xFF\xC0\x00\x11\x08", 5);
    s += char(h >> 8);
    s += char(h & 255);
    s += char(w >> 8);
    s += char(w & 255);
    return s + std::string(10, '\0');
}

class ResourcesTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        savedPaths_ = FileUtils::shared().getSearchPaths();
        FileUtils::shared().setSearchPaths({dir_.str() + "/"});
    }
    void TearDown() override {
        // The search paths belong to a shared object, so they are put back before the base fixture
        // resets the platform.
        FileUtils::shared().setSearchPaths(savedPaths_);
        PlatformTest::TearDown();
    }
    void write(const std::string& name, const std::string& bytes) {
        // A failed ASSERT leaves only this helper; the calling test carries on and reports its own
        // failures as well.
        ASSERT_TRUE(FileUtils::shared().writeToFile(bytes, dir_.str() + "/" + name));
    }
    testsupport::TempDir dir_{"platform-res"};
    std::vector<std::string> savedPaths_;
};

struct HeaderCase {
    const char* name;
    std::string bytes;
    bool readable;
    int wide;
    int high;
};

TEST(ImageHeader, SizesComeFromTheFileHeader) {
    // The GIF stores its sizes low byte first, so 30 00 is 48 and 10 00 is 16. The PNG cut to 20
    // bytes ends right after the width, so the height is absent. The JPEG without a frame declares
    // a 16-byte segment but ends straight after that length.
    const HeaderCase cases[] = {
        {"png", pngHeader(96, 32), true, 96, 32},
        {"jpeg", jpegHeader(640, 1136), true, 640, 1136},
        {"gif", std::string("GIF89a\x30\x00\x10\x00", 10), true, 48, 16},
        {"truncated png", pngHeader(96, 32).substr(0, 20), false, 0, 0},
        {"zero-sized png", pngHeader(0, 32), false, 0, 0},
        {"absurd png", pngHeader(1u << 30, 4), false, 0, 0},
        {"jpeg without frame", std::string("\xFF\xD8\xFF\xE0\x00\x10", 6), false, 0, 0},
        {"text", "not an image at all", false, 0, 0},
        {"empty", "", false, 0, 0},
    };
    for (const HeaderCase& c : cases) {
        auto size = ImageHeaderLoader::readSize(c.bytes);
        EXPECT_EQ(size.has_value(), c.readable) << c.name;
        // The optional is opened only when it holds a value, so a wrongly refused header fails the
        // check above instead of being dereferenced.
        if (size && c.readable) {
            EXPECT_EQ(size->wide, c.wide) << c.name;
            EXPECT_EQ(size->high, c.high) << c.name;
        }
    }
}

// Image files are assets, but a cut-short or damaged one must fail cleanly, never read past its end.
TEST(ImageHeader, CutShortHeadersAreRefusedUntilTheSizeFieldsAreThere) {
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t needed;  // bytes up to the end of the size fields
    };
    // The GIF needs 6 signature bytes plus two 2-byte sizes, hence 10; the other two limits follow
    // from the header builders above.
    const Case cases[] = {
        {"png", pngHeader(96, 32), 24},
        {"jpeg", jpegHeader(640, 1136), 17},
        {"gif", std::string("GIF89a\x30\x00\x10\x00", 10), 10},
    };
    for (const Case& c : cases) {
        const auto full = ImageHeaderLoader::readSize(c.bytes);
        ASSERT_TRUE(full.has_value()) << c.name;
        // Tries each prefix from empty to complete, so both sides of the limit are covered: 23
        // bytes of the PNG must be refused and 24 accepted.
        for (std::size_t n = 0; n <= c.bytes.size(); ++n) {
            const auto size = ImageHeaderLoader::readSize(c.bytes.substr(0, n));
            EXPECT_EQ(size.has_value(), n >= c.needed) << c.name << " cut to " << n;
            if (size) {
                EXPECT_EQ(size->wide, full->wide) << c.name << " cut to " << n;
            }
        }
    }
    // A JPEG whose segment length points past the end.
    EXPECT_FALSE(ImageHeaderLoader::readSize(std::string("\xFF\xD8\xFF\xE0\xFF\xF0\x00", 7)).has_value());
}

TEST_F(ResourcesTest, TextureCacheLoadsOnceAndSizesFollowTheContentScale) {
    write("face.png", pngHeader(96, 48));
    Texture2D* t = TextureCache::shared().addImage("face.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(TextureCache::shared().addImage("face.png"), t);
    EXPECT_EQ(TextureCache::shared().textureForKey("face.png"), t);
    EXPECT_EQ(t->getContentSize(), Size(96, 48));
    Director::getInstance().setContentScaleFactor(2);
    // The same cached texture now reports 96 / 2 by 48 / 2, so its size in points follows the
    // current factor and is not frozen at loading.
    EXPECT_EQ(t->getContentSize(), Size(48, 24));
    Director::getInstance().setContentScaleFactor(1);
    EXPECT_EQ(TextureCache::shared().addImage("missing.png"), nullptr);
    EXPECT_EQ(Sprite::create("missing.png"), nullptr);
}

TEST_F(ResourcesTest, RemoveUnusedKeepsTexturesStillShown) {
    write("a.png", pngHeader(10, 10));
    write("b.png", pngHeader(20, 20));
    RefPtr<Sprite> shown(Sprite::create("a.png"));
    TextureCache::shared().addImage("b.png");
    // Drops the pooled references, leaving b.png held by the cache alone while a.png is still held
    // through the sprite.
    AutoreleasePool::shared().drain();
    TextureCache::shared().removeUnusedTextures();
    EXPECT_NE(TextureCache::shared().textureForKey("a.png"), nullptr);
    EXPECT_EQ(TextureCache::shared().textureForKey("b.png"), nullptr);
    // Removal by key ignores use: the entry goes although the sprite still shows the texture.
    TextureCache::shared().removeTextureForKey("a.png");
    EXPECT_EQ(TextureCache::shared().getTextureCount(), 0u);
    EXPECT_EQ(shown->getTexture()->getPixelsWide(), 10) << "the sprite keeps its own reference";
}

TEST_F(ResourcesTest, SpriteFramesFallBackToWholeImagesAndDropWhenUnused) {
    write("emo_001.png", pngHeader(24, 24));
    SpriteFrame* f = SpriteFrameCache::shared().spriteFrameByName("emo_001.png");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getRect(), Rect(0, 0, 24, 24));
    EXPECT_EQ(SpriteFrameCache::shared().spriteFrameByName("emo_001.png"), f);
    EXPECT_EQ(SpriteFrameCache::shared().spriteFrameByName("nothing.png"), nullptr);
    Sprite* s = Sprite::createWithSpriteFrameName("emo_001.png");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isFrameDisplayed(f));
    // Frees the pooled sprite, the last user of the frame. After the next call the frame may be
    // gone too, so neither pointer is used again.
    AutoreleasePool::shared().drain();
    SpriteFrameCache::shared().removeUnusedSpriteFrames();
    EXPECT_EQ(SpriteFrameCache::shared().getSpriteFrameCount(), 0u);
}

TEST_F(ResourcesTest, SpriteTextureRectSetsTheContentSize) {
    write("chara.png", pngHeader(128, 128));
    Sprite* s = Sprite::create("chara.png", Rect(32, 0, 32, 32));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(32, 32));
    Sprite* other = Sprite::create();
    // The frame carries both texture and rectangle, so the second sprite shows the same 32 × 32
    // cut and not the whole 128 × 128 picture.
    other->setDisplayFrame(s->displayFrame());
    EXPECT_EQ(other->getTexture(), s->getTexture());
    EXPECT_EQ(other->getTextureRect(), Rect(32, 0, 32, 32));
}

TEST_F(ResourcesTest, NineSliceKeepsItsPreferredSizeAcrossPictureChanges) {
    write("btn.png", pngHeader(30, 12));
    write("btn_H.png", pngHeader(40, 16));
    Scale9Sprite* s = Scale9Sprite::create("btn.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(30, 12));
    // Without given insets the middle third is taken: 30 / 3 = 10 across and 12 / 3 = 4 up.
    EXPECT_EQ(s->getCapInsets(), Rect(10, 4, 10, 4));
    s->setPreferredSize(Size(100, 40));
    s->setSpriteFrame(SpriteFrameCache::shared().spriteFrameByName("btn_H.png"));
    EXPECT_EQ(s->getPreferredSize(), Size(100, 40));
    EXPECT_EQ(s->getOriginalSize(), Size(40, 16));
}

// Insets that reach past the picture would cut edge slices outside it (drawn as smeared texels);
// the middle third serves instead.
TEST_F(ResourcesTest, NineSliceInsetsOutsideThePictureFallBackToTheMiddleThird) {
    write("frame.png", pngHeader(48, 48));
    struct Case {
        Rect insets;
        bool fits;
    };
    // A case fits when origin plus size stays within 48 on both axes: 12 + 24 = 36 fits and 0 + 48
    // just touches the edge, but 12 + 40 = 52 and 30 + 24 = 54 reach past it. The fallback is 48 /
    // 3 = 16 for each value.
    const Case cases[] = {
        {Rect(12, 12, 24, 24), true},  {Rect(0, 0, 48, 48), true},    {Rect(12, 12, 40, 40), false},
        {Rect(-1, 12, 24, 24), false}, {Rect(12, 30, 24, 24), false},
    };
    for (const Case& c : cases) {
        Scale9Sprite* s = Scale9Sprite::create("frame.png", Rect(), c.insets);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->capInsetsFit(), c.fits) << c.insets.origin.x << "," << c.insets.origin.y;
        EXPECT_EQ(s->getCapInsets(), c.fits ? c.insets : Rect(16, 16, 16, 16));
    }
}

TEST(LabelEstimate, HeadlessSizeIsDeterministic) {
    struct Case {
        const char* text;
        float size;
        float wrap;
        Size expected;
    };
    // A narrow character counts as half the font size, a wide one as the full size, and a line is
    // 1.2 times the size high. So ten characters at 24 give 10 × 12 = 120, and "12個" at 10 gives 5
    // + 5 + 10 = 20. The widest line sets the width, and empty text still takes one line. With a
    // wrap of 20 and 5 per character, six letters need two lines.
    const Case cases[] = {
        {"Loading...", 24, 0, {120, 28.8f}},
        {"12個", 10, 0, {20, 12}},
        {"不足\nab", 20, 0, {40, 48}},
        {"", 18, 0, {0, 21.6f}},
        {"abcdef", 10, 20, {20, 24}},  // four to a line
    };
    for (const Case& c : cases) {
        const Size s = Label::estimateSize(c.text, c.size, c.wrap);
        EXPECT_NEAR(s.width, c.expected.width, 1e-3) << c.text;
        EXPECT_NEAR(s.height, c.expected.height, 1e-3) << c.text;
    }
}

TEST_F(ResourcesTest, LabelsUseInstalledMetricsAndFixedDimensions) {
    struct Fixed : LabelMetrics {
        Size measure(const Label& l) override { return {static_cast<float>(l.getString().size()) * 7, 9}; }
    } metrics;
    Label* l = Label::createWithTTF("abc", "Arial", 18);
    EXPECT_EQ(l->getContentSize(), Label::estimateSize("abc", 18, 0));
    // The label code now points at a local object, so the metrics must be taken out again before
    // this test returns.
    Label::setMetrics(&metrics);
    l->setString("abcd");
    // Four bytes at 7 each give 28; changing the text is enough to measure again.
    EXPECT_EQ(l->getContentSize(), Size(28, 9));
    l->setDimensions(Size(100, 50));
    EXPECT_EQ(l->getContentSize(), Size(100, 50));
    Label::setMetrics(nullptr);
    write("font.fnt", "info face=\"x\"\ncommon lineHeight=22 base=18\n");
    Label* b = Label::createWithBMFont("12", "font.fnt");
    EXPECT_EQ(b->getLabelKind(), Label::Kind::BitmapFont);
    // The bitmap font's size comes from the lineHeight entry of its description, not from base.
    EXPECT_FLOAT_EQ(b->getFontSize(), 22);
    b->setColor(Color3B(255, 0, 0));
    EXPECT_EQ(b->getColor(), Color3B(255, 0, 0));
}

TEST_F(ResourcesTest, ProgressBarFillsFromItsMidpointAlongItsRate) {
    Sprite* bar = Sprite::createWithTexture(Texture2D::create("bar.png", 200, 10));
    ProgressTimer* p = ProgressTimer::create(bar);
    p->setType(ProgressTimerType::Bar);
    p->setMidpoint(Point(0, 0));
    p->setBarChangeRate(Point(1, 0));
    p->setPercentage(50);
    // A zero midpoint with a rate of (1, 0) grows from the left along x only: 50% of 200 is 100,
    // at full height.
    EXPECT_EQ(p->getBarRect(), Rect(0, 0, 100, 10));
    p->setPercentage(250);
    EXPECT_FLOAT_EQ(p->getPercentage(), 100);
    p->setPercentage(-3);
    EXPECT_FLOAT_EQ(p->getPercentage(), 0);
    // Comparisons with NaN are false, so plain bounds checks would let it through; it has to end
    // up as 0.
    p->setPercentage(std::nanf(""));
    EXPECT_FLOAT_EQ(p->getPercentage(), 0);
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
}

}  // namespace
