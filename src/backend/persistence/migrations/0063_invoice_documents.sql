-- Documents attached to invoices, many to many. Invoices are named by number: the number is the
-- one key shared by issued, e-Factura and external invoices. A link goes with its document.
CREATE TABLE IF NOT EXISTS invoice_documents (
    id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
    invoice_number VARCHAR(50) NOT NULL,
    document_id INTEGER NOT NULL REFERENCES documents (id) ON DELETE CASCADE,
    document_type VARCHAR(50) DEFAULT 'attachment',
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS ix_invoice_documents_invoice_number ON invoice_documents (invoice_number);
CREATE INDEX IF NOT EXISTS ix_invoice_documents_document_id ON invoice_documents (document_id);
