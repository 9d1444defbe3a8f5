#include "SpriteFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Manager/DataManager.h"
#include "Mapping/Database.h"
#include "TestPaths.h"
#include "platform/files/FileUtils.h"
#include "platform/render/PngImage.h"
#include "platform/testing/TestHarness.h"

namespace spritetest {

namespace {

constexpr std::uint64_t kMultiplier = 0x5DEECE66DULL;
constexpr std::uint64_t kIncrement = 0xB;
constexpr std::uint64_t kMask = (1ULL << 48) - 1;

std::uint64_t pack(const Generator::State& s) {
    return static_cast<std::uint64_t>(s[0]) | static_cast<std::uint64_t>(s[1]) << 16 |
           static_cast<std::uint64_t>(s[2]) << 32;
}

Generator::State unpack(std::uint64_t x) {
    return {static_cast<std::uint16_t>(x & 0xFFFF), static_cast<std::uint16_t>((x >> 16) & 0xFFFF),
            static_cast<std::uint16_t>((x >> 32) & 0xFFFF)};
}

void set(const Generator::State& state) {
    unsigned short seed[3] = {state[0], state[1], state[2]};
    seed48(seed);
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void buildDatabase(const std::filesystem::path& path, const std::string& schemaFile, const std::string& rows) {
    const std::string schema = readFile(testsupport::sourceDir() / "content" / schemaFile);
    if (schema.empty()) throw std::runtime_error("missing schema " + schemaFile);
    std::filesystem::create_directories(path.parent_path());
    marrowdin::Database db(path.string());
    db.dbExecQuery(schema);
    if (!rows.empty()) db.dbExecQuery(rows);
}

struct Folders {
    testsupport::TempDir root{"alchemy-sprites"};
    std::filesystem::path assets = root.path() / "assets";
    std::filesystem::path writable = root.path() / "writable";
    Folders() {
        std::filesystem::create_directories(writable);
        buildDatabase(assets / "data" / "gameMaster.sqlite3", "master/schema.sql",
                      "INSERT INTO Chara (id, name, city_id, sprite_name, full_name) VALUES "
                      "(1, 'Rina', 1, 'rina', 'Rina'), (2, 'Narrow', 1, 'narrow', 'Narrow'), "
                      "(3, 'Ghost', 1, 'ghost', 'Ghost');");
        buildDatabase(assets / "data" / "game.sqlite3", "player/schema.sql", std::string());
        // Three cells across, four rows: the older, narrow kind of walk sheet.
        std::filesystem::create_directories(assets / "alchemy" / "chara");
        platform::PngImage narrow(96, 128, platform::Color4B(200, 120, 60, 255));
        if (!narrow.save((assets / "alchemy" / "chara" / "narrow.png").string()))
            throw std::runtime_error("cannot write the narrow sheet");
    }
};

const Folders& folders() {
    static auto* shared = new Folders();
    return *shared;
}

}  // namespace

platform::RefPtr<Recorder> Recorder::listen(const std::vector<std::string>& keys) {
    platform::RefPtr<Recorder> recorder(new Recorder());
    recorder->release();
    for (const std::string& key : keys) event::EventManager::sharedManager()->addListener(key.c_str(), recorder.get());
    return recorder;
}

void Recorder::onEvent(event::Event* event) { heard.push_back({event->getKey(), event->getObject()}); }

std::vector<std::string> Recorder::keys() const {
    std::vector<std::string> all;
    for (const Heard& h : heard) all.push_back(h.key);
    return all;
}

void Generator::reset() { set({0, 0, 0}); }

Generator::State Generator::state() {
    unsigned short probe[3] = {0, 0, 0};
    const unsigned short* old = seed48(probe);
    const State current = {old[0], old[1], old[2]};
    set(current);
    return current;
}

void Generator::forceNext(long value) {
    // Multiplying by the inverse of the multiplier steps the generator back one draw.
    std::uint64_t inverse = kMultiplier;
    for (int i = 0; i < 6; ++i) inverse *= 2 - kMultiplier * inverse;
    const std::uint64_t next = (static_cast<std::uint64_t>(value) << 17) & kMask;
    set(unpack(((next - kIncrement) * inverse) & kMask));
}

long Generator::drawsSince(const State& from, long limit) {
    const std::uint64_t target = pack(state());
    std::uint64_t x = pack(from);
    for (long n = 0; n <= limit; ++n) {
        if (x == target) return n;
        x = (kMultiplier * x + kIncrement) & kMask;
    }
    return -1;
}

void SpriteTest::SetUp() {
    stage_.start(folders().writable, [] {
        platform::FileUtils::shared().setSearchPaths(
            {folders().assets.string() + "/", (testsupport::assetsDir() / "resources-small").string() + "/"});
        manager::DataManager::sharedManager()->getMasterDataConnection();
    });
    Generator::reset();
}

void SpriteTest::TearDown() { EXPECT_EQ(stage_.finish(), 0) << "platform objects leaked by this test"; }

void SpriteTest::frame(int frames) {
    for (int i = 0; i < frames; ++i) {
        event::EventManager::sharedManager()->execute(0);
        platform::TestHarness::step();
    }
}

}  // namespace spritetest
