/*
 * Declares the repository that links invoice numbers to document ids through a borrowed database
 * session.
 */
#pragma once

#include "domain/interfaces/i_invoice_document_repository.h"
#include "persistence/database/session.h"

namespace quorvel {

// Implements IInvoiceDocumentRepository; the SQL for each method is in the source file.
class InvoiceDocumentRepository : public IInvoiceDocumentRepository {
public:
    explicit InvoiceDocumentRepository(db::Session& session) : session_(session) {}

    void attach_document(const std::string& invoice_number, std::int64_t document_id) override;
    bool detach_document(const std::string& invoice_number, std::int64_t document_id) override;
    std::vector<std::int64_t> list_document_ids_for_invoice(const std::string& invoice_number) override;
    std::vector<std::string> list_invoices_for_document(std::int64_t document_id) override;
    bool is_attached(const std::string& invoice_number, std::int64_t document_id) override;

private:
    // Borrowed, so the session must outlive the repository.
    db::Session& session_;
};

}  // namespace quorvel
