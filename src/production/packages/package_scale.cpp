// Weighing at the packing station: the scale's weight, tare and count in the packaging form, a unit weight from a
// weighed sample, and the weighing screen that makes one package of each weighing.
#include "production/packages/package_form.h"

#include "core/data/conditions.h"
#include "core/devices/scale_reader.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/screens/rights.h"
#include "core/session/session.h"
#include "forms/base/data_form.h"
#include "platform/data/database.h"
#include "platform/data/formats.h"
#include "platform/data/memory_data.h"
#include "platform/ui/screen.h"
#include "stock/library/stock_facts.h"

#include <cmath>

namespace kavrel {
namespace {

/// A number that a box shows, as the user reads it; 0 when it is none.
double shownNumber(const QString& text) { return readNumber(text.trimmed()).value_or(0); }

/// The unit weight of a sample of `pieces` that weighs `gross`; "0" for no pieces.
QString unitWeight(double gross, double pieces) {
    return pieces > 0 ? formatNumber(gross / pieces, "#,##0.00##") : QString("0");
}

} // namespace

void TfrmPPackage::scalePanel() {
    for (TupTextEdit* box : {&edtKG, &edtDara, &edtAdet})
        box->Properties.ReadOnly = true;
    group("Tartım Bilgisi", Number{edtKG, "KG"}.width(12).noTabStop(), Number{edtDara, "Dara"}.width(12).noTabStop(),
          Number{edtAdet, "Adet"}.width(12).noTabStop(), Number{edtOlcekAdet, "Ölçeklenen Adet"}.width(12),
          Number{edtBirimKg, "Birim Kg."}.width(12),
          Inline{Button{btnOlcekleme, "Ölçekleme F9", [this] { calibrate(); }},
                 Button{btnTartimAl, "Tartım Al F10", [this] { takeCount(); }}.tag(100006)});
    group("Seri Girişi", Edit{edtSeriNo, "Seri No Giriş"}.width(20).onChange([this] { serialScanned(); }),
          Picture{"STOCKPICTURE"}.on(qryStPicture).readOnly().height(5).named("imgStock"));
    toolbar(Button{btnTartim, "Tartım", [this] { openWeighingScreen(); }}.icon("barcode").hint("Tartım Ekranı"));
}

void TfrmPPackage::wireScale() {
    edtOlcekAdet.setEditValue(0);
    edtBirimKg.setEditValue(0);
    qryStPicture.sql("SELECT TOP 1 STOCKPICTURE FROM STOCKPICTURE WHERE COMPANYID = :CI AND STOCKID = :STOCKID AND "
                     "GROUPCODE = 'Resim' ORDER BY ITEMNO");
    tmpDetail.AfterScroll += [this] { showStockPicture(); };
    // A packing station's scale whose plug was pulled is simply there again once it is back in.
    scale_.keepOpen(true);
    scale_.onWeight = [this](double weight) {
        edtKG.setEditValue(formatNumber(weight, weightPattern(scale_.decimals())));
    };
    scale_.onFailure = [this](const QString&) { edtKG.setEditValue(QString()); };
    scale_.onCount = [this](const CountingReading& reading) {
        edtKG.setEditValue(reading.weight);
        edtDara.setEditValue(reading.tare);
        edtAdet.setEditValue(reading.count);
    };
}

void TfrmPPackage::showStockPicture() {
    const int stock = tmpDetail.IsEmpty() ? 0 : tmpDetail["STOCKID"].AsInteger();
    if (qryStPicture.Active() && qryStPicture.ParamByName("STOCKID").toInt() == stock)
        return;
    qryStPicture.Close();
    qryStPicture.open(session().CompanyId, stock);
}

void TfrmPPackage::openScale() {
    if (TeraziVar() && !scale_.isOpen())
        scale_.open();
}

void TfrmPPackage::closeScale() { scale_.close(); }

void TfrmPPackage::calibrate() {
    edtBirimKg.setEditValue(unitWeight(shownNumber(edtKG.Text()), shownNumber(edtOlcekAdet.Text())));
}

void TfrmPPackage::takeCount() {
    YetkiKontrol(*this, btnTartimAl, true);
    if (!qryMaster.editing() || tmpDetail.IsEmpty())
        return;
    tmpDetail.Edit();
    tmpDetail["QUANTITY"] = shownNumber(edtAdet.Text());
    tmpDetail.Post();
}

void TfrmPPackage::saveWeighedPackage(const WeighedPackage& weighed) {
    if (qryMaster.editing())
        btnKaydetClick();
    BTNYeniClick();
    qryMaster["ACTID"] = weighed.actId;
    if (weighed.tare)
        qryMaster["TARE"] = *weighed.tare;
    if (weighed.weight)
        qryMaster["WEIGHT"] = *weighed.weight;
    tmpDetail.Append();
    tmpDetail["STOCKLOTSID"] = weighed.lotId;
    tmpDetail["STOCKID"] = weighed.stockId;
    tmpDetail["GRADEID"] = weighed.gradeId;
    tmpDetail["DELIVERYID"] = weighed.deliveryId;
    tmpDetail["PJOBORDERID"] = weighed.jobOrderId;
    tmpDetail["PJOBORDERIDE"] = weighed.subcontractJobOrderId;
    tmpDetail["PJOBENTRYID"] = weighed.receiptId;
    tmpDetail["QUANTITY"] = weighed.count;
    tmpDetail.Post();
    btnKaydetClick();
}

namespace {

/// "Paketleme Tartım Ekranı": the packer picks a lot, weighs, and each "Kaydet" makes a package of the pieces weighed.
class TfrmPPackageScale final : public TfrmupDBForm {
public:
    TupMemoryData& tmpRow = add<TupMemoryData>("tmpRow").with(
        {{"ACTID", ftInteger},          {"ACTNO", ftString, 30},     {"ACTNAME", ftString, 100},
         {"STOCKID", ftInteger},        {"STOCKNO", ftString, 30},   {"STOCKNAME", ftString, 100},
         {"GRADEID", ftInteger},        {"GRADENAME", ftString, 50}, {"STOCKLOTSID", ftInteger},
         {"LOTNO", ftString, 50},       {"BATCHNO", ftString, 50},   {"PJOBORDERID", ftInteger},
         {"PJOBORDERNO", ftString, 30}, {"PJOBENTRYID", ftInteger},  {"PJOBENTRYNO", ftString, 30},
         {"PJOBORDERIDE", ftInteger},   {"DELIVERYID", ftInteger},   {"QUANTITY", ftFloat},
         {"QUANTITY2", ftFloat},        {"QUANTITY3", ftFloat},      {"TARE", ftFloat},
         {"WEIGHT", ftFloat},           {"UNITID", ftInteger}});
    TfrmPPackage* packaging = nullptr;
    bool ungradedOnly = false;
    /// The packaging form's: the two windows share the one scale, which reads for this one while it is open.
    ScaleReader* scale = nullptr;

private:
    TupTextEdit &edtUretilen = add<TupTextEdit>("edtUretilen"), &edtPaketlenen = add<TupTextEdit>("edtPaketlenen"),
                &edtKalan = add<TupTextEdit>("edtKalan");
    TupTextEdit &edtKG = add<TupTextEdit>("edtKG"), &edtDara = add<TupTextEdit>("edtDara"),
                &edtAdet = add<TupTextEdit>("edtAdet"), &edtOlcekAdet = add<TupTextEdit>("edtOlcekAdet"),
                &edtBirimKg = add<TupTextEdit>("edtBirimKg");
    TupFlatButton& btnKaydet = add<TupFlatButton>("btnKaydet");
    TupQuery& qryStPicture = add<TupQuery>("qryStPicture");
    std::function<void(double)> ownersWeight;
    std::function<void(const QString&)> ownersFailure;
    double produced = 0;
    bool fillingLot = false;

