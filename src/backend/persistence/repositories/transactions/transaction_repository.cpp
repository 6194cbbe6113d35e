/*
 * Stores bank transactions and reads them back a page at a time, with their tags, attached
 * documents and invoice links. insert_all writes rows and tags for save and save_batch, resolving
 * each IBAN to a bank account id. save_statement_rows streams rows from a producer through one
 * cached insert. save_batch and save_statement_rows wrap their inserts in a savepoint and commit
 * afterwards, and save first returns any row with the same hash. Reads go through list_where,
 * which builds the filtered, paged query and fills IBANs once per account. load_relations then
 * attaches tags, documents and links with one statement per kind. TransactionDocumentRepository's
 * writes do not commit.
 */
#include "persistence/repositories/transactions/transaction_repository.h"

#include <algorithm>
#include <charconv>

#include "common/clock.h"
#include "domain/models/bank/transaction_hash.h"

namespace quorvel {
namespace {

// The 21 placeholders follow the column list. insert_all binds them in this order with bind_all,
// and save_statement_rows binds them by index from 1 (id) to 21 (updated_at).
constexpr const char* kInsert =
    "INSERT INTO bank_transactions (id, transaction_hash, bank_account_id, account_number, processing_date, "
    "amount, currency, transaction_type, beneficiary_name, beneficiary_address, beneficiary_account, "
    "beneficiary_bank, counterpart_cui, transaction_details, intermediate_balance, notes, category_id, "
    "source_statement_id, import_date, created_at, updated_at) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// Column indices here are the ones read_row reads. bank_account_id (2) is returned to the caller
// rather than stored, and the trailing space lets list_where append its clauses.
constexpr const char* kSelect =
    "SELECT id, transaction_hash, bank_account_id, account_number, processing_date, amount, currency, "
    "transaction_type, beneficiary_name, beneficiary_address, beneficiary_account, beneficiary_bank, "
    "counterpart_cui, transaction_details, intermediate_balance, notes, category_id, source_statement_id, "
    "import_date, created_at, updated_at FROM bank_transactions ";

// Reads the row at the statement's cursor into a new transaction at the end of the page;
// returns its bank account id. Null texts read as "" and a null balance as 0.0.
std::optional<std::int64_t> read_row(db::Statement& s, std::vector<BankTransaction>& page) {
    // The stored hash is passed in, so nothing is hashed; the fields are filled in place.
    BankTransaction& t = page.emplace_back(StatementFields{}, s.get_text(1));
    // t refers into page and is used only before the next emplace_back, which may move the
    // vector's storage.
    t.id = s.get_int(0);
    t.account_number.assign(s.get_view(3));
    t.processing_date.assign(s.get_view(4));
    t.amount = s.get_double(5);
    t.currency.assign(s.get_view(6));
    t.transaction_type.assign(s.get_view(7));
    t.beneficiary_name.assign(s.get_view(8));
    t.beneficiary_address.assign(s.get_view(9));
    t.beneficiary_account.assign(s.get_view(10));
    t.beneficiary_bank.assign(s.get_view(11));
    t.counterpart_cui.assign(s.get_view(12));
    t.transaction_details.assign(s.get_view(13));
    t.intermediate_balance = s.get_double(14);
    t.notes.assign(s.get_view(15));
    t.category_id = s.get_optional_int(16);
    t.source_statement_id = s.get_optional_int(17);
    t.import_date.assign(s.get_view(18));
    t.created_at.assign(s.get_view(19));
    t.updated_at.assign(s.get_view(20));
    // The account id goes back to list_where, which maps it to an IBAN once per account rather
    // than once per row.
    return s.get_optional_int(2);
}

// The page's ids as one JSON array, bound once instead of spelled out in the statement.
std::string id_array(const std::vector<BankTransaction>& page) {
    // Example: a page with ids 5 and 12 gives "[5,12]". The comma goes before every id but the
    // first, because only then does ids hold more than the opening bracket.
    std::string ids;
    // Eight bytes per id is only a size hint; append grows the string as needed.
    ids.reserve(page.size() * 8 + 2);
    ids += '[';
    // 24 bytes hold any int64 in decimal, sign included, so to_chars cannot run out of room.
    char digits[24];
    for (const auto& t : page) {
        if (ids.size() > 1) ids += ',';
        // Every row in a page was read from the table, so *t.id is set.
        ids.append(digits, std::to_chars(digits, digits + sizeof digits, *t.id).ptr);
    }
    ids += ']';
    return ids;
}

}  // namespace

std::optional<std::int64_t> TransactionRepository::account_id_for(const std::optional<std::string>& iban) {
    // A missing or empty IBAN yields no account without a query; an IBAN with no bank_accounts row
    // yields none too.
    if (!iban || iban->empty()) return std::nullopt;
    auto stmt = session_.prepare_cached("SELECT id FROM bank_accounts WHERE iban = ?");
    stmt.bind_all(*iban);
    if (!stmt.step()) return std::nullopt;
    return stmt.get_int(0);
}

// Inserts each transaction and its tags with no savepoint or commit, which callers supply. Returns
// the transactions as stored, in input order, with their new ids and timestamps.
std::vector<BankTransaction> TransactionRepository::insert_all(std::vector<BankTransaction> transactions) {
    std::vector<BankTransaction> stored;
    stored.reserve(transactions.size());
    // Empty input returns before any statement is prepared.
    if (transactions.empty()) return stored;
    const std::string now = now_local_iso();
    // Each distinct IBAN is looked up once per call. A missing IBAN is cached under the empty key,
    // which resolves to no account.
    std::map<std::string, std::optional<std::int64_t>> account_ids;
    auto insert = session_.prepare(kInsert);
    auto insert_tag = session_.prepare(
        "INSERT INTO transaction_tags (transaction_id, tag, created_at, updated_at) VALUES (?, ?, ?, ?)");
    for (auto& t : transactions) {
        const std::string iban = t.bank_account_iban.value_or("");
        auto found = account_ids.find(iban);
        if (found == account_ids.end()) found = account_ids.emplace(iban, account_id_for(iban)).first;
        // An empty import date takes this call's timestamp, which every row of the batch shares.
        const std::string import_date = t.import_date.empty() ? now : t.import_date;
        // Each row reuses the prepared insert, so it is reset before new values are bound.
        insert.reset();
        insert
            .bind_all(t.id, t.transaction_hash, found->second, t.account_number, t.processing_date, t.amount,
                      t.currency, t.transaction_type, t.beneficiary_name, t.beneficiary_address,
                      t.beneficiary_account, t.beneficiary_bank, t.counterpart_cui, t.transaction_details,
                      t.intermediate_balance, t.notes, t.category_id, t.source_statement_id, import_date, now, now)
            .run();
        BankTransaction out = std::move(t);
        out.id = session_.last_insert_rowid();
        out.import_date = import_date;
        out.created_at = now;
        out.updated_at = now;
        // This insert writes no documents or invoice links, so the returned copy must not claim
        // any; its tags, by contrast, are written just below.
        out.document_ids.clear();
        out.linked_invoices.clear();
        // An IBAN that named no account is dropped from the returned copy, matching the null
        // account id that was stored.
        out.bank_account_iban = found->second ? std::optional<std::string>(iban) : std::nullopt;
        // One tag row per tag under the new id, with the same timestamp as the transaction.
        for (const auto& tag : out.tags) {
            insert_tag.reset();
            insert_tag.bind_all(*out.id, tag, now, now).run();
        }
        stored.push_back(std::move(out));
    }
    return stored;
}

std::vector<BankTransaction> TransactionRepository::save_batch(std::vector<BankTransaction> transactions) {
    // An empty batch opens no savepoint and commits nothing.
    if (transactions.empty()) return {};
    // A savepoint keeps the batch whole: a failure halfway leaves none of its rows behind,
    // whatever else the request's transaction holds.
    session_.exec("SAVEPOINT save_batch");
    std::vector<BankTransaction> stored;
    try {
        stored = insert_all(std::move(transactions));
        session_.exec("RELEASE SAVEPOINT save_batch");
    } catch (...) {
        // Errors while rolling back are swallowed so that the original exception is the one
        // rethrown.
        try {
            session_.exec("ROLLBACK TO SAVEPOINT save_batch");
            session_.exec("RELEASE SAVEPOINT save_batch");
        } catch (...) {
        }
        throw;
    }
    // The commit runs only after the savepoint has been released.
    session_.commit();
    return stored;
}

std::int64_t TransactionRepository::save_statement_rows(const StatementRowsOrigin& origin,
                                                       const StatementRowsProducer& produce) {
    // Opened at the first row, as save_batch opens nothing for an empty batch.
    std::optional<db::Statement> insert;
    std::optional<std::int64_t> account_id;
    std::string now;
    std::string import_date;
    std::int64_t stored = 0;
    // The whole 64-byte buffer is bound as the hash text; transaction_hash_into rewrites it for
    // each row after the previous row has run.
    char hash[64];
    // Runs once, at the first row. The timestamp, import date and account id are then shared by
    // every row of the statement, so no later row resolves the IBAN again.
    const auto open = [&] {
        session_.exec("SAVEPOINT save_batch");
        now = now_local_iso();
        import_date = origin.import_date.empty() ? now : origin.import_date;
        account_id = account_id_for(origin.bank_account_iban.value_or(""));
        // One statement for every row, prepared once per connection.
        insert.emplace(session_.prepare_cached(kInsert));
    };
    try {
        // produce calls this once per row. An exception from the producer, a bind or a run ends
        // the loop and reaches the catch below.
        produce([&](const StatementFieldsView& row) {
            if (!insert) open();
            transaction_hash_into(row, hash);
            // The row's texts are bound where they lie: they stay put until it has been stored.
            db::Statement& s = *insert;
            // Every row is stored with a null id, empty notes (16) and no category (17); the
            // source statement id comes from the origin.
            s.bind(1, nullptr);
            s.bind_static(2, std::string_view(hash, sizeof hash));
            s.bind(3, account_id);
            s.bind_static(4, row.account_number);
            s.bind_static(5, row.processing_date);
            s.bind(6, row.amount);
            s.bind_static(7, row.currency);
            s.bind_static(8, row.transaction_type);
            s.bind_static(9, row.beneficiary_name);
            s.bind_static(10, row.beneficiary_address);
            s.bind_static(11, row.beneficiary_account);
            s.bind_static(12, row.beneficiary_bank);
            s.bind_static(13, row.counterpart_cui);
            s.bind_static(14, row.transaction_details);
            s.bind(15, row.intermediate_balance);
            s.bind_static(16, std::string_view(""));
            s.bind(17, nullptr);
            s.bind(18, origin.source_statement_id);
            s.bind_static(19, import_date);
            s.bind_static(20, now);
            s.bind_static(21, now);
            s.run();
            // Reset after each run so the cached statement can take the next row.
            s.reset();
            ++stored;
        });
        // When no row was produced, no savepoint was opened, so there is nothing to release.
        if (insert) session_.exec("RELEASE SAVEPOINT save_batch");
    } catch (...) {
        if (insert) {
            // The statement is reset before the rollback so it is not left mid-execution.
            insert->reset();
            try {
                session_.exec("ROLLBACK TO SAVEPOINT save_batch");
                session_.exec("RELEASE SAVEPOINT save_batch");
            } catch (...) {
            }
        }
        throw;
    }
    // Returns the number of rows inserted; nothing is committed when the producer yields none.
    if (stored > 0) session_.commit();
    return stored;
}

BankTransaction TransactionRepository::save(const BankTransaction& transaction) {
    // A transaction whose hash is already stored is returned as found, and nothing is written or
    // committed.
    if (auto existing = get_by_hash(transaction.transaction_hash)) return *existing;
    auto stored = insert_all({transaction});
    session_.commit();
    // Read back by id so the result carries the stored tags and the account IBAN from the database
    // rather than from the input copy.
    return *get_by_id(*stored.front().id);
}

std::optional<BankTransaction> TransactionRepository::get_by_id(std::int64_t id) {
    // The id is passed as text, which list_where binds back as an integer, and the filter asks for
    // a one-row page with no date bounds.
    auto page = list_where("id = ?", std::to_string(id), {std::nullopt, std::nullopt, 1, 0});
    if (page.empty()) return std::nullopt;
    return page.front();
}

std::optional<BankTransaction> TransactionRepository::get_by_hash(const std::string& hash) {
    // When several rows share a hash, the lowest id wins; the full row is then read through
    // get_by_id.
    auto stmt = session_.prepare("SELECT id FROM bank_transactions WHERE transaction_hash = ? ORDER BY id LIMIT 1");
    stmt.bind_all(hash);
    if (!stmt.step()) return std::nullopt;
    return get_by_id(stmt.get_int(0));
}

std::vector<BankTransaction> TransactionRepository::list_by_account(const std::string& account_number,
                                                                    const TransactionListFilter& filter) {
    // account_number is compared as text, so list_where binds the value unconverted.
    return list_where("account_number = ?", account_number, filter);
}

std::vector<BankTransaction> TransactionRepository::list_by_bank_account_iban(const std::string& iban,
                                                                              const TransactionListFilter& filter) {
    auto account_id = account_id_for(iban);
    // An unknown IBAN returns an empty list without running the list query.
    if (!account_id) return {};
    return list_where("bank_account_id = ?", std::to_string(*account_id), filter);
}

std::vector<BankTransaction> TransactionRepository::list_all(const TransactionListFilter& filter) {
    return list_where("", std::nullopt, filter);
}

std::vector<BankTransaction> TransactionRepository::list_where(const std::string& where,
                                                               const std::optional<std::string>& bind,
                                                               const TransactionListFilter& filter) {
    // Example: where "id = ?" with only date_from set gives kSelect + "WHERE id = ? AND
    // processing_date >= ?", then the order and paging. The placeholders are bound below in the
    // order the conditions were added.
    std::string sql = kSelect;
    std::vector<std::string> conditions;
    if (!where.empty()) conditions.push_back(where);
    if (filter.date_from) conditions.push_back("processing_date >= ?");
    if (filter.date_to) conditions.push_back("processing_date <= ?");
    for (size_t i = 0; i < conditions.size(); ++i) sql += (i == 0 ? "WHERE " : " AND ") + conditions[i];
    // Ties broken by id so that pages read one after another neither repeat nor skip a row.
    sql += " ORDER BY processing_date DESC, id DESC LIMIT ? OFFSET ?";
    auto stmt = session_.prepare_cached(sql);
    int i = 0;
    // Id and account id conditions compare with integer columns: bind them as integers.
    if (bind) {
        // Only a condition that begins with account_number keeps its value as text. Any other
        // value is parsed with std::stoll, which throws on text that is not a number.
        if (where.rfind("account_number", 0) == 0) stmt.bind(++i, *bind);
        else stmt.bind(++i, static_cast<int64_t>(std::stoll(*bind)));
    }
    if (filter.date_from) stmt.bind(++i, *filter.date_from);
    if (filter.date_to) stmt.bind(++i, *filter.date_to);
    // LIMIT and OFFSET are always bound last. A limit of 0 returns no rows, and SQLite treats a
    // negative limit as no limit.
    stmt.bind(++i, filter.limit);
    stmt.bind(++i, filter.offset);
    std::vector<BankTransaction> page;
    // Only a positive limit reserves, and the reservation is capped at 10000 so a very large limit
    // does not allocate up front.
    if (filter.limit > 0) page.reserve(static_cast<size_t>(std::min(filter.limit, 10000)));
    // Pages usually hold one or two accounts: a short list beats a tree.
    std::vector<std::pair<std::int64_t, std::vector<size_t>>> by_account;
    // Positions, not pointers, are recorded, because page can move its storage while rows are
    // still being read.
    while (stmt.step()) {
        const auto account_id = read_row(stmt, page);
        // Rows with no account id keep bank_account_iban unset.
        if (!account_id) continue;
        auto it = std::find_if(by_account.begin(), by_account.end(),
                               [&](const auto& entry) { return entry.first == *account_id; });
        if (it == by_account.end()) it = by_account.insert(by_account.end(), {*account_id, {}});
        it->second.push_back(page.size() - 1);
    }
    for (const auto& [account_id, positions] : by_account) {
        auto acc = session_.prepare_cached("SELECT iban FROM bank_accounts WHERE id = ?");
        acc.bind_all(account_id);
        // An account id with no bank_accounts row leaves its rows without an IBAN.
        if (!acc.step()) continue;
        const std::string iban = acc.get_text(0);
        for (size_t p : positions) page[p].bank_account_iban = iban;
    }
    // Relations are loaded only after the page is complete, because load_relations keeps pointers
    // into it.
    load_relations(page);
    return page;
}

// Fills tags, document ids and invoice links for every transaction in the page, adding to whatever
// each already holds.
void TransactionRepository::load_relations(std::vector<BankTransaction>& page) {
    if (page.empty()) return;
    std::vector<std::pair<std::int64_t, BankTransaction*>> by_id;
    by_id.reserve(page.size());
    for (auto& t : page) by_id.emplace_back(*t.id, &t);
    // Sorted by id so that find can binary-search. The pointers stay valid because the page is not
    // resized while they are in use.
    std::sort(by_id.begin(), by_id.end());
    auto find = [&by_id](std::int64_t id) -> BankTransaction* {
        auto it = std::lower_bound(by_id.begin(), by_id.end(), std::pair<std::int64_t, BankTransaction*>{id, nullptr});
        return it != by_id.end() && it->first == id ? it->second : nullptr;
    };

    // One statement per kind for the whole page. A page's ids usually lie close together (an
    // import stores a run of ids): then one read of their range, filtered here, is cheaper than
    // a lookup per id. Otherwise the ids go in as one bound JSON array.
    const std::int64_t lo = by_id.front().first, hi = by_id.back().first;
    // The ids count as close when their span is under eight per row. For example, 100 rows with
    // ids 1000 to 1500 span 500 < 800 and get one BETWEEN read, while the same 100 spread over
    // 1000 to 5000 go in as a JSON array. After sorting hi >= lo, so the unsigned cast never
    // wraps.
    const bool close = static_cast<std::uint64_t>(hi - lo) < 8 * page.size();
    // The JSON array is built only in the spread-out case, where SQLite's json_each unpacks it
    // from ?1; the range case binds lo and hi as ?1 and ?2.
    const std::string ids = close ? std::string() : id_array(page);
    // A range read also returns rows belonging to transactions outside the page; find returns null
    // for those, and they are skipped. Sorting by transaction_id and then id keeps each
    // transaction's documents and links in id order.
    const char* selected = close ? " WHERE transaction_id BETWEEN ?1 AND ?2 ORDER BY transaction_id, id"
                                 : " WHERE transaction_id IN (SELECT value FROM json_each(?1)) ORDER BY transaction_id, id";
    auto prepare = [&](const char* columns) {
        auto stmt = session_.prepare_cached(std::string("SELECT ") + columns + selected);
        if (close) stmt.bind_all(lo, hi);
        else stmt.bind(1, ids);
        return stmt;
    };
    auto tags = prepare("transaction_id, tag FROM transaction_tags");
    while (tags.step())
        if (auto* t = find(tags.get_int(0))) t->tags.emplace(tags.get_view(1));
    auto docs = prepare("transaction_id, document_id FROM transaction_documents");
    while (docs.step())
        if (auto* t = find(docs.get_int(0))) t->document_ids.push_back(docs.get_int(1));
    // Column 1 is transaction_id, used both to find the owner and as the link's transaction field.
    // The invoice, e-invoice message and external ids may each be null.
    auto links = prepare("id, transaction_id, invoice_id, efactura_message_id, external_invoice_id FROM transaction_invoices");
    while (links.step())
        if (auto* t = find(links.get_int(1)))
            t->linked_invoices.push_back({links.get_int(0), links.get_int(1), links.get_optional_int(2),
                                          links.get_optional_text(3), links.get_optional_int(4)});
}

bool TransactionRepository::transaction_exists(std::int64_t id) {
    return session_.prepare("SELECT 1 FROM bank_transactions WHERE id = ?").bind_all(id).step();
}

bool TransactionRepository::add_tag(std::int64_t transaction_id, const std::string& tag) {
    // Returns false without writing when the transaction does not exist or already has the tag;
    // only a new tag is committed.
    if (!transaction_exists(transaction_id)) return false;
    if (session_.prepare("SELECT 1 FROM transaction_tags WHERE transaction_id = ? AND tag = ?")
            .bind_all(transaction_id, tag)
            .step())
        return false;
    const std::string now = now_local_iso();
    session_.prepare("INSERT INTO transaction_tags (transaction_id, tag, created_at, updated_at) VALUES (?, ?, ?, ?)")
        .bind_all(transaction_id, tag, now, now)
        .run();
    session_.commit();
    return true;
}

bool TransactionRepository::remove_tag(std::int64_t transaction_id, const std::string& tag) {
    session_.prepare("DELETE FROM transaction_tags WHERE transaction_id = ? AND tag = ?").bind_all(transaction_id, tag).run();
    // Nothing removed means nothing to commit, and the call returns false.
    if (session_.changes() == 0) return false;
    session_.commit();
    return true;
}

bool TransactionRepository::update_notes(std::int64_t transaction_id, const std::string& notes) {
    // updated_at is set on every update. The call returns false without committing when no row has
    // this id.
    session_.prepare("UPDATE bank_transactions SET notes = ?, updated_at = ? WHERE id = ?")
        .bind_all(notes, now_local_iso(), transaction_id)
        .run();
    if (session_.changes() == 0) return false;
    session_.commit();
    return true;
}

bool TransactionRepository::update_category(std::int64_t transaction_id, std::optional<std::int64_t> category_id) {
    // An absent category_id stores null, which clears the category.
    session_.prepare("UPDATE bank_transactions SET category_id = ?, updated_at = ? WHERE id = ?")
        .bind_all(category_id, now_local_iso(), transaction_id)
        .run();
    if (session_.changes() == 0) return false;
    session_.commit();
    return true;
}

bool TransactionRepository::link_invoice(std::int64_t transaction_id, std::optional<std::int64_t> invoice_id,
                                         std::optional<std::string> efactura_message_id,
                                         std::optional<std::int64_t> external_invoice_id) {
    const std::string now = now_local_iso();
    // Each of the three invoice references is optional and stored as given; the call commits and
    // returns true once the insert has run.
    session_
        .prepare("INSERT INTO transaction_invoices (invoice_id, transaction_id, efactura_message_id, "
                 "external_invoice_id, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?)")
        .bind_all(invoice_id, transaction_id, efactura_message_id, external_invoice_id, now, now)
        .run();
    session_.commit();
    return true;
}

// link_id is the link row's own id, the first field of TransactionInvoiceLink, not a transaction
// or invoice id.
bool TransactionRepository::unlink_invoice_by_id(std::int64_t link_id) {
    session_.prepare("DELETE FROM transaction_invoices WHERE id = ?").bind_all(link_id).run();
    if (session_.changes() == 0) return false;
    session_.commit();
    return true;
}

std::vector<TransactionInvoiceLink> TransactionRepository::list_linked_invoices(std::int64_t transaction_id) {
    // Same columns and field order as the links read in load_relations.
    auto stmt = session_.prepare(
        "SELECT id, transaction_id, invoice_id, efactura_message_id, external_invoice_id FROM transaction_invoices "
        "WHERE transaction_id = ? ORDER BY id");
    stmt.bind_all(transaction_id);
    std::vector<TransactionInvoiceLink> out;
    while (stmt.step())
        out.push_back({stmt.get_int(0), stmt.get_int(1), stmt.get_optional_int(2), stmt.get_optional_text(3),
                       stmt.get_optional_int(4)});
    return out;
}

int TransactionRepository::delete_by_account_and_month(const std::string& iban, const std::string& month_year) {
    auto account_id = account_id_for(iban);
    if (!account_id) return 0;
    // The range lets the (account, date) index find the month; substr keeps the match exact.
    const std::string upper = month_year + "\xff";
    session_
        .prepare("DELETE FROM bank_transactions WHERE bank_account_id = ? AND processing_date >= ? "
                 "AND processing_date < ? AND substr(processing_date, 1, ?) = ?")
        .bind_all(*account_id, month_year, upper, static_cast<int64_t>(month_year.size()), month_year)
        .run();
    // Returns the number of deleted rows without committing; an unknown IBAN deletes nothing and
    // returns 0.
    return session_.changes();
}

// Stores the link with a null document type and does not commit.
void TransactionDocumentRepository::attach_document(std::int64_t transaction_id, std::int64_t document_id) {
    const std::string now = now_local_iso();
    session_
        .prepare("INSERT INTO transaction_documents (transaction_id, document_id, document_type, created_at, "
                 "updated_at) VALUES (?, ?, NULL, ?, ?)")
        .bind_all(transaction_id, document_id, now, now)
        .run();
}

bool TransactionDocumentRepository::detach_document(std::int64_t transaction_id, std::int64_t document_id) {
    // Only the oldest matching row is deleted, so if the pair is stored more than once, each call
    // removes one. Returns true when a row was removed.
    session_
        .prepare("DELETE FROM transaction_documents WHERE id = (SELECT id FROM transaction_documents "
                 "WHERE transaction_id = ? AND document_id = ? ORDER BY id LIMIT 1)")
        .bind_all(transaction_id, document_id)
        .run();
    return session_.changes() > 0;
}

std::vector<std::int64_t> TransactionDocumentRepository::list_document_ids_for_transaction(std::int64_t transaction_id) {
    // Document ids come ordered by link row id.
    auto stmt = session_.prepare("SELECT document_id FROM transaction_documents WHERE transaction_id = ? ORDER BY id");
    stmt.bind_all(transaction_id);
    std::vector<std::int64_t> out;
    while (stmt.step()) out.push_back(stmt.get_int(0));
    return out;
}

std::vector<std::int64_t> TransactionDocumentRepository::list_transactions_for_document(std::int64_t document_id) {
    auto stmt = session_.prepare("SELECT transaction_id FROM transaction_documents WHERE document_id = ? ORDER BY id");
    stmt.bind_all(document_id);
    std::vector<std::int64_t> out;
    while (stmt.step()) out.push_back(stmt.get_int(0));
    return out;
}

bool TransactionDocumentRepository::is_attached(std::int64_t transaction_id, std::int64_t document_id) {
    // True if the pair has at least one link row.
    return session_.prepare("SELECT 1 FROM transaction_documents WHERE transaction_id = ? AND document_id = ?")
        .bind_all(transaction_id, document_id)
        .step();
}

}  // namespace quorvel
