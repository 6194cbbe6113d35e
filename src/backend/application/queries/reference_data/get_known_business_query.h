/*
 * Looks up a business by its CUI. The handler owns its repository, asks it for the code, and turns
 * a hit into a KnownBusinessDTO.
 */
#pragma once

#include <memory>

#include "application/queries/reference_data/known_business_dto.h"
#include "domain/interfaces/i_known_business_repository.h"

namespace quorvel {

struct GetKnownBusinessQuery {
    std::string cui;
};

class GetKnownBusinessQueryHandler {
public:
    explicit GetKnownBusinessQueryHandler(std::unique_ptr<IKnownBusinessRepository> repository)
        : repository_(std::move(repository)) {}

    // Absent when neither the cache nor the register knows the code.
    std::optional<KnownBusinessDTO> handle(const GetKnownBusinessQuery& query) {
        auto found = repository_->get_by_cui(query.cui);
        if (!found) return std::nullopt;
        // The looked-up code is passed along so that the answer still carries a CUI when the
        // stored record has none.
        return KnownBusinessDTO::from_known_business(*found, query.cui);
    }

private:
    std::unique_ptr<IKnownBusinessRepository> repository_;
};

}  // namespace quorvel
