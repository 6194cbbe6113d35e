/*
 * Reads unified_invoices_view, whose rows carry an invoice id, an e-Factura message id or an
 * external invoice id beside shared display columns. where_of turns a filter into one Where clause
 * that list_all and count both use, so a listing and its count agree. Tag names come from three
 * tag tables, each keyed by its own kind of id, and are matched back to rows by record id. Only
 * names found in InvoiceTags::all() end up on a row.
 */
#include "persistence/repositories/invoices/unified_invoice_repository.h"

#include <map>

#include <nlohmann/json.hpp>

namespace quorvel {
namespace {

// Column order is what read_row reads, record_type at 0 through invoice_type at 15; the alias v is
// what every condition names.
constexpr const char* kSelect =
    "SELECT record_type, record_id, invoice_id, efactura_message_id_fk, external_invoice_id, invoice_number, "
    "counterpart_name, counterpart_country, creation_date, total_amount, currency, invoice_status, "
    "efactura_status, source, direction, invoice_type FROM unified_invoices_view v ";

// A row's tag names live in one of three tables, keyed by the id of its own side.
constexpr const char* kCarriesTag =
    "(EXISTS (SELECT 1 FROM invoice_tags t WHERE t.invoice_id = v.invoice_id AND t.tag_name = ?1) "
    "OR EXISTS (SELECT 1 FROM efactura_message_tags t WHERE t.message_id = v.efactura_message_id_fk "
    "AND t.tag_name = ?1) "
    "OR EXISTS (SELECT 1 FROM external_invoice_tags t WHERE t.external_invoice_id = v.external_invoice_id "
    "AND t.tag_name = ?1))";

// Returns fallback for NULL or empty text; an empty currency, for example, becomes "RON".
std::string non_empty_or(std::optional<std::string> text, const char* fallback) {
    return text && !text->empty() ? *text : fallback;
}

// The row and its record id, the key its tags are filed under.
std::pair<UnifiedInvoice, std::string> read_row(const db::Statement& s) {
    UnifiedInvoice u;
    u.record_type = s.get_text(0);
    std::string record_id = s.get_text(1);
    u.invoice_id = s.get_optional_int(2);
    u.efactura_message_id = s.get_optional_text(3);
    u.external_invoice_id = s.get_optional_int(4);
    // A row with no number shows its record id instead.
    u.invoice_number = non_empty_or(s.get_optional_text(5), record_id.c_str());
    u.counterpart_name = non_empty_or(s.get_optional_text(6), "Unknown");
    u.counterpart_country = s.get_optional_text(7);
    // An unparsable creation date becomes a default LocalDateTime instead of failing the read.
    u.creation_date = LocalDateTime::parse(s.get_text(8)).value_or(LocalDateTime{});
    u.total_amount = s.get_optional_double(9);
    u.currency = non_empty_or(s.get_optional_text(10), "RON");
    u.invoice_status = s.get_optional_text(11);
    u.efactura_status = s.get_optional_text(12);
    // Unknown or NULL source, direction and type text fall back to LOCAL_CREATED, OUTGOING and
    // INVOICE.
    u.source = parse_invoice_source(s.get_optional_text(13).value_or("")).value_or(InvoiceSource::LOCAL_CREATED);
    u.direction =
        parse_invoice_direction(s.get_optional_text(14).value_or("")).value_or(InvoiceDirection::OUTGOING);
    u.invoice_type = parse_invoice_type(s.get_optional_text(15).value_or("")).value_or(InvoiceType::INVOICE);
    return {std::move(u), std::move(record_id)};
}

// The WHERE clause of a filter and the texts it binds, in order. Each tag test binds its name once
// as ?N, so the clause numbers its parameters itself.
struct Where {
    std::string sql = "WHERE 1 = 1";
    std::vector<std::string> values;

