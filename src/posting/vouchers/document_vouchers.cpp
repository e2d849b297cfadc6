#include "posting/vouchers/document_vouchers.h"

#include "core/documents/document_kinds.h"
#include "posting/accounts/ledger_accounts.h"
#include "posting/record_values.h"
#include "posting/vouchers/document_rows.h"
#include "posting/vouchers/stored_documents.h"

namespace kavrel {
namespace {

using enum LedgerSide;

/// The stock accounts of all lines, looked up at once in each of the columns of the group code's fallback.
class LineStockAccounts {
public:
    LineStockAccounts(const TRootRecord& document, int accountKind, const QStringList& columns)
        : document(document), accountKind(accountKind) {
        const DataSet& lines = *document.TableDetail;
        std::vector<int> stocks;
        for (int row = 0; row < lines.rowCount(); ++row)
            stocks.push_back(lines.valueAt(row, lines["STOCKID"]).toInt());
        for (const QString& column : columns)
            accounts[column] = GetAccIdsTransType("STOCKCARDACC", "STOCKID", stocks, accountKind, document, column);
    }

    int of(int stock, const QString& column) const {
        const std::map<int, int>& inColumn = accounts.at(column);
        const auto found = inColumn.find(stock);
        return found != inColumn.end()
                   ? found->second
                   : GetAccIdTransType("STOCKCARDACC", "STOCKID", stock, accountKind, document, column);
    }

private:
    const TRootRecord& document;
    const int accountKind;
    std::map<QString, std::map<int, int>> accounts;
};

/// The rows of a general or production slip, merged by account, description and side.
class GeneralRows {
public:
    explicit GeneralRows(VoucherBuilder& voucher) : voucher(voucher), line(*voucher.Root.TableDetail) {}

    void addCardLine() {
        const QString card = line["TRANSCODE"].AsString().trimmed();
        const int cardId = line["CARDID"].AsInteger();
        const LedgerSide side = line["CREDIT"].AsFloat() > 0 ? Credit : Debit;
        VoucherRow& row =
            rowFor(card == "ACC" ? cardId : voucher.accountOf(card, cardId), line["DESCRIPTION"].AsString(), side);
        row.DEBIT += line["DEBIT"].AsFloat();
        row.CREDIT += line["CREDIT"].AsFloat();
        row.CURRDEBIT += optionalAmount(line, "CURRDEBIT");
        row.CURRCREDIT += optionalAmount(line, "CURRCREDIT");
        if (card == "ACT")
            row.ACTID = cardId;
        row.addQuantity(optionalAmount(line, "QUANTITY"));
    }

    /// The component goes from its stock account to the account of material expenses.
    void addComponentLine(const LineStockAccounts& accounts) {
        const QString description = "İMALAT FİŞİ - " + (*voucher.Root.TableMaster)["DOCUMENTNO"].AsString();
        for (const auto& [side, column] : {std::pair(Credit, "ACCID"), std::pair(Debit, "ACCIDMATEXPREV")}) {
            const int account = accounts.of(line["STOCKID"].AsInteger(), column);
            VoucherRow& row = rowFor(account, description, side);
            row.add(line["TOTAL"].AsFloat());
            (side == Debit ? row.QENTRY : row.QEXIT) += line["QUANTITY"].AsFloat();
        }
    }

private:
    VoucherRow& rowFor(int account, const QString& description, LedgerSide side) {
        VoucherRow*& row = rows[{account, description, side}];
        if (!row) {
            row = &voucher.append(line);
            row->ACCID = account;
            row->DESCRIPTION = description;
            row->BA = side;
            row->EDEFTEROT = "Diğer";
            row->DEBIT = row->CREDIT = row->CURRDEBIT = row->CURRCREDIT = 0;
        }
        row->ROOTRECEIPTITEMNO = line["ITEMNO"].AsInteger();
        return *row;
    }

