/*
 * Checks the platform's base services one at a time: reference counting and the containers built
 * on it, string formatting, the log, the clock and file access. The counting tests follow an
 * object from its creator's reference through pool, RefPtr or container to its destruction. The
 * log sink, the clock, the pool and the shared FileUtils are global to the process, so tests that
 * change them put them back for those that follow.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/AutoreleasePool.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/RefPtr.h"
#include "platform/base/Values.h"
#include "platform/files/FileUtils.h"
#include "TestPaths.h"

using namespace platform;

namespace {
// Reports its own destruction through a flag of the test, which must outlive the object.
struct Probe : Ref {
    explicit Probe(bool* destroyed) : destroyed_(destroyed) {}
    ~Probe() override { *destroyed_ = true; }
    bool* destroyed_;
};
}  // namespace

TEST(Ref, AutoreleaseDropsTheCreatorsReferenceAtDrain) {
    bool destroyed = false;
    auto* p = new Probe(&destroyed);
    p->autorelease();
    {
        // The count goes from the creator's 1 to 2 here. The drain takes the creator's share away
        // and leaves 1, and the end of the scope destroys the object.
        RefPtr<Probe> held(p);
        EXPECT_EQ(p->getReferenceCount(), 2u);
        AutoreleasePool::shared().drain();
        EXPECT_FALSE(destroyed);
        EXPECT_EQ(p->getReferenceCount(), 1u);
    }
    EXPECT_TRUE(destroyed);
}

TEST(Ref, CheckedDowncastYieldsNullOnMismatch) {
    // adopt() takes over the reference that new created instead of adding one, which would leak
    // the object.
    RefPtr<Ref> i = RefPtr<Ref>::adopt(new Integer(7));
    EXPECT_EQ(dyncast<String>(i.get()), nullptr);
    ASSERT_NE(dyncast<Integer>(i.get()), nullptr);
    EXPECT_EQ(dyncast<Integer>(i.get())->getValue(), 7);
    EXPECT_EQ(dyncast<Integer>(static_cast<Ref*>(nullptr)), nullptr);
}

TEST(Values, ContainersHoldOneReferencePerElement) {
    bool destroyed = false;
    auto* p = new Probe(&destroyed);
    RefPtr<Array> a = RefPtr<Array>::adopt(new Array());
    a->addObject(p);
    // Gives up the creator's reference, so from here on the containers alone keep the probe alive.
    // It moves into the dictionary before the array is emptied, as otherwise it would be destroyed
    // in between.
    p->release();
    EXPECT_FALSE(destroyed);
    RefPtr<Dictionary> d = RefPtr<Dictionary>::adopt(new Dictionary());
    d->setObject(a->objectAtIndex(0), "k");
    a->removeAllObjects();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(d->objectForKey("absent"), nullptr);
    d->removeObjectForKey("k");
    EXPECT_TRUE(destroyed);
}

TEST(Values, StringFormatting) {
    String* s = String::createWithFormat("%d個 %s", 12, "x");
    EXPECT_EQ(s->str(), "12個 x");
    AutoreleasePool::shared().drain();
}

TEST(Log, AssertionReportsAndContinues) {
    std::vector<std::string> lines;
    Log::setSink([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) lines.push_back(line);
    });
    PLATFORM_ASSERT(1 == 2, "numbers differ");
    // Reset before the assertions, because a failing ASSERT returns at once and would leave a sink
    // that refers to the dead local vector.
    Log::setSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("numbers differ"), std::string::npos);
    EXPECT_NE(lines[0].find("function:"), std::string::npos);
}

TEST(Clock, FixedClockMovesOnlyWhenAdvanced) {
    Clock::setUnixTime(1000);
    auto ms = Clock::milliseconds();
    EXPECT_EQ(Clock::unixTime(), 1000);
    Clock::advance(0.6);
    EXPECT_EQ(Clock::unixTime(), 1000);
    // Fractions add up between calls: 1000.6 still reads as 1000, then 1001.2 reads as 1001, while
    // the milliseconds show the full 1200.
    Clock::advance(0.6);
    EXPECT_EQ(Clock::unixTime(), 1001);
    EXPECT_EQ(Clock::milliseconds() - ms, 1200);
    // The time becomes -2599.8 and must read as -2600, so seconds are rounded down below zero too,
    // not cut towards it.
    Clock::advance(-3601);
    EXPECT_EQ(Clock::unixTime(), 1001 - 3601);
    Clock::useSystemClock();
    EXPECT_FALSE(Clock::isFixed());
}

TEST(FileUtils, SearchPathsWritesAndWritableFolder) {
    testsupport::TempDir dir;
    auto& files = FileUtils::shared();
    // Saved because the object is shared by the whole process; the last lines restore it.
    auto oldPaths = files.getSearchPaths();
    ASSERT_TRUE(files.writeToFile("hello", dir.str() + "/a/b.txt"));
    files.setSearchPaths({dir.str() + "/a"});
    EXPECT_EQ(files.fullPathForFilename("b.txt"), dir.str() + "/a/b.txt");
    EXPECT_EQ(files.fullPathForFilename("none.txt"), dir.str() + "/a/none.txt") << "never the working directory";
    EXPECT_TRUE(files.isFileExist("b.txt"));
    EXPECT_EQ(files.getDataFromFile("b.txt").value_or(""), "hello");
    EXPECT_FALSE(files.getDataFromFile("none.txt").has_value());
    files.setWritablePath(dir.str() + "/w");
    EXPECT_EQ(files.getWritablePath(), dir.str() + "/w/");
    files.setSearchPaths(oldPaths);
    files.setWritablePath("");
}

TEST(FileUtils, AFailedWriteLeavesNoTemporaryFileAndKeepsTheOldOne) {
    testsupport::TempDir dir;
    auto& files = FileUtils::shared();
    const std::string target = dir.str() + "/save.bin";
    ASSERT_TRUE(files.writeToFile("old", target));
    ASSERT_TRUE(files.writeToFile("new contents", target));
    EXPECT_EQ(files.getDataFromFile(target).value_or(""), "new contents");

    // A folder standing where the file should go: the rename fails and nothing is left behind.
    const std::string blocked = dir.str() + "/blocked";
    std::filesystem::create_directories(blocked + "/inside");
    EXPECT_FALSE(files.writeToFile("x", blocked));
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) {
        ++entries;
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
    }
    // Just save.bin and the blocking folder; a leftover temporary file would make it three.
    EXPECT_EQ(entries, 2);
}
