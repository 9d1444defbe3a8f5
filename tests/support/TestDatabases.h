#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Event/IEventListener.h"
#include "TestPaths.h"
#include "platform/base/Ref.h"
#include "platform/base/RefPtr.h"

namespace marrowdin {
class Database;
}

namespace testsupport {

/// Builds an encrypted database from a schema of content/ and extra statements.
void buildDatabase(const std::filesystem::path& path, const std::string& schemaFile, const std::string& rows);

/// \brief A fresh asset folder holding a master database with the given rows and the empty player
/// template, and a writable folder beside it; removed with the object.
class TestDatabases {
public:
    TestDatabases(const std::string& prefix, const std::string& masterRows);
    const std::filesystem::path& assets() const { return assets_; }
    const std::filesystem::path& writable() const { return writable_; }
    /// The asset folder first, the built small assets behind it.
    std::vector<std::string> searchPaths() const;
    /// Puts the asset folder in front of the search paths in use (those of the frame a stage chose).
    void putAheadOfSearchPaths() const;

private:
    TempDir root_;
    std::filesystem::path assets_;
    std::filesystem::path writable_;
};

/// Empties the player tables and commits, then makes every remembered record read its row again.
void emptyPlayerTables(marrowdin::Database& db, const std::vector<std::string>& tables);
/// Every row of the tables as text, to compare a whole player state.
std::string snapshotTables(marrowdin::Database& db, const std::vector<std::string>& tables);

/// Runs frames of 1/60 s, delivering the bus queue before each as a game screen does.
void runFrames(int frames = 1);

/// \brief Writes down the bus events of the keys it listens to, in order.
class BusRecorder : public platform::Ref, public event::IEventListener {
public:
    struct Heard {
        std::string key;
        platform::Ref* object;
    };
    static platform::RefPtr<BusRecorder> listen(const std::vector<std::string>& keys);
    platform::Ref* ccObject() override { return this; }
    void onEvent(event::Event* event) override;
    int count(const std::string& key) const;
    std::vector<std::string> keys() const;
    std::vector<Heard> heard;
};

}  // namespace testsupport
