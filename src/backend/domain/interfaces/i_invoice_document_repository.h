#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel {

// Links between invoices (by number) and stored documents; writes go with the request's commit.
class IInvoiceDocumentRepository {
public:
    virtual ~IInvoiceDocumentRepository() = default;
    virtual void attach_document(const std::string& invoice_number, std::int64_t document_id) = 0;
    // Removes the first such link; false when there is none.
    virtual bool detach_document(const std::string& invoice_number, std::int64_t document_id) = 0;
    // In the order the links were made.
    virtual std::vector<std::int64_t> list_document_ids_for_invoice(const std::string& invoice_number) = 0;
    virtual std::vector<std::string> list_invoices_for_document(std::int64_t document_id) = 0;
    virtual bool is_attached(const std::string& invoice_number, std::int64_t document_id) = 0;
};

}  // namespace quorvel
