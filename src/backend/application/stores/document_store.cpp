/*
 * Keeps file bytes on disk together with document metadata rows, and orders each write and delete
 * so that a crash leaves no row pointing at a missing file. Storing prepares the bytes at a path
 * from the path builder, saves the row, and only then places the file, with crash_point hooks
 * between the steps. Retrieval checks the row, then the file. release_if_unlinked turns an
 * attachment whose last link is gone into a loose document instead of deleting it.
 */
#include "application/stores/document_store.h"

#include <algorithm>

#include "application/errors/errors.h"
#include "common/ascii.h"
#include "common/crash_point.h"
#include "common/mime_types.h"

namespace quorvel {

std::string mime_type_for(const std::string& filename) {
    if (auto known = guess_mime_type(filename)) return *known;
    // When the system table gives nothing, the file type is lower-cased and compared, so a name
    // ending in .PDF still maps to application/pdf. Anything unmatched is
    // application/octet-stream.
    const std::string ext = ascii_lower(file_type_of(filename));
    if (ext == "xml") return "application/xml";
    if (ext == "pdf") return "application/pdf";
    if (ext == "html") return "text/html";
    if (ext == "zip") return "application/zip";
    if (ext == "json") return "application/json";
    return "application/octet-stream";
}

DocumentStore::DocumentStore(std::unique_ptr<IFileStorageRepository> files,
                             std::unique_ptr<IDocumentRepository> documents, DocumentPathBuilder path_builder)
    : files_(std::move(files)), documents_(std::move(documents)), path_builder_(path_builder) {}

Document DocumentStore::store_document(DocumentCategory category, const std::string& entity_id,
                                       const std::string& filename, const FileContent& content,
                                       const DocumentMetadata& metadata) {
    if (entity_id.empty()) throw InvalidValueError("Document entity_id is required");
    if (filename.empty()) throw InvalidValueError("Document filename is required");
    const std::string path = path_builder_.build_path(category, entity_id, filename);

    // The new bytes wait aside until their row is committed, so that a crash at any step leaves
    // a row that describes the file on disk: the old pair, or (finished at the next start) the new.
    auto pending = files_->prepare_file(path, content);
    // No row has been saved yet at this point.
    if (!pending) throw FileStorageError("Failed to save file: " + path);
    crash_point("document-file-prepared");

    Document doc;
    doc.category = category;
    doc.entity_id = entity_id;
    doc.filename = filename;
    doc.file_type = file_type_of(filename);
    doc.file_path = path;
    // Size and hash come from the prepared file, so the row describes the bytes actually written.
    doc.file_size = static_cast<long long>(pending->size());
    doc.mime_type = mime_type_for(filename);
    doc.file_hash = pending->sha256();
    doc.metadata = metadata;
    Document saved;
    try {
        saved = documents_->save(doc);
    } catch (const std::exception& e) {
        throw FileStorageError(std::string("Failed to save document metadata: ") + e.what());
    }
    crash_point("document-row-saved");
    // Only now do the new bytes take the path, after their row exists.
    if (!pending->place()) throw FileStorageError("Failed to save file: " + path);
    return saved;
}

std::pair<Document, std::string> DocumentStore::retrieve_document(long long doc_id) {
    auto doc = documents_->get_by_id(doc_id);
    if (!doc) throw NotFoundError(ResourceType::DOCUMENT, doc_id);
    // A row whose file is gone is reported as a read error, not as not found.
    if (!files_->file_exists(doc->file_path))
        throw FileReadError("File not found on disk: " + doc->file_path + " (document ID: " + std::to_string(doc_id) +
                            ")");
    return {*doc, files_->read_file(doc->file_path)};
}

std::vector<Document> DocumentStore::list_documents_for_entity(DocumentCategory category, const std::string& entity_id) {
    return documents_->list_by_entity(category, entity_id);
}

bool DocumentStore::delete_document(long long doc_id) {
    auto doc = documents_->get_by_id(doc_id);
    if (!doc) throw NotFoundError(ResourceType::DOCUMENT, doc_id);
    // The row goes first: a crash in between leaves an unlisted file, never a row without one.
    const bool removed = documents_->remove(doc_id);
    // A failure to delete the file is swallowed. The returned value reflects only the row removal.
    try {
        files_->delete_file(doc->file_path);
    } catch (...) {
    }
    return removed;
}

bool DocumentStore::release_if_unlinked(long long doc_id, std::size_t remaining_links) {
    // Any remaining link keeps the document unchanged.
    if (remaining_links > 0) return false;
    const auto doc = documents_->get_by_id(doc_id);
    // Only the two attachment categories are released. An unknown id or any other category returns
    // false and changes nothing.
    if (!doc || (doc->category != DocumentCategory::INVOICE_ATTACHMENT &&
                 doc->category != DocumentCategory::TRANSACTION_ATTACHMENT))
        return false;
    // The row and the file both stay; only the category changes.
    documents_->update_category(doc_id, DocumentCategory::NONE);
    return true;
}

}  // namespace quorvel
