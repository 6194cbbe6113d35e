#pragma once

#include "api/rest/framework/schema.h"

namespace quorvel::http {

// BackupStatusResponse: last_backup, ISO time with offset, or null before the first backup.
Field backup_status_response();
// RestoreResponse: status "restored" and the restored businesses' names, ordered by id.
Field restore_response();

}  // namespace quorvel::http
