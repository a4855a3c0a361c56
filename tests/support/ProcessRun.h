#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace rf::test {

// A command run through the shell: its exit status (-1 when it did not end by
// itself) and what it printed on standard output.
struct ProcessRun {
    int status = -1;
    std::string out;
};

inline ProcessRun RunShell(const std::string& command) {
    ProcessRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) run.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The last line of a program's output (a run's summary), without its line break.
inline std::string LastLineOf(const std::string& text) {
    std::string trimmed = text;
    while (!trimmed.empty() && trimmed.back() == '\n') trimmed.pop_back();
    const size_t cut = trimmed.rfind('\n');
    return cut == std::string::npos ? trimmed : trimmed.substr(cut + 1);
}

}  // namespace rf::test
