// What a purchase costs above its contract, and how a price-difference invoice lowers what the goods have cost.

#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/screens/form_making.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/invoices/contract_differences.h"
#include "documents/invoices/invoice_ports.h"
#include "documents/invoices/price_difference_rules.h"
#include "documents/items/item_ports.h"
#include "documents/prices/contract_prices.h"
#include "forms/selections/tick_list_form.h"
#include "forms/selections/two_list_form.h"
#include "platform/ui/application.h"
#include "platform/ui/screen.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

using namespace price_differences;

constexpr int InvoicePickerCode = 900026;
constexpr int LinePickerCode = 900036;

const std::vector<FieldDef>& stockChoiceFields() {
    static const std::vector<FieldDef> fields{
        {"ITEMNO", ftInteger, 0, "Sıra No"},          {"STOCKNO", ftWideString, 25, "Stok No"},
        {"STOCKNAME", ftWideString, 100, "Stok Adı"}, {"PRICE", ftFloat, 0, "Fatura Fiyatı"},
        {"CONTPRICE", ftFloat, 0, "Sözleşme Fiyatı"}, {"DIFFPRICEUNIT", ftFloat, 0, "Fiyat Farkı"},
        {"CURRCODE", ftWideString, 6, "Döviz"},
    };
    return fields;
}

/// The lines of a purchase invoice that cost more than their contract; those moved up are corrected.
class TfrmFiyatFarkiSecim final : public TfrmupSecimTmpClass {
public:
    /// Moves the current row of `source` to `target`, field by name.
    static void zuqAktar(DataSet& source, DataSet& target) {
        if (source.IsEmpty())
            return;
        target.Append();
        KarsilikliAlanYaz(source, target);
        source.Delete();
        target.Post();
    }
    static void zuqAktarAll(DataSet& source, DataSet& target) {
        source.CheckBrowseMode();
        source.First();
        while (!source.IsEmpty())
            zuqAktar(source, target);
    }

    void btnSecAktarClick() override {
        if (dbgKaynakDBTV.selectedRecords().size() > 1)
            return TfrmupSecimTmpClass::btnSecAktarClick();
        zuqAktar(TblKaynak, tblSecilen);
    }
    void BtnSecSilClick() override {
        if (dbgHedefTv.selectedRecords().size() > 1)
            return TfrmupSecimTmpClass::BtnSecSilClick();
        zuqAktar(tblSecilen, TblKaynak);
    }

private:
    void define() override {
        Caption = "Fiyat Farkı Uygulanacak Stok Seçimi";
        TblKaynak.with(stockChoiceFields());
        tblSecilen.with(stockChoiceFields());
        const std::vector<Column> columns{{"ITEMNO"},    {"STOCKNO"},       {"STOCKNAME"}, {"PRICE"},
                                          {"CONTPRICE"}, {"DIFFPRICEUNIT"}, {"CURRCODE"}};
        sourceList(columns);
        chosenList(columns);
    }
};

/// The supplier's purchase invoices that a price-difference invoice may be spread over.
class TfrmInvoiceSelect final : public TfrmUpSecimClass {
    void define() override {
        Caption = "Fiyat Farkı Faturası Seçimi";
        candidates({.sql = R"(
            SELECT T.*, CASE WHEN S.RECEIPTID IS NULL THEN 0 ELSE 1 END FFARKI FROM VE_INVOICE T
            LEFT OUTER JOIN (SELECT DISTINCT RECEIPTID FROM SPRICEDIFF) S ON T.RECEIPTID = S.RECEIPTID
            WHERE T.ACTID = :QACTID AND T.TRANSTYPE = :QTT AND T.COMPANYID = :QCID AND T.CPERIODID = :QCPID
              AND T.STATUS IN (2, 3) AND T.TRANSDATE <= :QTD
            ORDER BY T.TRANSDATE DESC)"});
        list({Column{"RECEIPTID", "Fatura Ref."}.hidden(),
              {"RECEIPTNO", "Fatura No"},
              {"TRANSDATE", "Tarih"},
              {"DOCUMENTNO", "Evrak No"},
              {"ACTNAME", "Cari Adı"},
              {"TOTAL", "Toplam"},
              {"FFARKI", "Fiyat Farkı Var"},
              Column{"CURRCODE"}.hidden(),
              Column{"CURREXC"}.hidden(),
              Column{"CURRTOTAL"}.hidden(),
              Column{"CURRPRICE"}.hidden(),
              Column{"DISCOUNT1"}.hidden(),
              Column{"DISCOUNTTOTAL1"}.hidden(),
              Column{"DISCOUNT2"}.hidden(),
              Column{"DISCOUNTTOTAL2"}.hidden()});
        dbgSecilenBand.MultiSelect = true;
    }
};

/// The lines of the chosen purchase invoices; the price-difference invoice's subtotal is shared among the ticked
/// ones by their net totals.
class TfrmInvoiceItemSelect final : public TfrmUpSecimClass {
public:
    int MReceiptId = 0;    ///< the price-difference invoice
    double BreakTotal = 0; ///< its subtotal, which is shared out

