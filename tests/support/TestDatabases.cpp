/*
 * Sets up throwaway game databases for tests and helps a test drive and observe the game around
 * them. Building a TestDatabases makes a temporary folder and fills it from the schema files of
 * the source tree; a test then points the shared file lookup at that folder through the search
 * paths. The other helpers take a database that is already open, or work on the shared event
 * manager, so events reach a recorder only while frames are run or the test executes the queue
 * itself.
 */
#include "TestDatabases.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Mapping/Database.h"
#include "Mapping/SQLiteSelect.h"
#include "Mapping/Transaction.h"
#include "platform/files/FileUtils.h"
#include "platform/testing/TestHarness.h"

namespace testsupport {

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

void buildDatabase(const std::filesystem::path& path, const std::string& schemaFile, const std::string& rows) {
    const std::string schema = readFile(sourceDir() / "content" / schemaFile);
    // A file that cannot be opened also reads as an empty string, so a wrong name stops here,
    // before a folder or database is made.
    if (schema.empty()) throw std::runtime_error("missing schema " + schemaFile);
    // SQLite creates a missing file but not the folders above it.
    std::filesystem::create_directories(path.parent_path());
    marrowdin::Database db(path.string());
    db.dbExecQuery(schema);
    if (!rows.empty()) db.dbExecQuery(rows);
}

// root_ is declared first in the class, so it already exists when the other two paths are derived
// from it.
TestDatabases::TestDatabases(const std::string& prefix, const std::string& masterRows)
    : root_(prefix), assets_(root_.path() / "assets"), writable_(root_.path() / "writable") {
    std::filesystem::create_directories(writable_);
    buildDatabase(assets_ / "data" / "gameMaster.sqlite3", "master/schema.sql", masterRows);
    buildDatabase(assets_ / "data" / "game.sqlite3", "player/schema.sql", std::string());
}

std::vector<std::string> TestDatabases::searchPaths() const {
    return {assets_.string() + "/", (assetsDir() / "resources-small").string() + "/"};
}

void TestDatabases::putAheadOfSearchPaths() const {
    std::vector<std::string> paths = platform::FileUtils::shared().getSearchPaths();
    paths.insert(paths.begin(), assets_.string() + "/");
    platform::FileUtils::shared().setSearchPaths(paths);
}

void emptyPlayerTables(marrowdin::Database& db, const std::vector<std::string>& tables) {
    {
        // The block ends the transaction before the records are reloaded.
        marrowdin::Transaction clearing(db);
        for (const std::string& table : tables) db.dbExecQuery("DELETE FROM " + table + ";");
        clearing.commit();
    }
    // Every remembered record reads its row again; the rows just deleted leave the caches that
    // still hold them.
    db.reloadLiveRecords();
}

std::string snapshotTables(marrowdin::Database& db, const std::vector<std::string>& tables) {
    std::string text;
    for (const std::string& table : tables) {
        // Sorting by id makes two snapshots comparable as plain strings; a table without an id
        // column cannot be used here.
        marrowdin::SQLiteSelect select(db.handle(), "SELECT * FROM " + table + " ORDER BY id;");
        text += "[" + table + "]\n";
        while (select.step()) {
            for (int column = 0; column < select.column_count(); ++column)
                text += select.get_name(column) + "=" + select.get_text(column) + " ";
            text += "\n";
        }
    }
    return text;
}

void runFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        event::EventManager::sharedManager()->execute(0);
        platform::TestHarness::step();
    }
}

platform::RefPtr<BusRecorder> BusRecorder::listen(const std::vector<std::string>& keys) {
    platform::RefPtr<BusRecorder> recorder(new BusRecorder());
    // The RefPtr holds its own reference, so the one from new is given back and the returned
    // pointer is the owner.
    recorder->release();
    for (const std::string& key : keys) event::EventManager::sharedManager()->addListener(key.c_str(), recorder.get());
    return recorder;
}

// The object is kept as a plain pointer without a reference: compare it, but do not follow it once
// its owner may have let go.
void BusRecorder::onEvent(event::Event* event) { heard.push_back({event->getKey(), event->getObject()}); }

int BusRecorder::count(const std::string& key) const {
    int n = 0;
    for (const Heard& h : heard) n += h.key == key ? 1 : 0;
    return n;
}

std::vector<std::string> BusRecorder::keys() const {
    std::vector<std::string> all;
    for (const Heard& h : heard) all.push_back(h.key);
    return all;
}

}  // namespace testsupport
