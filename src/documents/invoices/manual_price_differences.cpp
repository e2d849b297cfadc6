// A supplier's purchase invoices compared with its stock contracts: the lines that cost more than agreed, and their
// differences written into the invoice lines, from where a price-difference invoice takes them.

#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/transactions.h"
#include "core/documents/document_kinds.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "documents/invoices/price_difference_rules.h"
#include "documents/saving/document_marks.h"
#include "forms/base/record_names.h"
#include "forms/slips/slip_form.h"
#include "platform/data/database.h"
#include "platform/ui/screen.h"

#include <algorithm>

namespace kavrel {
namespace {

using namespace price_differences;

/// One row per stock and terms of each purchase invoice of the supplier in the period whose lines no
/// price-difference invoice has taken yet, beside the contract that covered the invoice's date. Merged lines carry
/// their net price per unit: the net totals over the quantities. Net prices are in local money, so a contract in the
/// line's own foreign currency is taken at the line's rate. An invoice dated at an hour of the range's or the
/// contract's last day still belongs to that day.
constexpr auto purchaseLinesAgainstContracts = R"(
    SELECT ROOT, ROOTID, RECEIPTNO, DOCUMENTNO, TRANSDATE, STOCKID, STOCKNO, STOCKNAME, UNITID, UNITNAME, DEPOTID,
           DEPOTNO, DEPOTNAME,
           DISCOUNT1, DISCOUNT2, DISCOUNT3, DISCOUNT4, DISCOUNT5, DISCOUNT6, VAT, VATINOUT,
           SDISCOUNT1, SDISCOUNT2, SDISCOUNT3, SDISCOUNT4, SDISCOUNT5, SDISCOUNT6, REFNO, STOCKCONTDESC,
           MIN(ROOTITEMNO) AS ROOTITEMNO, SUM(QUANTITY) AS QUANTITY, SUM(QUANTITY2) AS QUANTITY2,
           SUM(QUANTITY3) AS QUANTITY3, SUM(TOTAL) / SUM(QUANTITY) AS PRICE,
           SUM(NETTOTAL) / SUM(QUANTITY) AS NETPRICE, SUM(NETTOTAL) / SUM(QUANTITY) AS FNETPRICE,
           SUM(NETTOTAL) AS NETTOTAL, SUM(TOTAL) AS TOTAL, SUM(VATTOTAL) AS VATTOTAL,
           SUM(DISCOUNTTOTAL) AS DISCOUNTTOTAL, SUM(DISCOUNTTOTALOUTVAT) AS DISCOUNTTOTALOUTVAT, MAX(SPRICE) AS SPRICE
    FROM (SELECT I.TRANSTYPE AS ROOT, I.RECEIPTID AS ROOTID, I.RECEIPTNO, I.DOCUMENTNO, I.TRANSDATE,
                 IO.ITEMNO AS ROOTITEMNO, IO.STOCKID, IO.STOCKNO, IO.STOCKNAME, IO.UNITID, IO.UNITNAME, IO.DEPOTID,
                 IO.DEPOTNO, IO.DEPOTNAME, IO.QUANTITY, IO.QUANTITY2, IO.QUANTITY3,
                 IO.PRICE, IO.TOTAL, IO.NETTOTAL, IO.VAT, IO.VATINOUT, IO.VATTOTAL, IO.DISCOUNTTOTAL,
                 IO.DISCOUNTTOTALOUTVAT, IO.DISCOUNT1, IO.DISCOUNT2, IO.DISCOUNT3, IO.DISCOUNT4, IO.DISCOUNT5,
                 IO.DISCOUNT6,
                 CASE WHEN ISNULL(A.STOCKPRICETYPEID, 0) = 0
                      THEN A.PRICE * CASE WHEN ISNULL(A.CURRCODE, '') <> '' AND A.CURRCODE = IO.CURRCODE
                                               AND IO.CURREXC > 0 THEN IO.CURREXC ELSE 1 END
                      ELSE (SELECT TOP 1 P.PRICE * CASE WHEN ISNULL(P.CURRCODE, '') <> '' AND P.CURRCODE = IO.CURRCODE
                                                            AND IO.CURREXC > 0 THEN IO.CURREXC ELSE 1 END
                            FROM STOCKPRICE P WHERE P.COMPANYID = I.COMPANYID
                                AND P.STOCKID = IO.STOCKID AND P.STOCKPRICETYPEID = A.STOCKPRICETYPEID) END AS SPRICE,
                 A.DISCOUNT1 AS SDISCOUNT1, A.DISCOUNT2 AS SDISCOUNT2, A.DISCOUNT3 AS SDISCOUNT3,
                 A.DISCOUNT4 AS SDISCOUNT4, A.DISCOUNT5 AS SDISCOUNT5, A.DISCOUNT6 AS SDISCOUNT6,
                 Z.STOCKACTCONTRACTID AS REFNO, Z.DEFINITION AS STOCKCONTDESC
          FROM INVOICE I
          INNER JOIN VE_INVOICEITEM IO ON IO.COMPANYID = I.COMPANYID AND IO.CPERIODID = I.CPERIODID
              AND IO.RECEIPTID = I.RECEIPTID
          INNER JOIN ACTSTOCKCONT A ON A.COMPANYID = I.COMPANYID AND A.ACTID = I.ACTID AND A.STOCKID = IO.STOCKID
              AND I.TRANSDATE >= A.CONTSTARTDATE AND CAST(I.TRANSDATE AS DATE) <= ISNULL(A.CONTFINISHDATE, GETDATE())
          LEFT OUTER JOIN (SELECT C.COMPANYID, C.STOCKACTCONTRACTID, C.DEFINITION, C.SDATE, C.LDATE, C.ACTID,
                                  D.STOCKID
                           FROM STOCKACTCONTRACT C INNER JOIN VE_STOCKACTCONTRACTITEM D
                               ON D.COMPANYID = C.COMPANYID AND D.STOCKACTCONTRACTID = C.STOCKACTCONTRACTID) Z
              ON Z.COMPANYID = A.COMPANYID AND Z.SDATE = A.CONTSTARTDATE
              AND (Z.LDATE = A.CONTFINISHDATE OR Z.LDATE IS NULL AND A.CONTFINISHDATE IS NULL)
              AND Z.ACTID = A.ACTID AND Z.STOCKID = IO.STOCKID
          WHERE I.COMPANYID = :COMPANYID AND I.CPERIODID = :CPERIODID AND I.ACTID = :ACTID
            AND I.TRANSDATE >= :STARTDATE AND CAST(I.TRANSDATE AS DATE) <= :ENDDATE AND I.TRANSTYPE = 201
            AND I.STATUS = 2
            AND IO.ACTIONCODE = 'STOCK'
            AND NOT EXISTS (SELECT 1 FROM INVOICETRANS T WHERE T.COMPANYID = I.COMPANYID
                                AND T.CPERIODID = I.CPERIODID AND T.FF = 1 AND T.RECEIPTID = IO.RECEIPTID
                                AND T.ITEMNO = IO.ITEMNO)) L
    GROUP BY ROOT, ROOTID, RECEIPTNO, DOCUMENTNO, TRANSDATE, STOCKID, STOCKNO, STOCKNAME, UNITID, UNITNAME, DEPOTID,
             DEPOTNO, DEPOTNAME,
             DISCOUNT1, DISCOUNT2, DISCOUNT3, DISCOUNT4, DISCOUNT5, DISCOUNT6, VAT, VATINOUT,
             SDISCOUNT1, SDISCOUNT2, SDISCOUNT3, SDISCOUNT4, SDISCOUNT5, SDISCOUNT6, REFNO, STOCKCONTDESC
    HAVING SUM(QUANTITY) <> 0 AND SUM(NETTOTAL) / SUM(QUANTITY) > 0
    ORDER BY TRANSDATE, ROOTID, MIN(ROOTITEMNO))";

class TfrmManuelFF final : public TfrmupFisForm {
    TupCurrencyEdit& edtMinFF = add<TupCurrencyEdit>("edtMinFF");

