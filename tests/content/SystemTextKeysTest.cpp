/*
 * Checks that the text keys used by the game's sources exist in the built database and that the
 * stored texts are usable as printf formats. The sources under Classes are scanned with regular
 * expressions into a list of key uses, each with its place, and the list is reduced to the uses
 * that no key set meets. A table of small fixtures runs the same scan and the same reduction with
 * known results. The last two tests read the system texts themselves and check their conversions.
 */
#include "KeyedDatabase.h"

#include "TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct KeyUse {
    std::string key;
    std::string where;
    bool systemTextOnly = false;  // passed to a system-text lookup, so a dialogue group does not count
};

/// Keys a source text asks for: the first literal of every system-text lookup, and every other
/// literal that looks like a dotted key under one of the known key prefixes.
std::vector<KeyUse> collectKeys(const std::string& source, const std::string& file, const std::set<std::string>& prefixes) {
    std::vector<KeyUse> uses;
    auto lineOf = [&](std::size_t pos) {
        return file + ":" + std::to_string(1 + std::count(source.begin(), source.begin() + static_cast<long>(pos), '\n'));
    };
    // The \b keeps the second form from matching inside _SystemText, since an underscore is a word
    // character. The closing quote is escaped because )" would end the raw string.
    const std::regex lookup(R"((?:_SystemText::(?:get|getCache)|\bSystemText::get)\s*\(\s*"([^"\\]*)\")");
    for (std::sregex_iterator it(source.begin(), source.end(), lookup), end; it != end; ++it) {
        uses.push_back({(*it)[1], lineOf(static_cast<std::size_t>(it->position(0))), true});
    }
    // This also matches literals found by the lookup scan, so a dotted key with a known prefix is
    // recorded twice when it stands in a lookup, once with systemTextOnly and once without.
    const std::regex dotted(R"lit("([a-z][a-z0-9_]*(?:\.[a-z0-9_%]+)+)")lit");
    for (std::sregex_iterator it(source.begin(), source.end(), dotted), end; it != end; ++it) {
        std::string key = (*it)[1];
        // File names can fit the pattern too: init.png is dropped here unless init is the first
        // part of a known key.
        if (prefixes.count(key.substr(0, key.find('.')))) {
            uses.push_back({key, lineOf(static_cast<std::size_t>(it->position(0))), false});
        }
    }
    return uses;
}

/// A key given as a printf format ("item.category.%d") is met by any key it can produce.
std::regex formatPattern(const std::string& key) {
    std::string out;
    for (std::size_t i = 0; i < key.size(); ++i) {
        char c = key[i];
        // Flags, width and precision are skipped to reach the conversion letter. The key
        // item.category.%02d becomes the pattern item\.category\.-?[0-9]+, which item.category.1
        // meets.
        if (c == '%' && i + 1 < key.size()) {
            std::size_t j = i + 1;
            while (j < key.size() && std::string("-+ 0#.123456789").find(key[j]) != std::string::npos) {
                ++j;
            }
            if (j < key.size() && (key[j] == 'd' || key[j] == 'i')) {
                out += "-?[0-9]+";
                // Moves to the conversion letter; the loop's ++i then steps past it.
                i = j;
                continue;
            }
            if (j < key.size() && key[j] == 's') {
                out += ".+";
                i = j;
                continue;
            }
        }
        // Escaped so that the dot in a key stands for a dot alone; unescaped, it would match other
        // characters too.
        if (std::string(".^$|()[]{}*+?\\").find(c) != std::string::npos) {
            out += '\\';
        }
        out += c;
    }
    return std::regex(out);
}

// A plain key needs an exact entry. A format needs one key that its pattern matches as a whole, so
// shop.%d is met by shop.1 but not by shop.1.title.
bool defined(const std::string& key, const std::set<std::string>& keys) {
    if (key.find('%') == std::string::npos) {
        return keys.count(key) > 0;
    }
    std::regex pattern = formatPattern(key);
    for (const auto& k : keys) {
        if (std::regex_match(k, pattern)) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> missing(const std::vector<KeyUse>& uses, const std::set<std::string>& systemText,
                                 const std::set<std::string>& dialogue) {
    std::vector<std::string> out;
    for (const auto& use : uses) {
        if (!defined(use.key, systemText) && (use.systemTextOnly || !defined(use.key, dialogue))) {
            out.push_back(use.where + ": \"" + use.key + "\"");
        }
    }
    return out;
}

struct Keys {
    std::set<std::string> systemText;
    std::set<std::string> dialogue;
    std::set<std::string> prefixes;
};

Keys builtKeys() {
    contenttest::KeyedDatabase db(contenttest::assetFolders()[0] / "data/gameMaster.sqlite3");
    Keys keys;
    for (const auto& row : db.query("SELECT key FROM system_text;")) {
        keys.systemText.insert(row[0]);
        // For a key without a dot, find returns npos and the whole key becomes the prefix.
        keys.prefixes.insert(row[0].substr(0, row[0].find('.')));
    }
    for (const auto& row : db.query("SELECT DISTINCT key FROM Text;")) {
        keys.dialogue.insert(row[0]);
        if (row[0].find('.') != std::string::npos) {
            keys.prefixes.insert(row[0].substr(0, row[0].find('.')));
        }
    }
    return keys;
}

}  // namespace

TEST(ContentSystemText, EveryKeyTheCodeAsksForExists) {
    Keys keys = builtKeys();
    ASSERT_FALSE(keys.systemText.empty());
    std::vector<KeyUse> uses;
    // The iterator throws when Classes does not exist, so a wrong source folder fails the test
    // rather than passing with no keys.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(testsupport::sourceDir() / "Classes")) {
        std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) {
            continue;
        }
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        auto found = collectKeys(text.str(), entry.path().lexically_relative(testsupport::sourceDir()).string(), keys.prefixes);
        uses.insert(uses.end(), found.begin(), found.end());
    }
    // The game code is still being written, so finding no key yet is fine; a missing one is not.
    std::vector<std::string> absent = missing(uses, keys.systemText, keys.dialogue);
    EXPECT_TRUE(absent.empty()) << ::testing::PrintToString(absent);
}

TEST(ContentSystemText, TheScanFindsLookupsLiteralKeysAndFormats) {
    const std::set<std::string> systemText = {"common.button.close", "item.category.1", "equipment.title.weapon"};
    const std::set<std::string> dialogue = {"alchemy.info", "shop.1"};
    const std::set<std::string> prefixes = {"common", "item", "equipment", "alchemy", "shop"};
    struct Case {
        const char* source;
        std::size_t found;
        std::size_t absent;
    };
    // The numbers are the uses found and how many of them are absent. The misspelt
    // common.button.clsoe is found by both scans and absent twice; alchemy.info in a lookup is
    // also found twice but absent once, as its plain use is met by the dialogue group.
    const Case cases[] = {
        {"label->setString(model::_SystemText::get(\"common.button.close\"));", 2, 0},
        {"_SystemText::get(\"common.button.clsoe\")", 2, 2},
        {"_SystemText::get(\"alchemy.info\")", 2, 1},  // a dialogue group is not a system text
        {"showMessage(\"alchemy.info\", this, true);", 1, 0},
        {"const char* k = \"common.header.missing\";", 1, 1},
        {"snprintf(b, n, \"item.category.%d\", id);", 1, 0},
        {"snprintf(b, n, \"equipment.title.%s\", slot);", 1, 0},
        {"snprintf(b, n, \"item.kind.%d\", id);", 1, 1},
        {"snprintf(b, n, \"shop.%d\", id);", 1, 0},
        {"load(\"data/game.sqlite3\"); sprite(\"init.png\"); key(\"HeaderLayer::update_header\");", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        auto uses = collectKeys(c.source, "fixture.cpp", prefixes);
        EXPECT_EQ(uses.size(), c.found);
        EXPECT_EQ(missing(uses, systemText, dialogue).size(), c.absent);
    }
}

TEST(ContentSystemText, KeysTheScreensUseExistWithTheirArguments) {
    Keys keys = builtKeys();
    contenttest::KeyedDatabase db(contenttest::assetFolders()[0] / "data/gameMaster.sqlite3");
    // The text is a printf format filled with fixed arguments, so a format whose conversions do not
    // match them would print garbage or read past the arguments.
    struct Case {
        const char* key;
        const char* conversions;
    };
    const Case cases[] = {
        {"common.header.level.title.adventure", "d"}, {"common.header.power.num", "dd"},
        {"common.header.power.time", "dd"},           {"common.header.exp.num", "d"},
        {"common.header.item.title", "s"},            {"common.quality.text", "d"},
        {"common.same.item.select.num", "dd"},        {"common.maxnum.text", "d"},
        {"alchemy.error.level", "d"},                 {"alchemy.window.title", "s"},
        {"alchemy.window.label.material", "ddd"},     {"alchemy.window.message.after", "dd"},
        {"alchemy.window.message.begin", ""},         {"alchemy.window.message.notenough", ""},
        {"alchemy.window.compound.item.title", ""},   {"alchemy.window.recipe.title", ""},
        {"alchemy.numpad.title", ""},                 {"alchemy.error.enough", ""},
        {"compound_item.none", ""},                   {"common.button.back", ""},
        {"common.button.close", ""},                  {"item.category.1", ""},
        {"item.category.2", ""},                      {"item.category.3", ""},
        {"item.category.4", ""},                      {"item.category.5", ""},
        {"shop.buy.body", "sds"},                     {"shop.buy.numpad.title", "s"},
        {"adventure.confirm.body", "ss"},             {"adventure.map.title", "ss"},
        {"myshop.sell.item.confirm.body", "sds"},     {"common.version.up.body", "ss"},
        {"battle.hp.text", "dd"},                     {"opening.story", ""},
    };
    // A double percent is matched as one conversion of kind % and left out below, so its second
    // sign cannot begin another. A text with %d/%d gives dd, and %5.1f would give f.
    const std::regex conversion(R"(%[-+ 0#]*[0-9]*(?:\.[0-9]+)?([a-zA-Z%]))");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // ASSERT leaves the test at the first absent key, so the query below has a row to read.
        ASSERT_TRUE(keys.systemText.count(c.key));
        std::string text = db.scalar("SELECT text FROM system_text WHERE key='" + std::string(c.key) + "';");
        std::string seen;
        for (std::sregex_iterator it(text.begin(), text.end(), conversion), end; it != end; ++it) {
            std::string kind = (*it)[1];
            if (kind != "%") {
                // %i takes the same int argument as %d, so both count as d.
                seen += (kind == "i") ? "d" : kind;
            }
        }
        EXPECT_EQ(seen, c.conversions) << "text: " << text;
    }
}

TEST(ContentSystemText, EveryTextIsAValidPrintfFormat) {
    contenttest::KeyedDatabase db(contenttest::assetFolders()[0] / "data/gameMaster.sqlite3");
    // The last group may be empty, so that a lone percent at the end of a text is still matched
    // and then refused. In "50% off" the space is read as a flag and the kind is o, which fails
    // too.
    const std::regex conversion(R"(%([-+ 0#]*[0-9]*(?:\.[0-9]+)?)(.?))");
    for (const auto& row : db.query("SELECT key, text FROM system_text;")) {
        for (std::sregex_iterator it(row[1].begin(), row[1].end(), conversion), end; it != end; ++it) {
            std::string kind = (*it)[2];
            EXPECT_TRUE(kind == "d" || kind == "s" || kind == "%") << row[0] << ": \"" << row[1] << "\"";
        }
    }
}
