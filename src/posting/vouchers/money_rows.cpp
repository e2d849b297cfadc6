#include "core/documents/document_kinds.h"
#include "posting/record_values.h"
#include "posting/vouchers/document_rows.h"

namespace kavrel {
namespace {

using enum LedgerSide;

class MoneyRows : VoucherSource {
public:
    explicit MoneyRows(const VoucherSource& source) : VoucherSource(source) {}

    void writeAll() {
        for (line.First(); !line.Eof(); line.Next())
            for (LedgerSide side : {Debit, Credit})
                writeSide(side);
        writeTransferCharge();
    }

private:
    bool isBankRemittance() const {
        return kind::among(document.Root, {kind::IncomingTransfer, kind::OutgoingTransfer});
    }

    int accountOn(LedgerSide side) {
        const QString& card = document.DetayCard;
        if (document.Root == kind::Depreciation)
            return voucher.accountOf(card, line[card + (side == Debit ? "IDINC" : "IDEXP")].AsInteger());
        return side == lineSide ? voucher.accountOf(card, line[card + "ID"].AsInteger()) : headerAccount();
    }

    /// A row starts in the line's currency; that of the header's own card is in the header's.
    void writeSide(LedgerSide side) {
        VoucherRow& row = write(line, side, accountOn(side), "TOTAL");
        if (document.Root == kind::Depreciation) {
            inSlipsCurrency(row);
            return;
        }
        const bool transfer = kind::isTransfer(document.Root);
        if (side != headerSide || (!transfer && !isBankRemittance()))
            return;
        row.setCurrency(header["CURRCODE"].AsString(), header["CURREXC"].AsFloat());
        if (transfer)
            row.CURRDATE = header["CURRDATE"].AsDateTime();
    }

    /// The lines of a depreciation slip have no currency of their own: they are in the slip's, which is the system's.
    void inSlipsCurrency(VoucherRow& row) {
        const QString currency = optionalText(header, "CURRCODE");
        const double rate = optionalAmount(header, "CURREXC");
        row.setCurrency(currency.isEmpty() ? QString(document.SystemCurrCode) : currency, rate > 0 ? rate : 1);
        const QDateTime day = header.has("CURRDATE") ? header["CURRDATE"].AsDateTime() : QDateTime();
        row.CURRDATE = day.isValid() ? day : document.TransDate;
    }

    void writeTransferCharge() {
        if (!isBankRemittance() || optionalAmount(header, "EXPREVTOTAL") <= 0)
            return;
        write(header, lineSide, voucher.accountOf("EXPREV", header["EXPREVID"].AsInteger()), "EXPREVTOTAL");
        write(header, headerSide, headerAccount(), "EXPREVTOTAL");
    }
};

} // namespace

void writeMoneyRows(const VoucherSource& source) { MoneyRows(source).writeAll(); }

} // namespace kavrel
