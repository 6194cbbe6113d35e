/*
 * Two outputs. line() writes plain text to standard output under a mutex, so lines from different
 * threads never mix. The levelled functions go through one spdlog logger on standard error, made
 * on first use.
 */
#include "common/log.h"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <mutex>

namespace quorvel::log {
namespace {

spdlog::logger& logger() {
    static std::shared_ptr<spdlog::logger> instance = [] {
        auto l = spdlog::stderr_logger_mt("quorvel");
        l->set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");
        // At info level, debug() writes nothing unless the level is changed. Every written message
        // is flushed at once.
        l->set_level(spdlog::level::info);
        l->flush_on(spdlog::level::debug);
        return l;
    }();
    return *instance;
}

std::mutex stdout_mutex;

}  // namespace

void line(const std::string& text) {
    std::lock_guard lock(stdout_mutex);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void debug(const std::string& text) { logger().debug(text); }
void info(const std::string& text) { logger().info(text); }
void warning(const std::string& text) { logger().warn(text); }
void error(const std::string& text) { logger().error(text); }

}  // namespace quorvel::log
