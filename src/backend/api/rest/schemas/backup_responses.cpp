/*
 * Describes the backup status and restore answers as unnamed object fields.
 */
#include "api/rest/schemas/backup_responses.h"

namespace quorvel::http {

Field backup_status_response() {
    return Field::object("", Schema{Field::string("last_backup").allow_null()});
}

// businesses is an array of unnamed text items, one per restored business name.
Field restore_response() {
    return Field::object("", Schema{Field::string("status"), Field::array("businesses", Field::string(""))});
}

}  // namespace quorvel::http
