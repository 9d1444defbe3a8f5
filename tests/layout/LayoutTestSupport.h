/*
 * Gives layout tests a shared fixture and a generator for documents that include one another.
 * SetUp resets the platform, installs a log sink, then makes a scene and steps one frame; from
 * then on, error lines gather in one vector that the query helpers read. The sink holds a pointer
 * to the fixture, so it has to be taken out before the fixture is destroyed, which TearDown does.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/app/Director.h"
#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/Scene.h"
#include "platform/testing/TestHarness.h"
#include "TestPaths.h"

namespace layouttest {

inline std::string fixtures() { return (testsupport::sourceDir() / "tests/layout/fixtures").string(); }

/// Writes `levels` documents PREFIX0.json … into `folder`, each including the next ten times; the
/// last holds ten `leaf` nodes. 10^levels nodes in all.
inline void writeIncludeFanOut(const std::filesystem::path& folder, const std::string& prefix, int levels,
                               const std::string& leaf) {
    for (int level = 0; level < levels; ++level) {
        std::string children;
        for (int i = 0; i < 10; ++i) {
            if (i) children += ",";
            // With levels = 2 and prefix P, P0 includes P1 ten times and P1, being the last, holds
            // ten leaves, so loading P0 gives 100 leaves.
            children += level + 1 < levels ? R"({"kind": "SubDocument", "file": ")" + prefix + std::to_string(level + 1) + "\"}" : leaf;
        }
        std::ofstream(folder / (prefix + std::to_string(level) + ".json")) << R"({"root": {"kind": "Node", "children": [)" + children + "]}}";
    }
}

/// \brief A clean platform with the good fixtures on the search path, a running scene and the
/// platform log captured.
class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::TestHarness::resetPlatform();
        platform::FileUtils::shared().setSearchPaths({fixtures() + "/good/"});
        platform::Log::setSink([this](platform::LogLevel level, const std::string& line) {
            if (level == platform::LogLevel::Error) errors.push_back(line);
        });
        scene = platform::Scene::create();
        platform::Director::getInstance().runWithScene(scene);
        platform::TestHarness::step(1);
    }

    void TearDown() override {
        // The reset runs while the sink is still in place, so errors logged during it are captured
        // too.
        platform::TestHarness::resetPlatform();
        platform::Log::setSink({});
    }

    int errorsContaining(const std::string& text) const {
        // Counts matching lines, so a line that holds the text twice still counts once.
        return static_cast<int>(std::count_if(errors.begin(), errors.end(),
                                              [&](const std::string& e) { return e.find(text) != std::string::npos; }));
    }

    std::string allErrors() const {
        std::string s;
        for (const auto& e : errors) s += e + "\n";
        return s;
    }

    platform::Scene* scene = nullptr;
    std::vector<std::string> errors;
};

}  // namespace layouttest
