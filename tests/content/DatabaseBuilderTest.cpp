/*
 * Runs the database builder on small source folders and checks both outcomes. A bad source must
 * end the build with a message giving the place and leave no output behind; a good one must
 * produce a keyed database whose texts read back exactly. Each run works in a temporary folder
 * with the game's real schema, so the expected messages depend on its tables and columns.
 */
#include "KeyedDatabase.h"
#include "ToolRun.h"

#include "TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

contenttest::ToolRun runBuilder(const std::vector<std::string>& args, const std::filesystem::path& errorFile) {
    return contenttest::ToolRun::run("tools/db-builder/db-builder", args, errorFile);
}

// Creates missing parent folders first, since an `ofstream` does not. Binary mode keeps the line
// ends as written.
void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace

TEST(ContentDatabaseBuilder, ABadSourceStopsTheBuildNamingFileAndLine) {
    struct Case {
        const char* file;
        const char* text;
        const char* message;  // expected after "<file>:"
    };
    const Case cases[] = {
        {"Title.tsv", "id\tname\texp\tlevel\n1\tApprentice\tmany\t1\n", "Title.tsv:2: column \"exp\": \"many\" is not an integer"},
        {"Title.tsv", "# note\nid\tname\texp\tlevel\n1\tApprentice\t0\n", "Title.tsv:3: expected 4 tab-separated fields, found 3"},
        {"Title.tsv", "id\tname\tpoints\n1\tApprentice\t0\n", "Title.tsv:1: table \"Title\" has no column \"points\""},
        {"Title.tsv", "id\tname\texp\tlevel\n1\tA\t0\t1\n1\tB\t0\t1\n", "Title.tsv:3: UNIQUE constraint failed"},
        {"title.tsv", "id\tname\n1\tA\n", "no table \"title\" in the schema (the table is spelled \"Title\")"},
        {"Compound_Item.tsv", "id\ta\n120\t1.2x\n", "Compound_Item.tsv:2: column \"a\": \"1.2x\" is not a number"},
        {"system_text.a.tsv", "key\ttext\nx.y\tone\nx.y\ttwo\n", "system_text.a.tsv:3: system_text key \"x.y\" is already defined"},
        {"system_text.a.tsv", "key\ttext\nx.y\tC:\\path\n", "system_text.a.tsv:2: unknown escape \\p"},
        {"update_sql.tsv", "id\tversion\tsql\n1\t2\tINSERT INTO user_item (no_such) VALUES (1);\n",
         "update_sql.tsv:2: update_sql 1 fails on the player template: table user_item has no column named no_such"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // A new folder per case, as a bad file left from the case before would also be read and
        // could stop the build first.
        testsupport::TempDir dir("content-builder");
        writeFile(dir.path() / "data" / c.file, c.text);
        std::filesystem::path out = dir.path() / "out.sqlite3";
        contenttest::ToolRun run = runBuilder({"--schema", (testsupport::sourceDir() / "content/master/schema.sql").string(), "--out",
                              out.string(), "--data", (dir.path() / "data").string(), "--player-schema",
                              (testsupport::sourceDir() / "content/player/schema.sql").string()},
                             dir.path() / "errors.txt");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        EXPECT_FALSE(std::filesystem::exists(out)) << "a failed build left a database behind";
        // No half-written file may stay under this name either.
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.sqlite3.partial"));
    }
}

TEST(ContentDatabaseBuilder, TextsKeepTheirEscapesAndUnicodeAndStayOutOfTheClear) {
    testsupport::TempDir dir("content-builder");
    // C++ and the builder each undo one level of escapes. "\\n" here is a backslash and an n in
    // the file, and a line break in the database; "\\\\" is two backslashes in the file and one in
    // the database. "%%" is no escape and must stay doubled.
    writeFile(dir.path() / "data/system_text.a.tsv",
              "# a comment line\nkey\ttext\nline.break\tfirst\\nsecond\nsigns\t100%% \\\\ done\nunicode\t個 不足\n");
    // The script's key is its file name without ".lua", as the query on `Script` below expects.
    writeFile(dir.path() / "scripts/hello_world.lua", "function main() end\n");
    std::filesystem::path out = dir.path() / "out.sqlite3";
    contenttest::ToolRun run = runBuilder({"--schema", (testsupport::sourceDir() / "content/master/schema.sql").string(), "--out",
                          out.string(), "--data", (dir.path() / "data").string(), "--scripts",
                          (dir.path() / "scripts").string()},
                         dir.path() / "errors.txt");
    // Without a finished build there is no database to open, so the test stops here.
    ASSERT_EQ(run.status, 0) << run.errors;
    contenttest::KeyedDatabase db(out);
    EXPECT_EQ(db.scalar("SELECT text FROM system_text WHERE key='line.break';"), "first\nsecond");
    EXPECT_EQ(db.scalar("SELECT text FROM system_text WHERE key='signs';"), "100%% \\ done");
    EXPECT_EQ(db.scalar("SELECT text FROM system_text WHERE key='unicode';"), "個 不足");
    EXPECT_EQ(db.scalar("SELECT data FROM Script WHERE key='hello_world';"), "function main() end\n");
    std::ifstream in(out, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // SQLite keeps text as plain bytes, so a word from a stored value would show up in an
    // unencrypted file.
    EXPECT_EQ(bytes.find("second"), std::string::npos) << "text readable in the file: it is not encrypted";
}
