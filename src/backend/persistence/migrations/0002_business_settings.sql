-- The business's own identity: one row, id 1.
CREATE TABLE IF NOT EXISTS business_settings (
    id INTEGER NOT NULL PRIMARY KEY,
    company_name VARCHAR(255) NOT NULL DEFAULT '',
    address TEXT NOT NULL DEFAULT '',
    country VARCHAR(100) NOT NULL DEFAULT '',
    county VARCHAR(100) NOT NULL DEFAULT '',
    city VARCHAR(100) NOT NULL DEFAULT '',
    tax_id VARCHAR(50) NOT NULL DEFAULT '',
    reg_number VARCHAR(50) NOT NULL DEFAULT '',
    vat_code VARCHAR(50) NOT NULL DEFAULT '',
    vat_payer BOOLEAN NOT NULL DEFAULT 0,
    contact VARCHAR(255) NOT NULL DEFAULT '',
    contact_email VARCHAR(255) NOT NULL DEFAULT '',
    contact_phone VARCHAR(50) NOT NULL DEFAULT '',
    website VARCHAR(255) NOT NULL DEFAULT '',
    currency VARCHAR(10) NOT NULL DEFAULT 'RON',
    logo_path VARCHAR(500) NOT NULL DEFAULT '',
    reg_date DATE,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS ix_business_settings_id ON business_settings (id);
