#include <gtest/gtest.h>

#include <string>

#include "Scene/AlchemyLayoutExpectations.h"
#include "TestPaths.h"
#include "platform/layout/LayoutChecker.h"
#include "platform/layout/LayoutExpectations.h"

namespace {

// The screen's, the window's and the effect's documents must supply every member, handler and
// sequence their classes bind, of the right kind.
TEST(AlchemyDocuments, SupplyEveryMemberHandlerAndSequence) {
    platform::layout::LayoutExpectations table;
    scene::registerAlchemyLayoutExpectations(table);
    const auto report =
        platform::layout::LayoutChecker(testsupport::sourceDir() / "content/layouts", "kivo/").check(table);
    std::string problems;
    for (const std::string& p : report.problems) problems += p + "\n";
    EXPECT_TRUE(report.ok()) << problems;
    EXPECT_EQ(report.expectations, 3);
}

}  // namespace