    void define() override {
        Caption = "Paketleme Tartım Ekranı";
        tmpRow.Open();
        tmpRow.Append();
        declareLookup(tmpRow, "ACTID", {"ACTNO", "ACTNAME"});
        declareLookup(tmpRow, "STOCKID", {"STOCKNO", "STOCKNAME"});
        declareLookup(tmpRow, "STOCKLOTSID", {"LOTNO", "BATCHNO"});
        for (TupTextEdit* box : {&edtUretilen, &edtPaketlenen, &edtKalan})
            box->Properties.ReadOnly = true;
        qryStPicture.sql("SELECT TOP 1 STOCKPICTURE FROM STOCKPICTURE WHERE COMPANYID = :CI AND STOCKID = :STOCKID "
                         "AND GROUPCODE = 'Resim' ORDER BY ITEMNO");
        layout(
            {Columns{Rows{Group{"Cari ve Stok Bilgileri",
                                Fields{Lookup{"ACTNO", "Müşteri No"}, Lookup{"ACTNAME", "Müşteri Adı"}.width(30),
                                       Lookup{"STOCKNO", "Stok No"}, Lookup{"STOCKNAME", "Stok Adı"}.width(30),
                                       Lookup{"LOTNO", "Lot No"}.named("edtLOTNO")}
                                    .on(tmpRow)},
                          Group{"Stok Miktar Bilgileri", Fields{Number{edtUretilen, "Üretilen Miktar"}.noTabStop(),
                                                                Number{edtPaketlenen, "Paketlenen"}.noTabStop(),
                                                                Number{edtKalan, "Kalan"}.noTabStop()}}},
                     Rows{Group{"Tartım Bilgisi",
                                Fields{Number{edtKG, "KG"}.width(12), Number{edtDara, "Dara"}.width(12),
                                       Number{edtAdet, "Adet"}.width(12), Number{edtOlcekAdet, "Ölçeklenen Adet"},
                                       Number{edtBirimKg, "Birim Kg."}}},
                          Picture{"STOCKPICTURE"}.on(qryStPicture).readOnly().height(6)}},
             Buttons{Button{"btnOlcekleme", "Ölçekleme (F2)", [this] { calibrate(); }}.shortcut("F2"),
                     Button{"btnDaraAl", "Dara Al (F5)", [this] { edtDara.setEditValue(edtKG.Text()); }}.shortcut("F5"),
                     Button{"btnTartimAl", "Tartım Al (F7)"}.hidden(),
                     Button{btnKaydet, "Kaydet (F9)", [this] { save(); }}.shortcut("F9").tag(100006).primary(),
                     closeButton(CancelButton{"Kapat"}.named("btnKapat"))}});
        tmpRow["STOCKLOTSID"].OnChange += [this] { lotChosen(); };
        tmpRow["STOCKID"].OnChange += [this] { showPicture(); };
        for (TupTextEdit* box : {&edtOlcekAdet, &edtBirimKg})
            box->setEditValue(0);
    }

