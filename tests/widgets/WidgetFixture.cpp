#include "WidgetFixture.h"

#include <filesystem>

#include "platform/base/Values.h"

void EventRecorder::onEvent(event::Event* e) {
    std::string text;
    if (auto* s = platform::dyncast<platform::String>(e->getObject())) text = s->str();
    heard.push_back({e->getKey(), e->getObject(), text});
    if (onHeard) onHeard(e);
}

namespace {

// One writable folder per process: the shared database connections live as long as the process.
const std::filesystem::path& writableFolder() {
    static testsupport::TempDir folder("alchemy-widgets");
    return folder.path();
}

}  // namespace

void WidgetTest::SetUp() { stage_.start(writableFolder()); }

void WidgetTest::TearDown() { EXPECT_EQ(stage_.finish(), 0) << "platform objects leaked by this test"; }

EventRecorder* WidgetTest::listen(std::vector<std::string> keys) {
    keys.push_back("se_start");
    return EventRecorder::create(keys);
}
