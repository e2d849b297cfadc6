#pragma once

#include "posting/engine/posting_rules.h"
#include "posting/vouchers/voucher_builder.h"

/// The rows that each family of documents puts on its voucher.
namespace kavrel {

/// A document with the sides of its header's card and of its lines' cards.
struct VoucherSource {
    VoucherSource(VoucherBuilder& voucher, const RuledDocument& document);

    /// A row with the company's description for its side.
    VoucherRow& write(DataSet& source, LedgerSide side, int account, double amount);
    VoucherRow& write(DataSet& source, LedgerSide side, int account, const char* amountField);
    int headerAccount() {
        return voucher.accountOf(document.BaslikCard, header[document.BaslikCard + "ID"].AsInteger());
    }

    VoucherBuilder& voucher;
    RuledDocument document;
    DataSet &header, &line;
    const LedgerSide lineSide, headerSide;
};

/// Lines that name accounts, cash boxes, banks, workers or ledger accounts.
void writeMoneyRows(const VoucherSource& source);
/// Lines of stocks, income, expenses or fixed assets.
void writePricedRows(const VoucherSource& source);
/// What `writePricedRows` asks the server first, as it will ask it of the document as it stands: the row of its type,
/// where the document gives none, and the first accounts.
std::vector<sql::Connection::Batch> pricedRowsFirstQuestions(const RuledDocument& document);
/// The header is a row of YAZARKASASATISOZET.
void writeRegisterDayRows(VoucherBuilder& voucher);

} // namespace kavrel
