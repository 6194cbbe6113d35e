/*
 * Converts message statuses to and from their stored lowercase texts, and stamps status changes on
 * a message with the current UTC wall-clock time. Each mark_as_ call overwrites processed_at, so
 * it holds the time of the latest change, downloads included.
 */
#include "domain/models/efactura/efactura_message.h"

#include <chrono>

#include "common/clock.h"

namespace quorvel {

std::string message_status_value(MessageStatus status) {
    switch (status) {
        case MessageStatus::NEW: return "new";
        case MessageStatus::DOWNLOADED: return "downloaded";
        case MessageStatus::PROCESSED: return "processed";
        case MessageStatus::ERROR: return "error";
        case MessageStatus::IGNORED: return "ignored";
    }
    // Reached only for a value outside the enumeration, which reads as new.
    return "new";
}

std::optional<MessageStatus> message_status_from(const std::string& value) {
    for (auto status : {MessageStatus::NEW, MessageStatus::DOWNLOADED, MessageStatus::PROCESSED, MessageStatus::ERROR,
                        MessageStatus::IGNORED})
        if (message_status_value(status) == value) return status;
    return std::nullopt;
}

LocalDateTime utc_now() {
    const OffsetDateTime utc = OffsetDateTime::from_utc(std::chrono::system_clock::now());
    // Drops the zero offset and keeps the fields, matching how fetched_at and processed_at are
    // stored.
    return {utc.year, utc.month, utc.day, utc.hour, utc.minute, utc.second, utc.microsecond};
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
