// The advertising settings reader on any text.
#include "platform/log/Log.h"
#include "scenes/AdsContent.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        rf::Log::SetEchoToStderr(false);
        return true;
    }();
    (void)quiet;
    // Only a crash or a sanitizer's report fails; what it reads is not judged here.
    (void)rf::AdsContent::Parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                "ads.json");
    return 0;
}
