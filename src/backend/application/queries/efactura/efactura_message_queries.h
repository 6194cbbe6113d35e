#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/json.h"
#include "domain/interfaces/i_business_settings_repository.h"
#include "domain/interfaces/i_efactura_message_repository.h"
#include "domain/interfaces/i_known_business_repository.h"

namespace quorvel {

struct EFacturaMessageDTO {
    EFacturaMessage message;
    KnownBusiness counterpart;

    // Times without offset: the creation date in Bucharest time, the others in UTC.
    json to_dict() const;
};

// The business's fiscal code as ANAF and the cloud know it; an invalid-value error when the
// business settings hold none.
std::string business_cif(IBusinessSettingsRepository& settings);

struct ListEFacturaMessagesQuery {};

// The 100 newest stored messages with the other party of each: the buyer when the business sold,
// else the seller, named from the company register (or "CIF {code}" when it does not know it).
class ListEFacturaMessagesQueryHandler {
public:
    ListEFacturaMessagesQueryHandler(std::unique_ptr<IEFacturaMessageRepository> messages,
                                     std::unique_ptr<IBusinessSettingsRepository> settings,
                                     std::unique_ptr<IKnownBusinessRepository> companies)
        : messages_(std::move(messages)), settings_(std::move(settings)), companies_(std::move(companies)) {}

    std::vector<EFacturaMessageDTO> handle(const ListEFacturaMessagesQuery& query);

private:
    std::unique_ptr<IEFacturaMessageRepository> messages_;
    std::unique_ptr<IBusinessSettingsRepository> settings_;
    std::unique_ptr<IKnownBusinessRepository> companies_;
};

}  // namespace quorvel
