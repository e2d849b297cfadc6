#include "documents/barcodes/barcode_lines.h"

#include "core/settings/settings.h"
#include "documents/items/item_ports.h"
#include "documents/slips/money_slip.h"
#include "documents/tests/support/loose_document.h"
#include "forms/slips/slip_ports.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/cards/card_driver.h"

#include <QTest>
#include <gmock/gmock.h>
#include <pty.h>
#include <unistd.h>

namespace kavrel {
namespace {

using testing::ElementsAre;
using namespace firm;

constexpr int Lot = 700;

class TfrmPricedSlip final : public TfrmFISPARACLASS {
    void TmpDetailSatirAlanDegisti(Field& field) override { DetayTutarIslemleri(field); }
};
const RegisterForm<TfrmPricedSlip> registration{"TfrmPricedSlip"};

class BarcodeLines : public CompanyTest {
protected:
    BarcodeLines() {
        seed();
        setParameter("STOCKPRICETYPE_101", QString::number(SalesPrices));
        insert("STOCKLOTS", {{"STOCKLOTSID", Lot}, {"STOCKID", Paper}, {"LOTNO", "L1"}, {"GRADEID", 0}});
        insert("STOCKTRANS", {{"STOCKID", Paper},
                              {"STOCKLOTSID", Lot},
                              {"DEPOTID", MainDepot},
                              {"ROOT", 302},
                              {"ITEMNO", 90},
                              {"TRANSDATE", QDate::currentDate()},
                              {"QENTRY", 8},
                              {"QUANTITY2", 2}});
        TupQuery lotColumns("SELECT * FROM STOCKLOTSTRANS WHERE 1 = 0");
        lots.LoadFromDataSet(lotColumns);
        lots.declare("STOCKID", ftInteger);
        serials.Open();
    }

    static void barcode(const char* code, int stockId, double quantity = 0) {
        insert("STOCKBARCODES", {{"BARCODE", code}, {"STOCKID", stockId}, {"QUANTITY", quantity}});
    }

    /// Into a new line, as the slip does.
    void scan(const QString& code, int depotId = MainDepot) {
        document.lines.Cancel();
        document.startLine({{"STOCKID", 0}, {"BARCODE", code}, {"QUANTITY", 1}, {"DEPOTID", depotId}});
        EXPECT_TRUE(FillLineFromBarcode(document.lines, {.code = code}));
    }

    QStringList lines() const { return rowsOf(document.lines, "STOCKID;BARCODE;QUANTITY"); }

