/*
 * Describes an invoice's documents as two arrays that both use document_response as their item, so
 * both hold the same record shape.
 */
#include "api/rest/schemas/invoice_documents_responses.h"

#include "api/rest/schemas/document_responses.h"

namespace quorvel::http {

Field invoice_documents_response() {
    return Field::object("", Schema{Field::array("primary_documents", document_response()),
                                    Field::array("attachments", document_response())});
}

}  // namespace quorvel::http
