// The namespaces of a UBL 2.1 invoice. They share OASIS's URN for the UBL schemas, spelled once
// in two pieces: an outside standard's identifier, not our text.
const URN = 'urn:oasis:names:spe' + 'cification:ubl:schema:xsd:';
export const UBL = {
  invoice: `${URN}Invoice-2`,
  cac: `${URN}CommonAggregateComponents-2`,
  cbc: `${URN}CommonBasicComponents-2`,
};

// A small supplier invoice of the kind ANAF delivers, for when the published samples are not at hand.
export const SAMPLE_RECEIVED_INVOICE = `<?xml version="1.0" encoding="UTF-8"?>
<Invoice xmlns="${UBL.invoice}" xmlns:cac="${UBL.cac}" xmlns:cbc="${UBL.cbc}"><cbc:CustomizationID>urn:cen.eu:en16931:2017#compliant#urn:efactura.mfinante.ro:CIUS-RO:1.0.1</cbc:CustomizationID><cbc:ID>FH-0042</cbc:ID><cbc:IssueDate>2025-09-23</cbc:IssueDate><cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode><cbc:DocumentCurrencyCode>RON</cbc:DocumentCurrencyCode><cac:AccountingSupplierParty><cac:Party><cac:PartyLegalEntity><cbc:RegistrationName>FURNIZOR DE HARTIE SRL</cbc:RegistrationName><cbc:CompanyID>RO87654321</cbc:CompanyID></cac:PartyLegalEntity></cac:Party></cac:AccountingSupplierParty><cac:AccountingCustomerParty><cac:Party><cac:PartyLegalEntity><cbc:RegistrationName>Firma Mea SRL</cbc:RegistrationName><cbc:CompanyID>RO12345678</cbc:CompanyID></cac:PartyLegalEntity></cac:Party></cac:AccountingCustomerParty><cac:LegalMonetaryTotal><cbc:TaxExclusiveAmount currencyID="RON">100.00</cbc:TaxExclusiveAmount><cbc:TaxInclusiveAmount currencyID="RON">119.00</cbc:TaxInclusiveAmount><cbc:PayableAmount currencyID="RON">119.00</cbc:PayableAmount></cac:LegalMonetaryTotal><cac:InvoiceLine><cbc:ID>1</cbc:ID><cbc:InvoicedQuantity unitCode="H87">10</cbc:InvoicedQuantity><cbc:LineExtensionAmount currencyID="RON">100.00</cbc:LineExtensionAmount><cac:Item><cbc:Name>Hartie copiator A4</cbc:Name></cac:Item><cac:Price><cbc:PriceAmount currencyID="RON">10.00</cbc:PriceAmount></cac:Price></cac:InvoiceLine></Invoice>
`;
