#include "adapters/backup/data_backup.h"
#include "adapters/business_registry/business_registry.h"
#include "api/rest/routers/routers.h"
#include "api/rest/routers/uploaded_file.h"
#include "api/rest/schemas/backup_responses.h"
#include "persistence/database/active_database_manager.h"

namespace quorvel::http {
namespace {

// A backup holds every document of every business and may be far larger than other uploads;
// it is spooled to disk as it arrives, so only the disk bounds it.
constexpr std::uint64_t kLargestBackup = std::uint64_t{1} << 40;

}  // namespace

// Backup and restore work on the data directory and the registry, never on a request session.
void register_backup_router(Router& router, AppServices& services) {
    auto backup = std::make_shared<DataBackup>(services.registry.base_dir(), services.registry, db::get_manager());

    router.group("/api/backup")
        .get("/status", [backup](RequestContext&) {
            const auto last = backup->last_backup();
            return json{{"last_backup", last ? json(*last) : json(nullptr)}};
        }, {.response = backup_status_response()})
        .post("/export", [backup](RequestContext&) {
            BackupArchive archive = backup->export_archive();
            const auto path = archive.file->path();
            Response r = Response::file(path, "application/zip", std::move(archive.file));
            r.header("Content-Disposition", "attachment; filename=" + archive.filename);
            return r;
        }, {.errors = ErrorMap{}.logged_as("Backup export failed: ")})
        .post("/restore", [backup](RequestContext& ctx) {
            const Upload upload = uploaded_file(ctx);
            return json{{"status", "restored"}, {"businesses", backup->restore(upload.content.path())}};
        }, {.errors = ErrorMap{}.logged_as("Backup restore failed: "),
            .response = restore_response(),
            .multipart = {FormField::file("file")},
            .max_body_bytes = kLargestBackup});
}

}  // namespace quorvel::http
