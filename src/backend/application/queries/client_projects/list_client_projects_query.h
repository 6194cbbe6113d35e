/*
 * Lists one client's projects and wraps each one for output.
 */
#pragma once

#include <memory>
#include <vector>

#include "application/queries/client_projects/client_project_dto.h"
#include "domain/interfaces/i_client_project_repository.h"

namespace quorvel {

struct ListClientProjectsQuery {
    int64_t client_id = 0;
    bool include_inactive = false;
};

class ListClientProjectsQueryHandler {
public:
    explicit ListClientProjectsQueryHandler(std::unique_ptr<IClientProjectRepository> projects)
        : projects_(std::move(projects)) {}

    std::vector<ClientProjectDetailDTO> handle(const ListClientProjectsQuery& q) {
        std::vector<ClientProjectDetailDTO> out;
        // include_inactive is passed to the repository as it is. Projects are moved into DTOs in
        // the order the repository returns them.
        for (auto& p : projects_->list_by_client(q.client_id, q.include_inactive)) out.push_back({std::move(p)});
        return out;
    }

private:
    std::unique_ptr<IClientProjectRepository> projects_;
};

}  // namespace quorvel
