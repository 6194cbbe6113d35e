-- Invoices from suppliers outside e-Factura, typed in by hand.
CREATE TABLE IF NOT EXISTS external_invoices (
    id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
    counterpart_name VARCHAR(255) NOT NULL,
    invoice_number VARCHAR(100) NOT NULL UNIQUE,
    invoice_date DATETIME NOT NULL,
    currency VARCHAR(10) NOT NULL,
    amount FLOAT NOT NULL,
    description TEXT NOT NULL DEFAULT '',
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS ix_external_invoices_counterpart_name ON external_invoices (counterpart_name);
CREATE INDEX IF NOT EXISTS ix_external_invoices_invoice_number ON external_invoices (invoice_number);
CREATE INDEX IF NOT EXISTS ix_external_invoices_invoice_date ON external_invoices (invoice_date);
