#include <gtest/gtest.h>

#include <string>

#include "platform/render/FontLibrary.h"
#include "platform/render/TtfLabelMetrics.h"
#include "platform/scene/Label.h"
#include "platform/testing/TestHarness.h"

using namespace platform;

namespace {

std::string repeat(const std::string& piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

// Long wrapped texts are measured without the font engine's quadratic layout; the size must still
// be the one the engine draws.
TEST(WrappedMeasure, LongTextsMeasureAsTheFontEngineLaysThemOut) {
    TestHarness::resetPlatform();
    FontLibrary fonts;
    TtfLabelMetrics metrics(fonts);
    struct Case {
        std::string text;
        float width;
        float fontSize;
    };
    const Case cases[] = {
        {repeat("The potion shop opens at dawn. ", 20), 200, 12},
        {repeat("The potion shop opens at dawn. ", 20), 37, 12},
        {repeat("\xe3\x81\x82\xe3\x81\x84\xe3\x81\x86", 60), 150, 16},
        {repeat("a", 400), 90, 12},
        {repeat("two  spaces   and more    ", 15), 61, 12},
        {repeat("verylongwordwithoutanybreaks alchemy ", 10), 47, 12},
        {repeat("x", 300) + " " + repeat("y", 10), 100, 24},
        // Line breaks: ones that end a full line, runs of them, a last one, spaces before them.
        {repeat("alchemy\n", 40), 47, 12},
        {repeat("alchemy \nx\n\n", 30), 20, 12},
        {repeat("Sell the potion.\n", 20) + "\n", 120, 12},
        {repeat("\xe3\x81\x82 \n", 60), 27, 12},
        {"\n\n" + repeat("to the  shop ", 30), 61, 12},
    };
    for (const auto& c : cases) {
        Label* label = Label::createWithTTF(c.text, "Arial", c.fontSize, Size(c.width, 0));
        ASSERT_GT(c.text.size(), 256u);
        const Size engine = metrics.measureByEngine(*label);
        ASSERT_GT(engine.height, 0) << "no font";
        EXPECT_EQ(metrics.measure(*label), engine) << c.text.substr(0, 40) << " at " << c.width;
        // Unwrapped, only the line breaks count.
        label->setDimensions(Size());
        EXPECT_EQ(metrics.measure(*label), metrics.measureByEngine(*label)) << c.text.substr(0, 40) << " unwrapped";
    }
    TestHarness::resetPlatform();
}

}  // namespace
