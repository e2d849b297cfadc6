// A supplier's premium on the goods sold at contract prices: per stock the difference between their cost and the
// contract price, for the quantity sold in a period, charged to the supplier on a price-difference invoice whose
// lines are tied to the purchases that the goods came from.

#include "core/costs/cost_prices.h"
#include "core/data/conditions.h"
#include "core/documents/document_kinds.h"
#include "core/messages/dialogs.h"
#include "core/numbers/numbers.h"
#include "core/numbers/rounding.h"
#include "core/screens/dispatcher.h"
#include "core/screens/form_making.h"
#include "core/session/session.h"
#include "documents/items/item_document.h"
#include "documents/slips/document_requests.h"
#include "forms/base/record_names.h"
#include "forms/slips/slip_form.h"
#include "platform/data/database.h"
#include "platform/ui/screen.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

enum CostKind { Fifo = 1, Lifo = 2, WeightedAverage = 3, LastPurchase = 4 };

/// The fields of a line that its difference follows.
const QStringList pricedBy{"SALESPRICE", "PROFITRATE", "VAT", "COSTPRICE", "CONTPRICE", "QUANTITY"};

class TfrmCiroPrimTanimlari final : public TfrmupFisForm {
    bool calculating_ = false;

    void define() override {
        Caption = "Satış Miktarına Göre Fiyat Farkı Hesapla";
        master({.table = "VE_GIRODEF", .key = "RECEIPTID", .lines = "VE_GIRODEFITEM"});
        const ChoiceItems costTypes{
            {Fifo, "FIFO"}, {Lifo, "LIFO"}, {WeightedAverage, "A.Ort"}, {LastPurchase, "Son Alış"}};
        const ChoiceItems states{{StatusOpen, "Açık"}, {StatusClosed, "Faturalandı"}};
        group("Fiş Bilgileri", Edit{"RECEIPTNO", "Fiş No"}, DateEdit{"TRANSDATE", "Tarih"}.required(),
              Edit{"DOCUMENTNO", "Döküman No"}, Edit{"DESCRIPTION", "Açıklama"});
        group("Tedarikçi", Lookup{"ACTNO", "Cari No"}.required(), Lookup{"ACTNAME", "Cari Adı"},
              Choice{"COSTTYPE", "Maliyet Tipi", costTypes}.required(), Lookup{"EMPLOYEENAME", "Personel"});
        group("Diğer Bilgiler", Edit{"GROUPCODE", "Grup Kodu"}, Edit{"SPECCODE1", "Özel 1"},
              Edit{"SPECCODE2", "Özel 2"}, Choice{"STATUS", "Durum", states}.readOnly(),
              Number{"TOTAL", "Toplam"}.format("#,##0.00").readOnly());
        list({{"RECEIPTNO", "Fiş No"},
              {"TRANSDATE", "Tarih"},
              {"ACTNO", "Cari No"},
              Column{"ACTNAME", "Cari Adı"}.width(30),
              Column{"COSTTYPE", "Maliyet Tipi"}.choice(costTypes),
              Column{"STATUS", "Durum"}.choice(states),
              Column{"DESCRIPTION", "Açıklama"}.width(30),
              {"TOTAL", "Toplam", Footer::Sum}});
        constexpr auto amount = "#,##0.00";
        lines({Column{"ITEMNO", "Sıra No"}.readOnly().width(8), Column{"STOCKNO", "Stok No"}.lookup().width(12),
               Column{"STOCKNAME", "Stok Adı"}.lookup().width(20), Column{"DESCRIPTION", "Açıklama"}.hidden(),
               Column{"STARTDATE", "Başlangıç Zamanı"}.width(15), Column{"ENDDATE", "Bitiş Zamanı"}.width(11),
               Column{"SALESPRICE", "Satış Fiyatı"}.format(amount).width(10), Column{"VAT", "Kdv"}.width(5),
               Column{"PROFITRATE", "Kar Oranı"}.format(amount).width(8),
               Column{"CONTPRICE", "Söz.Fiyatı"}.format(amount).width(10),
               Column{"COSTPRICE", "Maliyet"}.format(amount).width(10),
               Column{"DIFFPRICE", "Fark"}.readOnly().format(amount).width(9), Column{"QUANTITY", "Miktar"}.width(8),
               Column{"TOTAL", "Toplam", Footer::Sum}.readOnly().format(amount).width(11),
               Column{"GROUPCODE", "Grup Kodu"}.hidden(), Column{"SPECCODE1", "Özel 1"}.hidden(),
               Column{"SPECCODE2", "Özel 2"}.hidden()});
        toolbar(Buttons{
            Button{"btnMaliyetGetir", "Maliyetleri Getir", [this] { btnMaliyetGetirClick(); }}.icon("calculator"),
            Button{"btnSatisMiktariOlustur", "Satış Miktarlarını Getir", [this] { btnSatisMiktariOlusturClick(); }}
                .icon("sum"),
            Button{"btnUygula", "Fatura Oluştur", [this] { btnUygulaClick(); }}.icon("invoice")});
        for (const QString& field : pricedBy)
            tmpDetail[field].OnChange += [this](Field& changed) { tmpDetailSALESPRICEChange(changed); };
    }

