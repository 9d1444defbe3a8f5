/*
 * Turns the command line into one run of the content check and reports its outcome. Options are
 * read in name and value pairs, then the check returns its problems and each is printed to
 * standard error. The exit status is 0 for no problems, 1 for problems or an exception, and 2 for
 * a bad command line. SourceError is caught before std::exception because its text already begins
 * with the file and line.
 */
#include "ContentCheck.h"
#include "SourceError.h"

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

int usage() {
    std::cerr << "usage: content-check --data DIR [--data DIR]... --player-schema FILE [--stamp FILE]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> data;
    std::string playerSchema, stamp;
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 >= argc) return usage();
        const std::string arg = argv[i], value = argv[i + 1];
        if (arg == "--data") {
            data.emplace_back(value);
        } else if (arg == "--player-schema") {
            playerSchema = value;
        } else if (arg == "--stamp") {
            stamp = value;
        } else {
            return usage();
        }
    }
    if (data.empty() || playerSchema.empty()) return usage();
    try {
        content::ContentCheck check(data, playerSchema);
        const std::vector<std::string> problems = check.run();
        for (const std::string& problem : problems) std::cerr << problem << "\n";
        if (!problems.empty()) {
            std::cerr << "content-check: " << problems.size() << " problem(s) with what a player can get\n";
            return 1;
        }
    } catch (const content::SourceError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "content-check: " << e.what() << "\n";
        return 1;
    }
    // Reached only when no problem was found, so a failed run leaves an existing stamp untouched.
    if (!stamp.empty()) std::ofstream(stamp) << "content checked\n";
    return 0;
}
