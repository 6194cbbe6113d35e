/*
 * Declares the repository that records e-Factura upload attempts through a borrowed database
 * session.
 */
#pragma once

#include "domain/interfaces/i_efactura_upload_repository.h"
#include "persistence/database/session.h"

namespace quorvel {

// Implements IEFacturaUploadRepository.
class EFacturaUploadRepository : public IEFacturaUploadRepository {
public:
    explicit EFacturaUploadRepository(db::Session& session) : session_(session) {}

    EFacturaUpload add(const EFacturaUpload& upload) override;
    void update(const EFacturaUpload& upload) override;
    std::optional<EFacturaUpload> latest_for_invoice(long long invoice_id) override;
    std::vector<EFacturaUpload> list_in_progress() override;

private:
    std::vector<EFacturaUpload> select(const std::string& where_and_order, long long value);

    // Borrowed; it must outlive the repository.
    db::Session& session_;
};

}  // namespace quorvel