    /// Lists the lines of these purchase invoices and the shares that this invoice has given them.
    void offer(const QList<int>& invoices, int accountId, const QDateTime& date) {
        QStringList ids;
        for (const int id : invoices)
            ids << QString::number(id);
        qrySecilen.sql(linesStatement("T.RECEIPTID IN (" + ids.join(", ") + ")"));
        qryPDiffBeforeOpen();
        DosyaHazirla(accountId, kind::PurchaseInvoice, date);
        tickLinesAlreadyShared();
        Hesapla();
    }

    /// Shares the subtotal among the ticked lines.
    void Hesapla() {
        if (distributing_)
            return;
        const Override running(distributing_, true);
        const Quiet quiet(tmpSecilen);
        tmpSecilen.CheckBrowseMode();
        std::vector<int> ticked;
        std::vector<double> netTotals;
        for (int row = 0; row < tmpSecilen.rowCount(); ++row) {
            if (tmpSecilen.valueAt(row, tmpSecilen["SEC"]).toBool()) {
                ticked.push_back(row);
                netTotals.push_back(tmpSecilen.valueAt(row, tmpSecilen["NETTOTAL"]).toDouble());
            }
        }
        const std::vector<double> share = shares(netTotals, BreakTotal);
        tmpPDiff.EmptyTable();
        for (size_t i = 0; i < ticked.size(); ++i) {
            tmpPDiff.Append();
            tmpPDiff["MRECEIPTID"] = MReceiptId;
            tmpPDiff["RECEIPTID"] = tmpSecilen.valueAt(ticked[i], tmpSecilen["RECEIPTID"]);
            tmpPDiff["ITEMNO"] = tmpSecilen.valueAt(ticked[i], tmpSecilen["ITEMNO"]);
            tmpPDiff["PRICE"] = share[i];
            tmpPDiff.Post();
        }
        tmpPDiff.First();
    }

    /// The lines listed, ticked or not, whose cost is corrected after OK.
    std::vector<std::pair<int, int>> listedLines;

private:
    static QString linesStatement(const QString& condition) {
        return R"(
            SELECT T.*, I.*, CASE WHEN SD.ITEMNO IS NULL THEN 0 ELSE 1 END FFARKI FROM VE_INVOICE T
            INNER JOIN VE_INVOICEITEM I ON I.COMPANYID = T.COMPANYID AND I.CPERIODID = T.CPERIODID
                AND I.RECEIPTID = T.RECEIPTID
            LEFT OUTER JOIN (SELECT DISTINCT RECEIPTID, ITEMNO FROM SPRICEDIFF) SD
                ON SD.RECEIPTID = T.RECEIPTID AND SD.ITEMNO = I.ITEMNO
            WHERE T.COMPANYID = :QCID AND T.CPERIODID = :QCPID AND T.ACTID = :QACTID AND T.TRANSTYPE = :QTT
              AND I.STATUS = 2 AND T.TRANSDATE <= :QTD AND )" +
               condition + " ORDER BY T.TRANSDATE, T.RECEIPTID, I.ITEMNO";
    }