    // Stores value as parameter N, its 1-based position, and rewrites every ?1 in the condition to
    // ?N. After direction and source, a tag test is the third value, so its three ?1 marks become
    // ?3 and all read the one bound name.
    void add(const std::string& condition_with_placeholder, std::string value) {
        values.push_back(std::move(value));
        std::string condition = condition_with_placeholder;
        const std::string n = "?" + std::to_string(values.size());
        // Stepping past the inserted text keeps a new mark such as ?12 from being matched as ?1
        // again.
        for (std::size_t at = 0; (at = condition.find("?1", at)) != std::string::npos; at += n.size())
            condition.replace(at, 2, n);
        sql += " AND " + condition;
    }
};

// Conditions are added in a fixed order, so values line up with ?1, ?2 and so on as the callers
// bind them. A row must carry every tag in tags and none in excluding_tags.
Where where_of(const UnifiedInvoiceFilter& f) {
    Where w;
    if (f.direction) w.add("v.direction = ?1", std::string(to_string(*f.direction)));
    if (f.source) w.add("v.source = ?1", std::string(to_string(*f.source)));
    if (f.date_from) w.add("v.creation_date >= ?1", f.date_from->to_db());
    if (f.date_to) w.add("v.creation_date <= ?1", f.date_to->to_db());
    for (const auto& tag : f.tags) w.add(kCarriesTag, tag);
    for (const auto& tag : f.excluding_tags) w.add(std::string("NOT ") + kCarriesTag, tag);
    return w;
}

// Adds the known tag matching each name; names not in InvoiceTags::all() are dropped.
void add_tag_names(InvoiceTagSet& tags, const std::vector<std::string>& names) {
    for (const auto& name : names)
        for (const auto& known : InvoiceTags::all())
            if (known.name == name) tags.insert(known);
}

}  // namespace

// Filter values take parameters 1 to n, so LIMIT and OFFSET are numbered n+1 and n+2; with two
// filter values they become ?3 and ?4.
std::vector<UnifiedInvoice> UnifiedInvoiceRepository::list_all(const UnifiedInvoiceFilter& filter, int limit,
                                                               int offset) {
    const Where w = where_of(filter);
    const int n = static_cast<int>(w.values.size());
    auto stmt = session_.prepare(std::string(kSelect) + w.sql + " ORDER BY v.creation_date DESC LIMIT ?" +
                                 std::to_string(n + 1) + " OFFSET ?" + std::to_string(n + 2));
    for (int i = 0; i < n; ++i) stmt.bind(i + 1, w.values[i]);
    stmt.bind(n + 1, limit).bind(n + 2, offset);
    std::vector<UnifiedInvoice> rows;
    // record_ids run parallel to rows, index for index, as collect_tags expects.
    std::vector<std::string> record_ids;
    while (stmt.step()) {
        auto [row, record_id] = read_row(stmt);
        rows.push_back(std::move(row));
        record_ids.push_back(std::move(record_id));
    }
    collect_tags(rows, record_ids);
    return rows;
}

// Same WHERE as list_all without paging, so it gives the number of matching rows across all pages.
int64_t UnifiedInvoiceRepository::count(const UnifiedInvoiceFilter& filter) {
    const Where w = where_of(filter);
    auto stmt = session_.prepare("SELECT count(*) FROM unified_invoices_view v " + w.sql);
    for (std::size_t i = 0; i < w.values.size(); ++i) stmt.bind(static_cast<int>(i + 1), w.values[i]);
    // count(*) always yields one row, so the step result needs no check.
    stmt.step();
    return stmt.get_int(0);
}

// Gathers each kind of id and binds it as one JSON array to json_each, so one query per table
// covers the whole page, whatever its size; a kind with no ids is skipped. Tags are filed under
// the invoice id as text, the message id as is, and "ext_" plus the external id, keys that must
// match each row's record id.
void UnifiedInvoiceRepository::collect_tags(std::vector<UnifiedInvoice>& rows,
                                            const std::vector<std::string>& record_ids) {
    nlohmann::json invoice_ids = nlohmann::json::array(), message_ids = nlohmann::json::array(),
                   external_ids = nlohmann::json::array();
    for (const auto& row : rows) {
        if (row.invoice_id) invoice_ids.push_back(*row.invoice_id);
        if (row.efactura_message_id) message_ids.push_back(*row.efactura_message_id);
        if (row.external_invoice_id) external_ids.push_back(*row.external_invoice_id);
    }
    std::map<std::string, std::vector<std::string>> filed;
    const auto read = [&](const nlohmann::json& ids, const char* sql, const std::string& prefix) {
        if (ids.empty()) return;
        auto stmt = session_.prepare_cached(sql);
        stmt.bind(1, ids.dump());
        while (stmt.step()) filed[prefix + stmt.get_text(0)].push_back(stmt.get_text(1));
    };
    read(invoice_ids,
         "SELECT CAST(invoice_id AS TEXT), tag_name FROM invoice_tags "
         "WHERE invoice_id IN (SELECT value FROM json_each(?1))", "");
    read(message_ids,
         "SELECT message_id, tag_name FROM efactura_message_tags "
         "WHERE message_id IN (SELECT value FROM json_each(?1))", "");
    read(external_ids,
         "SELECT CAST(external_invoice_id AS TEXT), tag_name FROM external_invoice_tags "
         "WHERE external_invoice_id IN (SELECT value FROM json_each(?1))", "ext_");
    // A row with no entry under its record id keeps an empty tag set.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto it = filed.find(record_ids[i]);
        if (it != filed.end()) add_tag_names(rows[i].tags, it->second);
    }
}

