#pragma once

#include "tests/support/books/small_firm.h"

#include <QString>
#include <vector>

/// The documents that both the posting of a stored document and the engine's posting of a described one are tried on,
/// one case a kind and a way of paying, with what each must give.
namespace kavrel::posting_cases {

using namespace firm;

/// A document of one line, given as it is stored: a priced line has its QUANTITY, PRICE and VAT, and the amounts follow
/// as the document works them out. `money` is "ACT 120.001 B 36 3522": ledger, card, side, amount and type, by ledger,
/// card and line; `stock` is "0|3|30|3521": entry, exit, value and type.
struct Case {
    int kind;
    Row header, line;
    QString money, stock = {};
};

// Three pens at 10 with 20 % VAT: 30 of goods and 36 owed. What is paid at once is 30 in cash and 6 by card.
inline const Row pens{{"STOCKID", Pen}, {"QUANTITY", 3}, {"PRICE", 10}, {"VAT", 20}};
// A production slip's three pens, whose lines have no VAT.
inline const Row pensMade{{"STOCKID", Pen}, {"QUANTITY", 3}, {"PRICE", 10}};
inline Row paidAtOnce(int account) {
    return Row{{"ACTID", account}, {"PAYMENTTYPE", 5001}, {"CASHID", CashBox}, {"BANKID", PosBank}, {"BANKTOTAL", 6}};
}
inline Row hundred(const char* column, int card) { return Row{{column, card}, {"TOTAL", 100}}; }
// 100 of income or expense with 20 of VAT on top: the card gets 100, whoever pays gets 120.
inline Row taxed(int card) { return Row{{"EXPREVID", card}, {"QUANTITY", 1}, {"PRICE", 100}, {"VAT", 20}}; }
inline const Row customer{{"ACTID", Customer}}, supplier{{"ACTID", Supplier}}, bank{{"BANKID", Bank}},
    cash{{"CASHID", CashBox}};

inline const std::vector<Case>& cases() {
    static const std::vector<Case> all{
        // clang-format off
        {101, customer, pens, "ACT 120.001 B 36 3522", "0|3|30|3521"},
        {101, paidAtOnce(Customer), pens, "ACT 120.001 B 36 3522; ACT 120.001 A 36 3551; CASH 100.001 B 30 3519; BANK 108.001 B 6 3551", "0|3|30|3521"},
        {102, customer, pens, "", "0|3|30|3521"},
        {103, customer, pens, ""},
        {104, customer, pens, "ACT 120.001 A 36 3524", "3|0|30|3523"},
        {104, paidAtOnce(Customer), pens, "ACT 120.001 A 36 3524; ACT 120.001 B 36 3551; CASH 100.001 A 30 3518; BANK 108.001 A 6 104", "3|0|30|3523"},
        {112, customer, pens, "ACT 120.001 B 36 3522"},
        {120, customer, pens, "", "3|0|30|3523"},
        {201, supplier, pens, "ACT 320.001 A 36 3501", "3|0|30|3500"},
        {201, paidAtOnce(Supplier), pens, "ACT 320.001 A 36 3501; ACT 320.001 B 36 3551; CASH 100.001 A 30 3518; BANK 108.001 A 6 3564", "3|0|30|3500"},
        {202, supplier, pens, "", "3|0|30|3500"},
        {204, supplier, pens, "ACT 320.001 B 36 3503", "0|3|30|3502"},
        {204, paidAtOnce(Supplier), pens, "ACT 320.001 B 36 3503; ACT 320.001 A 36 3551; CASH 100.001 B 30 3519; BANK 108.001 B 6 204", "0|3|30|3502"},
        {219, {{"ACTID", Supplier}, {"PAYMENTTYPE", 5001}, {"CASHID", CashBox}}, pens, "ACT 320.001 A 36 3563; ACT 320.001 B 36 3518; CASH 100.001 A 36 3518", "3|0|30|3563"},
        {220, supplier, pens, "", "0|3|30|3502"},
        {302, supplier, pens, "ACT 320.001 A 36 3578", "3|0|30|3578"},
        {303, customer, pens, "ACT 120.001 B 36 3579", "0|3|30|3579"},
        {306, {}, pensMade, "", "3|0|30|3500"},
        {403, supplier, hundred("CASHID", CashBox), "ACT 320.001 B 100 3518; CASH 100.001 A 100 3518"},
        {404, supplier, hundred("BANKID", Bank), "ACT 320.001 B 100 3512; BANK 102.001 A 100 3512"},
        {406, customer, hundred("CASHID", CashBox), "ACT 120.001 A 100 3519; CASH 100.001 B 100 3519"},
        {407, customer, hundred("BANKID", Bank), "ACT 120.001 A 100 3511; BANK 102.001 B 100 3511"},
        {408, customer, hundred("ACTID", Supplier), "ACT 120.001 B 100 3538; ACT 320.001 A 100 3538"},
        {420, customer, hundred("CASHID", CashBox), "ACT 120.001 A 100 3519; CASH 100.001 B 100 3519"},
        {421, customer, hundred("CASHID", CashBox), "ACT 120.001 B 100 3518; CASH 100.001 A 100 3518"},
        {503, {{"ACTID", Customer}, {"CASHID", CashBox}}, {{"TOTAL", 100}}, "ACT 120.001 A 100 3514; CASH 100.001 B 100 3514"},
        {507, {{"ACTID", Supplier}, {"BANKID", Bank}}, {{"TOTAL", 100}}, "ACT 320.001 B 100 3506; BANK 102.001 A 100 3506"},
        {511, {{"ACTID", Customer}, {"CASHID", CashBox}}, {{"TOTAL", 100}}, "ACT 120.001 A 100 3533; CASH 100.001 B 100 3533"},
        {515, {{"ACTID", Supplier}, {"CASHID", CashBox}}, {{"TOTAL", 100}}, "ACT 320.001 B 100 3527; CASH 100.001 A 100 3527"},
        {602, bank, hundred("ACTID", Customer), "ACT 120.001 A 100 3511; BANK 102.001 B 100 3511"},
        {603, {{"BANKID", Bank}, {"EXPREVID", Rent}, {"EXPREVTOTAL", 7.5}}, hundred("ACTID", Supplier), "ACT 320.001 B 100 3512; BANK 102.001 A 100 3512; BANK 102.001 A 7.5 3512; EXPREV 770.001 B 7.5 3542"},
        {604, bank, hundred("BANKID", PosBank), "BANK 102.001 B 100 3537; BANK 108.001 A 100 3537"},
        {605, bank, hundred("ACTID", Customer), "ACT 120.001 A 100 3572; BANK 102.001 B 100 3572"},
        {606, bank, hundred("ACTID", Supplier), "ACT 320.001 B 100 3573; BANK 102.001 A 100 3573"},
        {611, bank, taxed(Rent), "BANK 102.001 A 120 3542; EXPREV 770.001 B 100 3542"},
        {613, bank, taxed(Service), "BANK 102.001 B 120 3543; EXPREV 602.001 A 100 3543"},
        {657, bank, hundred("BANKID", PosBank), "BANK 102.001 B 100 3537; BANK 108.001 A 100 3537"},
        {703, cash, hundred("ACTID", Supplier), "ACT 320.001 B 100 3518; CASH 100.001 A 100 3518"},
        {704, cash, hundred("BANKID", Bank), "CASH 100.001 A 100 3520; BANK 102.001 B 100 3520"},
        {705, cash, taxed(Rent), "CASH 100.001 A 120 3518; EXPREV 770.001 B 100 3542"},
        {707, cash, hundred("ACTID", Customer), "ACT 120.001 A 100 3519; CASH 100.001 B 100 3519"},
        {708, cash, hundred("BANKID", Bank), "CASH 100.001 B 100 3517; BANK 102.001 A 100 3517"},
        {709, cash, taxed(Service), "CASH 100.001 B 120 3519; EXPREV 602.001 A 100 3543"},
        {710, cash, hundred("CASHID", OtherCashBox), "CASH 100.001 B 100 3536; CASH 100.002 A 100 3536"},
        {802, customer, taxed(Service), "ACT 120.001 B 120 3543; EXPREV 602.001 A 100 3543"},
        {802, paidAtOnce(Customer), taxed(Service), "ACT 120.001 B 120 3543; ACT 120.001 A 120 3519; CASH 100.001 B 114 3519; BANK 108.001 B 6 3572; EXPREV 602.001 A 100 3543"},
        {803, supplier, taxed(Rent), "ACT 320.001 A 120 3542; EXPREV 770.001 B 100 3542"},
        {803, paidAtOnce(Supplier), taxed(Rent), "ACT 320.001 A 120 3542; ACT 320.001 B 120 3518; CASH 100.001 A 114 3518; BANK 108.001 A 6 3573; EXPREV 770.001 B 100 3542"},
        {804, {{"ACTID", Supplier}, {"CASHID", CashBox}, {"PAYMENTTYPE", 5000}}, taxed(Rent), "ACT 320.001 B 120 3577; EXPREV 770.001 A 100 3577"},
        {806, customer, taxed(Service), "ACT 120.001 A 120 3576; EXPREV 602.001 B 100 3576"},
        {852, {}, {{"TRANSCODE", "CASH"}, {"CARDID", CashBox}, {"DEBIT", 100}}, "CASH 100.001 B 100 3562"},
        {852, {}, {{"TRANSCODE", "ACT"}, {"CARDID", Supplier}, {"CREDIT", 100}, {"TRANSTYPE", 3518}}, "ACT 320.001 A 100 3518"},
        {852, {}, {{"TRANSCODE", "ACC"}, {"CARDID", CashBox}, {"DEBIT", 100}}, ""},
        {882, cash, hundred("WORKERID", Worker), "CASH 100.001 A 100 3581; WORKER 335.001 B 100 3581"},
        {883, {{"EXPREVID", Rent}}, hundred("WORKERID", Worker), "EXPREV 770.001 B 100 3542; WORKER 335.001 A 100 3559"},
        {884, bank, hundred("WORKERID", Worker), "BANK 102.001 A 100 3582; WORKER 335.001 B 100 3582"},
        // clang-format on
    };
    return all;
}

} // namespace kavrel::posting_cases
