/*
 * Turns a font name and pixel size into an open font. A name resolves to an asset file if there is
 * one, else to an M+ file in the system folder chosen by words in the name. Both the resolved
 * paths and the open fonts are cached, so set the system folder before the first lookup. The
 * library owns the fonts and closes them at its end; callers must not.
 */
#include "platform/render/FontLibrary.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"

namespace platform {

namespace {
std::string& systemFolder() {
    static std::string folder = "/usr/share/fonts/opentype/mplus/";
    return folder;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

bool isFontFile(const std::string& path) {
    const std::string l = lower(path);
    const bool fontExtension = l.size() > 4 && (l.ends_with(".ttf") || l.ends_with(".otf") || l.ends_with(".ttc"));
    std::error_code ec;
    // The error_code form reports a missing or unreadable path as false and does not throw.
    return fontExtension && std::filesystem::is_regular_file(path, ec);
}
}  // namespace

FontLibrary::FontLibrary() {
    // TTF_Init counts its calls, so each library balances its own one in the destructor.
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) PLATFORM_LOG_ERROR("render: the font engine did not start (%s)", TTF_GetError());
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed while the engine is still running, hence before TTF_Quit.
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttfReady_) TTF_Quit();
}

void FontLibrary::setSystemFontFolder(const std::string& folder) {
    // File names are appended directly to the folder, so it needs the closing slash.
    systemFolder() = folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

// Picks the family and weight from words in the name: "fonts/MPlus-2p-Heavy.ttf" becomes
// "mplus-2p-heavy" and gives "Mplus2-Black.otf". Names without a known word get
// "Mplus1-Regular.otf".
std::string FontLibrary::mplusFileFor(const std::string& fontName) {
    const std::string n = lower(std::filesystem::path(fontName).stem().string());
    const bool two = contains(n, "mplus-2") || contains(n, "mplus2") || contains(n, "m+ 2") || contains(n, "m+2");
    const char* weight = "Regular";
    if (contains(n, "black") || contains(n, "heavy")) {
        // The order matters from here on: "extrabold" also contains "bold", so it has to be tested
        // first.
        weight = "Black";
    } else if (contains(n, "extrabold")) {
        weight = "ExtraBold";
    } else if (contains(n, "bold")) {
        weight = "Bold";
    } else if (contains(n, "medium")) {
        weight = "Medium";
    } else if (contains(n, "light") || contains(n, "thin")) {
        weight = "Light";
    }
    return std::string(two ? "Mplus2-" : "Mplus1-") + weight + ".otf";
}

std::string FontLibrary::resolve(const std::string& fontName) const {
    if (auto it = resolved_.find(fontName); it != resolved_.end()) return it->second;
    std::string result;
    const std::string asset = FileUtils::shared().fullPathForFilename(fontName);
    if (!fontName.empty() && isFontFile(asset)) {
        result = asset;
    } else {
        const std::string mapped = systemFolder() + mplusFileFor(fontName);
        const std::string fallback = systemFolder() + "Mplus1-Regular.otf";
        if (isFontFile(mapped)) {
            result = mapped;
        } else if (isFontFile(fallback)) {
            result = fallback;
        }
    }
    // An empty result is cached too, so an unknown name does not search the disk again.
    resolved_[fontName] = result;
    return result;
}

TTF_Font* FontLibrary::font(const std::string& fontName, int pixelSize) {
    if (!ttfReady_) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 512);
    const std::string file = resolve(fontName);
    // Keyed by file and not by name, so names that resolve to the same file share one font.
    auto key = std::make_pair(file, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), pixelSize);
    if (!f) {
        // A damaged font file in the assets still gets text on screen, in the M+ stand-in.
        const std::string fallback = systemFolder() + mplusFileFor(fontName);
        if (fallback != file && isFontFile(fallback)) f = TTF_OpenFont(fallback.c_str(), pixelSize);
        if (!f) PLATFORM_LOG_WARN("render: no font for \"%s\" (%s)", fontName.c_str(), file.c_str());
    }
    // A null is stored as well: a failed file and size is tried and logged once, then returns null
    // from the cache.
    fonts_[key] = f;
    return f;
}

}  // namespace platform
