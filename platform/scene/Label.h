#pragma once

#include <string>

#include "platform/scene/LabelMetrics.h"
#include "platform/scene/Node.h"

namespace platform {

/// \brief Text in a TrueType or a bitmap font, behind one text and colour interface.
///
/// The content size is the dimensions when both are set; otherwise it comes from the installed
/// metrics, or headless from a fixed estimate: a byte below 0x80 is half the font size wide, any
/// other character a full font size; a line is 1.2 × the font size high. A set width wraps the
/// estimate at that width.
class Label : public Node {
public:
    enum class Kind { TrueType, BitmapFont };

    static Label* createWithTTF(const std::string& text, const std::string& fontName, float fontSize,
                                const Size& dimensions = Size(),
                                TextHAlignment hAlignment = TextHAlignment::Left,
                                TextVAlignment vAlignment = TextVAlignment::Top);
    /// `fontFile` is the bitmap font's description file; `width` 0 means no wrapping.
    static Label* createWithBMFont(const std::string& text, const std::string& fontFile, float width = 0,
                                   TextHAlignment hAlignment = TextHAlignment::Left);

    const char* getKindName() const override { return "Label"; }
    std::string getDescription() const override;

    Kind getLabelKind() const { return kind_; }
    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float size);
    /// For bitmap fonts, the line height read from the font file (16 when unreadable) unless set.
    float getFontSize() const { return fontSize_; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment a) { hAlignment_ = a; }
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    void setVerticalAlignment(TextVAlignment a) { vAlignment_ = a; }
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }

    /// Installs the metrics every label measures with; null returns to the headless estimate.
    static void setMetrics(LabelMetrics* metrics);
    static LabelMetrics* getMetrics();
    /// The headless estimate for a text.
    static Size estimateSize(const std::string& text, float fontSize, float wrapWidth);

protected:
    Label(Kind kind);

private:
    void updateContentSize();

    Kind kind_;
    std::string text_;
    std::string fontName_;
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::Left;
    TextVAlignment vAlignment_ = TextVAlignment::Top;
};

}  // namespace platform
