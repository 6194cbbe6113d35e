#pragma once

#include <optional>
#include <string>
#include <vector>

#include "domain/models/efactura/efactura_message.h"

namespace quorvel {

// The stored e-Factura messages. Lists are newest creation date first.
class IEFacturaMessageRepository {
public:
    virtual ~IEFacturaMessageRepository() = default;
    virtual std::optional<EFacturaMessage> get_by_id(const std::string& request_id) = 0;
    // By ANAF's message id, the one its files are stored under.
    virtual std::optional<EFacturaMessage> get_by_message_id(const std::string& message_id) = 0;
    virtual std::vector<EFacturaMessage> list_by_status(MessageStatus status, int limit = 100) = 0;
    virtual std::vector<EFacturaMessage> list_all(int limit = 100, int offset = 0) = 0;
    // Every filter optional: equal type; creation date within [date_from, date_to] (ISO texts,
    // a day alone as the upper bound taking in all of it); at least one of the tags.
    virtual std::vector<EFacturaMessage> list_filtered(const std::optional<std::string>& message_type,
                                                       const std::vector<std::string>& tags,
                                                       const std::optional<std::string>& date_from,
                                                       const std::optional<std::string>& date_to, int limit = 100,
                                                       int offset = 0) = 0;
    // Inserts; a known request id updates only the state, the parsed fields and fetched_at.
    // Commits.
    virtual EFacturaMessage upsert(const EFacturaMessage& message) = 0;
    // Saves the state and the parsed fields of a stored message; commits. Throws an invalid-value
    // error when there is no such message.
    virtual EFacturaMessage update(const EFacturaMessage& message) = 0;
    virtual bool exists(const std::string& request_id) = 0;
    // Messages missing any of the hash, total, currency or invoice number.
    virtual std::vector<EFacturaMessage> list_with_missing_data(int limit = 100) = 0;
    virtual std::optional<EFacturaMessage> get_by_invoice_number(const std::string& invoice_number) = 0;
    virtual void add_tag(const std::string& message_id, const std::string& tag_name) = 0;
    virtual void remove_tag(const std::string& message_id, const std::string& tag_name) = 0;
};

}  // namespace quorvel
