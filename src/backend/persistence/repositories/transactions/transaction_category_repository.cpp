/*
 * Reads, creates, updates and deletes transaction categories, which may nest under a parent
 * category. save inserts when the category has no id and updates it otherwise. Both save and
 * remove commit on the session before returning, and save returns the row as read back through
 * get_by_id.
 */
#include "persistence/repositories/transactions/transaction_category_repository.h"

#include "application/errors/errors.h"
#include "common/clock.h"

namespace quorvel {
namespace {

constexpr const char* kSelect = "SELECT id, name, color, description, parent_id FROM transaction_categories ";

TransactionCategory read_row(const db::Statement& s) {
    TransactionCategory c;
    c.id = s.get_int(0);
    c.name = s.get_text(1);
    c.color = s.get_text(2);
    c.description = s.get_text(3);
    // A null parent marks a top-level category.
    c.parent_id = s.get_optional_int(4);
    return c;
}

}  // namespace

std::optional<TransactionCategory> TransactionCategoryRepository::get_by_id(int64_t category_id) {
    auto stmt = session_.prepare(std::string(kSelect) + "WHERE id = ?");
    stmt.bind(1, category_id);
    if (!stmt.step()) return std::nullopt;
    return read_row(stmt);
}

std::vector<TransactionCategory> TransactionCategoryRepository::list_all() {
    // Names compare byte by byte (SQLite's BINARY collation); the id only settles equal names.
    auto stmt = session_.prepare(std::string(kSelect) +
                                 "ORDER BY parent_id IS NOT NULL, parent_id, name COLLATE BINARY, id");
    std::vector<TransactionCategory> out;
    while (stmt.step()) out.push_back(read_row(stmt));
    return out;
}

TransactionCategory TransactionCategoryRepository::save(const TransactionCategory& category) {
    const std::string now = now_local_iso();
    // No id means a new category; the id comes from the database through last_insert_rowid.
    if (!category.id) {
        session_
            .prepare(
                "INSERT INTO transaction_categories (name, color, description, parent_id, created_at, "
                "updated_at) VALUES (?, ?, ?, ?, ?, ?)")
            .bind_all(category.name, category.color, category.description, category.parent_id, now, now)
            .run();
        const int64_t id = session_.last_insert_rowid();
        session_.commit();
        // The stored row is returned through get_by_id, which finds it because it was just
        // inserted on this session.
        return *get_by_id(id);
    }
    session_
        .prepare(
            "UPDATE transaction_categories SET name = ?, color = ?, description = ?, parent_id = ?, "
            "updated_at = ? WHERE id = ?")
        .bind_all(category.name, category.color, category.description, category.parent_id, now, *category.id)
        .run();
    // Zero changed rows means no category has this id; the throw comes before the commit, so this
    // call commits nothing.
    if (session_.changes() == 0)
        throw InvalidValueError("Category " + std::to_string(*category.id) + " not found");
    session_.commit();
    return *get_by_id(*category.id);
}

bool TransactionCategoryRepository::remove(int64_t category_id) {
    session_.prepare("DELETE FROM transaction_categories WHERE id = ?").bind(1, category_id).run();
    const bool existed = session_.changes() > 0;
    // Commits even when nothing was deleted; the return value still tells whether the category
    // existed.
    session_.commit();
    return existed;
}

}  // namespace quorvel
