-- Every attempt to send an invoice that reached ANAF (or the cloud relaying it).
CREATE TABLE IF NOT EXISTS efactura_uploads (
    id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
    invoice_id INTEGER NOT NULL REFERENCES invoices (id) ON DELETE CASCADE,
    upload_id VARCHAR(50),
    environment VARCHAR(10) NOT NULL,
    cert_label VARCHAR(255),
    uploaded_at DATETIME NOT NULL,
    state VARCHAR(50) NOT NULL,
    download_id VARCHAR(50),
    errors TEXT NOT NULL DEFAULT '[]',
    checked_at DATETIME,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS ix_efactura_uploads_invoice_id ON efactura_uploads (invoice_id);
CREATE INDEX IF NOT EXISTS ix_efactura_uploads_state ON efactura_uploads (state);
