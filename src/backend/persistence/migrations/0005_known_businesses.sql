-- Cache of company lookups by fiscal code; updated_at dates the cached answer.
CREATE TABLE IF NOT EXISTS known_businesses (
    cui VARCHAR(50) NOT NULL PRIMARY KEY,
    name VARCHAR(255) NOT NULL,
    reg_com VARCHAR(100) NOT NULL,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
