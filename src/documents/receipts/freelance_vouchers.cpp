// The accounting voucher of a freelance receipt, from its header alone.

#include "core/session/system_parameters.h"
#include "documents/receipts/freelance_amounts.h"
#include "posting/accounts/ledger_accounts.h"
#include "posting/ledger_side.h"
#include "posting/vouchers/stored_documents.h"
#include "posting/vouchers/voucher_builder.h"

namespace kavrel {
namespace {

using enum LedgerSide;
using freelance::PurchaseKind;

constexpr int VoucherType = 4203;

/// A number in the parameter; 0 when it holds none.
int parameterAccount(const QString& name) {
    bool number = false;
    const int account = GetSysParam(name).trimmed().toInt(&number);
    return number ? account : 0;
}

class Vouchers final : public FreelanceVouchers {
    /// A receipt received: the fee is an expense and its VAT deductible, what is paid and withheld are owed. One that
    /// the company issued posts the other way round, as its movements do.
    bool SMMMuhasebe(const TRootRecord& ROOT, bool TopluIslem) override {
        DataSet& header = *ROOT.TableMaster;
        const bool purchase = ROOT.Root == PurchaseKind;
        const auto side = [purchase](LedgerSide forPurchase) {
            return purchase ? forPurchase : (forPurchase == Debit ? Credit : Debit);
        };
        VoucherBuilder voucher(ROOT, TopluIslem);
        voucher.header.TRANSTYPE = VoucherType;
        voucher.header.TRANSDATE = header["TRANSDATE"].AsDateTime();
        const QString own = header["DESCRIPTION"].AsString().trimmed();
        voucher.KaynakAciklama = !own.isEmpty() ? own
                                                : header["ACTNAME"].AsString().left(20) + "-" +
                                                      header["DOCUMENTNO"].AsString() + "- Nolu S.M.M.";

        const double fee = header["TOTAL"].AsFloat();
        const freelance::Amounts amounts =
            freelance::amountsOf(fee, header["TRIBUTE"].AsFloat(), header["VAT"].AsFloat());
        const int vatRate = static_cast<int>(header["VAT"].AsFloat());
        const int cash = header["CASHID"].AsInteger();
        const int payer =
            cash != 0 ? voucher.accountOf("CASH", cash) : voucher.accountOf("ACT", header["ACTID"].AsInteger());
        voucher.SatirYazVal(header, side(Credit), payer, amounts.payable);
        voucher.SatirYazVal(header, side(Debit), voucher.accountOf("EXPREV", header["EXPREVID"].AsInteger()), fee);
        voucher.SatirYazVal(
            header, side(Debit),
            GetAccIdTransType("ACCVAT", "RATE", vatRate, purchase ? VatOnFreelancePurchase : VatOnFreelanceSales, ROOT),
            amounts.vat);
        voucher.SatirYazVal(header, side(Credit), parameterAccount("ACCID_" + QString::number(ROOT.Root)),
                            amounts.tribute);
        return voucher.finish();
    }
};

[[maybe_unused]] const auto& connected = freelanceVouchers.connect<Vouchers>();

} // namespace
} // namespace kavrel
