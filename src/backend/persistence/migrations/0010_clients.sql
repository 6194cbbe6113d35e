-- Clients and their named text fields.
CREATE TABLE IF NOT EXISTS clients (
    id INTEGER NOT NULL PRIMARY KEY,
    name VARCHAR NOT NULL,
    description VARCHAR NOT NULL DEFAULT '',
    address VARCHAR NOT NULL,
    country VARCHAR NOT NULL DEFAULT '',
    county VARCHAR NOT NULL DEFAULT '',
    state VARCHAR NOT NULL DEFAULT '',
    region VARCHAR NOT NULL DEFAULT '',
    city VARCHAR NOT NULL DEFAULT '',
    contact_person VARCHAR NOT NULL DEFAULT '',
    email VARCHAR NOT NULL DEFAULT '',
    phone VARCHAR NOT NULL DEFAULT '',
    hourly_rate FLOAT NOT NULL DEFAULT 0.0,
    currency VARCHAR NOT NULL DEFAULT 'RON',
    payment_due_days INTEGER NOT NULL DEFAULT 30,
    notes TEXT NOT NULL DEFAULT '',
    background_color VARCHAR NOT NULL DEFAULT '#f8f9fa',
    accent_color VARCHAR NOT NULL DEFAULT '#007bff',
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS ix_clients_name ON clients (name);

CREATE TABLE IF NOT EXISTS client_custom_fields (
    id INTEGER NOT NULL PRIMARY KEY,
    client_id INTEGER NOT NULL REFERENCES clients (id) ON DELETE CASCADE,
    field_key VARCHAR NOT NULL,
    field_value VARCHAR NOT NULL CHECK (field_value <> ''),
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS ix_client_custom_fields_client_id ON client_custom_fields (client_id);
