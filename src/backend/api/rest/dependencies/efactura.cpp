#include "api/rest/dependencies/efactura.h"

#include "persistence/repositories/business_settings/business_settings_repository.h"
#include "persistence/repositories/efactura/efactura_message_repository.h"
#include "persistence/repositories/known_businesses/known_business_repository.h"

namespace quorvel::deps {

ListEFacturaMessagesQueryHandler get_list_efactura_messages_query_handler(db::Session& s) {
    return ListEFacturaMessagesQueryHandler(std::make_unique<EFacturaMessageRepository>(s),
                                            std::make_unique<BusinessSettingsRepository>(s),
                                            std::make_unique<KnownBusinessRepository>(s));
}

}  // namespace quorvel::deps
