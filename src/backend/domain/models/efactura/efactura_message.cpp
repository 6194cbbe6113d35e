#include "domain/models/efactura/efactura_message.h"

#include <chrono>
#include <ctime>

namespace quorvel {

std::string message_status_value(MessageStatus status) {
    switch (status) {
        case MessageStatus::NEW: return "new";
        case MessageStatus::DOWNLOADED: return "downloaded";
        case MessageStatus::PROCESSED: return "processed";
        case MessageStatus::ERROR: return "error";
        case MessageStatus::IGNORED: return "ignored";
    }
    return "new";
}

std::optional<MessageStatus> message_status_from(const std::string& value) {
    for (auto status : {MessageStatus::NEW, MessageStatus::DOWNLOADED, MessageStatus::PROCESSED, MessageStatus::ERROR,
                        MessageStatus::IGNORED})
        if (message_status_value(status) == value) return status;
    return std::nullopt;
}

LocalDateTime utc_now() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    LocalDateTime out;
    out.year = tm.tm_year + 1900;
    out.month = tm.tm_mon + 1;
    out.day = tm.tm_mday;
    out.hour = tm.tm_hour;
    out.minute = tm.tm_min;
    out.second = tm.tm_sec;
    out.microsecond = static_cast<int>(duration_cast<microseconds>(now.time_since_epoch()).count() % 1'000'000);
    return out;
}

void EFacturaMessage::mark_as_downloaded() {
    status = MessageStatus::DOWNLOADED;
    processed_at = utc_now();
}

void EFacturaMessage::mark_as_processed() {
    status = MessageStatus::PROCESSED;
    processed_at = utc_now();
}

void EFacturaMessage::mark_as_error(const std::string& error) {
    status = MessageStatus::ERROR;
    error_message = error;
    processed_at = utc_now();
}

}  // namespace quorvel
