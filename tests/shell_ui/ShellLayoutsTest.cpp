/*
 * Fills a table with the shell screens' layout expectations, has a checker compare it with the
 * documents under content/layouts, and prints the problems it reports, one per line, when the
 * report is not ok.
 */
#include <gtest/gtest.h>

#include <string>

#include "Layer/ShellLayoutExpectations.h"
#include "TestPaths.h"
#include "platform/layout/LayoutChecker.h"
#include "platform/layout/LayoutExpectations.h"

namespace {

TEST(ShellLayouts, DocumentsCarryEveryBoundMemberAndHandler) {
    platform::layout::LayoutExpectations table;
    layer::registerShellLayoutExpectations(table);
    EXPECT_EQ(table.entries().size(), 5u);
    auto report = platform::layout::LayoutChecker(testsupport::sourceDir() / "content/layouts", "kivo/").check(table);
    std::string problems;
    for (const auto& p : report.problems) problems += p + "\n";
    EXPECT_TRUE(report.ok()) << problems;
    EXPECT_EQ(report.expectations, 5);
}

}  // namespace
