// libFuzzer entry: layout documents through the game's reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "LayoutFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::LayoutFuzzEntry::run(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