    /// A document that keeps the lots and serials of its lines.
    struct DocumentWithLots : LooseDocument, SlipScreen {
        TupMemoryData& lots = add<TupMemoryData>("tmpStockLots");
        TupMemoryData& serials = add<TupMemoryData>("tmpStockSeries").with({{"STOCKSERIESID", ftInteger}});
        void TmpDetailSatirAlanDegisti(Field&) override {}
        DataSet* lotRows() override { return &lots; }
        DataSet* serialRows() override { return &serials; }
    } document;
    TupMemoryData& lots = document.lots;
    TupMemoryData& serials = document.serials;
};

TEST_F(BarcodeLines, EachKindOfCodeFindsItsStockAndRepeatsAddUp) {
    setParameter("BARKODBASLANGICIMIKTARLI", "27,28");
    setParameter("BARKODMIKTARBOLENI", "10,1000");
    barcode("869001", Pen, 12);
    barcode("2800042", Paper);
    insert("STOCKLOTS", {{"STOCKLOTSID", 701}, {"STOCKID", Paper}, {"LOTNO", "DEFTER"}});
    insert("ACTSTOCKCONT",
           {{"ACTID", Customer}, {"STOCKID", Pen}, {"STOCKCODEACT", "K-1"}, {"CONTSTARTDATE", QDate(2026, 1, 1)}});
    for (const char* code : {"869001", "2800042015007", "DEFTER", "869001", "K-1"})
        scan(code);
    FillLineFromBarcode(document.lines,
                        {.code = "DEFTER", .fromWindow = true, .quantity = 3, .weight = 2.5, .newLine = true});
    EXPECT_THAT(lines(), ElementsAre("41|869001|24", "43|2800042|1.5", "42|DEFTER|1", "41|K-1|1", "42|DEFTER|2.5"));

    db().execute("UPDATE STOCK SET STATUS = 3");
    expectMessage("Stok Bulunamadı");
    EXPECT_THROW(scan("869001"), Abort);
    EXPECT_EQ(valuesOf(document.lines, "BARCODE"), "");
}

TEST_F(BarcodeLines, ACountScreenCountsWhatIsScanned) {
    document.Tag = 325;
    document.lines.declare("QUANTITYCOUNT", ftFloat);
    barcode("869001", Pen);
    scan("869001");
    scan("869001");
    EXPECT_THAT(rowsOf(document.lines, "STOCKID;QUANTITYCOUNT"), ElementsAre("41|2"));
}

TEST_F(BarcodeLines, ALotBringsItsBalanceAndNoMore) {
    expectMessage("Lota ait bakiye olmadığından satır silindi!");
    scan("L1", BranchDepot);
    scan("L1");
    EXPECT_THAT(lines(), ElementsAre("43|700|8"));
    EXPECT_THAT(rowsOf(lots, "STOCKLOTSID;DEPOTID;QUANTITY;QUANTITY2"), ElementsAre("700|31|8|2"));

    expectMessage("Lot Miktarı yetersiz!");
    EXPECT_THROW(FillLineFromBarcode(document.lines, {.code = "700", .fromWindow = true}), Abort);

    insert("STOCKLOTSBLOCK", {{"STOCKLOTSBLOCKID", 4}, {"STOCKLOTSID", Lot}, {"STATUS", 2}, {"DESCRIPTION", "Nemli"}});
    expectMessage("Seçtiğiniz Lot4 ref nolu Blokaj Fişi ile\r\"Nemli\" nedeniyle Bloke edilmiştir");
    FillLineFromBarcode(document.lines, {.code = "L1"});
    EXPECT_THAT(lines(), ElementsAre("43|700|8"));
}

TEST_F(BarcodeLines, ASerialNumberGoesOnADocumentOnce) {
    insert("STOCKSERIES", {{"STOCKID", Pen}, {"STOCKSERIESID", 9}, {"SERIESNO", "SN9"}, {"STATUS", 2}});
    scan("SN9");
    EXPECT_EQ(bulunanStokSeriNo, "SN9");

    serials.append({{"STOCKSERIESID", 9}});
    expectMessage("Seri eklenmiş");
    EXPECT_THROW(scan("SN9"), Abort);
    EXPECT_THAT(lines(), ElementsAre("41||1"));
    EXPECT_EQ(bulunanStokSeriNo, "");
}

TEST_F(BarcodeLines, ASlipPricesTheScannedLineAndWaitsForTheNextScan) {
    barcode("869001", Pen);
    auto slip = openCard("frmPricedSlip", 101);
    DataSet& line = slip.add().slip().tmpDetail;
    for (int scans = 0; scans < 2; ++scans)
        slip.slip().BarcodeDegisimi("869001");
    EXPECT_EQ(line.State(), dsInsert);
    line.Cancel();
    EXPECT_THAT(rowsOf(line, "STOCKNO;QUANTITY;PRICE;TOTAL"), ElementsAre("KALEM|2|10|20"));
}

TEST_F(BarcodeLines, AVariantIsReplacedByTheLinesOfItsWindow) {
    struct Window : VariantEntry {
        std::vector<AssortmentContents::Share> ask(int stockId, int) override {
            EXPECT_EQ(stockId, Paper);
            return {{Pen, 3}, {Notebook, 2}};
        }
    };
    const Override restore(variantEntry, variantEntry);
    variantEntry.connect<Window>();
    db().execute("UPDATE STOCK SET MATRIXSTOCKID = :MAIN WHERE STOCKID <> :MAIN", Paper);

    auto slip = openCard("frmPricedSlip", 101);
    DataSet& line = slip.add().slip().tmpDetail;
    line.Append();
    EXPECT_THROW(line["STOCKID"] = Pen, Abort);
    EXPECT_THAT(rowsOf(line, "STOCKNO;QUANTITY;TOTAL"), ElementsAre("KALEM|3|30", "DEFTER|2|50"));
}

/// The barcode window, with a scale played by a pseudo-terminal.
class BarcodeWindowWithScale : public BarcodeLines {
protected:
    BarcodeWindowWithScale() {
        barcode("869001", Pen);
        char name[64] = {};
        EXPECT_EQ(openpty(&scale, &line, name, nullptr, nullptr), 0);
        IniWriteString("ComPortSetCT", "TeraziVar", "E");
        IniWriteString("ComPortSetCT", "PortNo", name);
        IniWriteString("GORUNUM", "BarkodGirisStokBirlestir", "E");
    }
    ~BarcodeWindowWithScale() override {
        if (window().isOpen())
            window().click("BTNKapat");
        ::close(line);
        if (scale >= 0)
            ::close(scale);
    }