    void define() override {
        Caption = "Satınalma Fatura Satırları";
        WindowSize = {1100, 640};
        candidates({.sql = linesStatement("0 = 1")});
        list({{"RECEIPTID", "Fatura Ref."},
              {"RECEIPTNO", "Fatura No"},
              {"TRANSDATE", "Tarih"},
              {"STOCKNO", "Stok No"},
              {"STOCKNAME", "Stok Adı"},
              {"QUANTITY", "Miktar"},
              {"NETPRICE", "Net Fiyatı"},
              Column{"NETTOTAL", "Net Tutarı", Footer::Sum},
              {"FFARKI", "Fiyat Farkı Var"}});
        tmpPDiff.Tag = ManagedByScreen;
        tmpPDiff.Open();
        insertBefore(get<Control>("pnlButtons"),
                     Group{"Fiyat Farkları", Grid{tmpPDiff,
                                                  {{"RECEIPTID", "Fatura Ref."},
                                                   {"ITEMNO", "Sıra No"},
                                                   Column{"PRICE", "Fiyat Farkı", Footer::Sum}.format("#,##0.00")}}
                                                 .readOnly()
                                                 .named("grdPDiff")}
                         .named("gbPDiff"));
        tmpSecilen["SEC"].OnChange += [this] { tmpSecilenSECChange(); };
    }

    /// The shares that this invoice gave at an earlier save; the grid shows them until the first run.
    void qryPDiffBeforeOpen() {
        qryPDiff.sql("SELECT * FROM SPRICEDIFF WHERE MRECEIPTID = :QRECID ORDER BY SPRICEDIFFID");
        qryPDiff.ParamByName("QRECID") = MReceiptId;
        qryPDiff.Requery();
    }

    void tickLinesAlreadyShared() {
        const Quiet quiet(tmpSecilen);
        listedLines.clear();
        for (DataSet& line : tmpSecilen) {
            listedLines.emplace_back(line["RECEIPTID"].AsInteger(), line["ITEMNO"].AsInteger());
            if (line["FFARKI"].AsInteger() == 1) {
                line.Edit();
                line["SEC"] = true;
                line.Post();
            }
        }
        tmpSecilen.First();
    }

    void tmpSecilenSECChange() {
        if (OnLoadTmp || distributing_)
            return;
        // The tick is stored first, so that the run sees it.
        later([form = Watched(this)] {
            if (form)
                form->Hesapla();
        });
    }

public:
    /// After OK: replaces this invoice's shares by those shown.
    void storeShares() {
        Hesapla();
        db().execute("DELETE FROM SPRICEDIFF WHERE MRECEIPTID = :ID", MReceiptId);
        for (DataRow share : tmpPDiff.rows())
            db().execute("INSERT INTO SPRICEDIFF (RECEIPTID, MRECEIPTID, ITEMNO, PRICE) VALUES (:R, :M, :I, :P)",
                         share["RECEIPTID"].value(), MReceiptId, share["ITEMNO"].value(), share["PRICE"].value());
    }

private:
    TupQuery& qryPDiff = ownQuery("qryPDiff");
    TupMemoryData& tmpPDiff = add<TupMemoryData>("tmpPDiff")
                                  .with({{"MRECEIPTID", ftInteger},
                                         {"RECEIPTID", ftInteger, 0, "Fatura Ref."},
                                         {"ITEMNO", ftInteger, 0, "Sıra No"},
                                         {"PRICE", ftFloat, 0, "Fiyat Farkı"}});
    bool distributing_ = false;
};

const RegisterForm<TfrmFiyatFarkiSecim> stockChoice{"TfrmFiyatFarkiSecim"};
const RegisterForm<TfrmInvoiceSelect> invoiceChoice{"TfrmInvoiceSelect"};
const RegisterForm<TfrmInvoiceItemSelect> lineChoice{"TfrmInvoiceItemSelect"};

