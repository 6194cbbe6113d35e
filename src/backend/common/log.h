#pragma once

#include <string>

namespace quorvel::log {

// Plain progress line on standard output, flushed at once.
void line(const std::string& text);

// Levelled log lines on standard error.
void debug(const std::string& text);
void info(const std::string& text);
void warning(const std::string& text);
void error(const std::string& text);

}  // namespace quorvel::log
