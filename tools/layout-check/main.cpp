#include <cstdio>
#include <cstring>
#include <string>

#include "platform/layout/LayoutChecker.h"
#include "platform/layout/LayoutExpectations.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: layout-check [--syntax-only] FOLDER\n"
                 "Reads every .json layout document under FOLDER (an asset root, so a document's path\n"
                 "is its place under FOLDER without the extension) and checks it against the members,\n"
                 "handlers and sequences the game registers. --syntax-only skips that table.\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool syntaxOnly = false;
    const char* folder = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--syntax-only") == 0) {
            syntaxOnly = true;
        } else if (argv[i][0] == '-' || folder) {
            return usage();
        } else {
            folder = argv[i];
        }
    }
    if (!folder) return usage();

    platform::layout::LayoutExpectations table;
    if (!syntaxOnly) platform::layout::registerGameLayoutExpectations(table);

    auto report = platform::layout::LayoutChecker(folder).check(table);
    for (const auto& p : report.problems) std::printf("%s\n", p.c_str());
    std::printf("%d documents, %d expectations, %zu problems\n", report.documents, report.expectations,
                report.problems.size());
    return report.ok() ? 0 : 1;
}
