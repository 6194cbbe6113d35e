-- Status tags of external invoices, the same names issued invoices carry.
CREATE TABLE IF NOT EXISTS external_invoice_tags (
    external_invoice_id INTEGER NOT NULL REFERENCES external_invoices (id) ON DELETE CASCADE,
    tag_name VARCHAR(50) NOT NULL,
    added_at TEXT NOT NULL,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    PRIMARY KEY (external_invoice_id, tag_name)
);
