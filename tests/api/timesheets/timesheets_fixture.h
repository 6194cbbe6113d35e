#pragma once

#include "api/clients/clients_fixture.h"

namespace quorvel::testing {

// Clients and projects as for the client tests, plus timesheet entries.
class TimesheetsApi : public ClientsApi {
protected:
    // POSTs an entry of the client on the date; `extra` adds hours, notes or a project.
    HttpResult add_entry(long long client_id, const std::string& date, json extra = json::object()) {
        json body = {{"client_id", client_id}, {"work_date", date}};
        body.update(extra);
        return server.post("/api/timesheets", body);
    }
};

}  // namespace quorvel::testing
