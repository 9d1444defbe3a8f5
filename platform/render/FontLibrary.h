#pragma once

#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace platform {

/// \brief TrueType fonts by the game's font names, opened once per file and pixel size.
///
/// The game names fonts the phone had ("Arial", "kivoResources/font/mplus-2c-heavy.ttf"). A name
/// that is a readable font file in the asset folders is used as it is; any other name maps to an
/// M+ file of the system's font folder, picking the family (1 or 2) and the weight from the name.
class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// The font file a name stands for; empty when no font file can be found at all.
    std::string resolve(const std::string& fontName) const;
    /// The M+ file name (without folder) for a font name, e.g. "Mplus2-Black.otf".
    static std::string mplusFileFor(const std::string& fontName);
    /// Null when no font could be opened.
    TTF_Font* font(const std::string& fontName, int pixelSize);

    static void setSystemFontFolder(const std::string& folder);

private:
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    mutable std::map<std::string, std::string> resolved_;
    bool ttfReady_ = false;
};

}  // namespace platform
