#pragma once

#include <string>

/// \brief Where the host looks for its asset folders when `--assets` is not given.
///
/// An installed host finds them relative to its own executable (`<prefix>/bin/alchemy` reads
/// `<prefix>/share/alchemy/assets`), whatever the working directory; a host run from the build
/// tree falls back to the build's folder.
namespace AssetLocation {

/// The folder next to the executable at `executable`/<installed relative path>, when it holds
/// "resources-small"; otherwise `fallback`.
std::string resolve(const std::string& executable, const std::string& fallback);
/// `resolve` for the running process.
std::string defaultDir();

}  // namespace AssetLocation
