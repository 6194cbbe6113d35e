/*
 * Creates a contract for an existing client. The handler checks that the client exists, turns the
 * status text into a ContractStatus and passes the rest to ClientContract::create before saving.
 * contract_status_from_text is shared with the update handler.
 */
#pragma once

#include <memory>

#include "application/errors/errors.h"
#include "application/queries/client_contracts/client_contract_dto.h"
#include "domain/interfaces/i_client_contract_repository.h"
#include "domain/interfaces/i_client_repository.h"

namespace quorvel {

// Defaults to 30 payment days and status ACTIVE.
struct CreateClientContractCommand {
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

// Turns a status text into the enumeration; anything else is an invalid value.
inline ContractStatus contract_status_from_text(const std::string& text) {
    // Any text parse_contract_status does not know gives no value and fails here.
    auto status = parse_contract_status(text);
    if (!status) throw InvalidValueError("Invalid status: " + text + ". Must be ACTIVE or INACTIVE");
    return *status;
}

class CreateClientContractCommandHandler {
public:
    CreateClientContractCommandHandler(std::unique_ptr<IClientContractRepository> contracts,
                                       std::unique_ptr<IClientRepository> clients)
        : contracts_(std::move(contracts)), clients_(std::move(clients)) {}

    ClientContractDTO handle(const CreateClientContractCommand& cmd) {
        // The client is checked first, so a missing client is reported before a bad status, which
        // is parsed only as an argument to create.
        if (!clients_->get_by_id(cmd.client_id)) throw NotFoundError(ResourceType::CLIENT, cmd.client_id);
        auto contract = ClientContract::create(cmd.client_id, cmd.name, cmd.start_date, cmd.hourly_rate, cmd.currency,
                                               cmd.payment_due_days, cmd.description, cmd.end_date,
                                               contract_status_from_text(cmd.status));
        // The DTO is built from what save returns.
        return ClientContractDTO{contracts_->save(contract)};
    }

private:
    std::unique_ptr<IClientContractRepository> contracts_;
    std::unique_ptr<IClientRepository> clients_;
};

}  // namespace quorvel
