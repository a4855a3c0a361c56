// The command-line parser on any words: the input is split into words at zero bytes.
#include "app/Options.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.emplace_back();
        } else {
            args.back() += static_cast<char>(data[i]);
        }
    }
    const rf::ParseResult parsed = rf::ParseOptions(args);
    if (parsed.error.find('\n') != std::string::npos) __builtin_trap();  // one line, always
    return 0;
}
