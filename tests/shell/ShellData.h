#pragma once

#include <filesystem>

namespace shelltest {

/// Builds, once per test process, a small master file and an empty player template under
/// <root>/resources-small/data and <root>/resources-large/data, and points the writable folder
/// and the search path there. The shared database connections outlive every test, so all
/// start-up tests of one process share these files. Returns the root (the asset root).
std::filesystem::path useStartUpData();

}  // namespace shelltest
