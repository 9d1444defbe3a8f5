#pragma once

#include <optional>
#include <string>

#include "platform/layout/LayoutError.h"

namespace fuzz {

/// \brief One fuzz input through the game's real layout path: the reader with the game's custom
/// classes, every sequence of what it built played on stage, then `layout-check`'s checker.
///
/// The input is one or more documents separated by lines holding only "%%"; they are written as
/// "fuzz/0.json", "fuzz/1.json", ... in a private folder on the search path, and "fuzz/0" is
/// loaded. Breaking a rule of the reader (a refused load without a placed error) aborts, so a
/// fuzzer counts it as a crash.
class LayoutFuzzEntry {
public:
    struct Outcome {
        bool loaded = false;
        std::optional<platform::layout::LayoutError> error;  // of the refused load
        int checkerProblems = 0;
        int sequencesPlayed = 0;
        int membersGiven = 0;  // to the owner
    };

    static constexpr int kMaxDocuments = 8;
    // Enough to reach the chains and loops of a document without slowing the fuzzer down.
    static constexpr int kMaxSequencesPlayed = 16;

    static Outcome run(const std::string& input);
};

}  // namespace fuzz
