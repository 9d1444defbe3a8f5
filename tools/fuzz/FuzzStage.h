#pragma once

#include <filesystem>

namespace platform {
class Scene;
}

namespace fuzz {

/// \brief A clean headless platform for one fuzz input: a 320 × 480 design, a running scene and a
/// quiet log (a fuzzer runs millions of inputs; broken documents log on every one). The platform is
/// reset again when it goes.
class FuzzStage {
public:
    FuzzStage();
    ~FuzzStage();
    FuzzStage(const FuzzStage&) = delete;
    FuzzStage& operator=(const FuzzStage&) = delete;

    platform::Scene* scene() const { return scene_; }

    /// A private folder for the input's files, made once per process and removed at its end.
    static const std::filesystem::path& folder();

private:
    platform::Scene* scene_ = nullptr;
};

}  // namespace fuzz
