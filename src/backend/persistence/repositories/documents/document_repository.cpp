/*
 * Stores document records keyed by file_path, where save is an upsert on that path. Both save and
 * remove commit the session at once, while update_category does not commit. The metadata map is
 * kept as the text of a JSON object and is converted back into typed values when read. Every read
 * selects the kSelect columns and maps them with read_row, and lists are newest first with the id
 * breaking ties.
 */
#include "persistence/repositories/documents/document_repository.h"

#include <stdexcept>

#include "common/clock.h"
#include "common/json.h"

namespace quorvel {
namespace {

// The trailing space lets a WHERE clause be appended directly. The column order must match
// read_row.
constexpr const char* kSelect =
    "SELECT id, category, entity_id, filename, file_type, file_path, file_size, mime_type, created_at, "
    "updated_at, file_hash, extra_metadata FROM documents ";

std::string metadata_to_text(const DocumentMetadata& metadata) {
    json out = json::object();
    // std::visit writes each variant alternative as its matching JSON type.
    for (const auto& [key, value] : metadata) std::visit([&](const auto& v) { out[key] = v; }, value);
    return out.dump();
}

DocumentMetadata metadata_from_text(const std::optional<std::string>& text) {
    DocumentMetadata out;
    if (!text) return out;
    // Parses without exceptions. Malformed text yields a value that is not an object, which gives
    // empty metadata below.
    const json parsed = json::parse(*text, nullptr, false);
    if (!parsed.is_object()) return out;
    for (const auto& [key, value] : parsed.items()) {
        // The order of checks matters: booleans come first, and integers are tested before other
        // numbers. So 3 stays an integer while 2.5 becomes a double, and arrays, objects and null
        // are kept as their JSON text, such as "[1,2]".
        if (value.is_boolean()) out[key] = value.get<bool>();
        else if (value.is_number_integer()) out[key] = value.get<long long>();
        else if (value.is_number()) out[key] = value.get<double>();
        else if (value.is_string()) out[key] = value.get<std::string>();
        else out[key] = value.dump();
    }
    return out;
}

Document read_row(db::Statement& s) {
    Document d;
    d.id = s.get_int(0);
    const std::string category = s.get_text(1);
    auto parsed = document_category_from_value(category);
    // An unknown category text throws, which aborts the whole read or list.
    if (!parsed) throw std::runtime_error("'" + category + "' is not a valid DocumentCategory");
    d.category = *parsed;
    d.entity_id = s.get_text(2);
    d.filename = s.get_text(3);
    d.file_type = s.get_text(4);
    d.file_path = s.get_text(5);
    d.file_size = s.get_int(6);
    d.mime_type = s.get_text(7);
    d.created_at = s.get_text(8);
    d.updated_at = s.get_text(9);
    d.file_hash = s.get_optional_text(10);
    d.metadata = metadata_from_text(s.get_optional_text(11));
    return d;
}

std::string category_text(DocumentCategory c) { return std::string(document_category_value(c)); }

}  // namespace

std::vector<Document> DocumentRepository::read_all(db::Statement& stmt) {
    std::vector<Document> out;
    while (stmt.step()) out.push_back(read_row(stmt));
    return out;
}

Document DocumentRepository::save(const Document& d) {
    // The document is validated before anything is written.
    d.validate();
    const std::string now = now_local_iso();
    session_
        .prepare("INSERT INTO documents (category, entity_id, filename, file_type, file_path, file_size, mime_type, "
                 "file_hash, extra_metadata, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                 "ON CONFLICT(file_path) DO UPDATE SET category = excluded.category, entity_id = excluded.entity_id, "
                 "filename = excluded.filename, file_type = excluded.file_type, file_size = excluded.file_size, "
                 "mime_type = excluded.mime_type, file_hash = excluded.file_hash, "
                 "extra_metadata = excluded.extra_metadata, updated_at = excluded.updated_at")
        .bind_all(category_text(d.category), d.entity_id, d.filename, d.file_type, d.file_path,
                  static_cast<int64_t>(d.file_size), d.mime_type, d.file_hash, metadata_to_text(d.metadata), now, now)
        .run();
    // Commits immediately, together with whatever else the session holds.
    session_.commit();
    // Reads back by path, because after the upsert the row may be an older one with its original
    // id.
    return *get_by_path(d.file_path);
}

std::optional<Document> DocumentRepository::get_by_id(long long id) {
    auto stmt = session_.prepare(std::string(kSelect) + "WHERE id = ?");
    stmt.bind(1, static_cast<int64_t>(id));
    if (!stmt.step()) return std::nullopt;
    return read_row(stmt);
}

std::optional<Document> DocumentRepository::get_by_path(const std::string& file_path) {
    auto stmt = session_.prepare(std::string(kSelect) + "WHERE file_path = ?");
    stmt.bind(1, file_path);
    if (!stmt.step()) return std::nullopt;
    return read_row(stmt);
}

std::vector<Document> DocumentRepository::list_by_entity(DocumentCategory category, const std::string& entity_id) {
    auto stmt = session_.prepare(std::string(kSelect) +
                                 "WHERE category = ? AND entity_id = ? ORDER BY created_at DESC, id DESC");
    stmt.bind_all(category_text(category), entity_id);
    return read_all(stmt);
}

std::vector<Document> DocumentRepository::list_by_category(DocumentCategory category, int limit) {
    auto stmt = session_.prepare(std::string(kSelect) + "WHERE category = ? ORDER BY created_at DESC, id DESC LIMIT ?");
    // The limit is bound as the second placeholder.
    stmt.bind_all(category_text(category), limit);
    return read_all(stmt);
}

bool DocumentRepository::remove(long long id) {
    session_.prepare("DELETE FROM documents WHERE id = ?").bind(1, static_cast<int64_t>(id)).run();
    const bool removed = session_.changes() > 0;
    // The change count is taken before the commit, which is then made even if nothing was deleted.
    session_.commit();
    return removed;
}

bool DocumentRepository::exists(DocumentCategory category, const std::string& entity_id, const std::string& filename) {
    auto stmt = session_.prepare("SELECT 1 FROM documents WHERE category = ? AND entity_id = ? AND filename = ?");
    stmt.bind_all(category_text(category), entity_id, filename);
    return stmt.step();
}

std::optional<Document> DocumentRepository::get_by_hash(const std::string& file_hash) {
    // Several rows may share a hash; the newest one answers.
    auto stmt = session_.prepare(std::string(kSelect) + "WHERE file_hash = ? ORDER BY created_at DESC, id DESC LIMIT 1");
    stmt.bind(1, file_hash);
    if (!stmt.step()) return std::nullopt;
    return read_row(stmt);
}

// There is no commit and no change check, so an unknown id is silently ignored.
void DocumentRepository::update_category(long long id, DocumentCategory category) {
    session_.prepare("UPDATE documents SET category = ?, updated_at = ? WHERE id = ?")
        .bind_all(category_text(category), now_local_iso(), static_cast<int64_t>(id))
        .run();
}

std::vector<Document> DocumentRepository::list_all(int limit, int offset,
                                                   const std::vector<DocumentCategory>& exclude_categories,
                                                   const std::optional<std::string>& for_invoice) {
    // "1 = 1" lets each optional filter that follows begin with AND.
    std::string sql = std::string(kSelect) + "WHERE 1 = 1";
    if (!exclude_categories.empty()) {
        sql += " AND category NOT IN (";
        // One placeholder per excluded category; for example, two categories give "NOT IN (?, ?)".
        for (size_t i = 0; i < exclude_categories.size(); ++i) sql += i == 0 ? "?" : ", ?";
        sql += ")";
    }
    // Limits only invoice documents: with for_invoice "42", an invoice for entity 42 is kept, an
    // invoice for 17 is dropped, and other categories are untouched.
    if (for_invoice) sql += " AND NOT (category = 'invoice' AND entity_id != ?)";
    sql += " ORDER BY created_at DESC, id DESC LIMIT ? OFFSET ?";
    auto stmt = session_.prepare(sql);
    // Placeholders are numbered in the order the clauses were appended, so the binding order must
    // follow the SQL.
    int i = 0;
    for (auto c : exclude_categories) stmt.bind(++i, category_text(c));
    if (for_invoice) stmt.bind(++i, *for_invoice);
    stmt.bind(++i, limit);
    stmt.bind(++i, offset);
    return read_all(stmt);
}

}  // namespace quorvel
