// The resident memory of another process (the server under a benchmark), from /proc.
#pragma once

#include <fstream>
#include <string>

namespace quorvel::bench {

// A field of /proc/<pid>/status, in KiB; -1 when it cannot be read.
inline long status_kib(int pid, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    }
    return -1;
}

// Starts the peak anew at the current resident size; false when the system does not allow it.
inline bool reset_peak(int pid) {
    std::ofstream out("/proc/" + std::to_string(pid) + "/clear_refs");
    out << "5";
    out.flush();
    return static_cast<bool>(out);
}

// The resident size now, after which the peak (VmHWM) is what the next request costs.
inline long idle_kib(int pid) { return status_kib(pid, reset_peak(pid) ? "VmRSS" : "VmHWM"); }

}  // namespace quorvel::bench
