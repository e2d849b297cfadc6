#include "core/data/conditions.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/numbers/numbers.h"
#include "core/screens/dispatcher.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "documents/instalments/collection_plan.h"
#include "documents/instalments/instalment_dialogs.h"
#include "documents/instalments/instalment_plan.h"
#include "documents/items/item_document.h"
#include "forms/slips/slip_form.h"
#include "platform/data/database.h"
#include "platform/data/formats.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

constexpr int BackToCustomer = 2510;
constexpr int Monthly = 0;

/// A document screen of its own, on a new document with these header values, for the user to complete and save.
Owned<> newDocument(Component* owner, const QString& formName, const std::vector<std::pair<QString, Value>>& header) {
    Owned<> form = CreateCardFormWithSql(owner, formName, {});
    startRecord(*form, header);
    return form;
}

} // namespace

TfrmTaksitliSatisIade::TfrmTaksitliSatisIade(int actId, int senetCashId) : ActId(actId), SenetCashId(senetCashId) {
    tmpStokList.with({{"BARCODE", ftWideString, 20, "Barkod"},
                      {"STOCKID", ftInteger, 0, "Stok Ref."},
                      {"STOCKNO", ftWideString, 30, "Stok Kodu"},
                      {"STOCKNAME", ftWideString, 100, "Stok Adı"},
                      {"CURRCODE", ftWideString, 5, "Döviz"},
                      {"QUANTITY", ftFloat, 0, "Miktar"},
                      {"PRICE", ftFloat, 0, "Fiyat"},
                      {"TOTAL", ftFloat, 0, "Toplam"}});
    tmpSenetList.with({{"CSID", ftInteger},
                       {"CSNO", ftWideString, 30, "Senet No"},
                       {"DUEDATE", ftDateTime, 0, "Vade"},
                       {"TOTAL", ftFloat, 0, "Tutar"},
                       {"SEC", ftBoolean, 0, "İade Et"}});
    tmpInvPay.with({{"TOTAL", ftFloat, 0, "Tutar"},
                    {"SPARTCOUNT", ftInteger, 0, "Taksit Sayısı"},
                    {"SSTARTDATE", ftDateTime, 0, "Başlangıç Tarihi"},
                    {"SWEEKMONTH", ftInteger, 0, "Taksit Şekli"},
                    {"SSTARTDAY", ftInteger, 0, "Her Hafta"},
                    {"SMONTHDAY", ftInteger, 0, "Her Ayın"},
                    {"SRATE", ftFloat, 0, "Vade Farkı"},
                    {"SPECCODE1", ftWideString, 20, "Özel Kod 1"},
                    {"CASHID", ftInteger, 0, "Senet Kasa"},
                    {"CASHNO", ftWideString, 30, "Senet Kasa"},
                    {"CASHNAME", ftWideString, 50, "Kasa Adı"}});
    tmpInvPaySenet.with({{"ITEMNO", ftInteger, 0, "S.N"},
                         {"DUEDATE", ftDateTime, 0, "Vade Tarihi"},
                         {"TOTAL", ftFloat, 0, "Tutar"},
                         {"CURRCODE", ftWideString, 5, "Döviz"},
                         {"CURRTOTAL", ftFloat, 0, "Döviz Tutar"},
                         {"CURREXC", ftFloat, 0, "Döviz Kur"},
                         {"CURRDATE", ftDateTime, 0, "Döviz Tarih"},
                         {"CASHID", ftInteger},
                         {"TRANSDATE", ftDateTime}});
}

