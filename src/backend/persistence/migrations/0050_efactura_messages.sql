-- Messages of the business's e-Factura inbox, one per ANAF upload request.
CREATE TABLE IF NOT EXISTS efactura_messages (
    request_id VARCHAR(255) NOT NULL PRIMARY KEY,
    message_id VARCHAR(50) NOT NULL UNIQUE,
    creation_date DATETIME NOT NULL,
    seller_fiscal_code VARCHAR(50) NOT NULL,
    beneficiary_fiscal_code VARCHAR(50) NOT NULL,
    message_type VARCHAR(100) NOT NULL,
    status VARCHAR(20) NOT NULL DEFAULT 'new',
    fetched_at DATETIME NOT NULL,
    processed_at DATETIME,
    error_message TEXT,
    xml_hash VARCHAR(64),
    total_amount FLOAT,
    currency VARCHAR(3),
    invoice_number VARCHAR(100),
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS ix_efactura_messages_message_type ON efactura_messages (message_type);
CREATE INDEX IF NOT EXISTS ix_efactura_messages_status ON efactura_messages (status);
CREATE INDEX IF NOT EXISTS ix_efactura_messages_xml_hash ON efactura_messages (xml_hash);