    void define() override {
        Caption = "Manuel Fiyat Farkı Oluştur";
        master({.table = "VE_PRICEDIF", .key = "RECEIPTID", .lines = "VE_PRICEDIFITEM"});
        group("Fiş Bilgileri", Edit{"RECEIPTNO", "Fiş No"}, DateEdit{"TRANSDATE", "Tarih"}.required(),
              Edit{"DOCUMENTNO", "Evrak No"}, Edit{"DESCRIPTION", "Açıklama"});
        group("Tedarikçi", Lookup{"ACTNO", "Kart No"}, Lookup{"ACTNAME", "Kart Adı"},
              DateEdit{"STARTDATE", "Baş. Tarih"}, DateEdit{"ENDDATE", "Bit. Tarih"},
              Number{edtMinFF, "Min.FF.Toplam"}.format("#,##0.00"));
        group("Diğer Bilgiler", Edit{"GROUPCODE", "Grup Kodu"}, Edit{"SPECCODE1", "Özel Kod1"},
              Edit{"SPECCODE2", "Özel Kod2"}, Lookup{"EMPLOYEENAME", "Personel"},
              Choice{"STATUS", "Durum", {{StatusOpen, "Açık"}, {StatusClosed, "Uygulandı"}}}.readOnly(),
              Number{"TOTAL", "Tutar"}.readOnly());
        list({{"RECEIPTID", "Fiş Ref."},
              {"RECEIPTNO", "No"},
              {"TRANSDATE", "Tarih"},
              {"ACTNO", "Kart No"},
              Column{"ACTNAME", "Kart Adı"}.width(30),
              {"STARTDATE", "Başlangıç Tarihi"},
              {"ENDDATE", "Bitiş Tarihi"},
              Column{"STATUS", "Durum"}.choice({{StatusOpen, "Açık"}, {StatusClosed, "Uygulandı"}}),
              Column{"DESCRIPTION", "Açıklama"}.width(30),
              {"TOTAL", "Tutar", Footer::Sum}});
        lines(lineColumns());
        toolbar(Buttons{Button{"btnHesapla", "Hesapla", [this] { upFlatButton1Click(); }}.icon("calculator"),
                        Button{"btnUygula", "Uygula", [this] { btnUygulaClick(); }}.icon("check")});
    }

