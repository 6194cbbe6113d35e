/*
 * Validates and builds client contracts and decides whether one is in force. create trims and
 * checks the terms, then moves the end date to the end of its day, rounds the rate and upper-cases
 * the currency. is_current compares a moment by wall clock against the start and that end, and
 * is_active_and_current adds the status check that Client::is_active and the earning potential
 * rely on.
 */
#include "domain/models/client_contracts/client_contract.h"

#include "application/errors/errors.h"
#include "domain/services/decimal_rounding.h"
#include "domain/services/text_rules.h"

namespace quorvel {

std::string contract_status_value(ContractStatus status) {
    // Every status other than ACTIVE is written as INACTIVE.
    return status == ContractStatus::ACTIVE ? "ACTIVE" : "INACTIVE";
}

std::optional<ContractStatus> parse_contract_status(const std::string& text) {
    if (text == "ACTIVE") return ContractStatus::ACTIVE;
    if (text == "INACTIVE") return ContractStatus::INACTIVE;
    return std::nullopt;
}

std::optional<ContractDateTime> ClientContract::normalize_end_date(const std::optional<ContractDateTime>& end) {
    if (!end) return std::nullopt;
    return end->end_of_day();
}

ClientContract ClientContract::create(int64_t client_id, const std::string& name,
                                      const ContractDateTime& start_date, double hourly_rate,
                                      const std::string& currency, int payment_due_days,
                                      const std::optional<std::string>& description,
                                      const std::optional<ContractDateTime>& end_date, ContractStatus status) {
    const std::string trimmed_name = trim_blanks(name);
    if (trimmed_name.empty()) throw InvalidValueError("Contract name is required");
    // Written as a negation so that NaN is refused along with zero and negative rates.
    if (!(hourly_rate > 0)) throw InvalidValueError("Hourly rate must be greater than 0");
    if (payment_due_days < 0) throw InvalidValueError("Payment due days cannot be negative");
    // The end is compared as given, before it moves to the end of its day, so an end equal to the
    // start is refused. When exactly one of the two dates carries an offset, is_before throws
    // std::runtime_error, and the error propagates out of create.
    if (end_date && !is_before(start_date, *end_date))
        throw InvalidValueError("Contract start date must be before end date");
    // The length is counted in UTF-8 characters, not bytes.
    if (currency.empty() || utf8_length(currency) != 3)
        throw InvalidValueError("Currency must be a 3-letter code (e.g., USD, EUR, RON)");

    ClientContract c;
    c.client_id = client_id;
    c.name = trimmed_name;
    if (description) c.description = trim_blanks(*description);
    c.start_date = start_date;
    c.end_date = normalize_end_date(end_date);
    c.hourly_rate = round_half_away_from_zero(hourly_rate, 2);
    c.currency = to_upper_ascii(currency);
    c.payment_due_days = payment_due_days;
    c.status = status;
    return c;
}

bool ClientContract::is_current(const ContractDateTime& as_of) const {
    const int64_t now = as_of.wall_clock_micros();
    // Both ends are inclusive: the contract is current at exactly its start and at exactly its
    // end.
    if (now < start_date.wall_clock_micros()) return false;
    if (end_date && now > end_date->wall_clock_micros()) return false;
    return true;
}

}  // namespace quorvel
