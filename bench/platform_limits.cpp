#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/files/FileUtils.h"
#include "platform/host/InputScript.h"
#include "platform/layout/LayoutChecker.h"
#include "platform/layout/LayoutDocument.h"
#include "platform/layout/LayoutExpectations.h"
#include "platform/layout/LayoutReader.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/TtfLabelMetrics.h"
#include "platform/scene/Label.h"
#include "platform/testing/TestHarness.h"

// Inputs that once grew faster than their size: each case runs at several sizes and Google
// Benchmark fits the growth (the "BigO" line), so the figure is a ratio within one run.

using namespace platform;
using namespace platform::layout;

namespace {

namespace fs = std::filesystem;

struct Folder {
    Folder() : path(fs::temp_directory_path() / ("alchemy-bench-" + std::to_string(::getpid()))) {
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    void write(const std::string& name, const std::string& text) const { std::ofstream(path / (name + ".json")) << text; }
    fs::path path;
};

// A document of n sequences, each naming the next.
void BM_LoadChainedSequences(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Folder folder;
    std::string seqs;
    for (int i = 0; i < n; ++i)
        seqs += std::string(i ? "," : "") + R"({"name": "s)" + std::to_string(i) + R"(", "duration": 0.01, "next": "s)" +
                std::to_string((i + 1) % n) + "\"}";
    folder.write("Chain", R"({"root": {"kind": "Node"}, "sequences": [)" + seqs + "]}");
    TestHarness::resetPlatform();
    FileUtils::shared().setSearchPaths({folder.path.string() + "/"});
    for (auto _ : state) {
        LayoutDocument::clearCache();  // the parse is part of the cost
        benchmark::DoNotOptimize(LayoutReader::load("Chain", nullptr));
        TestHarness::step(1, 0);
    }
    state.SetComplexityN(n);
    TestHarness::resetPlatform();
}
BENCHMARK(BM_LoadChainedSequences)->RangeMultiplier(2)->Range(250, 4000)->Complexity()->Unit(benchmark::kMillisecond);

// `levels` documents, each including the next ten times: the checker walks each document once.
void BM_CheckIncludeFanOut(benchmark::State& state) {
    const int levels = static_cast<int>(state.range(0));
    Folder folder;
    for (int level = 0; level < levels; ++level) {
        std::string children;
        for (int i = 0; i < 10; ++i)
            children += std::string(i ? "," : "") +
                        (level + 1 < levels ? R"({"kind": "SubDocument", "file": "F)" + std::to_string(level + 1) + "\"}"
                                            : std::string(R"({"kind": "Node", "member": "leaf"})"));
        folder.write("F" + std::to_string(level), R"({"root": {"kind": "Node", "children": [)" + children + "]}}");
    }
    LayoutExpectations table;
    for (auto _ : state) benchmark::DoNotOptimize(LayoutChecker(folder.path).check(table));
    state.SetComplexityN(levels);
}
BENCHMARK(BM_CheckIncludeFanOut)->DenseRange(2, 7)->Complexity()->Unit(benchmark::kMicrosecond);

// A headless run of an input file: every frame asks for its commands.
void BM_InputScriptEveryFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::string text;
    for (int i = 0; i < n; ++i) text += std::to_string(i) + " tap 10 10\n";
    std::string error;
    auto script = InputScript::parse(text, error);
    for (auto _ : state) {
        std::size_t found = 0;
        for (long frame = 0; frame < n; ++frame) found += script->commandsAt(frame).size();
        benchmark::DoNotOptimize(found);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_InputScriptEveryFrame)->RangeMultiplier(4)->Range(1000, 64000)->Complexity()->Unit(benchmark::kMillisecond);

// A wrapped label of n bytes (words of an English sentence) 200 points wide, measured as the
// game measures it, and by the font engine's own layout for reference.
template <bool kEngine>
void measureWrapped(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::string text;
    while (static_cast<int>(text.size()) < n) text += "The potion shop opens at dawn. ";
    text.resize(static_cast<std::size_t>(n));
    TestHarness::resetPlatform();
    FontLibrary fonts;
    TtfLabelMetrics metrics(fonts);
    Label* label = Label::createWithTTF(text, "Arial", 12, Size(200, 0));
    for (auto _ : state) benchmark::DoNotOptimize(kEngine ? metrics.measureByEngine(*label) : metrics.measure(*label));
    state.SetComplexityN(n);
    TestHarness::resetPlatform();
}
void BM_MeasureWrappedLabel(benchmark::State& state) { measureWrapped<false>(state); }
void BM_MeasureWrappedLabelByEngine(benchmark::State& state) { measureWrapped<true>(state); }
BENCHMARK(BM_MeasureWrappedLabel)->RangeMultiplier(2)->Range(1024, 16384)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureWrappedLabelByEngine)->RangeMultiplier(2)->Range(1024, 16384)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
