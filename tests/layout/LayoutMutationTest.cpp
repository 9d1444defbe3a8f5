/*
 * Damages good documents one value at a time and sends each result through the whole reader. For
 * every fixture the values are numbered in walking order, and each number after the first is
 * combined with each replacement. The mutant is written to a temporary folder that comes first in
 * the search paths, then read: it either builds a node, which is run briefly in the scene, or
 * leaves an error that names the document.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LayoutTestSupport.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/layout/LayoutDocument.h"
#include "platform/layout/LayoutReader.h"

using namespace platform;
using namespace platform::layout;
using layouttest::LayoutTest;
using nlohmann::json;

namespace {

// Every value of a good document replaced by each of these in turn: the reader must refuse the
// document with a placed error or build it, and never crash.
const std::vector<json> kReplacements{json("x"), json(-1), json(0), json(1e30), json(true), json(nullptr),
                                      json::array(), json::object(), json::array({-5, -5})};

// Visits a value before its children, so value 0 is the document itself. The counting and
// replacing passes both rely on this fixed order.
void forEachValue(json& j, const std::function<void(json&)>& visit) {
    visit(j);
    if (j.is_object() || j.is_array())
        for (auto& child : j) forEachValue(child, visit);
}

}  // namespace

TEST_F(LayoutTest, DocumentsWithAnyValueReplacedAreRefusedOrBuiltWithoutHarm) {
    testsupport::TempDir dir;
    FileUtils::shared().setSearchPaths({dir.str() + "/", layouttest::fixtures() + "/good/"});
    int refused = 0;
    int built = 0;
    for (const char* name : {"AllKinds", "Bindings", "AutoPlay", "DiceAnimation", "Relative"}) {
        std::ifstream in(layouttest::fixtures() + "/good/kivo/test/" + name + ".json");
        const json original = json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
        std::size_t count = 0;
        json probe = original;
        forEachValue(probe, [&](json&) { ++count; });
        // Starts at 1, which leaves the document as a whole in place.
        for (std::size_t target = 1; target < count; ++target) {
            for (const json& replacement : kReplacements) {
                json doc = original;
                std::size_t i = 0;
                forEachValue(doc, [&](json& v) {
                    // The counter moves on at each visit, so exactly one value is replaced. If the
                    // replacement is an array, its elements are visited next, but their numbers
                    // are already past the target.
                    if (i++ == target) v = replacement;
                });
                std::ofstream(dir.path() / "Mutant.json") << doc.dump();
                LayoutReader reader;
                RefPtr<Node> root = reader.readNode("Mutant", nullptr, {320, 480});
                if (root) {
                    ++built;
                    scene->addChild(root.get());
                    // Two steps of half a second let sequences that play by themselves run on the
                    // altered values.
                    TestHarness::step(2, 0.5f);
                    scene->removeChild(root.get());
                } else {
                    ++refused;
                    ASSERT_TRUE(reader.getLastError());
                    EXPECT_EQ(reader.getLastError()->document, "Mutant.json");
                    EXPECT_FALSE(reader.getLastError()->message.empty());
                }
                // Releases this round's autoreleased objects, which would otherwise pile up over
                // the many mutants.
                AutoreleasePool::shared().drain();
            }
        }
    }
    // Both outcomes occur: most replacements are type faults, some are harmless values.
    EXPECT_GT(refused, 0);
    // Without both counts, a reader that refused everything or accepted everything would still
    // pass.
    EXPECT_GT(built, 0);
}
