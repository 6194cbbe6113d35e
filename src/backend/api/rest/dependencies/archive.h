/*
 * Declares the archive-export handler factory, built over the caller's session.
 */
#pragma once

#include "application/commands/archive/export_archive_command.h"
#include "persistence/database/session.h"

namespace quorvel::deps {

ExportArchiveCommandHandler get_export_archive_command_handler(db::Session& session);

}  // namespace quorvel::deps
