#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "application/stores/document_store.h"
#include "common/file_content.h"
#include "domain/interfaces/i_invoice_document_repository.h"
#include "domain/interfaces/i_transaction_repository.h"
#include "domain/interfaces/i_unified_invoice_repository.h"

namespace quorvel {

struct AttachDocumentToInvoiceCommand {
    std::string invoice_number;
    std::string filename;
    // The uploaded bytes, usually still in the upload's temporary file.
    FileContent content;
};

// Files an upload under invoice_attachments/<invoice number>/ and links it to that invoice.
class AttachDocumentToInvoiceCommandHandler {
public:
    AttachDocumentToInvoiceCommandHandler(DocumentStore store, std::unique_ptr<IInvoiceDocumentRepository> links,
                                          std::unique_ptr<IUnifiedInvoiceRepository> invoices)
        : store_(std::move(store)), links_(std::move(links)), invoices_(std::move(invoices)) {}

    Document handle(const AttachDocumentToInvoiceCommand& cmd);

private:
    DocumentStore store_;
    std::unique_ptr<IInvoiceDocumentRepository> links_;
    std::unique_ptr<IUnifiedInvoiceRepository> invoices_;
};

struct LinkDocumentToInvoiceCommand {
    std::string invoice_number;
    std::int64_t document_id = 0;
};

// Links a document already in the store; the invoice number is taken as given.
class LinkDocumentToInvoiceCommandHandler {
public:
    LinkDocumentToInvoiceCommandHandler(std::unique_ptr<IDocumentRepository> documents,
                                        std::unique_ptr<IInvoiceDocumentRepository> links)
        : documents_(std::move(documents)), links_(std::move(links)) {}

    Document handle(const LinkDocumentToInvoiceCommand& cmd);

private:
    std::unique_ptr<IDocumentRepository> documents_;
    std::unique_ptr<IInvoiceDocumentRepository> links_;
};

struct DetachDocumentFromInvoiceCommand {
    std::string invoice_number;
    std::int64_t document_id = 0;
    bool delete_document = false;
};

// Removes one link. An attachment left with no link at all keeps its file and becomes a
// document of category "none"; any other document is deleted only on request and only when
// nothing else links it.
class DetachDocumentFromInvoiceCommandHandler {
public:
    DetachDocumentFromInvoiceCommandHandler(DocumentStore store, std::unique_ptr<IInvoiceDocumentRepository> links,
                                            std::unique_ptr<ITransactionDocumentRepository> transaction_links)
        : store_(std::move(store)), links_(std::move(links)), transaction_links_(std::move(transaction_links)) {}

    void handle(const DetachDocumentFromInvoiceCommand& cmd);

private:
    DocumentStore store_;
    std::unique_ptr<IInvoiceDocumentRepository> links_;
    std::unique_ptr<ITransactionDocumentRepository> transaction_links_;
};

}  // namespace quorvel
