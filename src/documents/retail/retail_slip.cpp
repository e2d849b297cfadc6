#include "documents/retail/retail_slip.h"

#include "core/accounts/payment_days.h"
#include "core/data/field_copy.h"
#include "core/documents/document_kinds.h"
#include "core/documents/receipt_types.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/screens/rights.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "documents/bonus/bonus_points.h"
#include "documents/retail/payment_completion.h"
#include "documents/saving/document_draft.h"
#include "forms/base/form_ports.h"
#include "platform/data/database.h"
#include "platform/ui/screen.h"
#include "stock/labels/label_printing.h"

namespace kavrel {
namespace {

constexpr int CashChoice = 0, CardChoice = 1;
constexpr int InformationSlipLines = 20;

bool isReturn(const DataSet& header) { return header["TRANSTYPE"].AsInteger() == kind::SalesReturn; }

} // namespace

TfrmSatisFisi::TfrmSatisFisi() { storesCashReceived = true; }
TfrmSatisFisi::~TfrmSatisFisi() = default;

void TfrmSatisFisi::define() {
    if (MasterWhere.isEmpty())
        MasterWhere = " SALESTYPE IN (1, 3) ";
    TfrmFISPARAMIKTARCLASS::define();
    Caption = "Perakende Satış";
    ReceiptTypeCombosunuDoldur(typesRoot);
    qryMaster.calculated("HANDBONUS", ftFloat);
    totalsBefore(Group{
        " Ödeme Şekli ",
        Radio{rgOdemeSekli, "", {{CashChoice, "[Ctrl+1] Nakit"}, {CardChoice, "[Ctrl+2] Kredi Kartı"}}, 1}.noLabel(),
        Check{cbIade, "İade Faturası"}, Number{"HANDBONUS", "Eldeki Bonus"}.named("edtBonus").readOnly().width(10),
        Number{"TOTAL", "TOPLAM"}.named("edtToplam").readOnly().bold().width(10)}
                     .named("gbPerakende"));
    get<Control>("edtCASHTOTAL").Caption = "Nakit Ödenen";
    get<MenuItem>("miUretimSevkIslemi").Visible = false; // a counter sale ships nothing of the production floor

    tmpInvPayBanka.describe();
    declareLookup(tmpInvPayBanka, "BANKID", {"BANKNO", "BANKNAME"}, "BANKIDPOS");
    page("Kredi Kartları", Grid{tmpInvPayBanka,
                                {Column{"ITEMNO", "Sıra No"}.readOnly().width(6), Column{"BANKNO", "Banka No"}.lookup(),
                                 Column{"BANKNAME", "Banka Adı"}.lookup().width(30), Column{"PARTCOUNT", "Taksit"},
                                 Column{"TOTAL", "Tutar", Footer::Sum}, Column{"DESCRIPTION", "Açıklama"}.width(30)}}
                               .fitColumns()
                               .named("dbgInvPayBanka"));
    page(
        " Kdv Satışları  ",
        Grid{tmpKdv, {Column{"ORAN", "%"}.width(6), Column{"TUTAR", "Tutar", Footer::Sum}}}.readOnly().named("grdKdv"));
    toolbar(Button{"btnYaz", "Yaz [F5]", [this] { printByDocumentType(false); }}.icon("print"));
    toolbar(Button{"BTNSendFatura", "Faturalaştır", [this] { BTNSendFaturaClick(); }}.icon("invoice").hint(
        "Fatura Oluştur"));
    toolbar(Button{"btnBilgiFisi", "Bilgi Fişi [F12]", [this] { printInformationSlip(); }}
                .icon("tag")
                .hint("Barkodtan Bilgi Fişi")
                .shortcut("F12"));

    tmpInvPayBanka.BeforePost += [this] {
        // A card row without an amount is no payment.
        if (!OnLoadTmp && tmpInvPayBanka.State() == dsInsert && tmpInvPayBanka["TOTAL"].AsFloat() == 0) {
            tmpInvPayBanka.Cancel();
            throw Abort();
        }
        if (tmpInvPayBanka["ITEMNO"].AsInteger() == 0)
            tmpInvPayBanka["ITEMNO"] = DetailMaxNoFromGrid(tmpInvPayBanka, "ITEMNO");
    };
    qryMaster["PAYMENTTYPE"].OnChange += [this](Field&) { setPaymentFields(); };
    tmpDetail["QUANTITY"].OnChange += [this](Field&) {
        if (!OnLoadTmp)
            ShowSonIslem(); // the cashier sees what the line was last sold at
    };
    for (const char* name : {"DISCOUNTTOTAL1", "DISCOUNT1", "DISCOUNTTOTAL2", "DISCOUNT2", "SHIPPING", "INTEREST"})
        qryMaster[name].OnChange += [this](Field&) {
            if (!OnBaslikHesapla && qryMaster.editing())
                BaslikHesapla();
        };
}

void TfrmSatisFisi::FormShow() {
    TfrmFISPARAMIKTARCLASS::FormShow();
    PaymentTypeAyarla();
}

// Entering

void TfrmSatisFisi::applyTypeDefaults(bool customerAlso) {
    const DocumentType& type = documentType();
    DefPAYMENTTYPE = type.paymentType;
    DefVATINOUT = type.vatIncluded;
    DefaultActId = type.accountId;
    DefaultCashId = type.cashId;
    DefaultBankId = type.bankId;
    if (!qryMaster.editing())
        return;
    if (DefPAYMENTTYPE != 0)
        qryMaster["PAYMENTTYPE"] = DefPAYMENTTYPE;
    if (customerAlso || DefaultActId > 0)
        headerCard() = DefaultActId > 0 ? Value(DefaultActId) : Value();
    qryMaster["CASHID"] = DefaultCashId > 0 ? Value(DefaultCashId) : Value();
    qryMaster["BANKID"] = DefaultBankId > 0 ? Value(DefaultBankId) : Value();
    if (DefDepotID > 0)
        qryMaster["DEPOTID"] = DefDepotID;
    // The lookups keep quiet while a record is prepared, but the cashier has to see whose slip it is.
    const Override ready(OnInsert, false);
    for (Field* field : {&headerCard(), &qryMaster["CASHID"], &qryMaster["BANKID"]})
        if (field->AsInteger() > 0)
            field->OnChange(*field);
}

void TfrmSatisFisi::qryMasterRECEIPTTYPEChange() {
    TfrmFISPARAMIKTARCLASS::qryMasterRECEIPTTYPEChange();
    if (qryMaster["RECEIPTTYPE"].AsInteger() == 0)
        return;
    if (!OnInsert)
        applyTypeDefaults(false);
    PaymentTypeAyarla();
}

void TfrmSatisFisi::qryMasterAfterInsert() {
    cbIade.setChecked(false);
    if (EskiRoot != 0)
        Root.Root = std::exchange(EskiRoot, 0);
    qryMaster["SALESRECEIPT"] = true;
    TfrmFISPARAMIKTARCLASS::qryMasterAfterInsert();
    if (OncekiReceiptType > 0)
        qryMaster["RECEIPTTYPE"] = OncekiReceiptType;
    else if (const int type = kavrel::GetDefaultReceiptType(typesRoot); type > 0)
        qryMaster["RECEIPTTYPE"] = type;
    applyTypeDefaults(true);
    PaymentTypeAyarla();
}

void TfrmSatisFisi::tmpDetailAfterInsert() {
    if (!OnLoadTmp && qryMaster.editing()) {
        tmpDetail["VATINOUT"] = DefVATINOUT;
        tmpDetail["DEPOTID"] = qryMaster["DEPOTID"].value();
        tmpDetail["DUEDATE"] = qryMaster["DUEDATE"].value();
    }
    TfrmFISPARAMIKTARCLASS::tmpDetailAfterInsert();
}

void TfrmSatisFisi::tmpDetailBeforePost() {
    TfrmFISPARAMIKTARCLASS::tmpDetailBeforePost();
    // A line left empty is dropped without a word.
    if (!InToplamlariHesapla && !OnLoadTmp && qryMaster.editing() &&
        FieldValueOrDefault(tmpDetail, "STOCKID", 0).toInt() == 0 &&
        tmpDetail["DESCRIPTION"].AsString().trimmed().isEmpty() && tmpDetail["TOTAL"].AsFloat() == 0) {
        tmpDetail.Cancel();
        throw Abort();
    }
}

void TfrmSatisFisi::BTNYeniClick() {
    TfrmFISPARAMIKTARCLASS::BTNYeniClick();
    rgOdemeSekli.setEditValue(CashChoice);
    if (GridColumn* barcode = DBGDetailBand.findColumn("BARCODE")) {
        focus(&DBGDetail);
        DBGDetailBand.setFocusedColumn(*barcode);
    }
}

void TfrmSatisFisi::BTNDuzeltClick() {
    if (qryMaster.IsEmpty())
        return;
    TfrmFISPARAMIKTARCLASS::BTNDuzeltClick();
    rgOdemeSekli.setEditValue(qryMaster["BANKTOTAL"].AsFloat() > 0 ? CardChoice : CashChoice);
}

void TfrmSatisFisi::FormKeyDown(KeyEvent& key) {
    for (int choice = 0; choice < 3; ++choice)
        if (key.is("Ctrl+" + QString::number(choice + 1))) {
            rgOdemeSekli.setEditValue(choice);
            return key.swallow();
        }
    if (key.is("F5")) {
        key.swallow();
        return printByDocumentType(false);
    }
    if (key.is("Enter") && typedInStockColumn()) {
        key.swallow();
        return addTypedStock();
    }
    TfrmFISPARAMIKTARCLASS::FormKeyDown(key);
}

bool TfrmSatisFisi::typedInStockColumn() {
    GridColumn* column = DBGDetailBand.findColumn("CARDNO");
    if (!column)
        column = DBGDetailBand.findColumn(lineCardNo().FieldName());
    return column && counterSlip && qryMaster.editing() && DBGDetail.Focused() &&
           DBGDetailBand.FocusedColumn() == column && column->EditModified();
}

/// A stock typed again goes onto its line: the line's quantity grows, and its price is the list's again.
void TfrmSatisFisi::addTypedStock() {
    GridColumn& column = *DBGDetailBand.FocusedColumn();
    DBGDetailBand.HideEdit(true); // the line takes the stock that was typed
    DataSet& line = tmpDetail;
    const int stock = FieldValueOrDefault(line, "STOCKID", 0).toInt();
    if (stock <= 0)
        return;
    const double quantity = line["QUANTITY"].AsFloat() == 0 ? 1 : line["QUANTITY"].AsFloat();
    const double second = line.has("QUANTITY2") ? line["QUANTITY2"].AsFloat() : 0;
    const double listPrice = line["PRICE"].AsFloat(); // as the price list gives it to the line that took the stock
    const int typed = line.currentRow();
    int found = -1;
    for (int row = 0; row < line.rowCount() && found < 0; ++row)
        if (row != typed && line.valueAt(row, line["STOCKID"]).toInt() == stock)
            found = row;
    if (found >= 0) {
        const bool inserted = line.State() == dsInsert;
        line.Cancel();
        line.moveTo(inserted && found > typed ? found - 1 : found);
    }
    if (!line.editing())
        line.Edit();
    line["PRICE"] = listPrice;
    line["QUANTITY"] = (found >= 0 ? line["QUANTITY"].AsFloat() : 0) + quantity;
    if (line.has("QUANTITY2"))
        line["QUANTITY2"] = (found >= 0 ? line["QUANTITY2"].AsFloat() : 0) + second;
    TmpDetailSatirAlanDegisti(line["QUANTITY"]);
    line.Post();
    line.Append();
    DBGDetail.SetFocus();
    DBGDetailBand.setFocusedColumn(column);
}

void TfrmSatisFisi::qryMasterCARDIDChange(Field& Sender) {
    TfrmFISPARAMIKTARCLASS::qryMasterCARDIDChange(Sender);
    if (!qryMaster.editing() || headerCard().AsInteger() == 0)
        return;
    qryMaster["DUEDAY"] = GetActPaymentDays(headerCard().AsInteger(), qryMaster["TRANSDATE"].AsDate());
    takeCustomerDiscounts();
}

/// The customer's own discounts, unless they hold only for sales paid at once and this one goes on the account.
void TfrmSatisFisi::takeCustomerDiscounts() {
    const sql::Result act = db().select(
        "SELECT SALESDISCRATE, INVOICEDISCRATE2, CASHDISCOUNT FROM ACT WHERE COMPANYID = :CI AND ACTID = :ID",
        session().CompanyId, headerCard().AsInteger());
    if (act.rows.empty())
        return;
    const double first = act.rows[0][0].toDouble(), second = act.rows[0][1].toDouble();
    if (qryMaster["DISCOUNT1"].AsFloat() == 0)
        qryMaster["DISCOUNT1"] = first;
    if (qryMaster["DISCOUNT2"].AsFloat() == 0)
        qryMaster["DISCOUNT2"] = second;
    if (act.rows[0][2].toBool() && qryMaster["PAYMENTTYPE"].AsInteger() == PaymentOnAccount) {
        if (qryMaster["DISCOUNT1"].AsFloat() == first)
            qryMaster["DISCOUNT1"] = 0;
        if (qryMaster["DISCOUNT2"].AsFloat() == second)
            qryMaster["DISCOUNT2"] = 0;
    }
}

void TfrmSatisFisi::setPaymentFields() {
    PaymentTypeAyarla();
    if (!qryMaster.editing() || OnLoadTmp)
        return;
    if (qryMaster["PAYMENTTYPE"].AsInteger() == PaymentAtOnce) {
        if (DefaultCashId > 0)
            qryMaster["CASHID"] = DefaultCashId;
        if (headerCard().AsInteger() > 0)
            headerCard() = headerCard().value(); // the customer's handling runs again
    } else {
        for (const char* name : {"CASHID", "BANKID", "BANKTOTAL", "PARTCOUNT"})
            qryMaster[name] = Value();
    }
}

void TfrmSatisFisi::qryMasterCalcFields(DataSet& data) {
    TfrmFISPARAMIKTARCLASS::qryMasterCalcFields(data);
    if (&data != &qryMaster || headerCard().AsInteger() == 0)
        return;
    qryMaster["HANDBONUS"] =
        db().scalar("SELECT SUM(ISNULL(GETPOINT, 0) - ISNULL(USEPOINT, 0)) FROM BONUSTRANS "
                    "WHERE COMPANYID = :CI AND NOT (ROOT = :ROOT AND ROOTID = :ROOTID) AND "
                    "ACTID = :ACTID",
                    session().CompanyId, Root.Root, qryMaster["RECEIPTID"].AsInteger(), headerCard().AsInteger())
            .toDouble();
}

// Totals

void TfrmSatisFisi::BaslikHesapla() {
    if (OnBaslikHesapla || OnLoadTmp)
        return;
    TfrmFISPARAMIKTARCLASS::BaslikHesapla();
    KdvTabloHesap();
}

void TfrmSatisFisi::TmpDetailSatirTopla() {
    if (OnIslemSecim || !qryMaster.editing())
        return;
    recalculateNow(); // a counter sale shows its total at every line
    KdvTabloHesap();
}

void TfrmSatisFisi::KdvTabloHesap() {
    tmpKdv.EmptyTable();
    for (const DataRow line : tmpDetail.rows()) {
        const int rate = static_cast<int>(line["VAT"].AsFloat());
        if (const int row = tmpKdv.findRow("ORAN", {rate}); row >= 0) {
            tmpKdv.moveTo(row);
            tmpKdv.Edit();
        } else {
            tmpKdv.Append();
            tmpKdv["ORAN"] = rate;
        }
        tmpKdv["TUTAR"] = tmpKdv["TUTAR"].AsFloat() + line["TOTAL"].AsFloat();
        tmpKdv.Post();
    }
}

// Saving

bool TfrmSatisFisi::takePayment() {
    const Owned<TfrmSatisFisiSonuc> window = makeForm<TfrmSatisFisiSonuc>(this, tmpInvPayBanka);
    DataSet& payment = window->tmpKrediBilgi;
    DataSet& foreign = window->tmpDovizAlim;
    {
        const Override loading(window->OnLoad, true);
        payment.Append();
        foreign.Append();
        payment["TOTAL"] = qryMaster["TOTAL"].value();
        payment["BANKID"] = qryMaster["BANKID"].value();
        payment["CASHID"] = qryMaster["CASHID"].value();
        for (Field* field : foreign.Fields())
            if (qryMaster.has(field->FieldName()))
                *field = qryMaster[field->FieldName()].value();
        if (qryMaster["CASHCASHID"].AsInteger() == 0 && documentType().foreignCashId > 0)
            foreign["CASHCASHID"] = documentType().foreignCashId;
        foreign["YTLKARSILIGI"] = qryMaster["CASHTOTAL"].value();
        payment["HANDBONUS"] = qryMaster["HANDBONUS"].value();
        payment["BONUS"] = qryMaster["BONUS"].value();
        payment["PARTYPAY"] = qryMaster["PARTYPAY"].value();
        foreign["CASHCURRDATE"] = qryMaster["CASHCURRDATE"].IsNull() ? Value(QDateTime(ServerDate(), QTime(0, 0)))
                                                                     : qryMaster["CASHCURRDATE"].value();
        payment["PARTCOUNT"] = 1;
        payment["CASHTOTAL"] = qryMaster["CASHTOTAL"].value();
        if (qryMaster["CASHTOTAL"].AsFloat() == 0 && qryMaster["BONUS"].AsFloat() == 0 &&
            qryMaster["BANKTOTAL"].AsFloat() == 0)
            payment["CASHTOTAL"] = qryMaster["TOTAL"].value();
        if (rgOdemeSekli.EditValue().toInt() != CashChoice && !isReturn(qryMaster)) {
            if (qryMaster["BANKID"].AsInteger() == 0 && DefaultBankId > 0)
                payment["BANKID"] = DefaultBankId;
            payment["BANKTOTAL"] = qryMaster["BANKTOTAL"].AsFloat() != 0
                                       ? qryMaster["BANKTOTAL"].AsFloat()
                                       : qryMaster["TOTAL"].AsFloat() - qryMaster["CASHTOTAL"].AsFloat();
            payment["CASHTOTAL"] = qryMaster["CASHTOTAL"].value();
            payment["PARTCOUNT"] = qryMaster["PARTCOUNT"].AsInteger() > 0 ? qryMaster["PARTCOUNT"].value() : Value(1);
        } else if (qryMaster["CASHCASHID"].AsInteger() > 0) {
            window->showForeignPage();
        }
    }
    window->recalculate();
    if (TopluIslem)
        window->Show();
    else if (window->ShowModal() != mrOk)
        return false;

    for (const char* name :
         {"CASHTOTAL", "BANKID", "PARTCOUNT", "BANKTOTAL", "CASHCASHID", "CASHCURREXC", "CASHCURRCODE", "CASHCURRTOTAL",
          "CASHRETURNTOTAL", "CASHCURRDATE", "CASHRETURNCURRTOTAL", "RETURNTOTALCURR", "BONUS"})
        qryMaster[name] = Value();
    qryMaster["CASHID"] = payment["CASHID"].value();
    qryMaster["BONUS"] = payment["BONUS"].value();
    qryMaster["PARTYPAY"] = payment["PARTYPAY"].value();
    qryMaster["CASHTRANSTOTAL"] = Value();
    if (window->onForeignPage()) {
        for (Field* field : foreign.Fields())
            if (qryMaster.has(field->FieldName()) && field->FieldName() != "YTLKARSILIGI")
                qryMaster[field->FieldName()] = field->value();
        if (qryMaster["CASHRETURNTOTAL"].AsFloat() < 0) {
            qryMaster["CASHRETURNTOTAL"] = 0;
            qryMaster["CASHRETURNCURRTOTAL"] = 0;
        }
        qryMaster["CASHTOTAL"] = foreign["YTLKARSILIGI"].value();
        qryMaster["CASHTRANSTOTAL"] = qryMaster["CASHTOTAL"].value();
    } else {
        const double cash = payment["CASHTOTAL"].AsFloat(), change = payment["RETURNCASH"].AsFloat();
        qryMaster["CASHTOTAL"] = cash;
        qryMaster["CASHTRANSTOTAL"] = change > 0 ? cash - change : cash;
        for (const char* name : {"BANKID", "PARTCOUNT", "BANKTOTAL"})
            qryMaster[name] = payment[name].value();
    }
    return true;
}

void TfrmSatisFisi::prepareSave() {
    KayitBasarili = false;
    if (cbIade.Checked() && !isReturn(qryMaster)) {
        EskiRoot = Root.Root;
        Root.Root = kind::SalesReturn;
        qryMaster["TRANSTYPE"] = kind::SalesReturn;
    }
    recalculateNow();
    if (qryMaster["PAYMENTTYPE"].AsInteger() == PaymentAtOnce && !takePayment())
        throw Abort();
    TfrmFISPARAMIKTARCLASS::prepareSave();
}

DocumentDraft TfrmSatisFisi::draft() {
    OncekiReceiptType = qryMaster["RECEIPTTYPE"].AsInteger();
    DocumentDraft document = TfrmFISPARAMIKTARCLASS::draft();
    if (std::as_const(document.header)["SALESTYPE"].toInt() == 0)
        document.header["SALESTYPE"] = RetailSale;
    addRows(document, tmpInvPayBanka, {.table = "INVOICEPAYMENTBANK", .logTable = "VE_INVOICEPAYMENTBANK"});
    Root.AUTOACC = false;
    return document;
}

void TfrmSatisFisi::describeForPosting(TRootRecord& document) {
    TfrmFISPARAMIKTARCLASS::describeForPosting(document);
    document.AUTOACC = false;
}

/// The slip's movements and bonus points are the save's, which has stored it.
void TfrmSatisFisi::afterSave() {
    KayitBasarili = true;
    TfrmFISPARAMIKTARCLASS::afterSave();
    if (!TopluIslem && !printing && counterSlip)
        BTNYeniClick();
}

void TfrmSatisFisi::qryMasterBeforeDelete() {
    const int account = headerCard().AsInteger(), id = documentId();
    TfrmFISPARAMIKTARCLASS::qryMasterBeforeDelete();
    DeleteDocBonusTrans(account, Root.Root, id);
}

void TfrmSatisFisi::beforeWithdraw() {
    TfrmFISPARAMIKTARCLASS::beforeWithdraw();
    DeleteDocBonusTrans(headerCard().AsInteger(), Root.Root, documentId());
}

// Printing

void TfrmSatisFisi::printByDocumentType(bool preview) {
    if (qryMaster.editing()) {
        const Override saving(printing, true);
        btnKaydetClick();
        if (!KayitBasarili)
            return;
    }
    if (qryMaster.IsEmpty())
        return;
    // Each of the document type's two templates goes to its own printer; the default one when none is named.
    const DocumentType& type = documentType();
    PrintRequest request = RaporEkraniHazirla();
    request.printerName = type.printerName;
    recordPrinter->printAtOnce(request, type.reportName, preview);
    if (!type.reportName2.isEmpty()) {
        request.printerName = type.printerName2;
        recordPrinter->printAtOnce(request, type.reportName2, preview);
    }
    if (counterSlip)
        BTNYeniClick();
}

/// The lines go to the label printer with the header, twenty at a time.
void TfrmSatisFisi::printInformationSlip() {
    if (!KayitBasarili || qryMaster.IsEmpty())
        return;
    TupMemoryData batch;
    batch.copyFieldsFrom(tmpDetail);
    batch.Open();
    for (int row = 0; row < tmpDetail.rowCount(); ++row) {
        batch.Append();
        for (Field* field : batch.Fields())
            *field = tmpDetail.valueAt(row, tmpDetail[field->FieldName()]);
        batch.Post();
        if ((row + 1) % InformationSlipLines == 0) {
            BilgiFisiYazNew(qryMaster, &batch);
            batch.EmptyTable();
        }
    }
    if (!batch.IsEmpty())
        BilgiFisiYazNew(qryMaster, &batch);
    BTNYeniClick();
}

/// The invoice screen opens the same document, to make an invoice of the slip.
void TfrmSatisFisi::BTNSendFaturaClick() {
    if (!isFormRegistered("TfrmFaturalar") || qryMaster.IsEmpty() || qryMaster.editing())
        return;
    if (!GetYetki(kind::SalesInvoice, RightRun))
        MessageAbort("Erişim Yetkiniz Yok. Sistem Yöneticinizle Görüşünüz.");
    const int id = documentId();
    OpenCardFormByKey(this, "frmFaturalar_101", "RECEIPTID", true, id)->ShowModal();
    qryMasterReOpen(id);
}

const RegisterForm<TfrmSatisFisi> retailSlip{"TfrmSatisFisi"};

} // namespace kavrel
