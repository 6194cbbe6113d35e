/*
 * Declares the external-invoice repository behind IExternalInvoiceRepository: lookups by id or
 * number, filtered listing, save, removal and tag edits. It keeps only a reference to the caller's
 * db::Session, so that session must outlive the repository.
 */
#pragma once

#include "domain/interfaces/i_external_invoice_repository.h"
#include "persistence/database/session.h"

namespace quorvel {

class ExternalInvoiceRepository : public IExternalInvoiceRepository {
public:
    explicit ExternalInvoiceRepository(db::Session& session) : session_(session) {}

    std::optional<ExternalInvoice> get_by_id(int64_t invoice_id) override;
    std::optional<ExternalInvoice> get_by_invoice_number(const std::string& invoice_number) override;
    std::vector<ExternalInvoice> get_all(const ExternalInvoiceFilter& filter) override;
    ExternalInvoice save(const ExternalInvoice& invoice) override;
    bool remove(int64_t invoice_id) override;
    void add_tag(int64_t invoice_id, const std::string& tag_name) override;
    void remove_tag(int64_t invoice_id, const std::string& tag_name) override;

private:
    db::Session& session_;
};

}  // namespace quorvel
