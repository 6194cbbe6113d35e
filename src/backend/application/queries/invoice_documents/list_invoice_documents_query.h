#pragma once

#include <memory>
#include <string>
#include <vector>

#include "application/queries/documents/document_dto.h"
#include "application/stores/document_store.h"
#include "domain/interfaces/i_invoice_document_repository.h"
#include "domain/interfaces/i_unified_invoice_repository.h"

namespace quorvel {

// An invoice's own files (generated, or received through e-Factura) and what was attached to it.
struct InvoiceDocumentsDTO {
    std::vector<DocumentDTO> primary_documents;
    std::vector<DocumentDTO> attachments;

    json to_response() const {
        json primary = json::array(), attached = json::array();
        for (const auto& d : primary_documents) primary.push_back(d.to_response());
        for (const auto& d : attachments) attached.push_back(d.to_response());
        return {{"primary_documents", std::move(primary)}, {"attachments", std::move(attached)}};
    }
};

struct ListInvoiceDocumentsQuery {
    std::string invoice_number;
};

// Both lists newest first; a document that is one of the invoice's own files is not repeated
// among its attachments.
class ListInvoiceDocumentsQueryHandler {
public:
    ListInvoiceDocumentsQueryHandler(DocumentStore store, std::unique_ptr<IInvoiceDocumentRepository> links,
                                     std::unique_ptr<IUnifiedInvoiceRepository> invoices)
        : store_(std::move(store)), links_(std::move(links)), invoices_(std::move(invoices)) {}

    InvoiceDocumentsDTO handle(const ListInvoiceDocumentsQuery& q);

private:
    DocumentStore store_;
    std::unique_ptr<IInvoiceDocumentRepository> links_;
    std::unique_ptr<IUnifiedInvoiceRepository> invoices_;
};

}  // namespace quorvel