    void FormShow() override {
        TfrmupDBForm::FormShow();
        if (scale) {
            ownersWeight = std::exchange(scale->onWeight, [this](double weight) { weighed(weight); });
            ownersFailure = std::exchange(scale->onFailure, [this](const QString&) { edtKG.setEditValue(QString()); });
        }
        refreshFigures();
        showPicture();
    }

    void FormClose(TCloseAction& action) override {
        if (scale) {
            scale->onWeight = ownersWeight;
            scale->onFailure = ownersFailure;
        }
        TfrmupDBForm::FormClose(action);
    }

    void FormKeyDown(KeyEvent& key) override {
        if (key.is("Enter")) {
            key.swallow();
            return SelectNext();
        }
        TfrmupDBForm::FormKeyDown(key);
    }

    void weighed(double weight) {
        edtKG.setEditValue(formatNumber(weight, weightPattern(scale->decimals())));
        const double gross = shownNumber(edtKG.Text());
        const double unit = shownNumber(edtBirimKg.Text()), tare = shownNumber(edtDara.Text());
        if (unit > 0)
            edtAdet.setEditValue(formatNumber((gross - tare) / unit, "###,##0"));
    }

    void calibrate() {
        // A second scale has the samples weighed elsewhere.
        if (GetSysParams().TeraziVar2)
            return;
        edtBirimKg.setEditValue(unitWeight(shownNumber(edtKG.Text()), shownNumber(edtOlcekAdet.Text())));
    }

    void showPicture() {
        qryStPicture.Close();
        qryStPicture.open(session().CompanyId, tmpRow["STOCKID"].AsInteger());
    }

