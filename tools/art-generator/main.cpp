/*
 * Runs the generator from the command line in one of two modes. With --icon it paints a single app
 * icon and ends; otherwise it plans all pictures once and paints the list twice, at scale 1 into
 * the small folder and at scale 2 into the large one. SDL_ttf must be started and the font file
 * set before painting, and the fonts closed before TTF_Quit. The exit code is 0 on success, 1 on a
 * failure and 2 on wrong usage.
 */
#include "AppIcon.h"
#include "Canvas.h"
#include "PicturePainter.h"
#include "PicturePlan.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

int usage() {
    std::cerr << "usage: art-generator --font FILE --data DIR [--data DIR]... --small DIR --large DIR [--stamp FILE]\n"
                 "       art-generator --icon FILE.png --icon-size PIXELS\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string fontPath, small, large, stamp, icon, iconSize;
    std::vector<std::filesystem::path> data;
    // Options come in pairs, so a lone last argument is not read here. The argc % 2 tests below
    // catch it: with the program name counted, complete pairs make argc odd.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string arg = argv[i], value = argv[i + 1];
        if (arg == "--font") fontPath = value;
        else if (arg == "--data") data.emplace_back(value);
        else if (arg == "--small") small = value;
        else if (arg == "--large") large = value;
        else if (arg == "--stamp") stamp = value;
        else if (arg == "--icon") icon = value;
        else if (arg == "--icon-size") iconSize = value;
        else return usage();
    }
    if (!icon.empty()) {
        const int size = std::atoi(iconSize.c_str());
        // atoi returns 0 for a missing or non-numeric size, which the lower limit rejects.
        if (argc % 2 == 0 || size < 16 || size > 1024) return usage();
        art::Canvas canvas(size, size);
        art::paintAppIcon(canvas);
        std::string error;
        if (!canvas.savePng(icon, error)) {
            std::cerr << "art-generator: error: " << icon << ": " << error << "\n";
            return 1;
        }
        return 0;
    }
    if (argc % 2 == 0 || fontPath.empty() || data.empty() || small.empty() || large.empty()) {
        return usage();
    }
    if (TTF_Init() != 0) {
        std::cerr << "art-generator: error: " << TTF_GetError() << "\n";
        return 1;
    }
    art::Canvas::setFontFile(fontPath);
    std::size_t written = 0;
    try {
        art::PicturePlan plan = art::PicturePlan::fromData(data);
        for (const auto& [folder, scale] : {std::pair{small, 1}, std::pair{large, 2}}) {
            art::PicturePainter painter(scale);
            for (const auto& picture : plan.pictures()) {
                auto canvas = painter.paint(picture);
                std::string error;
                std::string path = folder + "/" + picture.path;
                if (!canvas->savePng(path, error)) {
                    // The first picture that cannot be saved ends the whole run; files written
                    // before it stay in place.
                    throw std::runtime_error(path + ": " + error);
                }
                ++written;
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "art-generator: error: " << e.what() << "\n";
        art::Canvas::closeFonts();
        TTF_Quit();
        return 1;
    }
    art::Canvas::closeFonts();
    TTF_Quit();
    if (!stamp.empty()) {
        // Reached only after both folders are complete, so a failed run does not touch the stamp.
        std::ofstream(stamp) << written << " pictures\n";
    }
    std::cout << "art-generator: wrote " << written << " pictures\n";
    return 0;
}
