-- One row per bank account, statement month and document format.
CREATE TABLE IF NOT EXISTS bank_statement_imports (
    id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
    bank_account_id INTEGER NOT NULL REFERENCES bank_accounts (id) ON DELETE CASCADE,
    month_year VARCHAR(7) NOT NULL,
    document_type VARCHAR(20) NOT NULL,
    document_id INTEGER REFERENCES documents (id) ON DELETE SET NULL,
    import_source VARCHAR(20) NOT NULL DEFAULT 'file',
    transaction_count INTEGER,
    parser_used VARCHAR(50),
    import_date VARCHAR(30) NOT NULL,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    CONSTRAINT uq_bank_account_month_doctype UNIQUE (bank_account_id, month_year, document_type)
);
CREATE INDEX IF NOT EXISTS ix_bank_statement_imports_bank_account_id ON bank_statement_imports (bank_account_id);
CREATE INDEX IF NOT EXISTS ix_bank_statement_imports_month_year ON bank_statement_imports (month_year);