    void SetButtons() override {
        TfrmupFisForm::SetButtons();
        get<Control>("btnMaliyetGetir").Enabled = BTNKaydet.Enabled();
        get<Control>("btnSatisMiktariOlustur").Enabled = BTNKaydet.Enabled();
        get<Control>("btnUygula").Enabled = BTNYeni.Enabled() && !qryMaster.IsEmpty();
    }

    void qryMasterAfterInsert() override {
        TfrmupFisForm::qryMasterAfterInsert();
        qryMaster["TRANSTYPE"] = Tag;
        qryMaster["STATUS"] = StatusOpen;
        qryMaster["COSTTYPE"] = Fifo;
    }

    void qryMasterBeforePost() override {
        TfrmupFisForm::qryMasterBeforePost();
        qryMaster["TOTAL"] = tmpDetail.sum("TOTAL");
    }

    // The lines

    /// A stock stands once in a document.
    void tmpDetailBeforePost() override {
        if (!OnLoadTmp) {
            const int stock = tmpDetail["STOCKID"].AsInteger();
            const int self = tmpDetail.currentRow();
            for (int row = 0; row < tmpDetail.rowCount(); ++row) {
                if (row != self && stock > 0 && tmpDetail.valueAt(row, tmpDetail["STOCKID"]).toInt() == stock) {
                    const QString number = tmpDetail["STOCKNO"].AsString();
                    tmpDetail.Cancel();
                    MessageAbort("'" + number + "'" + " Alanı Eklenmiş");
                }
            }
        }
        TfrmupFisForm::tmpDetailBeforePost();
    }

    /// The contract price lies the profit rate below the sales price without VAT; a typed contract price gives the
    /// rate instead.
    void tmpDetailSALESPRICEChange(const Field& changed) {
        if (OnLoadTmp || calculating_ || !tmpDetail.editing())
            return;
        const Override running(calculating_, true);
        const double net = tmpDetail["SALESPRICE"].AsFloat() / (tmpDetail["VAT"].AsFloat() + 100) * 100;
        if (changed.FieldName() == "CONTPRICE")
            tmpDetail["PROFITRATE"] = net == 0 ? 0.0 : (1 - tmpDetail["CONTPRICE"].AsFloat() / net) * 100;
        tmpDetail["CONTPRICE"] = net - net * tmpDetail["PROFITRATE"].AsFloat() / 100;
        tmpDetail["DIFFPRICE"] = tmpDetail["COSTPRICE"].AsFloat() - tmpDetail["CONTPRICE"].AsFloat();
        tmpDetail["TOTAL"] = tmpDetail["QUANTITY"].AsFloat() * tmpDetail["DIFFPRICE"].AsFloat();
    }

    template <class Value>
    void eachLine(Value valueOf, const QString& field) {
        for (DataSet& line : tmpDetail) {
            line.Edit();
            line[field] = valueOf(line);
            line.Post();
        }
        tmpDetail.First();
        MsgUyar("İşlem Tamamlandı");
    }

