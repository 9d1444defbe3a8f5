#include "platform/render/TtfLabelMetrics.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/render/FontLibrary.h"

namespace platform {

namespace {

// Up to this many bytes the font engine's own wrapped rendering measures the text: exact, and
// cheap at this length. Its cost grows with the square of the length, so longer texts are
// measured line by line here by the same rules, in time linear in the length.
constexpr std::size_t kEngineMeasureLimit = 256;
// Bytes handed to the engine per fitting question; doubled while all of them fit.
constexpr std::size_t kFitChunk = 64;

std::size_t utf8Length(unsigned char lead) { return lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1; }

int widthOf(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    return TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 ? w : 0;
}

/// Bytes of whole characters of `text` from `start` (up to `end`) that fit in `wrap` pixels.
std::size_t fittingBytes(TTF_Font* font, const std::string& text, std::size_t start, std::size_t end, int wrap) {
    for (std::size_t chunk = kFitChunk;; chunk *= 2) {
        std::size_t stop = std::min(end, start + chunk);
        while (stop < end && (static_cast<unsigned char>(text[stop]) & 0xC0) == 0x80) ++stop;  // whole characters
        const std::string piece = text.substr(start, stop - start);
        int extent = 0, count = 0;
        if (TTF_MeasureUTF8(font, piece.c_str(), wrap, &extent, &count) != 0) return 0;
        std::size_t bytes = 0;
        for (int i = 0; i < count && bytes < piece.size(); ++i) bytes += utf8Length(static_cast<unsigned char>(piece[bytes]));
        bytes = std::min(bytes, piece.size());
        if (bytes < piece.size() || stop == end) return bytes;
    }
}

/// Lines of one paragraph: a break at the last space or tab that fits (a space right after a full
/// line leaves an empty line, as the engine does), else within the word. The paragraph's own line
/// break, when it has one, is measured as a character of it, as the engine does.
int paragraphLines(TTF_Font* font, const std::string& text, std::size_t start, std::size_t end, int wrap) {
    int lines = 0;
    while (true) {
        if (start >= end) return lines ? lines : 1;
        std::size_t fit = fittingBytes(font, text, start, end, wrap);
        if (start + fit >= end) return lines + 1;
        if (fit == 0) fit = std::min(end - start, utf8Length(static_cast<unsigned char>(text[start])));
        std::size_t space = std::string::npos;
        for (std::size_t i = start + fit; i-- > start;)
            if (text[i] == ' ' || text[i] == '\t') {
                space = i;
                break;
            }
        start = space != std::string::npos ? space + 1 : start + fit;
        ++lines;
    }
}

Size wrappedSize(TTF_Font* font, const std::string& text, int wrap) {
    int lines = 0, widest = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        const bool last = end == std::string::npos;
        if (last) end = text.size();
        // A final line break opens no line of its own.
        if (!(last && start == end && lines > 0)) {
            if (wrap > 0)
                lines += paragraphLines(font, text, start, last ? end : end + 1, wrap);
            else {
                ++lines;
                widest = std::max(widest, widthOf(font, text.substr(start, end - start)));
            }
        }
        if (last) break;
        start = end + 1;
    }
    const int width = lines <= 1 ? widthOf(font, text) : wrap > 0 ? wrap : widest;
    return Size(static_cast<float>(width), static_cast<float>(lines * TTF_FontLineSkip(font)));
}

}  // namespace

Size TtfLabelMetrics::measureByEngine(const Label& label) {
    TTF_Font* font = fonts_.font(label.getFontName(), static_cast<int>(std::lround(label.getFontSize())));
    if (!font) return Size();
    const float wrap = label.getDimensions().width;
    const int wrapPixels = wrap > 0 ? std::max(1, static_cast<int>(std::lround(std::min(wrap, 1e6f)))) : 0;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, label.getString().c_str(), white, static_cast<Uint32>(wrapPixels));
    if (!s) return Size();
    Size result(static_cast<float>(s->w), static_cast<float>(s->h));
    SDL_FreeSurface(s);
    return result;
}

Size TtfLabelMetrics::measure(const Label& label) {
    const std::string& text = label.getString();
    const float size = label.getFontSize();
    TTF_Font* font = fonts_.font(label.getFontName(), static_cast<int>(std::lround(size)));
    const float wrap = label.getDimensions().width;
    if (!font) return Label::estimateSize(text, size, wrap);
    if (text.empty()) return Size(0, static_cast<float>(TTF_FontLineSkip(font)));

    if (wrap > 0 || text.find('\n') != std::string::npos) {
        const int wrapPixels = wrap > 0 ? std::max(1, static_cast<int>(std::lround(std::min(wrap, 1e6f)))) : 0;
        if (text.size() > kEngineMeasureLimit) return wrappedSize(font, text, wrapPixels);
        // Short wrapped text is laid out by the font engine itself; the surface it makes has the exact size.
        const Size exact = measureByEngine(label);
        return exact.width > 0 || exact.height > 0 ? exact : Label::estimateSize(text, size, wrap);
    }
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return Label::estimateSize(text, size, wrap);
    return Size(static_cast<float>(w), static_cast<float>(h));
}

}  // namespace platform
