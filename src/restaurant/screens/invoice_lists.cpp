// The payment cancellation list of a table and the list of the latest bills.
#include "restaurant/screens/invoice_lists.h"

#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "platform/os/error.h"
#include "platform/ui/controls/buttons.h"
#include "platform/ui/forms/forms.h"
#include "platform/ui/layout.h"
#include "restaurant/payments/invoice_cancellation.h"
#include "restaurant/printing/restaurant_printing.h"

namespace kavrel::restaurant {
namespace {

void tallButtons(Form& form) {
    for (Control* control : form.descendants())
        if (auto* button = dynamic_cast<TupFlatButton*>(control)) {
            button->Height = 3;
            button->FontSize = 12;
        }
}

class TfrmRestTahsilIptal final : public Form {
public:
    QString ActNo;

private:
    TupMemoryData& qryInvoice = add<TupMemoryData>("qryInvoice")
                                    .with({{"RECEIPTID", ftInteger, 0, "Fiş No"},
                                           {"TRANSDATE", ftDateTime, 0, "Tarih"},
                                           {"ACTNO", ftWideString, 30, "Cari No"},
                                           {"ACTNAME", ftWideString, 100, "Cari Adı"},
                                           {"DESCRIPTION2", ftWideString, 100, "Masa"},
                                           {"TOTAL", ftFloat, 0, "Tutar"}});

    void define() override {
        Caption = "Tahsilat İptal ";
        WindowSize = {900, 560};
        qryInvoice.Open();
        layout(
            {Group{"Tahsilat Bilgileri", Grid{qryInvoice,
                                              {Column{"TRANSDATE", "Tarih"}.format("dd.mm.yyyy"),
                                               Column{"RECEIPTID", "Fiş No"}, Column{"ACTNAME", "Cari Adı"}.width(30),
                                               Column{"TOTAL", "Tutar", Footer::Sum}.format("#,##0.00")}}
                                             .named("grdInvoice")
                                             .readOnly()
                                             .fitColumns()}
                 .weight(1),
             Buttons{Button{"btnSil", " Sil", [this] { btnSilClick(); }}.icon("delete"), CancelButton{"KAPAT"}}});
        tallButtons(*this);
    }

    void FormShow() override { DosyaHazirla(); }

    void DosyaHazirla() {
        const Quiet quiet{qryInvoice};
        qryInvoice.EmptyTable();
        for (const RestaurantInvoice& invoice : todaysInvoicesOfTable(ActNo)) {
            qryInvoice.Append();
            qryInvoice["RECEIPTID"] = invoice.receiptId;
            qryInvoice["TRANSDATE"] = invoice.date;
            qryInvoice["ACTNO"] = invoice.actNo;
            qryInvoice["ACTNAME"] = invoice.actName;
            qryInvoice["DESCRIPTION2"] = invoice.description2;
            qryInvoice["TOTAL"] = invoice.total;
            qryInvoice.Post();
        }
        qryInvoice.First();
    }

    void btnSilClick() {
        if (qryInvoice.IsEmpty())
            return;
        auto& button = get<TupFlatButton>("btnSil");
        button.Enabled = false;
        try {
            cancelRestaurantInvoice(qryInvoice["RECEIPTID"].AsInteger());
        } catch (const Error& error) {
            button.Enabled = true;
            MsgUyar(error.message(), mtError);
            return;
        }
        button.Enabled = true;
        DosyaHazirla();
    }
};

class TfrmRestAdisyonList final : public Form {
    TupMemoryData& tmpData = add<TupMemoryData>("tmpData").with({{"COMPANYID", ftInteger},
                                                                 {"CPERIODID", ftInteger},
                                                                 {"RECEIPTID", ftInteger, 0, "Fiş No"},
                                                                 {"ACTID", ftInteger},
                                                                 {"ACTNO", ftWideString, 30, "Cari No"},
                                                                 {"ACTNAME", ftWideString, 100, "Cari Adı"},
                                                                 {"TOTAL", ftFloat, 0, "Tutar"}});
    TupMemoryData& qryDetay = add<TupMemoryData>("qryDetay")
                                  .with({{"ITEMNO", ftInteger, 0, "Sıra No"},
                                         {"STOCKNO", ftWideString, 30, "Stok No"},
                                         {"STOCKNAME", ftWideString, 100, "Stok Adı"},
                                         {"PRICE", ftFloat, 0, "Fiyat"},
                                         {"QUANTITY", ftFloat, 0, "Miktar"},
                                         {"TOTAL", ftFloat, 0, "Tutar"}});

