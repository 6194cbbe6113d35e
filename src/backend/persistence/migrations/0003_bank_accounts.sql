-- The business's own bank accounts; never removed, only made inactive.
CREATE TABLE IF NOT EXISTS bank_accounts (
    id INTEGER NOT NULL PRIMARY KEY,
    account_name VARCHAR NOT NULL,
    bank_name VARCHAR NOT NULL,
    bank_type VARCHAR(50) NOT NULL,
    swift_code VARCHAR NOT NULL DEFAULT '',
    iban VARCHAR NOT NULL UNIQUE,
    currency VARCHAR NOT NULL DEFAULT 'RON',
    is_default BOOLEAN NOT NULL DEFAULT 0,
    is_active BOOLEAN NOT NULL DEFAULT 1,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
