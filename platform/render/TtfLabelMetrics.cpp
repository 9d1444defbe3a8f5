#include "platform/render/TtfLabelMetrics.h"

#include <SDL_ttf.h>

#include <cmath>

#include "platform/render/FontLibrary.h"

namespace platform {

Size TtfLabelMetrics::measure(const Label& label) {
    const std::string& text = label.getString();
    const float size = label.getFontSize();
    TTF_Font* font = fonts_.font(label.getFontName(), static_cast<int>(std::lround(size)));
    const float wrap = label.getDimensions().width;
    if (!font) return Label::estimateSize(text, size, wrap);
    if (text.empty()) return Size(0, static_cast<float>(TTF_FontLineSkip(font)));

    // Wrapped text is laid out by the font engine itself; the surface it makes has the exact size.
    if (wrap > 0 || text.find('\n') != std::string::npos) {
        const SDL_Color white{255, 255, 255, 255};
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                                        wrap > 0 ? static_cast<Uint32>(std::lround(wrap)) : 0);
        if (!s) return Label::estimateSize(text, size, wrap);
        Size result(static_cast<float>(s->w), static_cast<float>(s->h));
        SDL_FreeSurface(s);
        return result;
    }
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return Label::estimateSize(text, size, wrap);
    return Size(static_cast<float>(w), static_cast<float>(h));
}

}  // namespace platform
