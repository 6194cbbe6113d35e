/*
 * Asks e-Factura for the state of stored uploads and applies each answer. check gets one upload's
 * status and copies the state and download id onto the record. For a rejection it also gathers
 * reasons and takes back the invoice's sent mark before updating the record. check_all_in_progress
 * runs check over every upload listed as in progress, logs each failure and goes on. Reasons come
 * first from the downloaded error archive, then from the status answer, then from a generic text.
 */
#include "application/commands/efactura/upload_status_checker.h"

#include "common/log.h"
#include "domain/models/certificates/http_errors.h"
#include "domain/models/efactura/efactura_message.h"

namespace quorvel {
namespace {

std::string joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const auto& t : texts) out += (out.empty() ? "" : "; ") + t;
    return out;
}

}  // namespace

UploadStatusChecker::UploadStatusChecker(std::unique_ptr<IEFacturaUploadRepository> uploads,
                                         std::unique_ptr<IInvoiceRepository> invoices, DocumentStore documents,
                                         std::unique_ptr<IArchiveReader> archives,
                                         std::unique_ptr<IEFacturaXmlReader> xml)
    : uploads_(std::move(uploads)),
      invoices_(std::move(invoices)),
      documents_(std::move(documents)),
      archives_(std::move(archives)),
      xml_(std::move(xml)) {}

void UploadStatusChecker::check(EFacturaUpload& upload, IEFactura& client) {
    // An upload without an index was never accepted (the upload command sets none on refusal), so
    // there is nothing to ask about.
    if (!upload.upload_id) return;
    const UploadStatusAnswer answer = client.get_upload_status(*upload.upload_id);
    // An empty state means no usable answer; the joined error texts become the exception message
    // and the record is left unchanged.
    if (answer.state.empty()) throw HTTPRequestError(joined(answer.errors));

    upload.state = answer.state;
    upload.download_id = answer.download_id;
    upload.checked_at = utc_now();
    // Reasons fall back in order: the archive's XML reports, then the status answer's errors, then
    // a generic message quoting the state.
    if (upload.rejected()) {
        std::vector<std::string> reasons = keep_error_archive(upload, client);
        if (reasons.empty()) reasons = answer.errors;
        if (reasons.empty()) reasons.push_back("ANAF rejected the invoice (" + upload.state + ")");
        upload.errors = std::move(reasons);
        // Taking back the mark lets the invoice pass the upload command's checks again once
        // corrected.
        take_back_sent_mark(upload);
    }
    // Every answered status is written back, so state, download id and checked_at advance even
    // when nothing was rejected.
    uploads_->update(upload);
    log::info("e-Factura upload " + *upload.upload_id + ": " + upload.state);
}

void UploadStatusChecker::check_all_in_progress(IEFactura& client) {
    for (auto& upload : uploads_->list_in_progress()) {
        try {
            check(upload, client);
        } catch (const std::exception& e) {
            // Catching here keeps one failing upload from stopping the rest; an upload with no
            // index is logged as "?".
            log::error("Failed to check e-Factura upload " + upload.upload_id.value_or("?") + ": " + e.what());
        }
    }
}

// The archive is kept whatever it holds; the reasons come from its XML reports.
std::vector<std::string> UploadStatusChecker::keep_error_archive(const EFacturaUpload& upload, IEFactura& client) {
    // Returns an empty list when there is no download id or the download gives nothing, so the
    // caller falls back to other reasons.
    std::vector<std::string> reasons;
    if (!upload.download_id) return reasons;
    auto bytes = client.download_message(*upload.download_id);
    if (!bytes) return reasons;
    // The zip is stored under the upload index and named after the download id, e.g. download id
    // 42 gives "42.zip". Storing it before opening it means a corrupt archive is still kept.
    documents_.store_document(DocumentCategory::EFACTURA, *upload.upload_id, *upload.download_id + ".zip",
                              FileContent(*bytes), {{"invoice_id", upload.invoice_id}});
    try {
        auto archive = archives_->open(std::move(*bytes));
        for (std::size_t i = 0; i < archive->size(); ++i) {
            const std::string name = archive->name(i);
            // Only entries ending in ".xml" are read, and those whose names contain "semnatura_"
            // are skipped.
            if (!name.ends_with(".xml") || name.find("semnatura_") != std::string::npos) continue;
            for (auto& reason : xml_->error_messages(archive->read(i))) reasons.push_back(std::move(reason));
        }
    } catch (const std::exception& e) {
        log::warning("Could not read the error archive " + *upload.download_id + ": " + e.what());
    }
    return reasons;
}

void UploadStatusChecker::take_back_sent_mark(const EFacturaUpload& upload) {
    auto invoice = invoices_->get_by_id(upload.invoice_id);
    // The mark is taken back only while the invoice still points at this upload, so an old
    // rejection cannot undo a later upload of the same invoice.
    if (!invoice || invoice->source != InvoiceSource::EFACTURA_SENT || invoice->efactura_message_id != upload.upload_id)
        return;
    invoice->source = InvoiceSource::LOCAL_CREATED;
    invoice->efactura_message_id.reset();
    invoices_->save(*invoice);
}

}  // namespace quorvel
