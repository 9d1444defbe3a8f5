/*
 * Checks that the databases in each asset folder are encrypted: no plain SQLite header, no reading
 * without the key, and tables visible with it.
 */
#include "KeyedDatabase.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>

namespace {

const char* const kDatabases[] = {"data/gameMaster.sqlite3", "data/game.sqlite3"};

// Gives at most `n` bytes. The string is cut to what was really read, so a short file yields fewer
// and one that cannot be opened yields none.
std::string firstBytes(const std::filesystem::path& file, std::size_t n) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes(n, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(n));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

}  // namespace

TEST(ContentEncryption, BothDatabasesOpenOnlyWithThePassphrase) {
    for (const auto& folder : contenttest::assetFolders()) {
        for (const char* name : kDatabases) {
            std::filesystem::path file = folder / name;
            SCOPED_TRACE(file.string());
            // A plain SQLite file starts with this header; an encrypted one is noise from byte 0.
            EXPECT_NE(firstBytes(file, 16), std::string("SQLite format 3\0", 16));

            // Opening without the key does not fail yet, as SQLite reads the file only when a
            // query needs it; hence the throw is expected from `query`.
            contenttest::KeyedDatabase unkeyed(file, false);
            EXPECT_THROW(unkeyed.query("SELECT count(*) FROM sqlite_master;"), std::runtime_error);

            contenttest::KeyedDatabase keyed(file);
            EXPECT_FALSE(keyed.scalar("PRAGMA cipher_version;").empty());
            EXPECT_GT(std::stoi(keyed.scalar("SELECT count(*) FROM sqlite_master WHERE type='table';")), 0);
        }
    }
}
