// The save-file scanner on a save and a journal of any bytes: the input's first two
// bytes give the length of the save's part, the rest is the journal.
#include "platform/store/SaveFileScan.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

std::filesystem::path Folder() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() /
                    ("rf-fuzz-scan-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

void Write(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    std::size_t mainSize = std::size_t{data[0]} << 8 | data[1];
    data += 2;
    size -= 2;
    // Pages of 512 bytes or more: the length counts in 64-byte steps.
    mainSize = std::min(mainSize * 64, size);
    const auto save = Folder() / "save.db";
    Write(save, data, mainSize);
    Write(save.string() + "-wal", data + mainSize, size - mainSize);
    // What they find is not judged here: only a crash or a sanitizer's report fails.
    (void)rf::savefile::SalvageRows(save);
    (void)rf::savefile::CheckJournal(save);
    return 0;
}
