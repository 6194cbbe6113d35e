/*
 * Describes stored document records from one shared nine-key schema, answered either singly or as
 * a bare top-level array.
 */
#include "api/rest/schemas/document_responses.h"

namespace quorvel::http {

// entity_id is text while id and file_size are integers; both timestamps are plain text, and no
// key is nullable.
const Schema& document_response_schema() {
    static const Schema schema{
        Field::integer("id"),       Field::string("category"),   Field::string("entity_id"),
        Field::string("filename"),  Field::string("file_type"),  Field::integer("file_size"),
        Field::string("mime_type"), Field::string("created_at"), Field::string("updated_at"),
    };
    return schema;
}

Field document_response() { return Field::object("", document_response_schema()); }

Field document_list_response() { return Field::array("", document_response()); }

}  // namespace quorvel::http
