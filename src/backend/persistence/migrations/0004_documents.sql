-- One row per stored file, addressed by its path under the business directory.
CREATE TABLE IF NOT EXISTS documents (
    id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
    category VARCHAR(50) NOT NULL,
    entity_id VARCHAR(100) NOT NULL,
    filename VARCHAR(255) NOT NULL,
    file_type VARCHAR(10) NOT NULL,
    file_path VARCHAR(500) NOT NULL UNIQUE,
    file_size INTEGER NOT NULL,
    mime_type VARCHAR(100) NOT NULL,
    file_hash VARCHAR(64),
    extra_metadata JSON,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS ix_documents_category ON documents (category);
CREATE INDEX IF NOT EXISTS ix_documents_entity_id ON documents (entity_id);
CREATE INDEX IF NOT EXISTS ix_documents_file_hash ON documents (file_hash);
CREATE INDEX IF NOT EXISTS idx_category_entity ON documents (category, entity_id);
