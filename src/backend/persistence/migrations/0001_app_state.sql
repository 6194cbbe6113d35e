-- Per-business application state: one row, id 1.
CREATE TABLE IF NOT EXISTS app_state (
    id INTEGER NOT NULL PRIMARY KEY,
    last_efactura_sync VARCHAR,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS ix_app_state_id ON app_state (id);
