/*
 * Steers the C library's 48-bit random generator for sprite tests and gives each test a fresh
 * headless stage. The generator code treats the state as one 48-bit number, packed from three
 * 16-bit words, and runs the generator's own step forwards or backwards on it. The tests share one
 * data folder, built on first use; the generator is reset last in the set-up, so draws made while
 * the stage starts don't count.
 */
#include "SpriteFixture.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "Manager/DataManager.h"
#include "platform/files/FileUtils.h"
#include "platform/render/PngImage.h"

namespace spritetest {

namespace {

// One draw is x' = (multiplier * x + increment) mod 2^48, the step of the drand48 family.
constexpr std::uint64_t kMultiplier = 0x5DEECE66DULL;
constexpr std::uint64_t kIncrement = 0xB;
constexpr std::uint64_t kMask = (1ULL << 48) - 1;

// The low word comes first, as in the array seed48() takes and returns.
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

/// Besides the database, a three-cell sheet: the older, narrow kind of walk sheet.
struct Folders : testsupport::TestDatabases {
    Folders()
        : TestDatabases("alchemy-sprites",
                        "INSERT INTO Chara (id, name, city_id, sprite_name, full_name) VALUES "
                        "(1, 'Rina', 1, 'rina', 'Rina'), (2, 'Narrow', 1, 'narrow', 'Narrow'), "
                        "(3, 'Ghost', 1, 'ghost', 'Ghost');") {
        std::filesystem::create_directories(assets() / "alchemy" / "chara");
        platform::PngImage narrow(96, 128, platform::Color4B(200, 120, 60, 255));
        if (!narrow.save((assets() / "alchemy" / "chara" / "narrow.png").string()))
            throw std::runtime_error("cannot write the narrow sheet");
    }
};

const Folders& folders() {
    // Never deleted, so no destructor runs at exit while a connection may still use the folder.
    static auto* shared = new Folders();
    return *shared;
}

}  // namespace

void Generator::reset() { set({0, 0, 0}); }

Generator::State Generator::state() {
    unsigned short probe[3] = {0, 0, 0};
    // seed48() can only read the state by replacing it. Its result points to the library's own
    // buffer, so the words are copied before the state is put back with a second call.
    const unsigned short* old = seed48(probe);
    const State current = {old[0], old[1], old[2]};
    set(current);
    return current;
}

void Generator::forceNext(long value) {
    // Multiplying by the inverse of the multiplier steps the generator back one draw.
    std::uint64_t inverse = kMultiplier;
    // Newton's iteration modulo 2^64: an odd number is its own inverse in the lowest 3 bits, and
    // each round doubles the correct bits (6, 12, 24, 48, 96), so six rounds suffice.
    for (int i = 0; i < 6; ++i) inverse *= 2 - kMultiplier * inverse;
    // lrand48() returns the top 31 of the 48 bits, so the value sits above 17 zero bits: 1 becomes
    // 0x20000. For 0 the subtraction below wraps, which the mask makes right modulo 2^48.
    const std::uint64_t next = (static_cast<std::uint64_t>(value) << 17) & kMask;
    set(unpack(((next - kIncrement) * inverse) & kMask));
}

long Generator::drawsSince(const State& from, long limit) {
    const std::uint64_t target = pack(state());
    std::uint64_t x = pack(from);
    // The states are compared before stepping, so no draw at all gives 0; -1 means the target was
    // not met within the limit.
    for (long n = 0; n <= limit; ++n) {
        if (x == target) return n;
        x = (kMultiplier * x + kIncrement) & kMask;
    }
    return -1;
}

void SpriteTest::SetUp() {
    stage_.start(folders().writable(), [] {
        // This has to happen inside the callback: the stage sets its own search paths first, and
        // what the connection creates must exist before live objects are counted.
        platform::FileUtils::shared().setSearchPaths(folders().searchPaths());
        manager::DataManager::sharedManager()->getMasterDataConnection();
    });
    Generator::reset();
}

void SpriteTest::TearDown() { EXPECT_EQ(stage_.finish(), 0) << "platform objects leaked by this test"; }


}  // namespace spritetest
