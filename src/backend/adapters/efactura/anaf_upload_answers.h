#pragma once

#include <string_view>

#include "domain/models/efactura/upload_answers.h"

namespace quorvel {

// ANAF answers uploads and status questions with one <header> element whose attributes carry the
// outcome and whose <Errors errorMessage="..."/> children the reasons. Both throw
// std::runtime_error for a body that is no such answer.

// ExecutionStatus "0" with index_incarcare, or "1" with the errors.
UploadAnswer parse_upload_answer(std::string_view xml);
// stare and id_descarcare, or the errors.
UploadStatusAnswer parse_upload_status_answer(std::string_view xml);

}  // namespace quorvel
