/*
 * Declares the e-Factura message repository, whose public reads and writes all go through a
 * borrowed database session. Reads share one private query builder that also attaches each
 * message's tags.
 */
#pragma once

#include "domain/interfaces/i_efactura_message_repository.h"
#include "persistence/database/session.h"

namespace quorvel {

// Implements IEFacturaMessageRepository over db::Session.
class EFacturaMessageRepository : public IEFacturaMessageRepository {
public:
    explicit EFacturaMessageRepository(db::Session& session) : session_(session) {}

    std::optional<EFacturaMessage> get_by_id(const std::string& request_id) override;
    std::optional<EFacturaMessage> get_by_message_id(const std::string& message_id) override;
    std::vector<EFacturaMessage> list_by_status(MessageStatus status, int limit = 100) override;
    std::vector<EFacturaMessage> list_all(int limit = 100, int offset = 0) override;
    std::vector<EFacturaMessage> list_filtered(const std::optional<std::string>& message_type,
                                               const std::vector<std::string>& tags,
                                               const std::optional<std::string>& date_from,
                                               const std::optional<std::string>& date_to, int limit = 100,
                                               int offset = 0) override;
    // Inserts a new message or refreshes the mutable fields of an existing one, keyed by request
    // id.
    EFacturaMessage upsert(const EFacturaMessage& message) override;
    // Throws when no message has the given request id.
    EFacturaMessage update(const EFacturaMessage& message) override;
    bool exists(const std::string& request_id) override;
    std::vector<EFacturaMessage> list_with_missing_data(int limit = 100) override;
    std::optional<EFacturaMessage> get_by_invoice_number(const std::string& invoice_number) override;
    void add_tag(const std::string& message_id, const std::string& tag_name) override;
    void remove_tag(const std::string& message_id, const std::string& tag_name) override;

private:
    // where_and_order is raw SQL; the texts are bound in order before limit and offset.
    std::vector<EFacturaMessage> select(const std::string& where_and_order, const std::vector<std::string>& texts,
                                        int limit, int offset);
    // Fills the tags of every message in place with a single query.
    void load_tags(std::vector<EFacturaMessage>& messages);

    // Borrowed, so the session must outlive the repository.
    db::Session& session_;
};

}  // namespace quorvel