void TfrmTaksitliSatisIade::define() {
    Caption = "Taksitli Satış İade";
    WindowSize = {1120, 640};
    declareLookup(tmpStokList, "STOCKID", {"STOCKNO", "STOCKNAME", "CURRCODE"});
    declareLookup(tmpInvPay, "CASHID", {"CASHNO", "CASHNAME"});
    layout({
        Columns{
            Group{" İade Edilecek Ürünler  ",
                  Grid{tmpStokList,
                       {Column{"BARCODE", "Barkod"}.width(12), Column{"STOCKNO", "Stok Kodu"}.lookup().width(10),
                        Column{"STOCKNAME", "Stok Adı"}.readOnly().width(16), Column{"QUANTITY", "Miktar"}.width(6),
                        Column{"PRICE", "Fiyat"}.format("###,##0.00"),
                        Column{"TOTAL", "Toplam", Footer::Sum}.format("###,##0.00")}}
                      .newItemRow()
                      .fitColumns()
                      .named("grdStokList"),
                  Button{"btnIadeFaturasi", "İade Faturası\r\nOluştur", [this] { returnInvoice(); }}.icon("invoice")}
                .weight(3),
            Group{" İade Edilecek Senetler ",
                  Grid{tmpSenetList,
                       {Column{"CSNO", "Senet No"}.readOnly().width(10), Column{"DUEDATE", "Vade"}.readOnly(),
                        Column{"TOTAL", "Tutar", Footer::Sum}.readOnly().format("###,##0.00"),
                        Column{"SEC", "İade Et"}.editable().width(6)}}
                      .fixedRows()
                      .fitColumns()
                      .named("grdSenetList"),
                  Button{"btnSenetIade", "Senetleri İade Et", [this] { handBackNotes(); }}.icon("undo")}
                .weight(2),
        },
        Columns{
            noteRhythmGroup(" Yeni Senet Oluşturma Bilgileri ", "gbYeniSenet").on(tmpInvPay),
            Group{
                " Yeni Senetler ",
                Grid{tmpInvPaySenet,
                     {Column{"ITEMNO", "S.N"}.width(4), Column{"DUEDATE", "Vade Tarihi"},
                      Column{"TOTAL", "Tutar", Footer::Sum}.format("###,##0.00"), Column{"CURRCODE", "Döviz"}.width(5)}}
                    .readOnly()
                    .fitColumns()
                    .named("grdYeniSenet"),
                Button{"btnYeniSenet", "Yeni Senet Oluştur", [this] { newNotes(); }}.icon("new")}
                .weight(2),
        },
        Buttons{Button{"btnCikis", "Çıkış", [this] { Close(); }}.icon("close").shortcut("Esc")},
    });
    auto& plan = get<Container>("gbYeniSenet");
    plan.prepend(Number{"TOTAL", "Tutar"}.format("###,##0.00").width(12));
    plan.append({Number{"SRATE", "Vade Farkı"}.width(6), Edit{"SPECCODE1", "Özel Kod 1"}.width(12),
                 Inline{Lookup{"CASHNO", "Senet Kasa"}.width(10), Edit{"CASHNAME"}.readOnly().width(16)}});
    for (const char* name :
         {"SRATE", "SPARTCOUNT", "SSTARTDATE", "SSTARTDAY", "SMONTHDAY", "TOTAL", "CASHID", "SWEEKMONTH"})
        tmpInvPay[name].OnChange += [this, name](Field&) {
            if (QString(name) == "SWEEKMONTH")
                showNoteRhythm(*this, tmpInvPay);
            planNotes();
        };
    tmpStokList["BARCODE"].OnChange += [this](Field& barcode) {
        const Value stock =
            db().scalar("SELECT TOP 1 STOCKID FROM STOCKBARCODES WHERE COMPANYID = :CI AND BARCODE = :B",
                        session().CompanyId, barcode.AsString());
        if (!stock.isNull())
            tmpStokList["STOCKID"] = stock;
    };
    tmpStokList["STOCKID"].OnChange += [this](Field&) { stockChanged(); };
    for (const char* name : {"QUANTITY", "PRICE"})
        tmpStokList[name].OnChange += [this](Field&) {
            if (!planning && tmpStokList["QUANTITY"].AsFloat() > 0) {
                const Override once(planning, true);
                tmpStokList["TOTAL"] = tmpStokList["QUANTITY"].AsFloat() * tmpStokList["PRICE"].AsFloat();
            }
        };
    tmpStokList["TOTAL"].OnChange += [this](Field&) {
        if (!planning && tmpStokList["QUANTITY"].AsFloat() > 0) {
            const Override once(planning, true);
            tmpStokList["PRICE"] = tmpStokList["TOTAL"].AsFloat() / tmpStokList["QUANTITY"].AsFloat();
        }
    };
    tmpStokList.AfterInsert += [this] { tmpStokList["QUANTITY"] = 1; };
    tmpStokList.BeforePost += [this] {
        // A row without a stock is not kept.
        if (tmpStokList["STOCKID"].AsInteger() == 0) {
            tmpStokList.Cancel();
            throw Abort();
        }
    };
}

void TfrmTaksitliSatisIade::FormShow() {
    TfrmupDBForm::FormShow();
    TablesAutoEdit(true);
    tmpInvPay.Append();
    {
        const Override quiet(planning, true);
        tmpInvPay["SSTARTDATE"] = QDateTime(ServerDate().addMonths(1), QTime());
        tmpInvPay["SWEEKMONTH"] = Monthly;
        tmpInvPay["SSTARTDAY"] = 2;
        tmpInvPay["SMONTHDAY"] = 0;
        if (SenetCashId > 0)
            tmpInvPay["CASHID"] = SenetCashId;
    }
    get<Control>("edtSSTARTDAY").Visible = false;
    readNotes();
    readBalance();
}

void TfrmTaksitliSatisIade::readBalance() {
    const sql::Result account = db().select(
        "SELECT REMTOTAL, REMTYPENAME FROM VE_ACT WHERE COMPANYID = :CI AND ACTID = :ID", session().CompanyId, ActId);
    balance = account.rows.empty() ? 0 : account.rows[0][0].toDouble();
    const QString side = account.rows.empty() ? QString() : account.rows[0][1].toString();
    Caption = "Cari Bakiyesi : " + formatNumber(balance, "###,##0.00") + " " + session().SystemDoviz + " " + side;
    if (!tmpInvPay.editing())
        tmpInvPay.Edit();
    tmpInvPay["TOTAL"] = balance;
}

