/*
 * Installs the build into a temporary folder and packs it as a .deb, then judges both from the
 * outside, by running programs and reading the files they leave. The first test stages an install,
 * looks for its files and starts the staged game from an unrelated folder. The second packs the
 * build with CPack, parses the control fields and compares the packed files with a fresh install.
 * The Depends names it parses early on are used again near the end, when the libraries listed in
 * the ELF files are traced to their Debian packages. Both tests need a finished build tree.
 */
#include <gtest/gtest.h>

#include <BuildSettings.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ProcessRun.h"
#include "TestPaths.h"
#include "platform/render/PngImage.h"

namespace fs = std::filesystem;
using testsupport::ProcessRun;

namespace {

// A file that can't be opened reads as an empty string, so a missing file shows up in the checks
// made on its contents.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// A blank string is handled too: the first search gives npos and erases everything, and in the
// second npos + 1 wraps to 0. " libc6\n" becomes "libc6".
std::string trim(std::string s) {
    s.erase(0, s.find_first_not_of(" \t"));
    s.erase(s.find_last_not_of(" \t\r\n") + 1);
    return s;
}

/// Every file and link under `root`, as paths relative to it ("usr/bin/alchemy").
std::set<std::string> filesUnder(const fs::path& root) {
    std::set<std::string> out;
    // The iterator does not descend into linked folders, but is_directory() follows links; the
    // is_symlink() test keeps a link to a folder in the result. Paths are made relative by text
    // alone, so a link stays listed under its own name.
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
        if (!it->is_directory() || it->is_symlink()) out.insert(it->path().lexically_relative(root).string());
    return out;
}

class Package : public ::testing::Test {
protected:
    /// Installs this build into `prefix` as `make install PREFIX=...` does.
    void install(const fs::path& prefix) {
        // ASSERT_EQ leaves only this helper when it fails. The calling test carries on, and its
        // own checks then fail as well.
        const auto run = ProcessRun::run({ALCHEMY_CMAKE_COMMAND, "--install",
                                          testsupport::binaryDir().string(), "--prefix", prefix.string()},
                                         dir_.path() / "install.log");
        ASSERT_EQ(run.status, 0) << run.output;
    }
    // Runs a command and hands back what it printed. It uses EXPECT because gtest's ASSERT macros
    // can't be used in a function that returns a value; argv must hold at least the program name.
    std::string output(const std::vector<std::string>& argv) {
        const auto run = ProcessRun::run(argv, dir_.path() / "command.log");
        EXPECT_EQ(run.status, 0) << argv[0] << ": " << run.output;
        return run.output;
    }

    testsupport::TempDir dir_{"alchemy-package"};
};

}  // namespace