    VoucherBuilder& voucher;
    DataSet& line;
    std::map<std::tuple<int, QString, LedgerSide>, VoucherRow*> rows;
};

/// The cheque and note slips, whose vouchers are built from the stored slip, as their own button builds them.
constexpr std::initializer_list<int> chequeSlips{503, 504, 507, 508, 511, 512, 515, 516};

bool hasPricedRows(const RuledDocument& document) {
    return document.DetayCard == "STOCK" || document.DetayCard == "EXPREV";
}

void writeRuledRows(VoucherBuilder& voucher, const RuledDocument& document) {
    const VoucherSource source(voucher, document);
    if (document.BaslikCard == "CASH") {
        voucher.header.TRANSTYPE = cashVoucherType(source.headerSide);
        voucher.header.CASHID = source.header["CASHID"].AsInteger();
    }
    if (document.DetayCard == "CASH")
        voucher.header.TRANSTYPE = cashVoucherType(source.lineSide);

    const KeepPosition position(source.line);
    source.line.First();
    if (hasPricedRows(document))
        writePricedRows(source);
    else
        writeMoneyRows(source);
}

/// Whether `FisParaMuhasebe` makes the document's voucher by its posting rules.
bool byPostingRules(int root) {
    return !kind::among(root, {kind::RegisterDay, kind::GeneralSlip, kind::DebitNote}) &&
           !kind::among(root, chequeSlips);
}

} // namespace

VoucherSource::VoucherSource(VoucherBuilder& voucher, const RuledDocument& document)
    : voucher(voucher), document(document), header(*document.TableMaster), line(*document.TableDetail),
      lineSide(sideOfLetter(document.sidesOf(document.DetayCard).right(1)).value_or(Credit)),
      headerSide(sideOfLetter(document.sidesOf(document.BaslikCard).left(1)).value_or(opposite(lineSide))) {}

VoucherRow& VoucherSource::write(DataSet& source, LedgerSide side, int account, double amount) {
    voucher.KaynakAciklama = voucher.formulaText(side);
    return voucher.SatirYazVal(source, side, account, amount);
}

VoucherRow& VoucherSource::write(DataSet& source, LedgerSide side, int account, const char* amountField) {
    voucher.KaynakAciklama = voucher.formulaText(side);
    return voucher.SatirYaz(source, side, account, amountField);
}

bool FisParaMuhasebe(const TRootRecord& ROOT, bool TopluIslem) {
    if (ROOT.Root == kind::RegisterDay) {
        // Always reviewed: the register's sums seldom balance to the kuruş.
        VoucherBuilder voucher(ROOT, false);
        writeRegisterDayRows(voucher);
        return voucher.finish();
    }
    // The slips whose lines name their own accounts have vouchers of their own making.
    if (ROOT.Root == kind::GeneralSlip)
        return GenelFisMuhasebe(ROOT, TopluIslem);
    if (ROOT.Root == kind::DebitNote)
        return CariDekontMuhasebe(ROOT, TopluIslem);
    // The cheque and note slips' vouchers are built from the stored slip, as their own button builds them.
    if (kind::among(ROOT.Root, chequeSlips))
        return PostableDocument(ROOT.Root, ROOT.RootId).makeVoucher(TopluIslem);
    const std::optional<RuledDocument> document = withPostingRules(ROOT);
    if (!document)
        return false;
    VoucherBuilder voucher(ROOT, TopluIslem);
    writeRuledRows(voucher, *document);
    return voucher.finish();
}

std::vector<sql::Connection::Batch> firstVoucherReadings(const TRootRecord& ROOT) {
    if (!byPostingRules(ROOT.Root) || !ROOT.TableMaster || !ROOT.TableDetail)
        return {};
    const std::optional<RuledDocument> document = withPostingRules(ROOT);
    return document && hasPricedRows(*document) ? pricedRowsFirstQuestions(*document)
                                                : std::vector<sql::Connection::Batch>{};
}

bool GenelFisMuhasebe(const TRootRecord& ROOT, bool TopluIslem) {
    VoucherBuilder voucher(ROOT, TopluIslem);
    GeneralRows rows(voucher);
    if (ROOT.TableDetail->has("CARDID")) {
        ROOT.TableDetail->forEach([&] { rows.addCardLine(); });
    } else {
        const int accountKind = IslemlerQuery(ROOT.Root)["ACCSTOCKTRANSTYPE"].AsInteger();
        const LineStockAccounts accounts(voucher.Root, accountKind, {"ACCID", "ACCIDMATEXPREV"});
        ROOT.TableDetail->forEach([&] { rows.addComponentLine(accounts); });
    }
    return voucher.finish();
}

bool CariDekontMuhasebe(const TRootRecord& ROOT, bool TopluIslem) {
    VoucherBuilder voucher(ROOT, TopluIslem);
    ROOT.TableDetail->forEach([&] {
        VoucherRow& row = voucher.append(*ROOT.TableDetail);
        if (row.ACCID < 1)
            row.ACCID = voucher.accountOf("ACT", row.ACTID);
    });
    return voucher.finish();
}

bool StokTransferFisiMuhasebe(const TRootRecord& ROOT, bool TopluIslem) {
    VoucherBuilder voucher(ROOT, TopluIslem);
    DataSet& line = *ROOT.TableDetail;
    const std::pair<LedgerSide, const char*> entries[] = {
        {Credit, "ACCID"}, {Debit, "ACCIDMATEXPREV"}, {Credit, "ACCIDMATEXPREV"}, {Debit, "ACCIDMATREFLECT"}};
    const LineStockAccounts accounts(ROOT, 0, {"ACCID", "ACCIDMATEXPREV", "ACCIDMATREFLECT"});
    line.forEach([&] {
        for (const auto& [side, column] : entries) {
            const int account = accounts.of(line["STOCKID"].AsInteger(), column);
            voucher.KaynakAciklama = voucher.formulaText(side);
            voucher.SatirYaz(line, side, account, "TOTAL").ROOTRECEIPTITEMNO = line["ITEMNO"].AsInteger();
        }
    });
    return voucher.finish();
}

} // namespace kavrel
