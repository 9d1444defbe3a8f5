/*
 * Checks the layout documents on disk against the members and handlers that the selection windows
 * and panels register.
 */
#include <gtest/gtest.h>

#include "TestPaths.h"
#include "UI/ItemSelectLayoutExpectations.h"
#include "platform/layout/LayoutChecker.h"
#include "platform/layout/LayoutExpectations.h"

namespace {

TEST(ItemSelectLayoutDocuments, SupplyEveryMemberAndHandlerTheWindowsAndPanelsBind) {
    platform::layout::LayoutExpectations table;
    myui::registerItemSelectLayoutExpectations(table);
    const platform::layout::LayoutChecker checker(testsupport::sourceDir() / "content" / "layouts", "kivo/");
    const platform::layout::LayoutChecker::Report report = checker.check(table);
    // Fixes the number of registered expectations, because an empty table would report no
    // problems.
    EXPECT_EQ(report.expectations, 4);
    for (const std::string& problem : report.problems) ADD_FAILURE() << problem;
}

}  // namespace
