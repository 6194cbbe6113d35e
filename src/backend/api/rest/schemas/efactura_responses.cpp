#include "api/rest/schemas/efactura_responses.h"

namespace quorvel::http {

Field certificate_identity_list_response() {
    return Field::object(
        "", Schema{Field::array("identities", Field::object("", Schema{Field::string("label"),
                                                                        Field::string("expires_at")}))});
}

}  // namespace quorvel::http