void FiyatFarkiSatiriEkle(DataSet& rows, const DataSet& line, double reference) {
    rows.Append();
    rows["ITEMNO"] = line["ITEMNO"].value();
    rows["STOCKNO"] = line["STOCKNO"].value();
    rows["STOCKNAME"] = line["STOCKNAME"].value();
    rows["PRICE"] = line["NETPRICE"].value();
    rows["CURRCODE"] = line["CURRCODE"].value();
    rows["CONTPRICE"] = reference;
    rows["DIFFPRICEUNIT"] = line["NETPRICE"].AsFloat() - reference;
    rows.Post();
}

/// Gives each invoice line that was chosen its difference per unit; the other two columns follow.
void FiyatFarkiUygula(DataSet& chosen, DataSet& lines) {
    for (DataRow row : chosen.rows()) {
        const int line = lines.findRow("ITEMNO", {row["ITEMNO"].value()});
        if (line < 0)
            continue;
        lines.moveTo(line);
        lines.Edit();
        giveDifferencePerUnit(lines, row["DIFFPRICEUNIT"].AsFloat());
        lines.Post();
    }
}

class PriceDifferences final : public InvoicePriceDifferences {
public:
    void SozlesmeFiyatFarki(const ItemDocumentRecord& invoice) override {
        if (invoice.kind != kind::PurchaseInvoice)
            return;
        const Owned<> form = makeFormWithCode("TfrmFiyatFarkiSecim", LinePickerCode);
        auto& picker = roleOf<TfrmupSecimTmpClass>(*form);
        picker.TblKaynak.Open();
        picker.tblSecilen.Open();
        DataSet& lines = invoice.lines;
        const Bookmark current = lines.GetBookmark();
        const auto back = qScopeGuard([&] { lines.GotoBookmark(current); });
        for (int row = 0; row < lines.rowCount(); ++row) {
            lines.moveTo(row);
            if (lines["STOCKID"].AsInteger() < 1)
                continue;
            // A contract price is per unit, and so is what it is compared with.
            if (const auto reference = SozlesmeFiyatiBul(invoice.header, lines);
                reference && lines["NETPRICE"].AsFloat() > *reference + 1e-9)
                FiyatFarkiSatiriEkle(picker.TblKaynak, lines, *reference);
        }
        if (picker.TblKaynak.IsEmpty() || !isSwitchOn("YESNO_OTOFIYATFARKI2"))
            return;
        TfrmFiyatFarkiSecim::zuqAktarAll(picker.TblKaynak, picker.tblSecilen);
        FiyatFarkiUygula(picker.tblSecilen, lines);
    }

