/*
 * Prepares the files that start-up tests read: a master database with a few rows and a player
 * database with tables only, both built from the project's schema files in a temporary folder. The
 * first call builds them and registers their removal at process exit. Later calls reuse the files
 * and only set the paths again.
 */
#include "ShellData.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

#include "Mapping/Database.h"
#include "TestPaths.h"
#include "platform/files/FileUtils.h"

namespace shelltest {

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, not an error; buildDatabase() relies on this
// to detect a missing schema.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The folder must exist before the database file is opened in it. The connection is local and is
// closed on return, before build() copies the file.
void buildDatabase(const fs::path& path, const std::string& schemaFile, const std::string& rows) {
    const std::string schema = readFile(testsupport::sourceDir() / "content" / schemaFile);
    if (schema.empty()) throw std::runtime_error("missing schema " + schemaFile);
    fs::create_directories(path.parent_path());
    marrowdin::Database db(path.string());
    db.dbExecQuery(schema);
    if (!rows.empty()) db.dbExecQuery(rows);
}

// The upgrade rows show whether order is kept: from 300, ids 1 and 3 in order give (300 + 5) * 2 =
// 610, while the reverse gives 605. Ids 2 and 3 share version 3, so both must run for that
// version.
const char* kMasterRows =
    "INSERT INTO Chara (id, name, city_id, sprite_name, full_name) VALUES "
    "(1, 'Lina', 1, 'lina', 'Lina Ashgrove');"
    "INSERT INTO update_sql (id, version, sql) VALUES "
    "(1, 2, 'UPDATE user SET money = money + 5;'),"
    "(2, 3, 'UPDATE user SET title = 7;'),"
    "(3, 3, 'UPDATE user SET money = money * 2;');";

fs::path build() {
    std::random_device random;
    // The random suffix keeps test processes that run at the same time out of each other's
    // folders.
    const fs::path root = fs::temp_directory_path() / ("alchemy-shell-" + std::to_string(random()));
    const fs::path small = root / "resources-small" / "data";
    buildDatabase(small / "gameMaster.sqlite3", "master/schema.sql", kMasterRows);
    buildDatabase(small / "game.sqlite3", "player/schema.sql", "");
    const fs::path large = root / "resources-large" / "data";
    fs::create_directories(large);
    fs::copy_file(small / "gameMaster.sqlite3", large / "gameMaster.sqlite3");
    fs::copy_file(small / "game.sqlite3", large / "game.sqlite3");
    fs::create_directories(root / "writable");
    return root;
}

}  // namespace

fs::path useStartUpData() {
    static const fs::path* root = [] {
        // Never destroyed: the clean-up at exit still reads it.
        static const fs::path* built = new fs::path(build());
        // atexit takes a plain function, so the lambda captures nothing and reaches the path
        // through the static pointer. The error_code overload keeps a failed removal from throwing
        // during exit.
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(*built, ignored);
        });
        return built;
    }();
    // Set on each call, not just the first, because other tests in the process change the search
    // path.
    platform::FileUtils::shared().setWritablePath((*root / "writable").string() + "/");
    platform::FileUtils::shared().setSearchPaths({(*root / "resources-small").string() + "/"});
    return *root;
}

}  // namespace shelltest
