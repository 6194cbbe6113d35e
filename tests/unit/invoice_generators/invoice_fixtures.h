/*
 * Builds domain records (Business, Client, BankAccount, Invoice) in the shapes users store, for
 * the invoice file generator tests. `invoice` wraps given line items in a RON invoice for client 1
 * with fixed issue and due dates and an IBAN.
 */
#pragma once

#include <string>
#include <vector>

#include "domain/models/bank_account/bank_account.h"
#include "domain/models/business/business.h"
#include "domain/models/clients/client.h"
#include "domain/models/invoices/invoice.h"

// Domain records in the shapes users keep, for the invoice file generators.
namespace invoice_fixtures {

using namespace quorvel;

inline Business vat_payer() {
    Business b;
    b.name = "Atelier Digital SRL";
    // The fiscal code and the trade register number.
    b.identifiers = RomanianBusinessIdentifiers{"RO12345674", "J12/345/2020"};
    b.address = {"Romania", std::string("Cluj"), "Cluj-Napoca", "Str. Memorandumului 28", std::nullopt};
    b.contacts = {{"Ana Pop", "ana@example.ro", "0722000000"}};
    b.vat_payer = true;
    b.vat_code = "RO12345674";
    return b;
}

// Leaves vat_payer and vat_code at their defaults.
inline Business non_vat_payer() {
    Business b;
    b.name = "Ion Popescu PFA";
    b.identifiers = RomanianBusinessIdentifiers{"RO12345674", "F08/12/2021"};
    b.address = {"Romania", std::string("Brașov"), "Brașov", "Str. Lungă 5", std::nullopt};
    b.contacts = {{"Ion Popescu", "", ""}};
    return b;
}

inline Client client(std::string county = "Timiș", std::string city = "Timișoara") {
    Client c;
    c.id = 1;
    c.name = "Client Exemplu SA";
    c.address = "Bd. Revoluției 10";
    c.country = "Romania";
    c.county = std::move(county);
    c.city = std::move(city);
    c.contact_person = "Maria Ionescu";
    c.email = "maria@example.ro";
    // The client's fiscal code lives only in a custom field; the PDF test expects custom_fields to
    // pass through unchanged.
    c.custom_fields = {{"CUI", "RO18547290"}};
    return c;
}

// The default IBAN is grouped with spaces, while `invoice` stores the same IBAN without spaces;
// the PDF test expects the spaced form, taken from the account.
inline BankAccount account(std::string iban = "RO49 AAAA 1B31 0075 9384 0000") {
    BankAccount a;
    a.account_name = "Main";
    a.bank_name = "ING Bank";
    a.iban = std::move(iban);
    a.swift_code = "INGBROBU";
    a.currency = "RON";
    return a;
}

inline Invoice invoice(std::vector<InvoiceLineItem> items, std::string number = "ADG-0001") {
    Invoice inv;
    inv.id = 1;
    inv.invoice_number = std::move(number);
    inv.client_id = 1;
    inv.client_name = "Client Exemplu SA";
    // from_date returns an optional; issue_date takes the value, and due_date stays optional so
    // tests can reset it.
    inv.issue_date = *LocalDateTime::from_date(2025, 1, 15);
    inv.due_date = LocalDateTime::from_date(2025, 2, 14);
    inv.client_currency = "RON";
    inv.invoice_currency = "RON";
    inv.items = std::move(items);
    inv.bank_account_iban = "RO49AAAA1B31007593840000";
    return inv;
}

}  // namespace invoice_fixtures
