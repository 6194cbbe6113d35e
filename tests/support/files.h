#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace quorvel::testing {

// The whole file as bytes; empty when it cannot be read.
inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// What a shell command writes to standard output; empty when it cannot be started.
inline std::string command_output(const std::string& command) {
    std::string out;
    std::array<char, 4096> buf{};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
    pclose(pipe);
    return out;
}

// A multipart/form-data body holding one file in the field "file"; sent with kFormContentType.
inline constexpr const char* kFormContentType = "multipart/form-data; boundary=----quorvel-test-form";
inline std::string one_file_form(const std::string& filename, const std::string& content) {
    return "------quorvel-test-form\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" + filename +
           "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + content + "\r\n------quorvel-test-form--\r\n";
}

}  // namespace quorvel::testing
