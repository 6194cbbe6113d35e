-- Hours worked for a client on one day, optionally for one of its projects. A client with
-- entries cannot be deleted (no delete action); a deleted project leaves its entries unassigned.
CREATE TABLE IF NOT EXISTS timesheet_entries (
    id INTEGER NOT NULL PRIMARY KEY,
    client_id INTEGER NOT NULL REFERENCES clients (id),
    project_id INTEGER REFERENCES client_projects (id) ON DELETE SET NULL,
    work_date DATE NOT NULL,
    hours INTEGER,
    notes TEXT,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS ix_timesheet_entries_id ON timesheet_entries (id);
CREATE INDEX IF NOT EXISTS ix_timesheet_entries_client_id ON timesheet_entries (client_id);
CREATE INDEX IF NOT EXISTS ix_timesheet_entries_project_id ON timesheet_entries (project_id);
CREATE INDEX IF NOT EXISTS ix_timesheet_entries_work_date ON timesheet_entries (work_date);
