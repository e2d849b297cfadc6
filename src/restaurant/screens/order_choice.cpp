// The lists of a table's open orders: to choose or merge them, and to cancel one.
#include "restaurant/screens/order_choice.h"

#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "platform/data/query.h"
#include "platform/os/error.h"
#include "platform/ui/controls/buttons.h"
#include "platform/ui/forms/forms.h"
#include "platform/ui/layout.h"
#include "restaurant/orders/order_lookups.h"
#include "restaurant/orders/order_transfer.h"
#include "restaurant/screens/option_chooser.h"

namespace kavrel::restaurant {
namespace {

void largeButtons(Form& form, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        form.get<TupFlatButton>(name).Height = 3;
        form.get<TupFlatButton>(name).Width = 20;
    }
}

class TfrmRestSiparisSec final : public Form {
public:
    int ActId = 0;
    TupQuery& qryBaslikTable = add<TupQuery>("qryBaslikTable").sql(R"(
        SELECT COMPANYID, RECEIPTID, INSERTDATE, RECEIPTNO, TOTAL, DOCUMENTNO, DESCRIPTION FROM VE_ORDERS
        WHERE COMPANYID = :COMPANYID AND CPERIODID = :CPERIODID AND ACTID = :ACTID AND STATUS = 2
        ORDER BY RECEIPTID)");
    TupQuery& qryDetayTable = add<TupQuery>("qryDetayTable").detailOf(qryBaslikTable).sql(R"(
        SELECT ITEMNO, STOCKNO, ISNULL(NULLIF(DESCRIPTION, ''), STOCKNAME) STOCKNAME, QUANTITY, PRICE, TOTAL
        FROM VE_ORDERSITEM WHERE COMPANYID = :COMPANYID AND RECEIPTID = :RECEIPTID ORDER BY ITEMNO)");

    void FormShow() override {
        const auto& s = session();
        qryBaslikTable.open(s.CompanyId, s.CPeriodId, ActId);
        qryDetayTable.Open();
    }

private:
    void define() override {
        Caption = "Sipariş Seçim";
        WindowSize = {900, 640};
        layout({
            Group{" Sipariş Başlık ", Grid{qryBaslikTable,
                                           {Column{"RECEIPTID", "Fiş Ref."}, Column{"INSERTDATE", "Sip.Oluşma Zamanı"},
                                            Column{"RECEIPTNO", "Fiş No"}, Column{"TOTAL", "Tutar", Footer::Sum},
                                            Column{"DOCUMENTNO", "Evrak No"}, Column{"DESCRIPTION", "Açıklama"}}}
                                          .named("grdBaslik")
                                          .readOnly()
                                          .fitColumns()},
            Group{" Sipariş Detay ",
                  Grid{qryDetayTable,
                       {Column{"STOCKNO", "Stok No"}, Column{"STOCKNAME", "Stok Adı"}.width(24),
                        Column{"QUANTITY", "Miktar"}.format("0.##"), Column{"PRICE", "Fiyat"}.format("#,##0.00"),
                        Column{"TOTAL", "Tutar", Footer::Sum}.format("#,##0.00")}}
                      .named("grdDetay")
                      .readOnly()
                      .fitColumns()},
            Buttons{Button{"btnSiparisBirlestir", "SİPARİŞLERİ BİRLEŞTİR", [this] { btnSiparisBirlestirClick(); }},
                    OkButton{{}, " SEÇ"}, CancelButton{"VAZGEÇ"}},
        });
        largeButtons(*this, {"btnSiparisBirlestir", "btnOk", "btnCancel"});
    }

    /// All open orders of the table become its first, with their lines and part payments.
    void btnSiparisBirlestirClick() {
        if (!MsgSor("Siparişler Listedeki ilk siparişte birleşecek, eminmisiniz?"))
            return;
        try {
            mergeOrders(ActId);
        } catch (const Error& error) {
            MsgUyar(error.message(), mtError);
        }
        qryBaslikTable.Requery();
        qryDetayTable.Requery();
    }
};

class TfrmRestMasaIptal final : public Form {
public:
    QString ActNo;
    TupQuery& qryOrders = add<TupQuery>("qryOrders").sql(R"(
        SELECT RECEIPTID, TRANSDATE, ACTNO, ACTNAME, TOTAL FROM VE_ORDERS
        WHERE COMPANYID = :COMPANYID AND CPERIODID = :CPERIODID AND ACTNO = :ACTNO AND STATUS = 2
        ORDER BY INSERTDATE)");

    void FormShow() override { DosyaHazirla(); }

private:
    void define() override {
        Caption = "Masa İptal ";
        WindowSize = {760, 420};
        layout({
            Group{" Sipariş Bilgileri ", Grid{qryOrders,
                                              {Column{"TRANSDATE", "Tarih"}, Column{"RECEIPTID", "Sipariş No"},
                                               Column{"ACTNAME", "Masa"}, Column{"TOTAL", "Tutar"}.format("#,##0.00")}}
                                             .named("grdOrders")
                                             .readOnly()
                                             .fitColumns()},
            Buttons{Button{"btnSil", "İPTAL ET", [this] { btnSilClick(); }}, CancelButton{"VAZGEÇ"}},
        });
        largeButtons(*this, {"btnSil", "btnCancel"});
    }

    void DosyaHazirla() {
        const auto& s = session();
        qryOrders.open(s.CompanyId, s.CPeriodId, ActNo);
    }

    /// The focused order is cancelled with the reason chosen; nothing happens without a reason.
    void btnSilClick() {
        if (qryOrders.IsEmpty())
            return;
        const QString reason = chooseText("İptal Sebepleri", restaurantTexts("IPTALSEBEP")).value_or(QString());
        if (reason.trimmed().isEmpty())
            return;
        auto& button = get<TupFlatButton>("btnSil");
        button.Enabled = false;
        try {
            cancelOrder(qryOrders["RECEIPTID"].AsInteger(), reason);
        } catch (const Error& error) {
            button.Enabled = true;
            MsgUyar(error.message(), mtError);
            return;
        }
        button.Enabled = true;
        ModalResult = mrOk;
    }
};

} // namespace

int chooseOrder(int actId) {
    auto chooser = makeForm<TfrmRestSiparisSec>();
    chooser->ActId = actId;
    if (chooser->ShowModal() != mrOk || chooser->qryBaslikTable.IsEmpty())
        return 0;
    return chooser->qryBaslikTable["RECEIPTID"].AsInteger();
}

bool cancelTableOrder(const QString& actNo) {
    auto form = makeForm<TfrmRestMasaIptal>();
    form->ActNo = actNo;
    return form->ShowModal() == mrOk;
}

} // namespace kavrel::restaurant
