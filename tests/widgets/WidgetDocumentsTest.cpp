#include <gtest/gtest.h>

#include "TestPaths.h"
#include "UI/WidgetLayoutExpectations.h"
#include "platform/layout/LayoutChecker.h"
#include "platform/layout/LayoutExpectations.h"

namespace {

// The widgets' documents must supply every member and handler the widgets bind, of the right kind.
TEST(WidgetDocuments, SupplyEveryMemberAndHandlerTheWidgetsBind) {
    platform::layout::LayoutExpectations table;
    myui::registerWidgetLayoutExpectations(table);
    const auto report =
        platform::layout::LayoutChecker(testsupport::sourceDir() / "content/layouts", "kivo/").check(table);
    std::string problems;
    for (const std::string& p : report.problems) problems += p + "\n";
    EXPECT_TRUE(report.ok()) << problems;
    EXPECT_EQ(report.expectations, 19);
}

}  // namespace
