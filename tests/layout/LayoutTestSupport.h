#pragma once

#include <gtest/gtest.h>

#include <algorithm>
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
        platform::TestHarness::resetPlatform();
        platform::Log::setSink({});
    }

    int errorsContaining(const std::string& text) const {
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
