/*
 * Replays stored fuzz inputs, layout documents and input scripts, and compares each outcome with a
 * table keyed by file name. Both tests read every regular file in their corpus folder as raw bytes
 * and run it through the matching fuzz entry point. A file without a table entry is still run, so
 * a crash or abort in it is noticed, but its result is not compared with expected values. Matched
 * entries are counted, so a table entry whose file is gone fails the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "InputFuzzEntry.h"
#include "LayoutFuzzEntry.h"
#include "TestPaths.h"
#include "platform/layout/LayoutReader.h"

namespace fs = std::filesystem;

namespace {

// Points into the source tree, so a newly added input is picked up without a copy step or a list
// to edit.
fs::path corpus(const char* which) { return testsupport::sourceDir() / "tools/fuzz/corpus" / which; }

std::string read(const fs::path& file) {
    // Binary mode keeps line endings and control bytes as stored, which matters for inputs that
    // are broken on purpose. A file that cannot be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<fs::path> files(const fs::path& folder) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) out.push_back(entry.path());
    // Directory iteration has no defined order; sorting makes the inputs run in the same sequence
    // on every machine.
    std::sort(out.begin(), out.end());
    return out;
}

// Every committed input goes through the fuzzers' own entry points; they abort on a broken rule,
// and the sanitizer build catches memory faults on the way. The found faults also say what must
// come out.
TEST(FuzzCorpus, LayoutDocumentsReplay) {
    struct Expected {
        bool loads;
        const char* error;  // part of the refused load's error
    };
    // Has to outlive the table below, which keeps only the pointer from budget.c_str().
    const std::string budget = "more than " + std::to_string(platform::layout::LayoutReader::kMaxNodesPerLoad) + " nodes";
    const std::map<std::string, Expected> expected{
        {"number-overflow.json", {false, "fuzz/0.json: line 1, column 39: malformed JSON"}},
        {"number-overflow-negative.json", {false, "malformed JSON"}},
        {"bad-utf8.json", {false, "malformed JSON"}},
        {"malformed.json", {false, "malformed JSON"}},
        {"include-fanout.txt", {false, budget.c_str()}},
        {"chained-sequences.json", {true, ""}},
        {"root-subdocument.txt", {true, ""}},
        {"root-subdocument-clash.txt", {false, "/sequences/0/name: sequence \"spin\" is also a sequence of \"fuzz/1.json\""}},
        {"zoom-one-sided.json", {false, "/root: zoom limits need 0 < minScale <= maxScale"}},
        {"fails-after-subdocument.txt", {false, "class \"NotRegistered\" is not registered"}},
        {"callbacks-restart-and-remove.json", {true, ""}},
        {"loops-of-no-length.json", {true, ""}},
        {"extreme-geometry.json", {true, ""}},
        {"custom-classes.json", {true, ""}},
        {"self-include.txt", {false, "includes itself"}},
        {"missing-subdocument.json", {false, "no such layout document"}},
        {"deep-nesting.json", {false, "nested deeper than 64 levels"}},
        {"kept-manager.txt", {true, ""}},
    };
    int checked = 0;
    for (const auto& file : files(corpus("layout"))) {
        const std::string name = file.filename().string();
        SCOPED_TRACE(name);
        const auto outcome = fuzz::LayoutFuzzEntry::run(read(file));
        // Holds for every input, listed or not: a load either succeeds or gives an error, never
        // both and never neither.
        EXPECT_EQ(outcome.loaded, !outcome.error.has_value());
        auto it = expected.find(name);
        // A new input can be added without an entry; it then gets only the check above and those
        // inside the entry point.
        if (it == expected.end()) continue;
        ++checked;
        EXPECT_EQ(outcome.loaded, it->second.loads) << (outcome.error ? outcome.error->toString() : "");
        if (!it->second.loads && outcome.error) {
            EXPECT_NE(outcome.error->toString().find(it->second.error), std::string::npos) << outcome.error->toString();
        }
        if (name == "fails-after-subdocument.txt") {
            EXPECT_EQ(outcome.membersGiven, 0) << "a failed load gives nothing";
        } else if (name == "root-subdocument.txt") {
            EXPECT_EQ(outcome.sequencesPlayed, 2) << "the included sequence is kept";
        } else if (name == "chained-sequences.json") {
            // Playing stops exactly at the entry point's cap, so a chain of sequences cannot keep
            // the replay running without end.
            EXPECT_EQ(outcome.sequencesPlayed, fuzz::LayoutFuzzEntry::kMaxSequencesPlayed);
        } else if (name == "self-include.txt") {
            EXPECT_GE(outcome.checkerProblems, 1);
        } else if (name == "kept-manager.txt") {
            EXPECT_EQ(outcome.membersGiven, 1) << "the owner kept the sub-document's manager past its root";
        } else if (name == "include-fanout.txt") {
            EXPECT_EQ(outcome.checkerProblems, 0) << "the checker gets through the fan-out";
        }
    }
    // File names are unique within the folder, so the count reaches the table's size only when
    // each entry has met its file.
    EXPECT_EQ(checked, static_cast<int>(expected.size())) << "a reproducer is missing from the corpus";
}

TEST(FuzzCorpus, InputFilesReplay) {
    // Stricter than the layout table: the error is compared whole, so it must be empty for a file
    // that parses, and a refused file must report 0 commands.
    struct Expected {
        bool parses;
        const char* error;
        int commands;
    };
    // In the control-characters entry the doubled backslash stands for visible text: the escape
    // byte must appear in the error as the four characters \x1b, not as the raw byte.
    const std::map<std::string, Expected> expected{
        {"basic.txt", {true, "", 8}},
        {"control-characters.txt", {false, "line 1: unknown command \"\\x1b[2Jwipe\"", 0}},
        {"tiny-numbers.txt", {true, "", 3}},
        {"huge-number.txt", {false, "line 1: tap needs x and y", 0}},
        {"many-commands.txt", {true, "", 3000}},
        {"bad-id.txt", {false, "line 1: up needs a touch id from 0 to 1000", 0}},
        {"pinch.txt", {true, "", 11}},
        {"back.txt", {true, "", 3}},
    };
    int checked = 0;
    for (const auto& file : files(corpus("input"))) {
        const std::string name = file.filename().string();
        SCOPED_TRACE(name);
        const auto outcome = fuzz::InputFuzzEntry::run(read(file));
        auto it = expected.find(name);
        if (it == expected.end()) continue;
        ++checked;
        EXPECT_EQ(outcome.parsed, it->second.parses) << outcome.error;
        EXPECT_EQ(outcome.error, it->second.error);
        EXPECT_EQ(outcome.commands, it->second.commands);
        if (outcome.parsed) {
            // Everything but the background and foreground of the basic file and the back gestures is a touch.
            const int others = name == "basic.txt" ? 2 : name == "back.txt" ? 2 : 0;
            // For basic.txt that is 8 - 2 = 6 touches, for back.txt 3 - 2 = 1, and for pinch.txt
            // all 11.
            EXPECT_EQ(outcome.touchesDelivered, outcome.commands - others);
        }
    }
    EXPECT_EQ(checked, static_cast<int>(expected.size())) << "a reproducer is missing from the corpus";
}

}  // namespace