TEST_F(Package, TheInstalledGameRunsHeadlessFromAnotherFolderOnItsInstalledAssets) {
    const fs::path prefix = dir_.path() / "stage";
    install(prefix);

    for (const char* file :
         {"bin/alchemy", "bin/alchemy-server", "bin/layout-check", "share/applications/alchemy.desktop",
          "share/doc/alchemy/README.md", "share/alchemy/assets/resources-small/data/gameMaster.sqlite3",
          "share/alchemy/assets/resources-large/data/game.sqlite3"})
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
    // Size 48 is looked for at share/icons/hicolor/48x48/apps/alchemy.png, and the picture itself
    // must have the size its folder promises.
    for (int size : {48, 64, 128, 256}) {
        const auto icon =
            platform::PngImage::load((prefix / ("share/icons/hicolor/" + std::to_string(size) + "x" +
                                                std::to_string(size) + "/apps/alchemy.png"))
                                         .string());
        EXPECT_EQ(icon.width(), size);
        EXPECT_EQ(icon.height(), size);
    }
    // The font the screens name is Debian's M+ file, linked rather than copied.
    for (const char* folder : {"resources-small", "resources-large"}) {
        const fs::path font =
            prefix / "share/alchemy/assets" / folder / "kivoResources/font/mplus-2c-heavy.ttf";
        // Must stop the test here, since read_symlink() throws on anything that is not a link.
        ASSERT_TRUE(fs::is_symlink(font)) << font;
        EXPECT_EQ(fs::read_symlink(font), fs::path(ALCHEMY_MPLUS_FONT));
    }

    // Splits at the first '=', so a value may hold further ones; lines without '=', such as the
    // group header, are passed over. Reading an absent key through operator[] yields an empty
    // string, which fails the comparison instead of throwing.
    std::map<std::string, std::string> entry;
    for (const std::string& line : lines(readFile(prefix / "share/applications/alchemy.desktop")))
        if (auto eq = line.find('='); eq != std::string::npos)
            entry[line.substr(0, eq)] = line.substr(eq + 1);
    EXPECT_EQ(entry["Type"], "Application");
    EXPECT_EQ(entry["Icon"], "alchemy");
    // rfind() with position 0 can match only at the start, so arguments may follow the program
    // name.
    EXPECT_EQ(entry["Exec"].rfind("alchemy", 0), 0u) << entry["Exec"];
    EXPECT_NE(entry["Categories"].find("Game;"), std::string::npos);

    // Run from a folder that holds nothing of the game: the binary finds its assets by itself.
    const fs::path elsewhere = dir_.path() / "elsewhere";
    fs::create_directories(elsewhere);
    const auto run = ProcessRun::run({(prefix / "bin/alchemy").string(), "--headless", "--frames", "90",
                                      "--goto", "alchemy", "--data-dir", "data", "--screenshot", "shot.png"},
                                     dir_.path() / "run.log", elsewhere);
    ASSERT_EQ(run.status, 0) << run.output;
    // Ties the run to the staged assets: a game that picked up the source tree's copy would name
    // another folder here.
    EXPECT_NE(run.output.find("assets in " + (prefix / "share/alchemy/assets").string()), std::string::npos)
        << run.output;
    EXPECT_TRUE(fs::exists(elsewhere / "data/game.sqlite3"))
        << "relative paths are taken from the working folder";
    const auto shot = platform::PngImage::load((elsewhere / "shot.png").string());
    ASSERT_EQ(shot.width(), 640);
    // The alchemy screen's pictures, not the placeholder boxes of missing files.
    EXPECT_EQ(run.output.find("missing or unreadable"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[E]"), std::string::npos) << run.output;
}

TEST_F(Package, TheDebianPackageNamesTheLibrariesItLinksAndHoldsWhatIsInstalled) {
    const fs::path out = dir_.path() / "out";
    output({ALCHEMY_CPACK_COMMAND, "-G", "DEB", "--config",
            (testsupport::binaryDir() / "CPackConfig.cmake").string(), "-B", out.string()});
    fs::path deb;
    for (const auto& f : fs::directory_iterator(out))
        if (f.path().extension() == ".deb") deb = f.path();
    ASSERT_FALSE(deb.empty()) << "no package in " << out;

    std::map<std::string, std::string> control;
    // Continuation lines of a folded field such as Description start with a space and may contain
    // a colon, so they must not be taken for fields of their own.
    for (const std::string& line : lines(output({"dpkg-deb", "-f", deb.string()})))
        if (auto colon = line.find(':'); colon != std::string::npos && line[0] != ' ')
            control[line.substr(0, colon)] = trim(line.substr(colon + 1));
    EXPECT_EQ(control["Package"], "alchemy");
    EXPECT_EQ(control["Version"], ALCHEMY_VERSION);
    // The command's output ends in a newline, which trim() takes off before the comparison.
    EXPECT_EQ(control["Architecture"], trim(output({"dpkg", "--print-architecture"})));
    EXPECT_EQ(control["Section"], "games");
    EXPECT_FALSE(control["Maintainer"].empty());
    EXPECT_FALSE(control["Description"].empty());
    std::set<std::string> depends;
    {
        // Cuts each item before its version condition: "libfoo (>= 1.2), libbar" gives libfoo and
        // libbar. Without a '(' find() returns npos and substr() keeps the whole item.
        std::istringstream in(control["Depends"]);
        for (std::string item; std::getline(in, item, ',');)
            depends.insert(trim(item.substr(0, item.find('('))));
    }
    // Every name is a real package (installed here, since the game was built against it).
    for (const std::string& name : depends) {
        const auto run = ProcessRun::run({"dpkg-query", "-W", name}, dir_.path() / "query.log");
        EXPECT_EQ(run.status, 0) << "no Debian package named " << name;
    }

    // The files: exactly those an install puts under the prefix, all under /usr.
    const fs::path extracted = dir_.path() / "extracted";
    output({"dpkg-deb", "-x", deb.string(), extracted.string()});
    // The package's paths start at usr/, so the staged paths get that prefix before the sets are
    // compared. Comparing whole sets catches both a file missing from the package and one that is
    // there in excess.
    const fs::path staged = dir_.path() / "usr";
    install(staged);
    std::set<std::string> expected;
    for (const std::string& f : filesUnder(staged)) expected.insert("usr/" + f);
    EXPECT_EQ(filesUnder(extracted), expected);
    const std::string listing = output({"dpkg-deb", "-c", deb.string()});
    for (const std::string& line : lines(listing)) {
        // A listing line holds mode, owner, size and date before the path, so the path is found by
        // its leading " ./". The six characters compared are exactly " ./usr".
        const auto at = line.find(" ./");
        ASSERT_NE(at, std::string::npos) << line;
        EXPECT_EQ(line.compare(at, 6, " ./usr"), 0) << line;
    }
    // dpkg-deb lists a link as "path -> target"; this shows that the link itself was packed and
    // not a copy of the font.
    EXPECT_NE(
        listing.find("./usr/share/alchemy/assets/resources-small/kivoResources/font/mplus-2c-heavy.ttf -> " +
                     std::string(ALCHEMY_MPLUS_FONT)),
        std::string::npos);

    // The packages of every library the programs need, and of the font the assets link to.
    std::set<std::string> needed;
    for (const char* program : {"usr/bin/alchemy", "usr/bin/alchemy-server", "usr/bin/layout-check"}) {
        for (const std::string& line : lines(output({"readelf", "-d", (extracted / program).string()}))) {
            // Other dynamic entries can carry square brackets too, so the tag is tested before the
            // name is cut out. "(NEEDED) Shared library: [libc.so.6]" gives libc.so.6.
            const auto open = line.find("(NEEDED)");
            if (open == std::string::npos) continue;
            const auto a = line.find('['), b = line.find(']');
            const std::string soname = line.substr(a + 1, b - a - 1);
#ifdef ALCHEMY_SANITIZED
            // A sanitizer build's runtimes: such a build is for tests, not for release.
            if (soname.rfind("libasan", 0) == 0 || soname.rfind("libubsan", 0) == 0) continue;
#endif
            needed.insert(soname);
        }
    }
    EXPECT_FALSE(needed.empty());
    std::vector<std::string> owned = {ALCHEMY_MPLUS_FONT};
    // The ELF entry gives a bare file name, so the search uses a pattern that matches it in
    // whatever folder the library is installed.
    for (const std::string& soname : needed) owned.push_back("*/" + soname);
    for (const std::string& pattern : owned) {
        std::set<std::string> owners;
        for (const std::string& line : lines(output({"dpkg", "-S", pattern}))) {
            // "libc6:amd64: /usr/lib/..." is cut at ": /", then split at commas in case several
            // packages own the path, and each name loses its architecture suffix: libc6.
            const auto sep = line.find(": /");
            if (sep == std::string::npos) continue;
            std::istringstream in(line.substr(0, sep));
            for (std::string pkg; std::getline(in, pkg, ',');)
                owners.insert(trim(pkg.substr(0, pkg.find(':'))));
        }
        EXPECT_FALSE(owners.empty()) << pattern;
        // One match is enough, because the pattern can find files of the same name in several
        // packages.
        const bool named =
            std::any_of(owners.begin(), owners.end(), [&](const std::string& p) { return depends.count(p); });
        EXPECT_TRUE(named) << pattern << " comes from " << *owners.begin()
                           << ", which Depends does not name: " << control["Depends"];
    }

    // The passphrase is in the game's binary and nowhere else in the package.
    const std::string passphrase = settings::kDatabasePassphrase;
    // An empty search string is found at position 0 of any text, so the loop below would report
    // every file it reads.
    ASSERT_FALSE(passphrase.empty());
    for (const std::string& f : expected) {
        const fs::path file = extracted / f;
        // The link's target lies outside the extracted tree, so following it would read a file of
        // the running system.
        if (fs::is_symlink(file)) continue;
        const std::string data = readFile(file);
        // The literal is split because 'E' is a hex digit and would otherwise be read as part of
        // the \x escape.
        if (data.rfind("\x7f"
                       "ELF",
                       0) == 0)
            continue;
        // Not printed: a failure names the file only.
        EXPECT_EQ(data.find(passphrase), std::string::npos) << f << " holds the database passphrase";
    }
}
