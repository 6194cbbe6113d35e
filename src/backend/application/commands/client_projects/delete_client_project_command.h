/*
 * Deletes a client's project once it is known to exist and to belong to the given client.
 */
#pragma once

#include <memory>

#include "application/queries/client_projects/client_project_dto.h"
#include "domain/interfaces/i_client_project_repository.h"

namespace quorvel {

struct DeleteClientProjectCommand {
    int64_t project_id = 0;
    int64_t client_id = 0;  // the client the project must belong to
};

class DeleteClientProjectCommandHandler {
public:
    explicit DeleteClientProjectCommandHandler(std::unique_ptr<IClientProjectRepository> projects)
        : projects_(std::move(projects)) {}

    void handle(const DeleteClientProjectCommand& cmd) {
        auto project = projects_->get_by_id(cmd.project_id);
        // A missing id ends here in NotFoundError, before any ownership check.
        if (!project) throw NotFoundError(ResourceType::PROJECT, cmd.project_id);
        // The ownership check runs before remove, so anything it throws leaves the project in
        // place.
        require_project_of_client(*project, cmd.client_id);
        projects_->remove(cmd.project_id);
    }

private:
    std::unique_ptr<IClientProjectRepository> projects_;
};

}  // namespace quorvel
