#pragma once

#include "api/rest/framework/schema.h"

namespace quorvel::http {

// {"success", "certificates": [{"label"}], "error"?}
Field signing_certificate_list_response();
// {"success", "certificate"?: {"subject", "issuer", "serial_number", "not_valid_before", "not_valid_after"}, "error"?}
Field signing_certificate_info_response();
// {"success", "signed_filename"?, "download_url"?, "error"?}
Field sign_pdf_response();

}  // namespace quorvel::http