    Screen open() {
        barcodeWindow->ShowBarcodeEntryForm(document.lines, QPoint(100, 700));
        return window();
    }
    static Screen window() {
        for (Form* form : allForms())
            if (form->ClassName() == "TfrmBarkodGiris")
                return Screen(*form);
        return Screen(*allForms().front());
    }
    /// What the scale sends, once the program has read it.
    void send(const QByteArray& bytes) {
        EXPECT_EQ(::write(scale, bytes.data(), bytes.size()), bytes.size());
        settleTerminal(line);
    }
    /// Pulls the scale's line out, and waits until the window has noticed.
    void unplug(Screen& shown) {
        ::close(std::exchange(scale, -1));
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown.text("lblTerazi").contains("kesildi"); }, 10000));
    }
    void scanInWindow(Screen& shown, const QString& code) { shown.focus("edtBarkodNo").type(code).press("Return"); }

    int scale = -1, line = -1;
};

TEST_F(BarcodeWindowWithScale, AWeighedScanTakesTheWeightOfTheLastGoodFrame) {
    Screen shown = open();
    send("ST,001250\x03");
    EXPECT_EQ(shown.text("cxKg"), "12,50");
    shown.screenshot("barcode_window_scale");
    scanInWindow(shown, "869001");
    EXPECT_THAT(lines(), ElementsAre("41|869001|12.5"));

    // A garbled frame and a stalled one leave no weight behind; the window says why.
    send("ST,0A1250\x03");
    EXPECT_EQ(shown.text("cxKg"), "");
    EXPECT_THAT(shown.text("lblTerazi").toStdString(), testing::HasSubstr("okunamayan"));
    send("ST,00");
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.text("lblTerazi").contains("tamamlanmadı"); }, 10000));
    send("1250\x03");
    EXPECT_EQ(shown.text("cxKg"), "") << "the rest of a stalled frame is no weight";
}

TEST_F(BarcodeWindowWithScale, AnUnpluggedScaleIsNoticedAndManualEntryGoesOn) {
    Screen shown = open();
    send("ST,000500\x03");
    EXPECT_EQ(shown.text("cxKg"), "5,00");
    unplug(shown);
    EXPECT_EQ(shown.text("cxKg"), "");
    shown.press("F8");
    scanInWindow(shown, "869001");
    scanInWindow(shown, "869001");
    EXPECT_THAT(lines(), ElementsAre("41|869001|2")) << "merged, as the setting says";
}

TEST_F(BarcodeWindowWithScale, EachDocumentScansIntoItsOwnWindow) {
    const auto windows = [] {
        std::vector<Form*> shown;
        for (Form* form : allForms())
            if (form->ClassName() == "TfrmBarkodGiris")
                shown.push_back(form);
        return shown;
    };
    IniWriteString("ComPortSetCT", "TeraziVar", "H");
    Screen first = open();
    EXPECT_EQ(&open().form(), &first.form()) << "the same document keeps its window";
    EXPECT_EQ(windows().size(), 1);

    LooseDocument other;
    barcodeWindow->ShowBarcodeEntryForm(other.lines, QPoint(100, 700));
    ASSERT_EQ(windows().size(), 2);
    Screen second(*(windows()[0] == &first.form() ? windows()[1] : windows()[0]));
    scanInWindow(second, "869001");
    EXPECT_THAT(rowsOf(other.lines, "STOCKID;BARCODE"), ElementsAre("41|869001"));
    EXPECT_TRUE(lines().isEmpty()) << "nothing of the other document's scans";
    second.click("BTNKapat");
}

TEST_F(BarcodeWindowWithScale, APortThatDoesNotOpenIsToldAndTheMergingTickIsKept) {
    IniWriteString("ComPortSetCT", "PortNo", "/dev/kavrel-no-such-scale");
    expectMessage("Port Açılışı Gerçekleşmedi");
    Screen shown = open();
    shown.click("cbBirlestirme").click("BTNKapat");
    EXPECT_EQ(IniReadString("GORUNUM", "BarkodGirisStokBirlestir"), "H");

    IniWriteString("ComPortSetCT", "TeraziVar", "H");
    shown = open();
    scanInWindow(shown, "869001");
    scanInWindow(shown, "869001");
    EXPECT_THAT(lines(), ElementsAre("41|869001|1", "41|869001|1"));
    shown.focus("edtFiyat").type("12,5");
    EXPECT_EQ(shown.text("edtFiyat"), "125");
}

} // namespace
} // namespace kavrel
