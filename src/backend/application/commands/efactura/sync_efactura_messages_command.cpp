/*
 * Runs one e-Factura message sync. It picks a cloud or certificate client and fetches the message
 * list for the requested days. For each entry it creates or loads the stored message, downloads
 * the archive when no document exists for that message yet, stores the archive and every extracted
 * file, and reads invoice facts from the invoice XMLs. After the list, uploads still in progress
 * are checked when a checker was given, and stored messages that lack facts are re-read from their
 * stored XML.
 */
#include "application/commands/efactura/sync_efactura_messages_command.h"

#include <chrono>

#include "application/errors/errors.h"
#include "application/queries/efactura/efactura_message_queries.h"
#include "common/clock.h"
#include "common/log.h"

namespace quorvel {
namespace {

// Up to this many stored messages have their invoice facts read again after every run.
constexpr int kResyncLimit = 1000;

// Strips any directory part: "a/b/semnatura_x.xml" gives "semnatura_x.xml", and a name with no
// slash comes back whole.
std::string base_name(const std::string& name) {
    const auto slash = name.find_last_of('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Signatures travel beside the invoice in the archive; they are kept but never read.
bool is_invoice_xml_name(const std::string& name) {
    // The prefix test uses the base name, so a signature inside a folder is still excluded. The
    // suffix test is case-sensitive, so ".XML" does not match.
    return name.ends_with(".xml") && !base_name(name).starts_with("semnatura_");
}

// Copies the date and time fields as written and drops the offset, with no conversion to UTC.
LocalDateTime wall_clock(const OffsetDateTime& t) {
    return {t.year, t.month, t.day, t.hour, t.minute, t.second, t.microsecond};
}

std::string now_utc_iso() { return to_utc_iso(std::chrono::system_clock::now()); }

}  // namespace

SyncEFacturaMessagesCommandHandler::SyncEFacturaMessagesCommandHandler(
    std::unique_ptr<IEFacturaMessageRepository> messages, std::unique_ptr<IAppStateRepository> app_state,
    std::unique_ptr<IBusinessSettingsRepository> settings, DocumentStore documents,
    EFacturaClientFactory certificate_client, EFacturaClientFactory cloud_client, Readers readers,
    std::unique_ptr<UploadStatusChecker> upload_checker)
    : messages_(std::move(messages)),
      app_state_(std::move(app_state)),
      settings_(std::move(settings)),
      documents_(std::move(documents)),
      certificate_client_(std::move(certificate_client)),
      cloud_client_(std::move(cloud_client)),
      readers_(std::move(readers)),
      upload_checker_(std::move(upload_checker)) {}

SyncResult SyncEFacturaMessagesCommandHandler::handle(const SyncEFacturaMessagesCommand& command) {
    log::info("Starting eFactura message sync (days=" + std::to_string(command.days) + ")");
    const std::string cif = business_cif(*settings_);

    std::unique_ptr<IEFactura> client;
    // A token takes precedence over any certificate label; the label is required only when there
    // is no token.
    if (command.firebase_token) {
        client = cloud_client_(*command.firebase_token, cif);
    } else {
        if (!command.cert_label) throw InvalidValueError("cert_label is required when not using cloud auth");
        client = certificate_client_(*command.cert_label, cif);
    }

    // A failure here leaves handle before anything is counted, and the sync time stays unchanged.
    const auto list = client->fetch_messages(command.days);
    SyncResult result;
    result.total_fetched = static_cast<int>(list.size());
    for (const auto& entry : list) sync_message(*client, entry, result);
    if (upload_checker_) upload_checker_->check_all_in_progress(*client);
    // Resync runs on every run, even when the list came back empty.
    result.resynced_messages = resync_missing_data();

    log::info("Sync completed: " + std::to_string(result.new_messages) + " new, " +
              std::to_string(result.updated_messages) + " updated, " + std::to_string(result.files_downloaded) +
              " files downloaded, " + std::to_string(result.resynced_messages) + " resynced, " +
              std::to_string(result.errors) + " errors");
    // A run with failures leaves the time alone, so that the overdue warning still shows.
    if (result.errors == 0) app_state_->update_last_efactura_sync(OffsetDateTime::from_utc(std::chrono::system_clock::now()));
    return result;
}

void SyncEFacturaMessagesCommandHandler::sync_message(IEFactura& client, const MessageDTO& entry, SyncResult& result) {
    try {
        EFacturaMessage message;
        // A stored message counts as updated even though none of its fields are refreshed from the
        // entry.
        if (auto stored = messages_->get_by_id(entry.request_id)) {
            message = std::move(*stored);
            ++result.updated_messages;
        } else {
            message.request_id = entry.request_id;
            message.message_id = entry.message_id;
            message.creation_date = wall_clock(entry.creation_date);
            message.seller_fiscal_code = entry.seller_fiscal_code;
            message.beneficiary_fiscal_code = entry.beneficiary_fiscal_code;
            message.message_type = entry.type;
            message.fetched_at = utc_now();
            // The local copy is replaced by what upsert returns, so the later updates write the
            // repository's version.
            message = messages_->upsert(message);
            ++result.new_messages;
        }

        // The document store decides whether to download, not the message status: any stored
        // document under this message id skips the download.
        if (documents_.list_documents_for_entity(DocumentCategory::EFACTURA, message.message_id).empty()) {
            const int stored = download_and_store(client, message);
            result.files_downloaded += stored;
            // When nothing was stored, the status is left as it is, and the next run tries the
            // download again.
            if (stored > 0) {
                message.mark_as_downloaded();
                messages_->update(message);
            }
        } else if (message.status == MessageStatus::NEW) {
            message.mark_as_downloaded();
            messages_->update(message);
        }
    } catch (const std::exception& e) {
        ++result.errors;
        log::error("Failed to persist message " + entry.request_id + ": " + e.what());
    }
}

int SyncEFacturaMessagesCommandHandler::download_and_store(IEFactura& client, EFacturaMessage& message) {
    const std::string& id = message.message_id;
    // Exceptions from the download itself are not caught here; they reach sync_message and count
    // as an error. An empty answer stores nothing and counts zero.
    auto archive_bytes = client.download_message(id);
    if (!archive_bytes) {
        log::info("No content downloaded for message " + id);
        return 0;
    }

    int stored = 0;
    try {
        const std::string archive_name = id + ".zip";
        // One timestamp is shared by the archive and every file extracted from it.
        const std::string download_date = now_utc_iso();
        // The raw archive is stored first under the message id plus ".zip", so it is kept even if
        // it turns out not to be a ZIP.
        documents_.store_document(DocumentCategory::EFACTURA, id, archive_name, FileContent(*archive_bytes),
                                  {{"request_id", message.request_id}, {"download_date", download_date}});
        ++stored;

        std::unique_ptr<IArchive> archive;
        try {
            archive = readers_.archives->open(std::move(*archive_bytes));
        } catch (const InvalidArchiveError&) {
            log::warning("Downloaded file for " + id + " is not a valid ZIP");
            // Only the raw archive is counted here, so this returns 1.
            return stored;
        }
        for (std::size_t i = 0; i < archive->size(); ++i) {
            const std::string name = archive->name(i);
            if (name.empty() || name.ends_with('/')) continue;  // folders have no bytes of their own
            const std::string content = archive->read(i);
            documents_.store_document(DocumentCategory::EFACTURA, id, name, FileContent(content),
                                      {{"request_id", message.request_id},
                                       {"extracted_from_zip", archive_name},
                                       {"download_date", download_date}});
            // Every stored file counts, signatures and non-XML files included, so files_downloaded
            // can exceed the number of messages.
            ++stored;
            if (!is_invoice_xml_name(name)) continue;
            try {
                // Each invoice XML overwrites the facts of any earlier one in the same archive, so
                // the last one read wins.
                apply(message, readers_.invoices->parse_content(content));
            } catch (const std::exception& e) {
                log::warning("Failed to parse XML " + name + ": " + e.what());
            }
        }
    } catch (const std::exception& e) {
        // A failure part-way keeps the count of files already stored; the error is logged but not
        // added to result.errors.
        log::error("Failed to download/store files for message " + id + ": " + e.what());
    }
    return stored;
}

int SyncEFacturaMessagesCommandHandler::resync_missing_data() {
    int resynced = 0;
    // At most kResyncLimit messages are handled per run, in the set the repository chooses.
    for (auto& message : messages_->list_with_missing_data(kResyncLimit)) {
        try {
            std::optional<Document> xml;
            for (auto& doc : documents_.list_documents_for_entity(DocumentCategory::EFACTURA, message.message_id)) {
                // Only the first invoice XML in the listing is read.
                if (is_invoice_xml_name(doc.filename)) {
                    xml = std::move(doc);
                    break;
                }
            }
            // A message with no stored invoice XML is skipped without a log entry.
            if (!xml) continue;
            const std::string content = documents_.retrieve_document(*xml->id).second;
            try {
                apply(message, readers_.invoices->parse_content(content));
            } catch (const std::exception& e) {
                log::warning("Failed to parse XML for message " + message.message_id + ": " + e.what());
                // A parse failure skips both the update and the count.
                continue;
            }
            messages_->update(message);
            ++resynced;
        } catch (const std::exception& e) {
            log::error("Failed to resync message " + message.message_id + ": " + e.what());
        }
    }
    return resynced;
}

// Shared by the download path and the resync path, so both write the same four fields and
// overwrite any earlier values.
void SyncEFacturaMessagesCommandHandler::apply(EFacturaMessage& message, const InvoiceXmlFacts& facts) const {
    message.xml_hash = facts.xml_hash;
    message.total_amount = facts.total_amount;
    message.currency = facts.currency;
    message.invoice_number = facts.invoice_number;
}

}  // namespace quorvel
