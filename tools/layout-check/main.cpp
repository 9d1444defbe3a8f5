/*
 * Runs the layout checker over one folder, prints its problems and a summary line to standard
 * output, and turns the report into an exit code. The code is 0 for a report that is ok, 1 for one
 * that is not and 2 for a bad command line.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/layout/LayoutChecker.h"
#include "platform/layout/LayoutExpectations.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: layout-check [--syntax-only] [--prefix PREFIX] FOLDER\n"
                 "Reads every .json layout document under FOLDER and checks it against the members,\n"
                 "handlers and sequences the game registers. A document's path is PREFIX plus its\n"
                 "place under FOLDER without the extension (content/layouts takes --prefix kivo/).\n"
                 "--syntax-only skips the game's table.\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool syntaxOnly = false;
    const char* folder = nullptr;
    std::string prefix;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--syntax-only") == 0) {
            syntaxOnly = true;
        } else if (std::strcmp(argv[i], "--prefix") == 0 && i + 1 < argc) {
            prefix = argv[++i];
        } else if (argv[i][0] == '-' || folder) {
            // Reached by unknown options, by a second folder, and by "--prefix" in last place,
            // which has no value to take.
            return usage();
        } else {
            folder = argv[i];
        }
    }
    if (!folder) return usage();

    platform::layout::LayoutExpectations table;
    if (!syntaxOnly) platform::layout::registerGameLayoutExpectations(table);

    auto report = platform::layout::LayoutChecker(folder, prefix).check(table);
    // Printed through "%s", so a percent sign in a problem text is not read as a format.
    for (const auto& p : report.problems) std::printf("%s\n", p.c_str());
    std::printf("%d documents, %d expectations, %zu problems\n", report.documents, report.expectations,
                report.problems.size());
    return report.ok() ? 0 : 1;
}