// Reads invoice_tags for this id alone instead of going through collect_tags.
std::optional<UnifiedInvoice> UnifiedInvoiceRepository::get_by_invoice_id(int64_t invoice_id) {
    return one_with_own_tags("v.invoice_id", invoice_id,
                             "SELECT tag_name FROM invoice_tags WHERE invoice_id = ?1");
}

std::optional<UnifiedInvoice> UnifiedInvoiceRepository::get_by_efactura_message_id(const std::string& message_id) {
    return one_with_own_tags("v.efactura_message_id_fk", message_id,
                             "SELECT tag_name FROM efactura_message_tags WHERE message_id = ?1");
}

// column is spliced into the SQL text, so callers pass fixed column names; id is bound to both the
// row query and tags_sql, and only the first matching row is used.
template <typename Id>
std::optional<UnifiedInvoice> UnifiedInvoiceRepository::one_with_own_tags(const char* column, const Id& id,
                                                                          const char* tags_sql) {
    auto stmt = session_.prepare(std::string(kSelect) + "WHERE " + column + " = ?1 LIMIT 1");
    stmt.bind(1, id);
    if (!stmt.step()) return std::nullopt;
    UnifiedInvoice row = read_row(stmt).first;
    auto tags = session_.prepare_cached(tags_sql);
    tags.bind(1, id);
    std::vector<std::string> names;
    while (tags.step()) names.push_back(tags.get_text(0));
    add_tag_names(row.tags, names);
    return row;
}

// Only the first matching row is returned, with tags gathered through collect_tags as for a listed
// row.
std::optional<UnifiedInvoice> UnifiedInvoiceRepository::get_by_invoice_number(const std::string& invoice_number) {
    auto stmt = session_.prepare(std::string(kSelect) + "WHERE v.invoice_number = ?1 LIMIT 1");
    stmt.bind(1, invoice_number);
    if (!stmt.step()) return std::nullopt;
    auto [row, record_id] = read_row(stmt);
    std::vector<UnifiedInvoice> rows{std::move(row)};
    collect_tags(rows, {record_id});
    return std::move(rows.front());
}

std::optional<UnifiedInvoice> UnifiedInvoiceRepository::get_by_invoice_id_or_efactura_id(
    std::optional<int64_t> invoice_id, std::optional<std::string> efactura_message_id,
    std::optional<int64_t> external_invoice_id) {
    // With no id at all, no query runs.
    if (!invoice_id && !efactura_message_id && !external_invoice_id) return std::nullopt;
    // A row matching any given id qualifies; with no ORDER BY, which one comes back is not fixed
    // when the ids match different rows.
    auto stmt = session_.prepare(std::string(kSelect) +
                                 "WHERE v.invoice_id = ?1 OR v.efactura_message_id_fk = ?2 "
                                 "OR v.external_invoice_id = ?3 LIMIT 1");
    stmt.bind(1, invoice_id).bind(2, efactura_message_id).bind(3, external_invoice_id);
    if (!stmt.step()) return std::nullopt;
    auto [row, record_id] = read_row(stmt);
    std::vector<UnifiedInvoice> rows{std::move(row)};
    collect_tags(rows, {record_id});
    return std::move(rows.front());
}

}  // namespace quorvel
