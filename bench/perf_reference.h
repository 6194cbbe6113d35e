// The performance reference beside the checkout: where it is, running its scripts and reading
// their "name: value unit" figures, so that a benchmark can print its ratio to the reference
// measured in the same run.
//   QUORVEL_PERF_REFERENCE  the reference folder (default: the one beside the checkout)
#pragma once

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace quorvel::bench {

inline std::string env_or(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? v : fallback;
}

// The reference folder, or nothing (with a message) when it is not there. Unset, it is the one
// beside the checkout, else the machine's shared one (a worktree lies one level deeper).
inline std::optional<std::filesystem::path> perf_reference() {
    const std::string set = env_or("QUORVEL_PERF_REFERENCE", "");
    for (const std::filesystem::path dir : {set.empty() ? std::string(QUORVEL_PERF_REFERENCE_DEFAULT) : set,
                                            set.empty() ? std::string("/work/shared/perf-reference") : set}) {
        if (std::filesystem::is_directory(dir)) return dir;
    }
    std::printf("# no performance reference at %s (set QUORVEL_PERF_REFERENCE): ratios skipped\n",
                set.empty() ? QUORVEL_PERF_REFERENCE_DEFAULT : set.c_str());
    return std::nullopt;
}

inline std::string shell_quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The command's standard output; nothing when it cannot run or fails.
inline std::optional<std::string> run_command(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return std::nullopt;
    std::string out;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
    if (pclose(pipe) != 0) return std::nullopt;
    return out;
}

// The value of the line "name: value unit" in a reference's output.
inline std::optional<double> figure(const std::string& output, const std::string& name) {
    const std::string key = name + ": ";
    std::size_t at = 0;
    while ((at = output.find(key, at)) != std::string::npos) {
        if (at == 0 || output[at - 1] == '\n') return std::strtod(output.c_str() + at + key.size(), nullptr);
        at += key.size();
    }
    return std::nullopt;
}

inline double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline std::string load_average() {
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) != 3) return "unknown";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", load[0], load[1], load[2]);
    return text;
}

}  // namespace quorvel::bench
