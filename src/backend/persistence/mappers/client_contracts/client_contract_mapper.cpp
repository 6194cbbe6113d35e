/*
 * Turns client_contracts rows into ClientContract values. The full reader throws on an unreadable
 * date, naming the contract id and the text. The terms reader fills only the fields that decide
 * activity and returns nothing instead of throwing.
 */
#include "persistence/mappers/client_contracts/client_contract_mapper.h"

#include <stdexcept>

namespace quorvel {
namespace {

ContractDateTime read_date_time(const std::string& text, long long id) {
    auto parsed = ContractDateTime::parse(text);
    if (!parsed) throw std::runtime_error("Contract " + std::to_string(id) + " has an unreadable date: " + text);
    return *parsed;
}

}  // namespace

ClientContract read_client_contract(const db::Statement& stmt) {
    ClientContract c;
    c.id = stmt.get_int(0);
    c.client_id = stmt.get_int(1);
    c.name = stmt.get_text(2);
    c.description = stmt.get_optional_text(3);
    // An unreadable start or end date throws. A NULL end_date leaves end_date unset. An unknown
    // status reads as INACTIVE.
    c.start_date = read_date_time(stmt.get_text(4), *c.id);
    if (auto end = stmt.get_optional_text(5)) c.end_date = read_date_time(*end, *c.id);
    c.hourly_rate = stmt.get_double(6);
    c.currency = stmt.get_text(7);
    c.payment_due_days = static_cast<int>(stmt.get_int(8));
    const std::string status = stmt.get_text(9);
    c.status = parse_contract_status(status).value_or(ContractStatus::INACTIVE);
    return c;
}

// Indices follow kClientContractTermColumns, where client_id comes before id. Any unreadable date
// gives nullopt, and an unknown status again falls back to INACTIVE.
std::optional<ClientContract> read_client_contract_terms(const db::Statement& stmt) {
    ClientContract c;
    c.client_id = stmt.get_int(0);
    c.id = stmt.get_int(1);
    auto start = ContractDateTime::parse(stmt.get_text(2));
    if (!start) return std::nullopt;
    c.start_date = *start;
    if (auto end_text = stmt.get_optional_text(3)) {
        c.end_date = ContractDateTime::parse(*end_text);
        if (!c.end_date) return std::nullopt;
    }
    c.status = parse_contract_status(stmt.get_text(4)).value_or(ContractStatus::INACTIVE);
    return c;
}

}  // namespace quorvel