    void btnSatisMiktariOlusturClick() {
        if (!qryMaster.editing())
            return;
        eachLine(
            [](DataSet& line) {
                return db()
                    .scalar(R"(
                    SELECT SUM(QEXIT) FROM STOCKTRANS WHERE COMPANYID = :COMPANYID AND CPERIODID = :CPERIODID
                      AND STOCKID = :STOCKID AND ROOT <> 304 AND ROOT <> 204 AND TRANSDATE BETWEEN :BASTAR AND :BITTAR
                      AND QEXIT > 0)",
                            session().CompanyId, session().CPeriodId, line["STOCKID"].value(),
                            line["STARTDATE"].value(), line["ENDDATE"].value())
                    .toDouble();
            },
            "QUANTITY");
    }

    void btnMaliyetGetirClick() {
        if (!qryMaster.editing())
            return;
        const int costType = qryMaster["COSTTYPE"].AsInteger();
        eachLine(
            [costType](DataSet& line) {
                const int stock = line["STOCKID"].AsInteger();
                const QDate start = line["STARTDATE"].AsDate(), end = line["ENDDATE"].AsDate();
                switch (costType) {
                case Fifo:
                    return GetStokFifoFiyat(stock, start);
                case Lifo:
                    return GetStokLifoFiyat(stock, start);
                case WeightedAverage:
                    // Without any entry in the period there is no average to charge.
                    return std::max(GetStokAgirlikliOrtalamaFiyat(stock, start, end), 0.0);
                case LastPurchase:
                    return GetStokSonAlis(stock);
                default:
                    return 0.0;
                }
            },
            "COSTPRICE");
    }

    // "Fatura Oluştur"

    void btnUygulaClick() {
        if (qryMaster.editing() || qryMaster.IsEmpty())
            return;
        if (qryMaster["STATUS"].AsInteger() != StatusOpen)
            MessageAbort("Bu Evrak Üzerinde İşlem Yapılmış");
        {
            DocumentRequest request{.screen = "frmFaturalar",
                                    .entersLines = true,
                                    .typedLineColumns = {"PRICE"},
                                    .linesWithoutStock = true,
                                    .listsNothing = true};
            DocumentDraft& invoice = request.draft;
            invoice.kind = kind::SalesInvoice;
            invoice.header = {{"ACTID", qryMaster["ACTID"].value()}, {"DESCRIPTION", "FİYAT FARKI FATURASI"}};
            invoice.links = {{.table = "INVOICETRANS"}};
            for (DataRow premium : tmpDetail.rows())
                bookSoldGoods(invoice, premium);
            startDocument(*this, request);
        }
        db().execute("UPDATE GIRODEF SET STATUS = :STATUS WHERE COMPANYID = :COMPANYID AND CPERIODID = :CPERIODID AND "
                     "RECEIPTID = :RECEIPTID",
                     StatusClosed, session().CompanyId, session().CPeriodId, masterKey().value());
        qryMaster.Requery();
        qryMasterListReOpen(masterKey().value());
    }

    /// The quantity sold came out of the oldest goods first: those on hand when the period began, then those that
    /// came in during it, so that all of it is charged.
    static void bookSoldGoods(DocumentDraft& invoice, DataRow premium) {
        double remaining = premium["QUANTITY"].AsFloat();
        const auto take = [&](DataRow entry) {
            const double booked = std::min(entry["QREM"].AsFloat(), remaining);
            if (booked <= 0)
                return;
            book(invoice, premium, entry, booked);
            remaining -= booked;
        };
        const int stock = premium["STOCKID"].AsInteger();
        for (DataRow onHand : GetStokMaliyetData(stock, CostFifo, premium["STARTDATE"].AsDate()).rows()) {
            if (remaining <= 0)
                return;
            take(onHand);
        }
        const TupQuery arrivals(R"(
            SELECT ROOTID, ROOTRECEIPTITEMNO, QENTRY AS QREM FROM STOCKTRANS
            WHERE COMPANYID = :COMPANYID AND CPERIODID = :CPERIODID AND STOCKID = :STOCKID AND QENTRY > 0
              AND TRANSDATE > :STARTDATE AND TRANSDATE <= :ENDDATE
            ORDER BY TRANSDATE, ITEMNO)",
                                session().CompanyId, session().CPeriodId, stock, premium["STARTDATE"].value(),
                                premium["ENDDATE"].value());
        for (DataRow arrival : arrivals.rows()) {
            if (remaining <= 0)
                return;
            take(arrival);
        }
    }

    /// An invoice line of the premium's VAT rate and difference takes the quantity; a merged line keeps its own
    /// price, so a premium of another difference has a line of its own.
    static void book(DocumentDraft& invoice, DataRow premium, DataRow cost, double quantity) {
        const double vat = premium["VAT"].AsFloat(), price = premium["DIFFPRICE"].AsFloat();
        auto line = std::ranges::find_if(invoice.lines, [&](const Record& line) {
            return line["VAT"].toDouble() == vat && SameFloat(line["PRICE"].toDouble(), price);
        });
        if (line != invoice.lines.end()) {
            (*line)["QUANTITY"] = (*line)["QUANTITY"].toDouble() + quantity;
        } else {
            invoice.lines.push_back({{"ACTIONCODE", "EXPREV"},
                                     {"DESCRIPTION", QString::number(vat) + " Oranlı Kdv"},
                                     {"VAT", vat},
                                     {"QUANTITY", quantity},
                                     {"PRICE", price}});
            line = std::prev(invoice.lines.end());
        }
        // The screen numbers the lines from 1 in their order.
        const auto itemNo = static_cast<int>(std::distance(invoice.lines.begin(), line)) + 1;
        invoice.links.front().rows.push_back({{"RECEIPTID", cost["ROOTID"].value()},
                                              {"ITEMNO", cost["ROOTRECEIPTITEMNO"].value()},
                                              {"QUANTITY", quantity},
                                              {"QUANTITYTRANS", quantity * price},
                                              {"ROOTRECEIPTITEMNO", itemNo},
                                              {"MANUELCLOSE", true},
                                              {"FF", true}});
    }
};

const RegisterForm<TfrmCiroPrimTanimlari> registration{"TfrmCiroPrimTanimlari"};

} // namespace
} // namespace kavrel
