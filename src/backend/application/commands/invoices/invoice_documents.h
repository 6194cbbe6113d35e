#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "application/stores/document_store.h"

namespace quorvel {

// What invoice commands need of the document store: the generated files of one invoice.
class IInvoiceDocuments {
public:
    virtual ~IInvoiceDocuments() = default;
    // Ids of the stored documents of this category whose entity id is `entity_id`.
    virtual std::vector<int64_t> find_ids(const std::string& category, const std::string& entity_id) = 0;
    // Removes the file and its record; throws on failure.
    virtual void delete_document(int64_t document_id) = 0;
};

// The invoice's documents as the document store keeps them.
class StoreInvoiceDocuments : public IInvoiceDocuments {
public:
    explicit StoreInvoiceDocuments(DocumentStore store) : store_(std::move(store)) {}
    std::vector<int64_t> find_ids(const std::string& category, const std::string& entity_id) override;
    void delete_document(int64_t document_id) override;

private:
    DocumentStore store_;
};

// Removes the generated PDF and XML of an invoice; a failure on one is logged with
// `failure_prefix` and the rest go on.
void discard_generated_files(IInvoiceDocuments* documents, const std::string& invoice_number,
                             const std::string& failure_prefix);

}  // namespace quorvel
