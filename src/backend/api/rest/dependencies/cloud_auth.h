#pragma once

#include <functional>
#include <memory>

#include "application/commands/cloud_auth/cloud_account.h"
#include "application/commands/cloud_auth/cloud_auth_commands.h"
#include "application/queries/cloud_auth/get_cloud_auth_status_query.h"
#include "persistence/database/session.h"

namespace quorvel::deps {

// The process's cloud account over the configured services and the desktop's Secret Service.
std::unique_ptr<CloudAccount> make_cloud_account();

// Status of the account; the fiscal code comes from the session's business, opened only when asked
// for (no business open means no code).
GetCloudAuthStatusQueryHandler get_get_cloud_auth_status_query_handler(CloudAccount& account,
                                                                        std::function<db::Session&()> session);

}  // namespace quorvel::deps
