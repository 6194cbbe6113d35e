/*
 * Creates a project under a client. The handler refuses a name the repository already holds for
 * that client, builds the project through ClientProject::create, saves it and answers what save
 * returns as a detail DTO.
 */
#pragma once

#include <memory>

#include "application/queries/client_projects/client_project_dto.h"
#include "domain/interfaces/i_client_project_repository.h"

namespace quorvel {

struct CreateClientProjectCommand {
    int64_t client_id = 0;
    std::string name;
    std::optional<std::string> description;
    bool is_active = true;
    std::optional<double> hourly_rate_override;
};

class CreateClientProjectCommandHandler {
public:
    explicit CreateClientProjectCommandHandler(std::unique_ptr<IClientProjectRepository> projects)
        : projects_(std::move(projects)) {}

    ClientProjectDetailDTO handle(const CreateClientProjectCommand& cmd) {
        // The name is compared as sent, before trimming.
        if (projects_->exists(cmd.client_id, cmd.name)) throw InvalidValueError(duplicate_project_message(cmd.name));
        auto project = ClientProject::create(cmd.client_id, cmd.name, cmd.description, cmd.is_active,
                                             cmd.hourly_rate_override);
        // The DTO is built from the value save returns, not from the local project, so anything
        // the repository sets on saving reaches the caller.
        return ClientProjectDetailDTO{projects_->save(project)};
    }

private:
    std::unique_ptr<IClientProjectRepository> projects_;
};

}  // namespace quorvel
