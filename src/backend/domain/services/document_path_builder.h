#pragma once

#include <string>

#include "domain/models/document/document.h"

namespace quorvel {

// Where a document lives under the business directory, from its category and owner.
class DocumentPathBuilder {
public:
    // Throws InvalidValueError for "none", malformed statement/timesheet owners, and any
    // entity_id or file name that could leave the business directory.
    std::string build_path(DocumentCategory category, const std::string& entity_id,
                           const std::string& filename) const;
};

// Refuses text that is absolute or walks upwards ("..") in any of its components.
void check_path_component(const std::string& text, const char* what);

}  // namespace quorvel
