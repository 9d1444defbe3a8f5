/*
 * Loads one layout document through the shared cache and checks when it is remembered: the same
 * object comes back while the file is untouched, a rewrite brings a new one, and a removed file
 * gives an error. The test points the shared search paths at a temporary folder, so it has to
 * clear the cache and put the old paths back at the end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/files/FileUtils.h"
#include "platform/layout/LayoutDocument.h"
#include "TestPaths.h"

using platform::layout::LayoutDocument;
using platform::layout::LayoutError;

namespace {
void writeDocument(const std::string& path, const std::string& labelText) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // next load.
    std::ofstream(path) << R"({"format": 1, "root": {"kind": "Node", "children": [{"kind": "TtfLabel", "text": ")"
                        << labelText << R"("}]}})";
}
}  // namespace

// Documents are remembered between loads, but never past a change of their file.
TEST(LayoutDocumentCache, RemembersUntilTheFileChanges) {
    testsupport::TempDir dir;
    auto& files = platform::FileUtils::shared();
    const auto oldPaths = files.getSearchPaths();
    files.setSearchPaths({dir.str()});
    const std::string file = dir.str() + "/Doc.json";
    LayoutError error;

    writeDocument(file, "one");
    auto first = LayoutDocument::loadShared("Doc", error);
    ASSERT_TRUE(first) << error.message;
    EXPECT_EQ(LayoutDocument::loadShared("Doc", error), first);

    writeDocument(file, "three");  // another size, so the change shows whatever the clock's grain
    auto changed = LayoutDocument::loadShared("Doc", error);
    ASSERT_TRUE(changed) << error.message;
    EXPECT_NE(changed, first);
    EXPECT_EQ(changed->root().children.at(0).text, "three");

    std::filesystem::remove(file);
    EXPECT_FALSE(LayoutDocument::loadShared("Doc", error));
    EXPECT_EQ(error.message, "no such layout document");

    LayoutDocument::clearCache();
    files.setSearchPaths(oldPaths);
}
