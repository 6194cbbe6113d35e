-- Issued invoices, their lines and their tags.
CREATE TABLE IF NOT EXISTS invoices (
    id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
    invoice_number VARCHAR NOT NULL UNIQUE,
    client_id INTEGER NOT NULL,
    invoice_series_id INTEGER NOT NULL REFERENCES invoice_series (id),
    issue_date DATETIME NOT NULL,
    due_date DATETIME,
    client_currency VARCHAR NOT NULL,
    invoice_currency VARCHAR NOT NULL,
    exchange_rate FLOAT DEFAULT 1.0,
    subtotal FLOAT NOT NULL,
    total_vat FLOAT NOT NULL,
    total_amount FLOAT NOT NULL,
    notes TEXT DEFAULT '',
    invoice_type VARCHAR(20) NOT NULL DEFAULT 'INVOICE',
    storno_of_invoice_number VARCHAR(255),
    storno_of_invoice_issue_date DATETIME,
    bank_account_iban VARCHAR(34) NOT NULL,
    source VARCHAR(30),
    direction VARCHAR(10),
    efactura_message_id VARCHAR(255),
    xml_hash VARCHAR(64),
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS ix_invoices_id ON invoices (id);
CREATE INDEX IF NOT EXISTS ix_invoices_efactura_message_id ON invoices (efactura_message_id);
CREATE INDEX IF NOT EXISTS ix_invoices_xml_hash ON invoices (xml_hash);
CREATE INDEX IF NOT EXISTS ix_invoices_client_id ON invoices (client_id);
CREATE INDEX IF NOT EXISTS ix_invoices_issue_date ON invoices (issue_date, created_at);

CREATE TABLE IF NOT EXISTS invoice_items (
    id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
    invoice_id INTEGER NOT NULL REFERENCES invoices (id) ON DELETE CASCADE,
    line_number INTEGER NOT NULL,
    description VARCHAR NOT NULL,
    quantity FLOAT NOT NULL,
    unit VARCHAR DEFAULT 'hours',
    unit_price FLOAT NOT NULL,
    vat_rate FLOAT DEFAULT 0.0,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS ix_invoice_items_id ON invoice_items (id);
CREATE INDEX IF NOT EXISTS ix_invoice_items_invoice_id ON invoice_items (invoice_id, line_number);

CREATE TABLE IF NOT EXISTS invoice_tags (
    invoice_id INTEGER NOT NULL REFERENCES invoices (id) ON DELETE CASCADE,
    tag_name VARCHAR(50) NOT NULL,
    added_at VARCHAR NOT NULL,
    PRIMARY KEY (invoice_id, tag_name)
);
CREATE INDEX IF NOT EXISTS ix_invoice_tags_tag_name ON invoice_tags (tag_name);
