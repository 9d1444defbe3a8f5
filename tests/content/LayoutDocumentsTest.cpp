#include "KeyedDatabase.h"
#include "ToolRun.h"

#include "TestPaths.h"
#include "platform/layout/LayoutChecker.h"
#include "platform/layout/LayoutExpectations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

/// Layout documents a source text loads, as asset paths without extension ("kivo/alchemy/parts/Badge").
/// Full paths are taken as they stand; the short names the code hands to the "kivo/%s%s" format
/// with "alchemy/" ("parts/SubMenuAlchemy") get that folder in front.
std::set<std::string> collectLayouts(const std::string& source) {
    std::set<std::string> out;
    const std::regex full(R"lit("(kivo/(?:[A-Za-z0-9_]+/)+[A-Za-z0-9_]+)")lit");
    for (std::sregex_iterator it(source.begin(), source.end(), full), end; it != end; ++it) {
        out.insert((*it)[1]);
    }
    const std::regex shortName(R"lit("(?:alchemy/)?((?:parts|scene|dialog|battle)/(?:[A-Za-z0-9_]+/)*[A-Za-z0-9_]+)")lit");
    for (std::sregex_iterator it(source.begin(), source.end(), shortName), end; it != end; ++it) {
        out.insert("kivo/alchemy/" + std::string((*it)[1]));
    }
    return out;
}

/// Every layout document the game code names, with the first source file that names it.
std::vector<std::pair<std::string, std::string>> layoutsTheCodeLoads() {
    std::vector<std::pair<std::string, std::string>> out;
    std::set<std::string> seen;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(testsupport::sourceDir() / "Classes")) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h")) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        for (const auto& name : collectLayouts(text.str())) {
            if (seen.insert(name).second) {
                out.emplace_back(name, file.lexically_relative(testsupport::sourceDir()).string());
            }
        }
    }
    return out;
}

}  // namespace

TEST(ContentLayouts, TheScanFindsFullPathsAndShortNames) {
    struct Case {
        const char* source;
        std::set<std::string> found;
    };
    const Case cases[] = {
        {R"(static constexpr const char* kPath = "kivo/alchemy/parts/Header";)", {"kivo/alchemy/parts/Header"}},
        {R"(addSubMenu("parts/SubMenuBook");)", {"kivo/alchemy/parts/SubMenuBook"}},
        {R"(load("alchemy/scene/City"); load("dialog/GetDialogRelease");)",
         {"kivo/alchemy/scene/City", "kivo/alchemy/dialog/GetDialogRelease"}},
        {R"(load("kivo/dialog/BattleResult"); load("battle/effect/fire");)",
         {"kivo/dialog/BattleResult", "kivo/alchemy/battle/effect/fire"}},
        // Folder prefixes, formats, pictures and sounds are not documents.
        {R"(std::string("kivo/alchemy/") + name; "kivo/%s%s"; "kivoResources/alchemy/parts/icon.png";)", {}},
        {R"("se/battle/attack01.mp3"; "scene/%s"; "alchemy/item/%d.png"; "parts/";)", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(collectLayouts(c.source), c.found);
    }
}

TEST(ContentLayouts, EveryDocumentTheCodeLoadsExistsInBothFolders) {
    const auto layouts = layoutsTheCodeLoads();
    // The shell loads its header and global menu from the first step on, so an empty scan means
    // the scan itself is broken.
    ASSERT_FALSE(layouts.empty());
    for (const auto& folder : contenttest::assetFolders()) {
        for (const auto& [name, where] : layouts) {
            EXPECT_TRUE(std::filesystem::is_regular_file(folder / (name + ".json")))
                << name << " (loaded in " << where << ") is missing from " << folder.filename().string();
        }
    }
}

TEST(ContentLayouts, BuiltDocumentsPassLayoutCheck) {
    platform::layout::LayoutExpectations table;
    platform::layout::registerGameLayoutExpectations(table);
    testsupport::TempDir temp;
    for (const auto& folder : contenttest::assetFolders()) {
        SCOPED_TRACE(folder.filename().string());
        const auto report = platform::layout::LayoutChecker(folder / "kivo", "kivo/").check(table);
        EXPECT_GT(report.documents, 0);
        // An empty table would pass anything: the game's own table must be the one linked in.
        EXPECT_GT(report.expectations, 0);
        for (const auto& problem : report.problems) {
            ADD_FAILURE() << problem;
        }
        const auto run = contenttest::ToolRun::run("tools/layout-check/layout-check",
                                                   {"--prefix", "kivo/", (folder / "kivo").string()},
                                                   temp.path() / "layout-check.err");
        EXPECT_EQ(run.status, report.ok() ? 0 : 1) << run.errors;
    }
}
