/*
 * Describes the e-Factura answers: the fetched message list, the last sync time, the certificate
 * identities, a sync run's counts, and an upload's id and later status. Each builder makes its
 * fields afresh on every call, and none keeps a static schema.
 */
#include "api/rest/schemas/efactura_responses.h"

namespace quorvel::http {

// counterpart is built first and given a name so that it nests as a key of each message. The
// message itself is unnamed because it is an array item. In the counterpart, only reg_com and euid
// are nullable.
Field efactura_message_list_response() {
    const Field counterpart = Field::object(
        "counterpart", Schema{Field::string("name"), Field::string("cui"), Field::string("reg_com").allow_null(),
                              Field::string("euid").allow_null()});
    // Only processed_at and error_message may be null; every other message key is required text.
    const Field message = Field::object(
        "", Schema{Field::string("request_id"), Field::string("message_id"), Field::string("creation_date"),
                   counterpart, Field::string("message_type"), Field::string("status"), Field::string("fetched_at"),
                   Field::string("processed_at").allow_null(), Field::string("error_message").allow_null()});
    return Field::object("", Schema{Field::array("messages", message)});
}

Field last_sync_response() { return Field::object("", Schema{Field::string("last_efactura_sync").allow_null()}); }

Field certificate_identity_list_response() {
    return Field::object(
        "", Schema{Field::array("identities", Field::object("", Schema{Field::string("label"),
                                                                        Field::string("expires_at")}))});
}

// Four integer counts and a success flag, none of them nullable.
Field sync_result_response() {
    return Field::object("", Schema{Field::integer("total_fetched"), Field::integer("new_messages"),
                                    Field::integer("updated_messages"), Field::integer("errors"),
                                    Field::boolean("success")});
}

// All three keys are required and none is nullable.
Field efactura_upload_response() {
    return Field::object("", Schema{Field::boolean("success"), Field::string("upload_id"),
                                    Field::string("mock_upload_id")});
}

// state and the errors array of text are not nullable, unlike upload_id, download_id and
// checked_at.
Field efactura_upload_status_response() {
    return Field::object("", Schema{Field::string("state"), Field::string("upload_id").allow_null(),
                                    Field::string("download_id").allow_null(),
                                    Field::array("errors", Field::string("")),
                                    Field::string("checked_at").allow_null()});
}

}  // namespace quorvel::http
