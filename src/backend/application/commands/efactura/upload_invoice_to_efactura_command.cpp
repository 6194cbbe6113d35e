/*
 * Uploads one invoice's XML to e-Factura and records the outcome. handle first has the file
 * handler produce the XML. It then loads the invoice and its client and refuses anything that is
 * not locally created, is already linked, is not outgoing, is a proforma or is issued to a
 * non-Romanian client. choose_efactura_client makes the cloud client when a token is given and
 * otherwise the certificate client, turning certificate and HTTP failures into the application's
 * own errors. A refused answer is stored as a REFUSED upload and reported as a 502. An accepted
 * one marks the invoice EFACTURA_SENT, with the upload index as its message id, and stores an
 * IN_PROGRESS upload.
 */
#include "application/commands/efactura/upload_invoice_to_efactura_command.h"

#include "application/errors/errors.h"
#include "application/queries/efactura/efactura_message_queries.h"
#include "common/ascii.h"
#include "common/log.h"
#include "domain/models/certificates/http_errors.h"
#include "domain/models/efactura/efactura_message.h"

namespace quorvel {
namespace {

// Puts "; " between texts, e.g. {"a", "b"} gives "a; b"; an empty list gives an empty string.
std::string joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const auto& t : texts) out += (out.empty() ? "" : "; ") + t;
    return out;
}

}  // namespace

std::unique_ptr<IEFactura> choose_efactura_client(const std::optional<std::string>& firebase_token,
                                                  const std::optional<std::string>& cert_label,
                                                  const std::string& cif, const EFacturaClientFactory& certificate_client,
                                                  const EFacturaClientFactory& cloud_client,
                                                  const std::string& failure_prefix) {
    // The token wins: when both a token and a label are given, the label is ignored and the cloud
    // client is made.
    if (firebase_token) return cloud_client(*firebase_token, cif);
    // Reached only without a token, so a missing label leaves no way to sign the request.
    if (!cert_label) throw InvalidValueError("cert_label is required when not using cloud auth");
    try {
        return certificate_client(*cert_label, cif);
    } catch (const CertificateNotFoundError& e) {
        // An unknown label is the caller's mistake, so it becomes an InvalidValueError carrying
        // the original message.
        throw InvalidValueError(e.what());
    } catch (const HTTPError& e) {
        // HTTP failures while making the certificate client become a 502 whose text starts with
        // the caller's prefix, e.g. "e-Factura upload failed: " followed by the error.
        throw HttpError(502, failure_prefix + e.what());
    }
}

UploadInvoiceToEFacturaCommandHandler::UploadInvoiceToEFacturaCommandHandler(
    std::unique_ptr<IInvoiceRepository> invoices, std::unique_ptr<IClientRepository> clients,
    std::unique_ptr<IBusinessSettingsRepository> settings, std::unique_ptr<IEFacturaUploadRepository> uploads,
    GenerateInvoiceFileCommandHandler generate, EFacturaClientFactory certificate_client,
    EFacturaClientFactory cloud_client)
    : invoices_(std::move(invoices)),
      clients_(std::move(clients)),
      settings_(std::move(settings)),
      uploads_(std::move(uploads)),
      generate_(std::move(generate)),
      certificate_client_(std::move(certificate_client)),
      cloud_client_(std::move(cloud_client)) {}

UploadInvoiceResult UploadInvoiceToEFacturaCommandHandler::handle(const UploadInvoiceToEFacturaCommand& command) {
    // The XML is generated and kept even when a check below refuses the invoice.
    const std::string xml = generate_.handle({command.invoice_id, "xml"}).content;

    // The checks below run on this loaded copy, which is also the one saved at the end.
    auto invoice = invoices_->get_by_id(command.invoice_id);
    if (!invoice) throw NotFoundError(ResourceType::INVOICE, static_cast<long long>(command.invoice_id));
    if (invoice->source != InvoiceSource::LOCAL_CREATED)
        throw InvalidValueError("Only locally created invoices can be uploaded to eFactura");
    // A set message id means an earlier upload was accepted, so a second upload of the same
    // invoice is refused here.
    if (invoice->efactura_message_id)
        throw InvalidValueError("This invoice is already linked to an eFactura message and cannot be uploaded again");
    if (invoice->direction != InvoiceDirection::OUTGOING)
        throw InvalidValueError("Only outgoing invoices can be uploaded to eFactura");
    if (invoice->invoice_type == InvoiceType::PROFORMA)
        throw InvalidValueError("Proforma invoices cannot be uploaded to eFactura");
    auto client = clients_->get_by_id(invoice->client_id);
    if (!client) throw NotFoundError(ResourceType::CLIENT, static_cast<long long>(invoice->client_id));
    // Upper-casing first lets "ro", "Ro" or "Romania" pass; any other spelling of the country is
    // refused.
    const std::string country = ascii_upper(client->country);
    if (country != "RO" && country != "ROMANIA")
        throw InvalidValueError("Only invoices issued to Romanian clients can be uploaded to eFactura");

    // The business CIF from the settings identifies the sender to whichever client is chosen.
    const std::string cif = business_cif(*settings_);
    auto service = choose_efactura_client(command.firebase_token, command.cert_label, cif, certificate_client_,
                                          cloud_client_, "e-Factura upload failed: ");

    UploadAnswer answer;
    // Any exception from the upload itself, not only an HTTP error, becomes a 502, so the caller
    // sees one kind of failure.
    try {
        answer = service->upload_invoice(xml);
    } catch (const std::exception& e) {
        throw HttpError(502, std::string("e-Factura upload failed: ") + e.what());
    }

    EFacturaUpload upload;
    upload.invoice_id = command.invoice_id;
    upload.environment = service->environment();
    // The label is recorded only for certificate uploads; a cloud upload keeps none even when a
    // label was also passed.
    if (!command.firebase_token) upload.cert_label = command.cert_label;
    upload.uploaded_at = utc_now();
    if (!answer.accepted()) {
        upload.state = upload_state::REFUSED;
        // A non-200 status replaces the answer's own errors with one entry, e.g. status 500 gives
        // {"HTTP 500"}; with status 200 the answer's errors are kept.
        upload.errors = answer.http_status != 200
                            ? std::vector<std::string>{"HTTP " + std::to_string(answer.http_status)}
                            : answer.errors;
        // The refused upload is stored before the throw, so the record survives while the invoice
        // stays as it was.
        uploads_->add(upload);
        log::warning("e-Factura refused invoice " + invoice->invoice_number + ": " + joined(upload.errors));
        throw HttpError(502, "e-Factura upload refused: " + joined(upload.errors));
    }

    upload.upload_id = answer.upload_index;
    upload.state = upload_state::IN_PROGRESS;
    // The sent mark and the linked message id are what make the already-linked check refuse a
    // repeat, and what the status checker takes back on rejection.
    invoice->source = InvoiceSource::EFACTURA_SENT;
    invoice->efactura_message_id = answer.upload_index;
    invoices_->save(*invoice);
    uploads_->add(upload);  // commits the invoice's new state with it
    log::info("Invoice " + invoice->invoice_number + " sent to e-Factura, upload index " + *answer.upload_index);
    // An accepted answer must carry an upload index, since it is dereferenced here and in the log
    // line above.
    return {*answer.upload_index};
}

}  // namespace quorvel
