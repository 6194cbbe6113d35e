#pragma once

#include <optional>
#include <vector>

#include "domain/models/efactura/efactura_upload.h"

namespace quorvel {

// Every upload attempt that reached ANAF; each write is committed at once.
class IEFacturaUploadRepository {
public:
    virtual ~IEFacturaUploadRepository() = default;
    // Returns the record with its id.
    virtual EFacturaUpload add(const EFacturaUpload& upload) = 0;
    // Saves the state, download id, errors and check time.
    virtual void update(const EFacturaUpload& upload) = 0;
    // The invoice's most recent attempt.
    virtual std::optional<EFacturaUpload> latest_for_invoice(long long invoice_id) = 0;
    virtual std::vector<EFacturaUpload> list_in_progress() = 0;
};

}  // namespace quorvel
