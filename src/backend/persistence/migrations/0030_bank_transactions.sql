-- Imported bank transactions with their tags, attached documents and invoice links.
CREATE TABLE IF NOT EXISTS bank_transactions (
    id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
    transaction_hash VARCHAR(64) NOT NULL,
    bank_account_id INTEGER,
    account_number VARCHAR(50) NOT NULL,
    processing_date VARCHAR(30) NOT NULL,
    amount FLOAT NOT NULL,
    currency VARCHAR(3) NOT NULL,
    transaction_type VARCHAR(100),
    beneficiary_name VARCHAR(255),
    beneficiary_address TEXT,
    beneficiary_account VARCHAR(50),
    beneficiary_bank VARCHAR(255),
    counterpart_cui VARCHAR(20),
    transaction_details TEXT,
    intermediate_balance FLOAT,
    notes TEXT DEFAULT '',
    category_id INTEGER,
    source_statement_id INTEGER,
    import_date VARCHAR(30) NOT NULL,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS ix_bank_transactions_transaction_hash ON bank_transactions (transaction_hash);
CREATE INDEX IF NOT EXISTS ix_bank_transactions_bank_account_id ON bank_transactions (bank_account_id);
CREATE INDEX IF NOT EXISTS ix_bank_transactions_account_number ON bank_transactions (account_number);
CREATE INDEX IF NOT EXISTS ix_bank_transactions_processing_date ON bank_transactions (processing_date);
CREATE INDEX IF NOT EXISTS ix_bank_transactions_counterpart_cui ON bank_transactions (counterpart_cui);
CREATE INDEX IF NOT EXISTS ix_bank_transactions_source_statement_id ON bank_transactions (source_statement_id);
CREATE INDEX IF NOT EXISTS idx_transactions_account_date ON bank_transactions (account_number, processing_date);
CREATE INDEX IF NOT EXISTS idx_transactions_bank_account_date ON bank_transactions (bank_account_id, processing_date);

CREATE TABLE IF NOT EXISTS transaction_tags (
    id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
    transaction_id INTEGER NOT NULL REFERENCES bank_transactions (id) ON DELETE CASCADE,
    tag VARCHAR(50) NOT NULL,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS ix_transaction_tags_transaction_id ON transaction_tags (transaction_id);
CREATE INDEX IF NOT EXISTS ix_transaction_tags_tag ON transaction_tags (tag);

CREATE TABLE IF NOT EXISTS transaction_documents (
    id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
    transaction_id INTEGER NOT NULL REFERENCES bank_transactions (id) ON DELETE CASCADE,
    document_id INTEGER NOT NULL REFERENCES documents (id),
    document_type VARCHAR(50) DEFAULT 'other',
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS ix_transaction_documents_transaction_id ON transaction_documents (transaction_id);
CREATE INDEX IF NOT EXISTS ix_transaction_documents_document_id ON transaction_documents (document_id);
