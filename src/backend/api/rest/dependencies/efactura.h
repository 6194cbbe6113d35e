#pragma once

#include "application/queries/efactura/efactura_message_queries.h"
#include "persistence/database/session.h"

namespace quorvel::deps {

ListEFacturaMessagesQueryHandler get_list_efactura_messages_query_handler(db::Session& session);

}  // namespace quorvel::deps