    void FiyatFarkiIslemleri(const ItemDocumentRecord& invoice) override {
        DataSet& header = invoice.header;
        if (invoice.kind != kind::SalesInvoice || !isPriceDifferenceType(header["RECEIPTTYPE"].AsInteger()) ||
            !MsgSor("Alış Faturalarına Maliyet Dağıtımı Yapılsın mı?"))
            return;
        QList<int> invoices;
        for (DataSet& row : TupQuery("SELECT DISTINCT RECEIPTID FROM SPRICEDIFF WHERE MRECEIPTID = :ID", invoice.id))
            invoices << row["RECEIPTID"].AsInteger();

        const int accountId = header["ACTID"].AsInteger();
        // A purchase dated at an hour of the invoice's day is of that day, the year's last among them.
        const QDate day = header["TRANSDATE"].AsDateTime().date();
        const QDateTime date = day.isValid() ? QDateTime(day, QTime(23, 59, 59, 999)) : QDateTime();
        const Owned<> choice = makeFormWithCode("TfrmInvoiceSelect", InvoicePickerCode);
        auto& invoicePicker = roleOf<TfrmUpSecimClass>(*choice);
        invoicePicker.qrySecilen.sql(
            "SELECT T.*, CASE WHEN EXISTS (SELECT 1 FROM SPRICEDIFF S WHERE S.RECEIPTID = T.RECEIPTID"
            " AND S.MRECEIPTID = :THIS) THEN 1 ELSE 0 END FFARKI FROM VE_INVOICE T"
            " WHERE T.ACTID = :QACTID AND T.TRANSTYPE = :QTT AND " +
            AliasCompanyPeriodCond("T") + " AND T.STATUS IN (2, 3) ORDER BY T.TRANSDATE DESC");
        invoicePicker.qrySecilen.ParamByName("THIS") = invoice.id;
        invoicePicker.DosyaHazirla(accountId, kind::SalesInvoice + kind::PurchaseInvoice - invoice.kind, date);
        if (invoicePicker.ShowModal() != mrOk)
            return;
        for (DataRow picked : invoicePicker.tmpSecilen.rows()) {
            if (!invoices.contains(picked["RECEIPTID"].AsInteger()))
                invoices << picked["RECEIPTID"].AsInteger();
        }
        if (invoices.isEmpty()) {
            MsgUyar("Kayıt Bulunamadı");
            return;
        }

        const Owned<> lineForm = makeFormWithCode("TfrmInvoiceItemSelect", LinePickerCode);
        auto& linePicker = static_cast<TfrmInvoiceItemSelect&>(roleOf<TfrmUpSecimClass>(*lineForm));
        linePicker.MReceiptId = invoice.id;
        linePicker.BreakTotal = header["BREAKTOTAL"].AsFloat();
        linePicker.offer(invoices, accountId, date);
        if (linePicker.ShowModal() != mrOk)
            return;
        linePicker.storeShares();
        for (const auto& [purchase, itemNo] : linePicker.listedLines)
            FiyatDuzenle(purchase, itemNo);
    }

    /// Stock movements of the line carry the differences spread over it: in all, and taken off each unit's cost.
    void FiyatDuzenle(int purchaseInvoiceId, int itemNo) override {
        TupQuery line("SELECT QUANTITY FROM INVOICEITEM WHERE " + CompanyPeriodCond() +
                          " AND RECEIPTID = :ID AND ITEMNO = :ITEMNO",
                      purchaseInvoiceId, itemNo);
        const double quantity = line.IsEmpty() ? 0 : line["QUANTITY"].AsFloat();
        const Value shared = db().scalar("SELECT SUM(PRICE) FROM SPRICEDIFF WHERE RECEIPTID = :ID AND ITEMNO = :ITEMNO",
                                         purchaseInvoiceId, itemNo);
        // Without any share both are empty again.
        const Value perUnit = shared.isNull() ? Value() : Value(differencePerUnit(shared.toDouble(), quantity));
        TupQuery dispatches("SELECT RECEIPTID, ITEMNO FROM DELIVERYTRANS WHERE " + CompanyPeriodCond() +
                                " AND ROOT = :KIND AND ROOTID = :ID AND ROOTRECEIPTITEMNO = :ITEMNO",
                            kind::PurchaseInvoice, purchaseInvoiceId, itemNo);
        const auto correct = [&](int root, const Value& id, const Value& line) {
            ExecuteTempSQL("UPDATE STOCKTRANS SET PRICEDIFF = :SHARED, COSTPRICE = PRICE - :PERUNIT WHERE " +
                               CompanyPeriodCond() +
                               " AND ROOT = :KIND AND ROOTID = :ID AND ROOTRECEIPTITEMNO = :ITEMNO",
                           {shared, perUnit, root, id, line});
        };
        if (dispatches.IsEmpty())
            return correct(kind::PurchaseInvoice, purchaseInvoiceId, itemNo);
        for (DataRow dispatch : dispatches.rows())
            correct(kind::PurchaseDispatch, dispatch["RECEIPTID"].value(), dispatch["ITEMNO"].value());
    }

private:
    static bool isPriceDifferenceType(int documentTypeId) {
        return documentTypeId > 0 &&
               TableHasRecord("DOCUMENTTYPE", CompanyCond() + " AND DOCUMENTTYPEID = :ID AND PRICEDIFF = 1",
                              {documentTypeId});
    }
};

[[maybe_unused]] const auto& connected = invoicePriceDifferences.connect<PriceDifferences>();

} // namespace
} // namespace kavrel
