// Payments to current accounts that the company instructs a bank to make. A bank document that takes an order over
// realises it (documents/slips/bank_instructions.cpp); a realised order stays as it is.

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/lookups/definitions.h"
#include "core/messages/dialogs.h"
#include "core/numbers/currency.h"
#include "core/screens/dispatcher.h"
#include "core/session/session.h"
#include "documents/slips/money_slip.h"
#include "finance/payments/payment_list.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

constexpr int Realised = 3;
constexpr int PaymentListCode = 900040;

/// The bank accounts of a current account, by their number on its card.
ChoiceItems banksOf(int account) {
    ChoiceItems banks;
    const TupQuery rows("SELECT ITEMNO, ACTBANKNAME FROM ACTBANK WHERE" + CompanyCond() +
                            " AND ACTID = :ACTID ORDER BY ITEMNO",
                        account);
    for (DataRow bank : rows.rows())
        banks.push_back({bank["ACTBANKNAME"].AsString().trimmed(), bank["ACTBANKNAME"].AsString().trimmed()});
    return banks;
}

class TfrmBankaTalimat final : public TfrmFISPARACLASS {
    void define() override {
        TfrmFISPARACLASS::define();
        group(otherGroup, Memo{"DESCRIPTION2", "Diğer Bilgiler"}.height(3));
        lines({Column{"ACTBANKNAME", "Cari Banka"}.width(20).kind(EditKind::Choice).with([this](GridColumn& column) {
                   column.Properties.OnInitPopup +=
                       [this, &column] { column.Properties.setItems(banksOf(tmpDetail["ACTID"].AsInteger())); };
               }),
               Column{"ACTBANKITEMNO", "Cari Banka Sıra"}.readOnly().hidden(), Column{"TRANSDATE", "Tarih"}.hidden(),
               Column{"TRANSITEMNO", "Hareket Sıra"}.readOnly().hidden()},
              "DESCRIPTION");
        tmpDetail["ACTBANKNAME"].OnChange += [this] { takeBankItem(); };
        miIslemler.item("miOdemeListesi", "Ödeme Listesi", [this] { miOdemeListesiClick(); }).icon("list");
    }

    bool realised() { return qryMaster["STATUS"].AsInteger() == Realised; }

    void BTNDuzeltClick() override {
        if (realised())
            MessageAbort("Bu Talimat Gerçekleşmiş. Düzeltemezsiniz");
        TfrmFISPARACLASS::BTNDuzeltClick();
    }

    void BTNSilClick() override {
        if (realised())
            MessageAbort("Bu Talimat Gerçekleşmiş. Silemezsiniz");
        TfrmFISPARACLASS::BTNSilClick();
    }

    /// The chosen bank's number on the account's card goes with its name.
    void takeBankItem() {
        if (OnLoadTmp || tmpDetail.Tag == TagFilledByCode)
            return;
        tmpDetail["ACTBANKITEMNO"] =
            SqlLookupInt("ACTBANK", "ITEMNO", "COMPANYID;ACTID;ACTBANKNAME",
                         {session().CompanyId, tmpDetail["ACTID"].value(), tmpDetail["ACTBANKNAME"].value()});
    }

    /// Each chosen movement becomes a line of its own that names it, so that the payment list does not offer it
    /// again; what is left to pay of it is the line's amount, in its own currency.
    void miOdemeListesiClick() {
        if (!qryMaster.editing())
            return;
        const Override code(dispatcher().OnExecuteFormTag, PaymentListCode);
        Owned<TfrmOdemeListSec> list = makeForm<TfrmOdemeListSec>(this);
        if (list->ShowModal() != mrOk)
            return;
        {
            const Override totalsLater(DetaySatirToplama, true);
            tmpDetail.Cancel();
            for (DataRow payment : list->tmpSecilen.rows())
                appendPayment(payment);
        }
        TmpDetailSatirTopla();
    }

    void appendPayment(const DataRow& payment) {
        if (!payment["SEC"].AsBoolean() || taken(payment))
            return;
        tmpDetail.Append();
        {
            const Override asGiven(tmpDetail.Tag, TagFilledByCode);
            for (const char* field : {"ACTID", "ACTNO", "ACTNAME", "TRANSDATE", "ACTBANKNAME", "CURRCODE", "CURRDATE",
                                      "CURREXC", "DESCRIPTION"})
                if (tmpDetail.has(field))
                    tmpDetail[field] = payment[field].value();
            tmpDetail["ACTBANKNAME"] = payment["ACTBANKNAME"].AsString().trimmed().left(20);
            tmpDetail["TRANSITEMNO"] = payment["ITEMNO"].value();
            tmpDetail["TOTAL"] = payment["BAKIYE"].AsFloat();
            tmpDetail["CURRTOTAL"] =
                payment["CURRCODE"].AsString().trimmed().isEmpty() || isLocalCurrency(payment["CURRCODE"].AsString())
                    ? payment["BAKIYE"].AsFloat()
                    : payment["DOVIZBAKIYE"].AsFloat();
        }
        takeBankItem();
        tmpDetail.Post();
    }

    /// Chosen twice, it would be paid twice.
    bool taken(const DataRow& payment) {
        return tmpDetail.findRow("ACTID;TRANSDATE;TRANSITEMNO", {payment["ACTID"].value(), payment["TRANSDATE"].value(),
                                                                 payment["ITEMNO"].value()}) >= 0;
    }
};

const RegisterForm<TfrmBankaTalimat> paymentOrders{"TfrmBankaTalimat"};

} // namespace
} // namespace kavrel
