// libFuzzer entry: the headless host's input file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "InputFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InputFuzzEntry::run(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