    /// An invoice's date is shown as its day, which decides its contract, whatever its hour.
    static std::vector<Column> lineColumns() {
        const auto invoice = [](const QString& field, const QString& caption) {
            return Column{field, caption}.readOnly().band("Satın Alma Faturaları");
        };
        const auto contract = [](const QString& field, const QString& caption) {
            return Column{field, caption}.readOnly().band("Sözleşmeler");
        };
        const auto difference = [](const QString& field, const QString& caption, int width,
                                   Footer footer = Footer::None) {
            return Column{field, caption, footer}
                .readOnly()
                .format("#,##0.00")
                .width(width)
                .band("Oluşan Fiyat Farkları");
        };
        std::vector<Column> columns{invoice("ITEMNO", "Sıra No").width(8),
                                    invoice("RECEIPTNO", "Fiş No").width(9),
                                    invoice("DOCUMENTNO", "Evrak No").hidden(),
                                    invoice("TRANSDATE", "Evrak Tarihi").format("dd.mm.yyyy").width(11),
                                    invoice("STOCKNO", "Stok No").width(8),
                                    invoice("STOCKNAME", "Stok Adı").width(12),
                                    invoice("QUANTITY", "Miktar").width(7),
                                    invoice("UNITNAME", "Birim").hidden(),
                                    invoice("PRICE", "Fiyat").hidden(),
                                    invoice("FNETPRICE", "Fatura Fiyat").format("#,##0.00").width(11),
                                    invoice("TOTAL", "Tutar").hidden(),
                                    invoice("DISCOUNTTOTAL", "İsk.Toplam").hidden(),
                                    invoice("DISCOUNTTOTALOUTVAT", "İsk.Toplam (Kdv Dahil İçin)").hidden(),
                                    invoice("DEPOTNO", "Depo No").hidden(),
                                    invoice("DEPOTNAME", "Depo Adı").hidden(),
                                    invoice("QUANTITY2", "Miktar 2").hidden(),
                                    invoice("QUANTITY3", "Miktar 3").hidden(),
                                    invoice("DESCRIPTION", "Açıklama").hidden(),
                                    invoice("BARCODE", "Barkod").hidden(),
                                    invoice("STOCKID", "Stok Ref.").hidden(),
                                    invoice("ROOT", "Kaynak").hidden(),
                                    invoice("ROOTID", "Kaynak Ref.").hidden(),
                                    invoice("ROOTITEMNO", "Kaynak Sıra No").hidden(),
                                    invoice("GROUPCODE", "Grup Kodu").hidden(),
                                    invoice("SPECCODE1", "Özel Kod1").hidden(),
                                    invoice("SPECCODE2", "Özel Kod2").hidden()};
        for (int i = 1; i <= 6; ++i)
            columns.push_back(invoice(QString("DISCOUNT%1").arg(i), QString("İsk%1%").arg(i)).hidden());
        columns.push_back(contract("SPRICE", "Söz Fiyatı").format("#,##0.00").width(10));
        for (int i = 1; i <= 6; ++i)
            columns.push_back(
                contract(QString("SDISCOUNT%1").arg(i), QString("Söz İsk %1").arg(i)).hidden(i > 1).width(9));
        columns.push_back(contract("REFNO", "Söz.Ref.No").hidden());
        columns.push_back(contract("STOCKCONTDESC", "Sözleşme Açıklaması").width(20));
        columns.push_back(difference("FFPRICE", "Fiyat Farkı", 10));
        columns.push_back(difference("FFTOTAL", "Toplam Fiyat Farkı", 15, Footer::Sum));
        columns.push_back(difference("FFPERCENT", "Fiyat Farkı %", 12));
        return columns;
    }

