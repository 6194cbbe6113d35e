-- Contracts with a client; their dates keep the ISO 8601 text in which they were given.
CREATE TABLE IF NOT EXISTS client_contracts (
    id INTEGER NOT NULL PRIMARY KEY,
    client_id INTEGER NOT NULL REFERENCES clients (id) ON DELETE CASCADE,
    name VARCHAR(255) NOT NULL,
    description TEXT,
    start_date VARCHAR NOT NULL,
    end_date VARCHAR,
    hourly_rate FLOAT NOT NULL,
    currency VARCHAR(3) NOT NULL DEFAULT 'USD',
    payment_due_days INTEGER NOT NULL DEFAULT 30,
    status VARCHAR(20) NOT NULL DEFAULT 'ACTIVE',
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS ix_client_contracts_client_id ON client_contracts (client_id);
CREATE INDEX IF NOT EXISTS ix_client_contracts_status ON client_contracts (status);
CREATE INDEX IF NOT EXISTS ix_client_contracts_client_status ON client_contracts (client_id, status);
