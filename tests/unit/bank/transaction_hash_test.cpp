/*
 * Tests transaction_amount_text and the hash a BankTransaction carries. The hash input joins
 * account, processing date, amount text and details with '|'. The expected hashes are fixed values
 * for those inputs, so a change to the joining or to the amount text fails here. Other fields, the
 * stored-hash constructor and the defaults are checked too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "domain/models/bank/bank_transaction.h"
#include "domain/models/bank/transaction_hash.h"

namespace quorvel {
namespace {

// Builds statement fields with currency RON, taking only the four hashed fields from the
// arguments.
StatementFields row(std::string account, std::string date, double amount, std::string details) {
    return StatementFields{.account_number = std::move(account),
                           .processing_date = std::move(date),
                           .amount = amount,
                           .currency = "RON",
                           .transaction_details = std::move(details)};
}

TEST(TransactionAmountText, WritesTheShortestRoundTripDecimal) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {-150.0, "-150.0"},
        {1234.56, "1234.56"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {100.0, "100.0"},
        {0.1 + 0.2, "0.30000000000000004"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {1.5e-05, "1.5e-05"},
        {-1e-7, "-1e-07"},
        {1e15, "1000000000000000.0"},
        {9999999999999998.0, "9999999999999998.0"},
        {1e16, "1e+16"},
        {123456789012345678.0, "1.2345678901234568e+17"},
        {1e22, "1e+22"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {123456780000000.0, "123456780000000.0"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {std::nan(""), "nan"},
    };
    // Whole numbers keep a trailing .0; 0.0001 and 9999999999999998.0 stay plain, while 1e-05 and
    // 1e+16 show where exponent form begins at small and large magnitudes.
    for (const auto& c : cases) {
        EXPECT_EQ(transaction_amount_text(c.value), c.text) << c.text;
    }
}

TEST(TransactionHash, HashesAccountDateAmountAndDetails) {
    const struct {
        StatementFields fields;
        const char* input;
        const char* hash;
    } cases[] = {
        {row("A", "2025-03-01", -150.0, "X"), "A|2025-03-01|-150.0|X",
         "e4a61e54a1bc7c63cafe3e50071b5fe42bc2d60b7c122154bc42a989ec41c4f9"},
        {row("RO49INGB0000999900000001", "2025-10-27", -1234.56, "Plata factura 12"),
         "RO49INGB0000999900000001|2025-10-27|-1234.56|Plata factura 12",
         "68e7ec0ea3abbff5ee12bc99372648fa8ac8ce01251c9d811d54cd9d4d9dd3f6"},
        {row("", "2025-01-05 10:00:00", -12.5, "Coffee"), "|2025-01-05 10:00:00|-12.5|Coffee",
         "a599a3761b0ed78726831589f846ad20c9a7398d63c2f92a973b57b6aa9a4aec"},
    };
    // An empty account still leaves its separator, so the third input starts with '|'.
    for (const auto& c : cases) {
        EXPECT_EQ(transaction_hash_input(c.fields.account_number, c.fields.processing_date, c.fields.amount,
                                         c.fields.transaction_details),
                  c.input);
        // Building a BankTransaction from fields computes its hash.
        EXPECT_EQ(BankTransaction(c.fields).transaction_hash, c.hash) << c.input;
    }
}

TEST(TransactionHash, IgnoresFieldsOutsideTheIdentifyingText) {
    auto first = row("A", "2025-03-01", -150.0, "X");
    auto second = first;
    // Currency, beneficiary and balance lie outside the hashed text, so changing them keeps the
    // hash.
    second.currency = "EUR";
    second.beneficiary_name = "Someone else";
    second.intermediate_balance = 99.0;
    EXPECT_EQ(BankTransaction(first).transaction_hash, BankTransaction(second).transaction_hash);

    auto other_amount = first;
    // A one-cent change alters the amount text, and so the hash.
    other_amount.amount = -150.01;
    EXPECT_NE(BankTransaction(first).transaction_hash, BankTransaction(other_amount).transaction_hash);
}

TEST(BankTransaction, KeepsAHashReadBackFromTheStore) {
    // A hash passed to the constructor is kept as given rather than computed.
    const BankTransaction stored(row("A", "2025-03-01", -150.0, "X"), "stored-hash");
    EXPECT_EQ(stored.transaction_hash, "stored-hash");
}

TEST(BankTransaction, StartsWithDefaultsAndCategorises) {
    BankTransaction transaction(row("A", "2025-03-01", -150.0, "X"));
    EXPECT_FALSE(transaction.id.has_value());
    EXPECT_EQ(transaction.notes, "");
    EXPECT_TRUE(transaction.tags.empty());
    EXPECT_FALSE(transaction.bank_account_iban.has_value());
    // A new transaction already has its hash filled in at construction.
    EXPECT_EQ(transaction.transaction_hash.size(), 64u);

    transaction.categorise(7);
    EXPECT_EQ(transaction.category_id, 7);
    // categorise(nullopt) clears the category.
    transaction.categorise(std::nullopt);
    EXPECT_FALSE(transaction.category_id.has_value());
}

}  // namespace
}  // namespace quorvel
