/*
 * Reads ANAF's XML answers to an upload and to a status query using pugixml. Both parsers load the
 * body and require the root element's local name to be header. They then read its attributes and
 * collect the errorMessage of each Errors child. Element names are compared after any namespace
 * prefix is dropped.
 */
#include "adapters/efactura/anaf_upload_answers.h"

#include <pugixml.hpp>

#include <cstring>
#include <stdexcept>
#include <string>

namespace quorvel {
namespace {

// Element names compared without their namespace prefix: ANAF's answers carry one.
const char* local_name(const pugi::xml_node& node) {
    // Uses the last colon, so "a:b:c" gives "c", and a name without a colon is returned unchanged.
    const char* name = node.name();
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

pugi::xml_node header_of(const pugi::xml_document& doc, std::string_view xml) {
    pugi::xml_node root = doc.document_element();
    if (!root || std::strcmp(local_name(root), "header") != 0) {
        // Quotes at most the first 200 characters of the body; substr clamps a shorter body to its
        // own length.
        const std::string start(xml.substr(0, 200));
        throw std::runtime_error("Unexpected ANAF answer: " + start);
    }
    return root;
}

std::vector<std::string> errors_of(const pugi::xml_node& header) {
    std::vector<std::string> out;
    for (const auto& child : header.children())
        if (std::strcmp(local_name(child), "Errors") == 0) out.emplace_back(child.attribute("errorMessage").value());
    return out;
}

void load(pugi::xml_document& doc, std::string_view xml) {
    // load_buffer parses its own copy of the bytes, so the document does not depend on xml staying
    // alive.
    const auto result = doc.load_buffer(xml.data(), xml.size());
    if (!result) throw std::runtime_error(std::string("Unreadable ANAF answer: ") + result.description());
}

}  // namespace

UploadAnswer parse_upload_answer(std::string_view xml) {
    pugi::xml_document doc;
    load(doc, xml);
    const auto header = header_of(doc, xml);
    UploadAnswer answer;
    const std::string status = header.attribute("ExecutionStatus").value();
    const std::string index = header.attribute("index_incarcare").value();
    // Success needs both status "0" and a non-empty index. For example, ExecutionStatus="0" with
    // index_incarcare="5001" gives upload_index "5001" and no errors.
    if (status == "0" && !index.empty()) {
        answer.upload_index = index;
        return answer;
    }
    answer.errors = errors_of(header);
    // Status "1" is accepted even without errors. Any other status, such as "0" without an index,
    // is accepted only if errors are present.
    if (status != "1" && answer.errors.empty())
        throw std::runtime_error("Unexpected ANAF answer: ExecutionStatus '" + status + "' without an upload index");
    // The placeholder means a rejected answer always carries at least one reason.
    if (answer.errors.empty()) answer.errors.emplace_back("ANAF gave no reason");
    return answer;
}

UploadStatusAnswer parse_upload_status_answer(std::string_view xml) {
    pugi::xml_document doc;
    load(doc, xml);
    const auto header = header_of(doc, xml);
    UploadStatusAnswer answer;
    answer.state = header.attribute("stare").value();
    // download_id stays unset when the attribute is missing or empty.
    if (const std::string id = header.attribute("id_descarcare").value(); !id.empty()) answer.download_id = id;
    answer.errors = errors_of(header);
    // An empty state is accepted as long as errors are present.
    if (answer.state.empty() && answer.errors.empty())
        throw std::runtime_error("Unexpected ANAF answer: no state and no errors");
    return answer;
}

}  // namespace quorvel
