-- Tags the user puts on e-Factura messages; they go with their message.
CREATE TABLE IF NOT EXISTS efactura_message_tags (
    message_id VARCHAR(50) NOT NULL REFERENCES efactura_messages (message_id) ON DELETE CASCADE,
    tag_name VARCHAR(50) NOT NULL,
    added_at TEXT NOT NULL,
    PRIMARY KEY (message_id, tag_name)
);
CREATE INDEX IF NOT EXISTS ix_efactura_message_tags_tag_name ON efactura_message_tags (tag_name);
