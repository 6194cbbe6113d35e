-- Invoice numbering series; never removed, only made inactive.
CREATE TABLE IF NOT EXISTS invoice_series (
    id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
    name VARCHAR(100) NOT NULL,
    prefix VARCHAR(20) NOT NULL DEFAULT '',
    separator VARCHAR(5) NOT NULL DEFAULT '',
    counter INTEGER NOT NULL DEFAULT 1,
    counter_min_length INTEGER NOT NULL DEFAULT 4,
    description TEXT NOT NULL DEFAULT '',
    is_default BOOLEAN NOT NULL DEFAULT 0,
    is_active BOOLEAN NOT NULL DEFAULT 1,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS ix_invoice_series_id ON invoice_series (id);