    void lotChosen() {
        if (fillingLot || !tmpRow.editing())
            return;
        const Override filling(fillingLot, true);
        const int lot = tmpRow["STOCKLOTSID"].AsInteger();
        const auto receipt = db().select(R"(
            SELECT TOP 1 RECEIPTID, RECEIPTNO, PJOBORDERID, PJOBORDERRECEIPTNO, STOCKID, STOCKNO, STOCKNAME,
                ISNULL(GRADEID, 0), GRADENAME, QUANTITY, QUANTITY2, QUANTITY3
            FROM VE_PRECEIPTOT WHERE COMPANYID = :CI AND STOCKLOTSID = :LOT ORDER BY RECEIPTID)",
                                         session().CompanyId, lot);
        if (!receipt.rows.empty() && ungradedOnly && receipt.rows[0][7].toInt() > 0) {
            MsgUyar("Nitelikli Malzeme Paketleyemezsiniz");
            tmpRow.Cancel();
            tmpRow.Append();
            throw Abort();
        }
        if (!receipt.rows.empty()) {
            const Values& r = receipt.rows[0];
            takeProduct(r[4], r[5], r[6], r[7], r[8]);
            takeReceipt(r[0], r[1], r[2], r[3]);
            takeQuantities(r[9], r[10], r[11]);
            produced = r[9].toDouble();
        } else if (const auto other = db().select(R"(
                       SELECT TOP 1 RECEIPTID, STOCKID, STOCKNO, STOCKNAME, ISNULL(GRADEID, 0), GRADENAME, QUANTITY,
                           QUANTITY2, QUANTITY3
                       FROM VE_PRECEIPTOTHERPRO WHERE COMPANYID = :CI AND STOCKLOTSID = :LOT ORDER BY RECEIPTID)",
                                                  session().CompanyId, lot);
                   !other.rows.empty()) {
            const Values& o = other.rows[0];
            takeProduct(o[1], o[2], o[3], o[4], o[5]);
            const auto made = db().select("SELECT RECEIPTID, RECEIPTNO, PJOBORDERID, PJOBORDERRECEIPTNO FROM "
                                          "VE_PRECEIPTOT WHERE COMPANYID = :CI AND RECEIPTID = :ID",
                                          session().CompanyId, o[0]);
            if (!made.rows.empty())
                takeReceipt(made.rows[0][0], made.rows[0][1], made.rows[0][2], made.rows[0][3]);
            takeQuantities(o[6], o[7], o[8]);
            produced = o[6].toDouble();
        } else {
            takeFirstEntryWithRoom(lot);
        }
        refreshFigures();
    }

    void takeProduct(const Value& stock, const Value& no, const Value& name, const Value& grade,
                     const Value& gradeName) {
        tmpRow["STOCKID"] = stock;
        tmpRow["STOCKNO"] = no;
        tmpRow["STOCKNAME"] = name;
        tmpRow["GRADEID"] = grade;
        tmpRow["GRADENAME"] = gradeName;
    }

    void takeReceipt(const Value& id, const Value& no, const Value& jobOrder, const Value& jobOrderNo) {
        tmpRow["PJOBENTRYID"] = id;
        tmpRow["PJOBENTRYNO"] = no;
        tmpRow["PJOBORDERID"] = jobOrder;
        tmpRow["PJOBORDERNO"] = jobOrderNo;
    }

    void takeQuantities(const Value& first, const Value& second, const Value& third) {
        tmpRow["QUANTITY"] = first;
        tmpRow["QUANTITY2"] = second;
        tmpRow["QUANTITY3"] = third;
    }

