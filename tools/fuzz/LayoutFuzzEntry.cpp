/*
 * Writes the input's documents to disk, loads the first with the game's reader, plays its
 * sequences on a stage and then runs the checker over the same folder. The owner collects
 * animation managers during the load and outlives root and reader, so that they can be tried after
 * the tree is released. That makes the order of the releases part of the test.
 */
#include "LayoutFuzzEntry.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "FuzzOwner.h"
#include "FuzzStage.h"
#include "UI/CustomClassLoaders.h"
#include "platform/app/Director.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/RefPtr.h"
#include "platform/files/FileUtils.h"
#include "platform/layout/AnimationManager.h"
#include "platform/layout/LayoutChecker.h"
#include "platform/layout/LayoutDocument.h"
#include "platform/layout/LayoutExpectations.h"
#include "platform/layout/LayoutReader.h"
#include "platform/scene/Scene.h"
#include "platform/testing/TestHarness.h"

namespace fuzz {

namespace {

namespace fs = std::filesystem;

// Starts with one document, so the result is never empty: empty input gives one empty document,
// and "a\n%%\nb" gives "a\n" and "b". Separator lines belong to no document.
std::vector<std::string> splitDocuments(const std::string& input) {
    std::vector<std::string> docs(1);
    std::size_t start = 0;
    // The loop ends when a ninth document is opened, by which time the eighth is complete; the
    // resize below drops the empty ninth. A start equal to the size is allowed and reads as a
    // last, empty line.
    while (start <= input.size() && docs.size() <= LayoutFuzzEntry::kMaxDocuments) {
        std::size_t end = input.find('\n', start);
        const std::string line = input.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (line == "%%") {
            docs.emplace_back();
        } else {
            docs.back() += line;
            if (end != std::string::npos) docs.back() += '\n';
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (docs.size() > LayoutFuzzEntry::kMaxDocuments) docs.resize(LayoutFuzzEntry::kMaxDocuments);
    return docs;
}

[[noreturn]] void broken(const char* rule, const std::string& detail) {
    std::fprintf(stderr, "layout fuzz: %s: %s\n", rule, detail.c_str());
    std::abort();
}

}  // namespace

LayoutFuzzEntry::Outcome LayoutFuzzEntry::run(const std::string& input) {
    const fs::path& folder = FuzzStage::folder();
    // Leftovers of an input with more documents would otherwise stay reachable for the reader and
    // be counted by the checker.
    fs::remove_all(folder / "fuzz");
    fs::create_directories(folder / "fuzz");
    const auto docs = splitDocuments(input);
    // The stream is a temporary, so each file is closed before the next statement and complete
    // when the reader opens it.
    for (std::size_t i = 0; i < docs.size(); ++i)
        std::ofstream(folder / "fuzz" / (std::to_string(i) + ".json"), std::ios::binary) << docs[i];

    FuzzStage stage;
    platform::FileUtils::shared().setSearchPaths({folder.string() + "/"});
    // Same size and time stamp as the last input's file would otherwise hand back the old tree.
    platform::layout::LayoutDocument::clearCache();

    Outcome outcome;
    {
        platform::RefPtr<FuzzOwner> owner(FuzzOwner::create());
        auto reader = std::make_unique<platform::layout::LayoutReader>(myui::createCustomClassLibrary());
        platform::RefPtr<platform::Node> root(reader->readNode("fuzz/0", owner.get()));
        outcome.loaded = root != nullptr;
        if (!root) {
            const auto& error = reader->getLastError();
            // A refusal is a normal result only if it says which document failed and why;
            // otherwise the run aborts.
            if (!error || error->document.empty() || error->message.empty())
                broken("a refused load names no document and cause", error ? error->toString() : "no error");
            outcome.error = error;
        } else {
            stage.scene()->addChild(root.get());
            // Held by a counted reference, like the root, because a sequence may call a "remove"
            // function that takes the root off the stage while both are still in use here.
            platform::RefPtr<platform::layout::AnimationManager> manager(platform::layout::AnimationManager::forNode(root.get()));
            // Frames of no time, of one sixtieth and of half a second, then every sequence in turn.
            const float steps[] = {0, 1.0f / 60, 0.5f};
            for (float dt : steps) platform::TestHarness::step(1, dt);
            if (manager) {
                for (const auto& name : manager->getSequenceNames()) {
                    if (outcome.sequencesPlayed >= kMaxSequencesPlayed) break;
                    // Puts back a root that the previous sequence removed, so the next one also
                    // plays on stage.
                    if (!root->getParent()) stage.scene()->addChild(root.get());
                    manager->runSequence(name);
                    ++outcome.sequencesPlayed;
                    for (float dt : steps) platform::TestHarness::step(1, dt);
                }
            }
            root->removeFromParent();
            platform::TestHarness::step(1, 0);
        }
        outcome.membersGiven = owner->members();
        // Root and reader must go before the pool is drained, which releases the autoreleased
        // references. Only then does the call below test managers that the owner alone keeps from
        // this function.
        root.reset();
        reader.reset();
        platform::AutoreleasePool::shared().drain();
        // The document is gone; managers kept from it must not reach it.
        if (owner->runKeptManagers() != 0) broken("a kept animation manager ran without its root", "");
    }
    platform::AutoreleasePool::shared().drain();

    // Stays empty, so the documents are checked without the game's registered members, handlers
    // and sequences. The problems found are only counted and do not abort.
    platform::layout::LayoutExpectations table;
    outcome.checkerProblems = static_cast<int>(platform::layout::LayoutChecker(folder).check(table).problems.size());
    return outcome;
}

}  // namespace fuzz
