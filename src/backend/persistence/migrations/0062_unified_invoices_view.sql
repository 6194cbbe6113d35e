-- Every invoice the business knows of in one list: issued invoices paired with the e-Factura
-- message of the same number, the remaining messages, and the external invoices.
--
-- Choices this view makes:
-- * Of the e-Factura messages only invoices take part: "FACTURA TRIMISA" (sent, OUTGOING) and
--   "FACTURA PRIMITA" (received, INCOMING). Error notices and buyer messages are not invoices.
-- * Only a sent message pairs with an issued invoice: a supplier's invoice may well carry the same
--   number as one of ours. When several sent messages carry one number, the newest pairs and the
--   others stay rows of their own, so no message drops out of the list.
-- * A matched row is the issued invoice's: its record_id is the invoice id, and its source,
--   direction, counterpart, country, total and currency are the invoice's.
-- * invoice_status is "ISSUED" on rows with an issued invoice (its state lives in its tags);
--   efactura_status is the message's stored status.
-- * A message's counterpart is the other party (the seller of a received invoice, the buyer of a
--   sent one), named from known_businesses by its code as the message stores it.
--
-- Each column has the same affinity in all three arms (hence the typed NULLs): SQLite then merges
-- the arms in date order through their indexes, and a page reads only the rows it shows.
-- Pairing looks up the newest sent message of a number; the list reads messages by date.
CREATE INDEX IF NOT EXISTS ix_efactura_messages_invoice_number
    ON efactura_messages (invoice_number, message_type, creation_date, message_id);
CREATE INDEX IF NOT EXISTS ix_efactura_messages_creation_date ON efactura_messages (creation_date);

CREATE VIEW IF NOT EXISTS unified_invoices_view AS
SELECT CASE WHEN m.message_id IS NULL THEN 'invoice' ELSE 'matched' END AS record_type,
       CAST(i.id AS TEXT) AS record_id,
       i.id AS invoice_id,
       m.message_id AS efactura_message_id_fk,
       CAST(NULL AS INTEGER) AS external_invoice_id,
       i.invoice_number AS invoice_number,
       c.name AS counterpart_name,
       c.country AS counterpart_country,
       i.issue_date AS creation_date,
       i.total_amount AS total_amount,
       i.invoice_currency AS currency,
       'ISSUED' AS invoice_status,
       m.status AS efactura_status,
       COALESCE(NULLIF(i.source, ''), 'LOCAL_CREATED') AS source,
       COALESCE(NULLIF(i.direction, ''), 'OUTGOING') AS direction,
       i.invoice_type AS invoice_type,
       i.client_id AS client_id
FROM invoices i
LEFT JOIN clients c ON c.id = i.client_id
LEFT JOIN efactura_messages m ON m.message_id = (
    SELECT s.message_id FROM efactura_messages s
    WHERE s.invoice_number = i.invoice_number AND s.message_type = 'FACTURA TRIMISA'
    ORDER BY s.creation_date DESC, s.message_id DESC LIMIT 1)
UNION ALL
SELECT 'efactura', m.message_id, CAST(NULL AS INTEGER), m.message_id, CAST(NULL AS INTEGER),
       m.invoice_number,
       kb.name,
       CAST(NULL AS TEXT),
       m.creation_date,
       m.total_amount,
       m.currency,
       NULL,
       m.status,
       CASE m.message_type WHEN 'FACTURA PRIMITA' THEN 'EFACTURA_RECEIVED' ELSE 'EFACTURA_SENT' END,
       CASE m.message_type WHEN 'FACTURA PRIMITA' THEN 'INCOMING' ELSE 'OUTGOING' END,
       CAST(NULL AS TEXT), CAST(NULL AS INTEGER)
FROM efactura_messages m
LEFT JOIN known_businesses kb ON kb.cui = CASE m.message_type
    WHEN 'FACTURA PRIMITA' THEN m.seller_fiscal_code ELSE m.beneficiary_fiscal_code END
WHERE m.message_type IN ('FACTURA PRIMITA', 'FACTURA TRIMISA')
  AND NOT (m.message_type = 'FACTURA TRIMISA'
           AND EXISTS (SELECT 1 FROM invoices i WHERE i.invoice_number = m.invoice_number)
           AND m.message_id = (
               SELECT s.message_id FROM efactura_messages s
               WHERE s.invoice_number = m.invoice_number AND s.message_type = 'FACTURA TRIMISA'
               ORDER BY s.creation_date DESC, s.message_id DESC LIMIT 1))
UNION ALL
SELECT 'external', CAST('ext_' || e.id AS TEXT), CAST(NULL AS INTEGER), CAST(NULL AS TEXT), e.id,
       e.invoice_number, e.counterpart_name, CAST(NULL AS TEXT), e.invoice_date, e.amount, e.currency,
       NULL, CAST(NULL AS TEXT), 'EXTERNAL', 'INCOMING', CAST(NULL AS TEXT), CAST(NULL AS INTEGER)
FROM external_invoices e;