    // Lines come from "Hesapla" only.
    void noLinesByHand() {
        DBGDetailBand.Inserting = false;
        dsDetail.AutoEdit = false;
    }
    void BTNYeniClick() override {
        TfrmupFisForm::BTNYeniClick();
        noLinesByHand();
    }
    void BTNDuzeltClick() override {
        TfrmupFisForm::BTNDuzeltClick();
        noLinesByHand();
    }

    void qryMasterAfterInsert() override {
        TfrmupFisForm::qryMasterAfterInsert();
        qryMaster["TRANSTYPE"] = Tag;
        qryMaster["STATUS"] = StatusOpen;
    }

    void qryMasterBeforePost() override {
        TfrmupFisForm::qryMasterBeforePost();
        if (qryMaster["RECEIPTNO"].AsString().trimmed().isEmpty())
            qryMaster["RECEIPTNO"] = qryMaster["RECEIPTID"].AsString();
        double total = 0;
        for (DataRow line : tmpDetail.rows())
            if (line["FFPRICE"].AsFloat() > 0)
                total += line["FFTOTAL"].AsFloat();
        qryMaster["TOTAL"] = total;
    }

    // "Hesapla": the lines that cost more than their contract

    void upFlatButton1Click() {
        if (!qryMaster.editing())
            return;
        if (qryMaster["ACTID"].AsInteger() <= 0)
            MessageAbort("Cari Kart Seçimi Yapınız!");
        if (qryMaster["STARTDATE"].IsNull() || qryMaster["ENDDATE"].IsNull())
            MessageAbort("Başlangıç ve Bitiş tarihlerini seçiniz!");
        TupQuery found(purchaseLinesAgainstContracts, session().CompanyId, session().CPeriodId,
                       qryMaster["ACTID"].AsInteger(), qryMaster["STARTDATE"].AsDateTime(),
                       qryMaster["ENDDATE"].AsDateTime());
        const double minimum = edtMinFF.EditValue().toDouble();
        std::vector<int> listed;
        for (int row = 0; row < found.rowCount(); ++row)
            if (differenceOf(found, row).total >= minimum)
                listed.push_back(row);
        if (listed.empty())
            return;

        const Quiet quiet(tmpDetail);
        while (!tmpDetail.IsEmpty()) {
            tmpDetail.First();
            tmpDetail.Delete();
        }
        for (const int row : listed) {
            found.moveTo(row);
            const Difference difference = differenceOf(found, row);
            tmpDetail.Append();
            KarsilikliAlanYaz(found, tmpDetail, "ITEMNO");
            tmpDetail["FFPRICE"] = difference.unit;
            tmpDetail["FFTOTAL"] = difference.total;
            tmpDetail["FFPERCENT"] = difference.percent;
            tmpDetail.Post();
        }
        tmpDetail.First();
    }