/// The customer's notes in the portfolio on which nothing has been paid.
void TfrmTaksitliSatisIade::readNotes() {
    tmpSenetList.EmptyTable();
    for (DataSet& note : TupQuery(R"(SELECT CSID, CSNO, DUEDATE, TOTAL FROM CS WHERE COMPANYID = :CI AND ACTID = :ID
                                     AND CSTYPE = 510 AND LASTPOSITION = 3300 AND ISNULL(PAYMENTTOTAL, 0) = 0
                                     ORDER BY DUEDATE, TOTAL)",
                                  session().CompanyId, ActId)) {
        tmpSenetList.Append();
        for (Field* field : note.Fields())
            tmpSenetList[field->FieldName()] = field->value();
        tmpSenetList["SEC"] = false;
        tmpSenetList.Post();
    }
    tmpSenetList.First();
}

void TfrmTaksitliSatisIade::stockChanged() {
    // The price at which the customer last bought it.
    tmpStokList["PRICE"] =
        db().scalar(R"(SELECT TOP 1 PRICE FROM STOCKTRANS WHERE COMPANYID = :CI AND CPERIODID = :CPI AND ACTID = :ACTID
                       AND STOCKID = :STOCKID AND ROOT IN (101, 112) ORDER BY TRANSDATE DESC)",
                    session().CompanyId, session().CPeriodId, ActId, tmpStokList["STOCKID"].AsInteger())
            .toDouble();
}

/// The notes that would cover the customer's balance.
void TfrmTaksitliSatisIade::planNotes() {
    if (planning || !tmpInvPay.Active() || tmpInvPay.IsEmpty())
        return;
    const Override once(planning, true);
    tmpInvPaySenet.EmptyTable();
    const int count = tmpInvPay["SPARTCOUNT"].AsInteger();
    if (count <= 0)
        return;
    const double total = tmpInvPay["TOTAL"].AsFloat();
    const double each = (total + total * tmpInvPay["SRATE"].AsFloat() / 100) / count;
    const std::vector<QDate> dates = noteDueDates({.start = tmpInvPay["SSTARTDATE"].AsDate(),
                                                   .count = count,
                                                   .weekly = tmpInvPay["SWEEKMONTH"].AsInteger() != Monthly,
                                                   .weekday = tmpInvPay["SSTARTDAY"].AsInteger(),
                                                   .monthDay = tmpInvPay["SMONTHDAY"].AsInteger()});
    const QDateTime today = QDateTime::currentDateTime();
    for (int note = 0; note < count; ++note)
        tmpInvPaySenet.append({{"ITEMNO", note + 1},
                               {"TOTAL", each},
                               {"CURRTOTAL", each},
                               {"DUEDATE", QDateTime(dates[note], QTime())},
                               {"CURRCODE", session().SystemDoviz},
                               {"CURREXC", 1},
                               {"CURRDATE", today},
                               {"CASHID", tmpInvPay["CASHID"].value()},
                               {"TRANSDATE", today}});
    tmpInvPaySenet.First();
}

void TfrmTaksitliSatisIade::returnInvoice() {
    if (tmpStokList.editing())
        tmpStokList.CheckBrowseMode();
    if (tmpStokList.IsEmpty())
        return;
    const double before = balance;
    {
        const Owned<> form =
            newDocument(this, "frmFatIrsIade_104", {{"ACTID", ActId}, {"PAYMENTTYPE", PaymentOnAccount}});
        for (const DataRow item : tmpStokList.rows()) {
            std::vector<std::pair<QString, Value>> line;
            for (const char* column : {"BARCODE", "STOCKID", "QUANTITY", "PRICE", "TOTAL"})
                if (!item[column].IsNull())
                    line.emplace_back(column, item[column].value());
            line.emplace_back("VATINOUT", true); // the prices it was sold at include VAT
            line.emplace_back("PRICE", item["PRICE"].value());
            addLine(*form, line);
        }
        form->ShowModal();
    }
    readBalance();
    if (!SameFloat(before, balance))
        tmpStokList.EmptyTable();
}

void TfrmTaksitliSatisIade::handBackNotes() {
    tmpSenetList.CheckBrowseMode();
    {
        const Owned<> form = newDocument(this, "frmSenMusHar", {{"TRANSTYPE", BackToCustomer}});
        for (const DataRow note : tmpSenetList.rows())
            if (note["SEC"].AsBoolean())
                addLine(*form, {{"CSID", note["CSID"].value()}});
        form->ShowModal();
    }
    readNotes();
    readBalance();
}

void TfrmTaksitliSatisIade::newNotes() {
    {
        std::vector<std::pair<QString, Value>> header{{"ACTID", ActId}};
        if (SenetCashId > 0)
            header.emplace_back("CASHID", SenetCashId);
        const Owned<> form = newDocument(this, "frmSenMusGir", header);
        for (const DataRow note : tmpInvPaySenet.rows())
            addLine(*form, {{"TOTAL", note["TOTAL"].value()}, {"DUEDATE", note["DUEDATE"].value()}});
        form->ShowModal();
    }
    readNotes();
    readBalance();
}

} // namespace kavrel
