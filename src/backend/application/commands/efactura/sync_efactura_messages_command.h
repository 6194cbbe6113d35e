#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "application/commands/efactura/upload_status_checker.h"
#include "application/stores/document_store.h"
#include "common/json.h"
#include "domain/interfaces/i_app_state_repository.h"
#include "domain/interfaces/i_archive_reader.h"
#include "domain/interfaces/i_business_settings_repository.h"
#include "domain/interfaces/i_efactura.h"
#include "domain/interfaces/i_efactura_message_repository.h"
#include "domain/interfaces/i_efactura_xml_reader.h"

namespace quorvel {

struct SyncEFacturaMessagesCommand {
    std::optional<std::string> cert_label;
    std::optional<std::string> firebase_token;  // when present, the cloud is used
    int days = 40;
};

struct SyncResult {
    int total_fetched = 0;
    int new_messages = 0;
    int updated_messages = 0;
    int files_downloaded = 0;
    int resynced_messages = 0;
    int errors = 0;

    json to_response() const {
        return {{"total_fetched", total_fetched}, {"new_messages", new_messages},
                {"updated_messages", updated_messages}, {"errors", errors}, {"success", errors == 0}};
    }
};

// Builds the service client for a business's fiscal code: from a certificate label, or from the
// signed-in user's cloud token.
using EFacturaClientFactory = std::function<std::unique_ptr<IEFactura>(const std::string&, const std::string& cif)>;

// Copies the business's e-Factura message list into its database, downloads each message's
// archive once into the document store and reads the invoice facts from its XML. Every write is
// committed as it happens, so a run that stops half-way keeps its work and can simply be repeated.
class SyncEFacturaMessagesCommandHandler {
public:
    struct Readers {
        std::unique_ptr<IArchiveReader> archives;
        std::unique_ptr<IEFacturaXmlReader> invoices;
    };

    SyncEFacturaMessagesCommandHandler(std::unique_ptr<IEFacturaMessageRepository> messages,
                                       std::unique_ptr<IAppStateRepository> app_state,
                                       std::unique_ptr<IBusinessSettingsRepository> settings, DocumentStore documents,
                                       EFacturaClientFactory certificate_client, EFacturaClientFactory cloud_client,
                                       Readers readers, std::unique_ptr<UploadStatusChecker> upload_checker = nullptr);

    // Settings, client and list failures end the run (nothing of this run is then written); a
    // single message's failure is counted and the run goes on.
    SyncResult handle(const SyncEFacturaMessagesCommand& command);

private:
    void sync_message(IEFactura& client, const MessageDTO& entry, SyncResult& result);
    int download_and_store(IEFactura& client, EFacturaMessage& message);
    int resync_missing_data();
    void apply(EFacturaMessage& message, const InvoiceXmlFacts& facts) const;

    std::unique_ptr<IEFacturaMessageRepository> messages_;
    std::unique_ptr<IAppStateRepository> app_state_;
    std::unique_ptr<IBusinessSettingsRepository> settings_;
    DocumentStore documents_;
    EFacturaClientFactory certificate_client_;
    EFacturaClientFactory cloud_client_;
    Readers readers_;
    std::unique_ptr<UploadStatusChecker> upload_checker_;  // uploads still being processed are checked too
};

}  // namespace quorvel
