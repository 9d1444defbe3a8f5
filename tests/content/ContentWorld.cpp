/*
 * Turns each case into a folder of data files, runs the content check on it and compares exit
 * status and messages. The world is copied per case, so additions do not pile up.
 */
#include "ContentWorld.h"

#include <gtest/gtest.h>

#include <fstream>

#include "TestPaths.h"
#include "ToolRun.h"

namespace contenttest {

void expectContentCheck(const std::filesystem::path& dir, const std::map<std::string, std::string>& world,
                        const std::vector<WorldCase>& cases) {
    int runs = 0;
    for (const WorldCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, std::string> files = world;
        // A file the world lacks is created here, so its text must bring its own header line.
        for (const auto& [file, text] : c.changes) files[file] += text;
        const std::filesystem::path data = dir / ("data" + std::to_string(++runs));
        std::filesystem::create_directories(data);
        // The temporary stream closes at the end of the statement, so the files are complete
        // before the tool starts.
        for (const auto& [name, text] : files) std::ofstream(data / name) << text;
        const ToolRun run = ToolRun::run("tools/content-check/content-check",
                                         {"--data", data.string(), "--player-schema",
                                          (testsupport::sourceDir() / "content/player/schema.sql").string()},
                                         dir / "errors.txt");
        if (c.problems.empty()) {
            EXPECT_EQ(run.status, 0) << run.errors;
            continue;
        }
        EXPECT_EQ(run.status, 1) << run.errors;
        // Only the expected parts are searched for; further messages do not fail the case.
        for (const std::string& problem : c.problems)
            EXPECT_NE(run.errors.find(problem), std::string::npos) << run.errors;
    }
}

}  // namespace contenttest
