/*
 * Describes the application state answer as one unnamed object with two text keys, each of which
 * may be null.
 */
#include "api/rest/schemas/app_settings_responses.h"

namespace quorvel::http {

Field app_state_response() { return Field::object("", Schema{Field::string("last_efactura_sync").allow_null(),
                                     Field::string("startup_warning").allow_null()}); }

}  // namespace quorvel::http
