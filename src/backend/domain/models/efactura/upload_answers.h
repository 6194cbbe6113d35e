#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quorvel {

// What ANAF (or the cloud relaying it) answered to an uploaded invoice.
struct UploadAnswer {
    int http_status = 200;
    std::optional<std::string> upload_index;  // "index_incarcare"; only when accepted
    std::vector<std::string> errors;          // ANAF's reasons for a refusal

    bool accepted() const { return http_status == 200 && upload_index.has_value(); }
};

// Where ANAF is with an accepted upload.
struct UploadStatusAnswer {
    std::string state;                        // "stare"; empty when ANAF named no state
    std::optional<std::string> download_id;   // "id_descarcare", for "ok" and "nok"
    std::vector<std::string> errors;          // e.g. an unknown upload index
};

}  // namespace quorvel
