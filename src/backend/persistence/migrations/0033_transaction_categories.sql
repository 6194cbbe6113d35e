-- Categories for classifying bank transactions, at most two levels deep. parent_id carries no
-- foreign key: deleting a category leaves its subcategories and transactions pointing at it.
CREATE TABLE IF NOT EXISTS transaction_categories (
    id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
    name VARCHAR(100) NOT NULL,
    color VARCHAR(20) NOT NULL DEFAULT '#6B7280',
    description TEXT NOT NULL DEFAULT '',
    parent_id INTEGER,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