    static Difference differenceOf(const DataSet& rows, int row) {
        const auto at = [&](const QString& field) { return rows.valueAt(row, rows[field]).toDouble(); };
        std::array<double, 6> discounts{};
        for (int i = 0; i < 6; ++i)
            discounts[i] = at(QString("SDISCOUNT%1").arg(i + 1));
        return overContract(at("NETPRICE"), at("SPRICE"), discounts, at("QUANTITY"));
    }

    // "Uygula": the differences go into the purchase invoice lines

    /// A listed line stands for all lines of its invoice with the same stock and terms. Each of them carries the
    /// difference per unit for its own quantity, so that they add up to the listed total.
    static void applyToInvoiceLines(DataRow line) {
        const TupQuery invoiceLines("SELECT * FROM INVOICEITEM WHERE " + CompanyPeriodCond() +
                                        " AND RECEIPTID = :RECEIPTID AND STOCKID = :STOCKID AND ACTIONCODE = 'STOCK'",
                                    line["ROOTID"].value(), line["STOCKID"].value());
        QStringList terms{"UNITID", "DEPOTID", "VAT", "VATINOUT"};
        for (int i = 1; i <= 6; ++i)
            terms << QString("DISCOUNT%1").arg(i);
        for (DataRow invoiceLine : invoiceLines.rows()) {
            const bool merged = std::ranges::all_of(terms, [&](const QString& term) {
                return invoiceLine[term].value().toDouble() == line[term].value().toDouble();
            });
            if (!merged)
                continue;
            // The difference that a later invoice charges is noted on the purchase's line: a mark, not a change of
            // the purchase.
            markDocument("INVOICEITEM", line["ROOTID"].AsInteger(),
                         {{"DIFFPRICEUNIT", line["FFPRICE"].value()},
                          {"DIFFPRICETOTAL", line["FFPRICE"].AsFloat() * invoiceLine["QUANTITY"].AsFloat()},
                          {"DIFFPRICEPER", line["FFPERCENT"].value()}},
                         {{"ITEMNO", invoiceLine["ITEMNO"].value()}, {"STOCKID", line["STOCKID"].value()}});
        }
    }

    void btnUygulaClick() {
        if (qryMaster.editing())
            MessageAbort("Lütfen Fişi kaydettikten sonra Uygulayınız!");
        if (qryMaster.IsEmpty())
            return;
        if (qryMaster["STATUS"].AsInteger() != StatusOpen && !MsgSor("Bu Fiş Entegre Edilmiş, Devam Edilsinmi?"))
            return;
        if (!MsgSor("Eminmisiniz?"))
            return;
        const int id = masterKey().AsInteger();
        try {
            inTransaction([&] {
                for (DataRow line : tmpDetail.rows()) {
                    if (line["FFPRICE"].AsFloat() > 0)
                        applyToInvoiceLines(line);
                }
                db().execute("UPDATE PRICEDIF SET STATUS = :STATUS WHERE COMPANYID = :COMPANYID AND CPERIODID = "
                             ":CPERIODID AND RECEIPTID = :RECEIPTID",
                             StatusClosed, session().CompanyId, session().CPeriodId, id);
            });
        } catch (const Error& error) {
            MsgUyar("Hata Oluştu. \rHata : " + error.message(), mtError);
            return;
        }
        qryMaster.Requery();
        qryMasterListReOpen(id);
        MsgUyar("İşlem Başarı İle Tamamlandı!");
    }
};

const RegisterForm<TfrmManuelFF> registration{"TfrmManuelFF"};

} // namespace
} // namespace kavrel
