/*
 * Updates a client's contract in place. It loads the contract by client and id, then checks the
 * date order, rate and due days. It then writes the trimmed and normalised fields over the loaded
 * record and stores it with update.
 */
#pragma once

#include <memory>

#include "application/commands/client_contracts/create_client_contract_command.h"
#include "domain/services/text_rules.h"

namespace quorvel {

struct UpdateClientContractCommand {
    int64_t contract_id = 0;
    int64_t client_id = 0;
    std::string name;
    ContractDateTime start_date;
    double hourly_rate = 0.0;
    std::string currency;
    int payment_due_days = 30;
    std::optional<std::string> description;
    std::optional<ContractDateTime> end_date;
    std::string status = "ACTIVE";
};

// Updates check less than creation: the rate is kept as given and a blank name is stored empty.
class UpdateClientContractCommandHandler {
public:
    explicit UpdateClientContractCommandHandler(std::unique_ptr<IClientContractRepository> contracts)
        : contracts_(std::move(contracts)) {}

    ClientContractDTO handle(const UpdateClientContractCommand& cmd) {
        auto found = contracts_->get_by_client_and_id(cmd.client_id, cmd.contract_id);
        if (!found) throw NotFoundError(ResourceType::CONTRACT, cmd.contract_id);
        // The order of dates is checked only when an end date is given.
        if (cmd.end_date && !is_before(cmd.start_date, *cmd.end_date))
            throw InvalidValueError("Contract start date must be before end date");
        // Written as !(rate > 0) so that a NaN rate fails along with zero and negatives.
        if (!(cmd.hourly_rate > 0)) throw InvalidValueError("Hourly rate must be greater than 0");
        if (cmd.payment_due_days < 0) throw InvalidValueError("Payment due days cannot be negative");

        // Moving from the loaded contract keeps fields not set below, such as its ids, at their
        // stored values.
        ClientContract c = std::move(*found);
        c.name = trim_blanks(cmd.name);
        // A given description is trimmed; an absent one clears the stored description.
        c.description = cmd.description ? std::optional<std::string>(trim_blanks(*cmd.description)) : std::nullopt;
        c.start_date = cmd.start_date;
        c.end_date = ClientContract::normalize_end_date(cmd.end_date);
        c.hourly_rate = cmd.hourly_rate;
        // For example, "eur" is stored as "EUR".
        c.currency = to_upper_ascii(cmd.currency);
        c.payment_due_days = cmd.payment_due_days;
        // The status is parsed last, so a bad status shows only once every other check has passed.
        c.status = contract_status_from_text(cmd.status);
        return ClientContractDTO{contracts_->update(c)};
    }

private:
    std::unique_ptr<IClientContractRepository> contracts_;
};

}  // namespace quorvel
