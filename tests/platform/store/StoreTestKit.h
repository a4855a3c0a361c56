/*
 * Lets a store test work in a folder of its own, see which warnings and errors were logged, and
 * change a save file without going through KeyValueStore. TempDir and LogCapture act by scope: the
 * constructor sets up and the destructor undoes it. Captures that overlap must end in reverse
 * order, since each puts back the sink it found.
 */
#pragma once
// What the store's tests share: a temporary save folder, a log capture and raw file
// access for damaging saves.

#include "platform/log/Log.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

namespace rf::storetest {

namespace fs = std::filesystem;

class TempDir {
  public:
    TempDir()
        : path_(fs::temp_directory_path() /
                fmt::format("rf-store-{}-{}", getpid(), std::random_device{}())) {
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

class LogCapture {
  public:
    LogCapture() {
        // The sink holds a pointer to this object, so the capture must stay in place until its
        // destructor swaps the sink out.
        previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
            if (level >= LogLevel::Warning) lines_.push_back({level, std::string(text)});
        });
        Log::SetEchoToStderr(false);
    }
    ~LogCapture() {
        Log::SetSink(std::move(previous_));
        Log::SetEchoToStderr(true);
    }
    // Matches one level exactly, in logging order: an error is missing from the Warning lines,
    // though Count includes it.
    std::vector<std::string> Lines(LogLevel level) const {
        std::vector<std::string> out;
        for (const auto& [l, text] : lines_) {
            if (l == level) out.push_back(text);
        }
        return out;
    }
    std::size_t Count() const { return lines_.size(); }

  private:
    std::vector<std::pair<LogLevel, std::string>> lines_;
    Log::Sink previous_;
};

// A file that cannot be opened reads as an empty string.
inline std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opening truncates the file, so writing fewer bytes than it held leaves it shorter.
inline void WriteBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Returns void because the ASSERT macros need it; a failure leaves this function only, and the
// calling test goes on.
inline void ExecSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

}  // namespace rf::storetest