    /// A lot that no production made, as one that a subcontractor sent back: its first entry that is not packed
    /// whole yet.
    void takeFirstEntryWithRoom(int lot) {
        const auto entries = db().select(R"(
            SELECT STOCKID, STOCKNO, STOCKNAME, ISNULL(GRADEID, 0), GRADENAME, ROOT, ROOTID, ROOTRECEIPTITEMNO, QENTRY
            FROM VE_STOCKTRANS WHERE COMPANYID = :CI AND STOCKLOTSID = :LOT AND QENTRY > 0
            ORDER BY TRANSDATE, ITEMNO)",
                                         session().CompanyId, lot);
        for (const Values& entry : entries.rows) {
            if (packed(lot, entry[0].toInt(), 0, entry[6].toInt()) >= entry[8].toDouble())
                continue;
            takeProduct(entry[0], entry[1], entry[2], entry[3], entry[4]);
            if (entry[5].toInt() == 202) {
                tmpRow["DELIVERYID"] = entry[6];
                const auto subcontract = db().select(R"(
                    SELECT B.RECEIPTID, B.RECEIPTNO, T.QUANTITY FROM PJOBORDERPROTE B, PJOBORDERTRANSE T
                    WHERE B.COMPANYID = T.COMPANYID AND B.CPERIODID = T.CPERIODID AND B.RECEIPTID = T.RECEIPTID
                        AND B.COMPANYID = :CI AND T.ROOT = 202 AND T.ROOTID = :ID AND T.ROOTRECEIPTITEMNO = :ITEM)",
                                                     session().CompanyId, entry[6], entry[7]);
                if (!subcontract.rows.empty())
                    tmpRow["PJOBORDERIDE"] = subcontract.rows[0][0];
                produced = entry[8].toDouble();
            }
            return;
        }
    }

    double packed(int lot, int stock, int receipt, int delivery) const {
        return db()
            .scalar("SELECT ISNULL(SUM(QUANTITY), 0) FROM PPACKAGEITEM WHERE COMPANYID = :CI AND "
                    "STOCKLOTSID = :LOT AND STOCKID = :STOCK AND ISNULL(PJOBENTRYID, 0) = :RECEIPT AND "
                    "ISNULL(DELIVERYID, 0) = :DELIVERY",
                    session().CompanyId, lot, stock, receipt, delivery)
            .toDouble();
    }

    void refreshFigures() {
        const double done = packed(tmpRow["STOCKLOTSID"].AsInteger(), tmpRow["STOCKID"].AsInteger(),
                                   tmpRow["PJOBENTRYID"].AsInteger(), tmpRow["DELIVERYID"].AsInteger());
        edtUretilen.setEditValue(formatNumber(produced, "###,##0"));
        edtPaketlenen.setEditValue(formatNumber(done, "###,##0"));
        edtKalan.setEditValue(formatNumber(produced - done, "###,##0"));
    }

    void save() {
        YetkiKontrol(*this, btnKaydet, true);
        tmpRow.UpdateRecord();
        if (tmpRow["STOCKID"].AsInteger() <= 0)
            return void(MsgUyar("Stok Seçiniz"));
        if (tmpRow["STOCKLOTSID"].AsInteger() <= 0)
            return void(MsgUyar("Lot Seçiniz"));
        TfrmPPackage::WeighedPackage weighing{.actId = tmpRow["ACTID"].AsInteger(),
                                              .stockId = tmpRow["STOCKID"].AsInteger(),
                                              .gradeId = tmpRow["GRADEID"].AsInteger(),
                                              .lotId = tmpRow["STOCKLOTSID"].AsInteger(),
                                              .deliveryId = tmpRow["DELIVERYID"].AsInteger(),
                                              .jobOrderId = tmpRow["PJOBORDERID"].AsInteger(),
                                              .subcontractJobOrderId = tmpRow["PJOBORDERIDE"].AsInteger(),
                                              .receiptId = tmpRow["PJOBENTRYID"].AsInteger()};
        if (!edtDara.Text().trimmed().isEmpty())
            weighing.tare = shownNumber(edtDara.Text());
        // The package keeps what the scale weighed, and its line the pieces counted.
        if (!edtAdet.Text().trimmed().isEmpty()) {
            weighing.weight = shownNumber(edtKG.Text());
            weighing.count = std::round(shownNumber(edtAdet.Text()));
        }
        packaging->saveWeighedPackage(weighing);
        refreshFigures();
    }
};

} // namespace

void TfrmPPackage::openWeighingScreen() {
    const Owned<TfrmPPackageScale> form = makeForm<TfrmPPackageScale>(this);
    TfrmPPackageScale& screen = *form;
    screen.packaging = this;
    screen.scale = &scale_;
    screen.ungradedOnly = ungradedOnly_;
    screen.tmpRow["ACTID"] = qryMaster.Active() && !qryMaster.IsEmpty() ? qryMaster["ACTID"].AsInteger() : 0;
    if (!tmpDetail.IsEmpty()) {
        screen.tmpRow["STOCKID"] = tmpDetail["STOCKID"].AsInteger();
        screen.tmpRow["STOCKLOTSID"] = tmpDetail["STOCKLOTSID"].AsInteger();
    }
    screen.ShowModal();
}

} // namespace kavrel
