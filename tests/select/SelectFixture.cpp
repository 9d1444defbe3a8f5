/*
 * Supplies the shared stage and helpers for the selection tests. SetUp starts the headless stage
 * with empty piece and shop tables, and TearDown expects it to finish with a count of zero. In
 * between, tests write pieces straight to the database, put windows in the scene, tap them through
 * the test harness and read back panel states. A recorder on the event bus notes what the windows
 * and panels send.
 */
#include "SelectFixture.h"

#include <filesystem>

#include "Event/EventManager.h"
#include "Manager/DataManager.h"
#include "Mapping/Database.h"
#include "Model/_UserItem.h"
#include "TestPaths.h"
#include "UI/ItemSelectWindowBase.h"
#include "platform/app/Director.h"
#include "platform/app/View.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/Clock.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/ControlButton.h"
#include "platform/testing/TestHarness.h"

// The recorder is autoreleased, so the caller gets a borrowed pointer and must not release it.
SelectRecorder* SelectRecorder::create(const std::vector<std::string>& keys) {
    auto* recorder = new SelectRecorder();
    recorder->autorelease();
    for (const std::string& key : keys) event::EventManager::sharedManager()->addListener(key.c_str(), recorder);
    return recorder;
}

// The canceled flag is read here because the same window can be closed again later with another
// result. For a sender that is not a window it stays false. The object is stored as a plain
// pointer, so an entry does not keep its sender alive.
void SelectRecorder::onEvent(event::Event* e) {
    bool canceled = false;
    if (auto* window = platform::dyncast<myui::ItemSelectWindowBase>(e->getObject())) canceled = window->getCanceled();
    heard.push_back({e->getKey(), e->getObject(), canceled});
}

std::vector<std::string> SelectRecorder::keys(bool withSound) const {
    std::vector<std::string> all;
    for (const Heard& h : heard)
        if (withSound || h.key != "se_start") all.push_back(h.key);
    return all;
}

namespace {

// One writable folder per process: the shared database connections live as long as the process.
const std::filesystem::path& writableFolder() {
    static testsupport::TempDir folder("alchemy-select");
    return folder.path();
}

}  // namespace

void SelectTest::SetUp() {
    // The folder is shared by the whole process, so rows written by an earlier test would still be
    // there without this.
    stage_.start(writableFolder(), [] { runSql("DELETE FROM user_item; DELETE FROM user_shop_item;"); });
}

void SelectTest::TearDown() { EXPECT_EQ(stage_.finish(), 0) << "platform objects leaked by this test"; }

SelectRecorder* SelectTest::listen(const std::vector<std::string>& keys) {
    std::vector<std::string> all = keys;
    // Sound is always recorded, but keys() hides it unless asked, so tests can compare event lists
    // without counting button sounds.
    all.push_back("se_start");
    return SelectRecorder::create(all);
}

// Ids follow the order of the arguments, while the grid sorts by quality. Only when qualities are
// passed in ascending order does ids[k] belong to panel k.
std::vector<std::int64_t> SelectTest::addPieces(int itemId, const std::vector<int>& qualities) {
    std::vector<std::int64_t> ids;
    for (const int quality : qualities) ids.push_back(model::_UserItem::addItem(itemId, quality).get_id());
    return ids;
}

void SelectTest::show(platform::Scene* scene, myui::ItemSelectWindowBase* window) {
    window->setPosition(160, 240);
    scene->addChild(window);
    platform::TestHarness::step();
}

void SelectTest::tapPanel(myui::ItemSelectPanel* panel) {
    platform::TestHarness::tap(panel->getButton());
}

// Fillers are included, so the result is as long as the grid and not as the list of pieces.
std::vector<bool> SelectTest::selection(const myui::ItemSelectWindowBase* window) {
    std::vector<bool> selected;
    for (const auto& panel : window->getPanels()) selected.push_back(panel->getSelected());
    return selected;
}

std::vector<std::int64_t> SelectTest::pieceIds(const myui::ItemSelectWindowBase* window) {
    std::vector<std::int64_t> ids;
    for (const auto& panel : window->getPanels()) ids.push_back(panel->getPieceId());
    return ids;
}

void SelectTest::runSql(const std::string& sql) {
    manager::DataManager::sharedManager()->getGameDataConnection().dbExecQuery(sql);
}

// Searches depth first, testing a node before its children. A button with another title does not
// end the search; its children are looked through as well. The title must match exactly.
platform::ControlButton* SelectTest::buttonTitled(platform::Node* node, const std::string& title) {
    if (auto* button = platform::dyncast<platform::ControlButton>(node))
        if (button->getTitleForState(platform::ControlState::Normal) == title) return button;
    for (const auto& child : node->getChildren())
        if (platform::ControlButton* found = buttonTitled(child.get(), title)) return found;
    return nullptr;
}
