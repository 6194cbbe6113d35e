-- Links from a transaction to the invoices it pays; a link goes with the invoice it names.
CREATE TABLE IF NOT EXISTS transaction_invoices (
    id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
    invoice_id INTEGER REFERENCES invoices (id) ON DELETE CASCADE,
    transaction_id INTEGER NOT NULL REFERENCES bank_transactions (id) ON DELETE CASCADE,
    efactura_message_id VARCHAR(50) REFERENCES efactura_messages (message_id) ON DELETE CASCADE,
    external_invoice_id INTEGER REFERENCES external_invoices (id) ON DELETE CASCADE,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS ix_transaction_invoices_invoice_id ON transaction_invoices (invoice_id);
CREATE INDEX IF NOT EXISTS ix_transaction_invoices_transaction_id ON transaction_invoices (transaction_id);
CREATE INDEX IF NOT EXISTS ix_transaction_invoices_efactura_message_id ON transaction_invoices (efactura_message_id);
CREATE INDEX IF NOT EXISTS ix_transaction_invoices_external_invoice_id ON transaction_invoices (external_invoice_id);
