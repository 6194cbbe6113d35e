#pragma once

#include "api/rest/framework/schema.h"

namespace quorvel::http {

// {"messages": [EFacturaMessage]}
Field efactura_message_list_response();
// {"last_efactura_sync": date-time or null}
Field last_sync_response();
// {"identities": [{"label", "expires_at"}]}
Field certificate_identity_list_response();
// {"total_fetched", "new_messages", "updated_messages", "errors", "success"}
Field sync_result_response();
// {"success", "upload_id", "mock_upload_id"}
Field efactura_upload_response();
// {"state", "upload_id", "download_id", "errors", "checked_at"}
Field efactura_upload_status_response();

}  // namespace quorvel::http
