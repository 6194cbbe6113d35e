#pragma once

#include <optional>
#include <set>
#include <string>

#include "common/local_datetime.h"

namespace quorvel {

// What became of a stored message. Synchronising sets only New and Downloaded.
enum class MessageStatus { NEW, DOWNLOADED, PROCESSED, ERROR, IGNORED };

std::string message_status_value(MessageStatus status);
// Unknown texts are absent.
std::optional<MessageStatus> message_status_from(const std::string& value);

// Two of ANAF's message type texts the program acts on; any other is stored as received.
namespace message_type {
inline constexpr const char* INVOICE_RECEIVED = "FACTURA PRIMITA";
inline constexpr const char* INVOICE_ERROR = "ERORI FACTURA";
}  // namespace message_type

// A message of the business's e-Factura inbox as the program keeps it.
struct EFacturaMessage {
    std::string request_id;
    std::string message_id;
    LocalDateTime creation_date;  // Bucharest wall-clock time
    std::string seller_fiscal_code;
    std::string beneficiary_fiscal_code;
    std::string message_type;
    MessageStatus status = MessageStatus::NEW;
    LocalDateTime fetched_at;                   // UTC
    std::optional<LocalDateTime> processed_at;  // UTC
    std::optional<std::string> error_message;
    std::optional<std::string> xml_hash;
    std::optional<double> total_amount;
    std::optional<std::string> currency;
    std::optional<std::string> invoice_number;
    std::set<std::string> tags;

    void mark_as_downloaded();
    void mark_as_processed();
    void mark_as_error(const std::string& error);
    bool is_invoice_received() const { return message_type == message_type::INVOICE_RECEIVED; }

    bool operator==(const EFacturaMessage&) const = default;
};

// The current time in UTC as a wall-clock value, the form the message times are kept in.
LocalDateTime utc_now();

}  // namespace quorvel
