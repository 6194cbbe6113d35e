/*
 * Fetches one project and requires that it belongs to the client in the query.
 */
#pragma once

#include <memory>

#include "application/queries/client_projects/client_project_dto.h"
#include "domain/interfaces/i_client_project_repository.h"

namespace quorvel {

struct GetClientProjectQuery {
    int64_t project_id = 0;
    int64_t client_id = 0;  // the client the project must belong to
};

class GetClientProjectQueryHandler {
public:
    explicit GetClientProjectQueryHandler(std::unique_ptr<IClientProjectRepository> projects)
        : projects_(std::move(projects)) {}

    ClientProjectDetailDTO handle(const GetClientProjectQuery& q) {
        auto project = projects_->get_by_id(q.project_id);
        // A missing project gives "Project '9' not found" for id 9. A project of another client
        // gets the 404 HttpError from require_project_of_client instead, with a different message.
        if (!project) throw NotFoundError(ResourceType::PROJECT, q.project_id);
        require_project_of_client(*project, q.client_id);
        return ClientProjectDetailDTO{*project};
    }

private:
    std::unique_ptr<IClientProjectRepository> projects_;
};

}  // namespace quorvel
