/*
 * Writes a small layout whose members have unsuitable node kinds, loads it into an entry and
 * captures the log meanwhile. The getters must then return null, and later calls on the entry must
 * cope with that.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "UI/TapItem.h"
#include "WidgetFixture.h"
#include "platform/base/Log.h"

namespace {

using WrongMemberKindTest = WidgetTest;

// A document that binds members to nodes of the wrong kind: the item logs where and keeps going.
TEST_F(WrongMemberKindTest, IsLoggedAndLeftUnset) {
    testsupport::TempDir folder("alchemy-widget-docs");
    std::filesystem::create_directories(folder.path() / "kivo/test");
    std::ofstream(folder.path() / "kivo/test/WrongKinds.json")
        << R"({"root": {"kind": "Node", "size": [100, 40],
        "children": [{"kind": "Sprite", "member": "button"}, {"kind": "Node", "member": "name"},
                     {"kind": "TtfLabel", "member": "icon", "text": "", "font": "Arial", "fontSize": 10}]}})";
    // Lets the relative name "kivo/test/WrongKinds" be found inside the temporary folder.
    platform::FileUtils::shared().addSearchPath(folder.str() + "/");
    std::vector<std::string> logged;
    platform::Log::setSink([&](platform::LogLevel, const std::string& line) { logged.push_back(line); });

    myui::TapItem* item = myui::TapItem::create();
    item->setup("kivo/test/WrongKinds", 1, 0, "Moonleaf", 2);
    scene()->addChild(item);
    // These three calls concern the button, the icon and the name label, all of which are unset,
    // so each must get by without its node.
    item->setEnable(false);
    item->setShadowSprite(true);
    item->setName("Sunroot");
    // The sink refers to the local vector, so it is removed before that goes out of scope.
    platform::Log::setSink(nullptr);

    EXPECT_EQ(item->getButton(), nullptr);
    EXPECT_EQ(item->getNameLabel(), nullptr);
    EXPECT_EQ(item->getIcon(), nullptr);
    int reports = 0;
    for (const std::string& line : logged)
        if (line.find("TapItemBase.cpp function:onAssignMember line:") != std::string::npos) ++reports;
    // One report for each of the three mismatched children.
    EXPECT_EQ(reports, 3);
    EXPECT_EQ(item->getColorName(), platform::Color3B::white());
}

}  // namespace