    void define() override {
        Caption = "Son 50 Adisyon";
        WindowSize = {1000, 680};
        tmpData.Open();
        qryDetay.Open();
        layout({Grid{tmpData,
                     {Column{"RECEIPTID", "Fiş No"}, Column{"ACTNO", "Cari No"},
                      Column{"ACTNAME", "Cari Adı"}.width(30), Column{"TOTAL", "Tutar"}.format("#,##0.00")}}
                    .named("grdData")
                    .readOnly()
                    .fitColumns()
                    .weight(3),
                Group{" Fiş Detayı ",
                      Grid{qryDetay,
                           {Column{"ITEMNO", "Sıra No"}, Column{"STOCKNO", "Stok No"},
                            Column{"STOCKNAME", "Stok Adı"}.width(30), Column{"PRICE", "Fiyat"}.format("#,##0.00"),
                            Column{"QUANTITY", "Miktar"}.format("0.##"),
                            Column{"TOTAL", "Tutar", Footer::Sum}.format("#,##0.00")}}
                          .named("grdDetay")
                          .readOnly()
                          .fitColumns()}
                    .weight(2),
                Buttons{Button{"btnAdisyon", "Fatura Yaz", [this] { btnAdisyonClick(); }}.icon("print"),
                        CancelButton{"ÇIKIŞ"}}});
        tallButtons(*this);
        const auto& s = session();
        for (const auto& r : db().select(R"(SELECT TOP 50 COMPANYID, CPERIODID, RECEIPTID, ACTID, ACTNO, ACTNAME, TOTAL
                FROM VE_INVOICE WHERE COMPANYID = :CI AND CPERIODID = :CPI AND TRANSTYPE = 101 AND SALESTYPE = 3
                ORDER BY RECEIPTID DESC)",
                                         s.CompanyId, s.CPeriodId)
                                 .rows) {
            tmpData.Append();
            for (int n = 0; n < 7; ++n)
                *tmpData.Fields()[size_t(n)] = r[n];
            tmpData.Post();
        }
        tmpData.First();
        tmpData.AfterScroll += [this] { showLines(); };
        showLines();
    }

    void showLines() {
        const Quiet quiet{qryDetay};
        qryDetay.EmptyTable();
        if (tmpData.IsEmpty())
            return;
        for (const auto& r :
             db().select(R"(SELECT ITEMNO, STOCKNO, STOCKNAME, PRICE, QUANTITY, TOTAL FROM VE_INVOICEITEM
                WHERE COMPANYID = :CI AND CPERIODID = :CPI AND RECEIPTID = :ID ORDER BY ITEMNO)",
                         tmpData["COMPANYID"].AsInteger(), tmpData["CPERIODID"].AsInteger(),
                         tmpData["RECEIPTID"].AsInteger())
                 .rows) {
            qryDetay.Append();
            for (int n = 0; n < 6; ++n)
                *qryDetay.Fields()[size_t(n)] = r[n];
            qryDetay.Post();
        }
        qryDetay.First();
    }

    void btnAdisyonClick() {
        if (!tmpData.IsEmpty())
            printInvoice(tmpData["RECEIPTID"].AsInteger());
    }
};

const RegisterForm<TfrmRestTahsilIptal> cancellationForm{"TfrmRestTahsilIptal"};
const RegisterForm<TfrmRestAdisyonList> billListForm{"TfrmRestAdisyonList"};

} // namespace

void openPaymentCancellation(const QString& actNo) {
    if (actNo.trimmed().isEmpty())
        return;
    auto list = makeForm<TfrmRestTahsilIptal>();
    list->ActNo = actNo;
    list->ShowModal();
}

void openBillList() { makeForm<TfrmRestAdisyonList>()->ShowModal(); }

} // namespace kavrel::restaurant
