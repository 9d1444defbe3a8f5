/*
 * Keeps a text node's content size in step with its text, font and dimensions. The factories fill
 * in the fields and finish with setString, which makes the first measurement through
 * updateContentSize; later changes of font or dimensions go through the same function. It prefers
 * fixed dimensions, then the shared metrics object, then a built-in estimate.
 */
#include "platform/scene/Label.h"

#include <algorithm>
#include <cstdlib>

#include "platform/files/FileUtils.h"

namespace platform {

namespace {
// Shared by all labels and held as a plain pointer: whoever installs the object must keep it
// alive, or reset this to null first. Installing another does not re-measure existing labels; each
// picks it up at its next size update.
LabelMetrics* gMetrics = nullptr;

float bitmapFontLineHeight(const std::string& file) {
    auto data = FileUtils::shared().getDataFromFile(file);
    if (data) {
        const auto pos = data->find("lineHeight=");
        if (pos != std::string::npos) {
            // 11 is the length of the key, so "lineHeight=32" is parsed from the 3 and gives 32.
            // With no number after the key strtof returns 0, which the range test rejects in
            // favour of the default.
            const float h = std::strtof(data->c_str() + pos + 11, nullptr);
            if (h > 0 && h < 4096) return h;
        }
    }
    return 16;
}
}  // namespace

Label::Label(Kind kind) : kind_(kind) { setAnchorPoint(Point(0.5f, 0.5f)); }

Label* Label::createWithTTF(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* l = new Label(Kind::TrueType);
    l->autorelease();
    l->fontName_ = fontName;
    l->fontSize_ = fontSize > 0 ? fontSize : 12;
    l->dimensions_ = dimensions;
    l->hAlignment_ = hAlignment;
    l->vAlignment_ = vAlignment;
    // Comes last because it measures with the font size and dimensions set above.
    l->setString(text);
    return l;
}

Label* Label::createWithBMFont(const std::string& text, const std::string& fontFile, float width,
                               TextHAlignment hAlignment) {
    auto* l = new Label(Kind::BitmapFont);
    l->autorelease();
    l->fontName_ = fontFile;
    l->fontSize_ = bitmapFontLineHeight(fontFile);
    // A negative width becomes 0, which turns wrapping off.
    l->dimensions_ = Size(std::max(0.0f, width), 0);
    l->hAlignment_ = hAlignment;
    l->setString(text);
    return l;
}

std::string Label::getDescription() const {
    std::string d = "text=\"";
    for (char c : text_) {
        if (c == '\n')
            d += "\\n";
        else if (c == '"' || c == '\\')
            (d += '\\') += c;
        else
            d += c;
    }
    d += "\" font=\"" + fontName_ + "\"";
    return d;
}

void Label::setString(const std::string& text) {
    text_ = text;
    updateContentSize();
}

void Label::setFontName(const std::string& name) {
    fontName_ = name;
    updateContentSize();
}

void Label::setFontSize(float size) {
    // A size of zero or less is ignored and the old one stays in force.
    if (size <= 0) return;
    fontSize_ = size;
    updateContentSize();
}

void Label::setDimensions(const Size& dimensions) {
    dimensions_ = dimensions;
    updateContentSize();
}

void Label::setMetrics(LabelMetrics* metrics) { gMetrics = metrics; }

LabelMetrics* Label::getMetrics() { return gMetrics; }

// At font size 20, "abc" is 30 wide and 24 high. With a wrap width of 25 the third character would
// reach 30, so it starts a second line and the result is 20 by 48. Empty text still counts as one
// line.
Size Label::estimateSize(const std::string& text, float fontSize, float wrapWidth) {
    float widest = 0, line = 0;
    int lines = 1;
    for (std::size_t i = 0; i < text.size();) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for ASCII without
        // this cast.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
            ++i;
            continue;
        }
        // One UTF-8 character: its lead byte tells its length.
        std::size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        const float w = c < 0x80 ? fontSize * 0.5f : fontSize;
        // The line > 0 test lets a character wider than the wrap width sit alone on its line
        // instead of leaving an empty line before it.
        if (wrapWidth > 0 && line > 0 && line + w > wrapWidth) {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
        }
        line += w;
        // Clamped so that a character cut off at the end of the text cannot carry the index past
        // it.
        i += std::min(len, text.size() - i);
    }
    widest = std::max(widest, line);
    return {widest, static_cast<float>(lines) * fontSize * 1.2f};
}

void Label::updateContentSize() {
    if (dimensions_.width > 0 && dimensions_.height > 0) {
        setContentSize(dimensions_);
        return;
    }
    Size measured = gMetrics ? gMetrics->measure(*this) : estimateSize(text_, fontSize_, dimensions_.width);
    // A set width replaces the measured one even when the text is narrower; a height set without a
    // width is not applied here.
    if (dimensions_.width > 0) measured.width = dimensions_.width;
    setContentSize(measured);
}

}  // namespace platform
