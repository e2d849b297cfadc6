#include "documents/items/item_document.h"
#include "edocuments/incoming/dispatch_references.h"
#include "edocuments/incoming/document_viewer.h"
#include "edocuments/purchases/purchase_from_edocument.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/edocuments/e_document_test.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

constexpr int Dispatch = 501;

/// An invoice of five pens whose goods came with one booked dispatch: three pens, two pens and four notebooks.
class DispatchPicking : public EDocumentTest {
protected:
    DispatchPicking() {
        db().execute("UPDATE ACT SET TAXNO = '4567890123' WHERE ACTID = :ID", firm::Supplier);
        insert("DELIVERY", {{"RECEIPTID", Dispatch},
                            {"TRANSTYPE", 202},
                            {"RECEIPTNO", "IRS-1"},
                            {"DOCUMENTNO", "A 17"},
                            {"ACTID", firm::Supplier},
                            {"STATUS", 2},
                            {"TRANSDATE", QDate(2026, 3, 2)}});
        const std::vector<std::pair<int, double>> lines{{firm::Pen, 3}, {firm::Pen, 2}, {firm::Notebook, 4}};
        int item = 0;
        for (const auto& [stock, quantity] : lines)
            insert("DELIVERYITEM",
                   {{"RECEIPTID", Dispatch}, {"ITEMNO", ++item}, {"STOCKID", stock}, {"QUANTITY", quantity}});
        tables.qBaslik_.append({{"faturaId", "cccccccc-1111-2222-3333-444444444444"},
                                {"faturaNo", "ABC2026000000009"},
                                {"faturaTuru", "TICARIFATURA"},
                                {"paraBirimi", "TRY"}});
        tables.qSatici_.append(
            {{"unvan", "Cem Kağıtçılık"}, {"vergiNo", "4567890123"}, {"saticiACTID", firm::Supplier}});
        tables.qIrsaliyeler_.append({{"ID", "IRS-1"}});
        tables.qDetay_.append({{"siraNo", 1}, {"urunAdi", "Kalem"}, {"miktar", 5.0}, {"birimFiyat", 10.0}});
    }

    int view() { return eDocumentViewer->show({tables, "cccccccc-1111-2222-3333-444444444444", {}, {}}); }

    DocumentTables tables;
};

TEST_F(DispatchPicking, AnInvoiceLineIsPickedFromTheDispatchLinesThatCoverItsQuantity) {
    whenShown("TfrmEBelgeGoster", [this](Screen viewer) {
        whenShown("TfrmEFaturaIrsaliyeSec", [](Screen picker) {
            EXPECT_THAT(picker.rows("dbgIrsaliye", {"DOCUMENTNO", "STOCKNO", "QUANTITY"}),
                        ElementsAre("A 17|KALEM|3", "A 17|KALEM|2", "A 17|DEFTER|4"));
            picker.clickCell("dbgIrsaliye", 0, "Checked");
            EXPECT_FALSE(picker.control("btnUygula").Enabled()); // three of five
            picker.clickCell("dbgIrsaliye", 2, "Checked");
            EXPECT_TRUE(picker.control("btnUygula").Enabled());
            picker.clickCell("dbgIrsaliye", 2, "Checked");
            picker.clickCell("dbgIrsaliye", 1, "Checked");
            EXPECT_EQ(picker.text("lbToplam"), "Gereken Miktar: 5    Seçilen Miktar: 5");
            picker.screenshot("dispatch_picking");
            picker.click("btnUygula");
        });
        viewer.clickCell("gridDetay", 0, "IRSALIYENO").press("Ctrl+Enter");
        EXPECT_THAT(viewer.rows("gridDetay", {"CARDNO", "IRSALIYENO"}),
                    ElementsAre("KALEM|{\"A 17:1:3:501:IRS-1\";\"A 17:2:2:501:IRS-")); // cut to 40
        // Opened again, the picker shows the line's stock and ticks what was picked; closing it changes nothing.
        whenShown("TfrmEFaturaIrsaliyeSec", [](Screen picker) {
            EXPECT_THAT(picker.rows("dbgIrsaliye", {"ITEMNO", "Checked"}), ElementsAre("1|Evet", "2|Evet"));
            picker.click("btnKapat");
        });
        viewer.clickCell("gridDetay", 0, "IRSALIYENO").press("Ctrl+Enter");
        viewer.click("actFaturaKabulEt");
    });
    EXPECT_EQ(view(), mrYes);
    const QString picked = tables.qDetay_["SelectedIrsaliyeList"].AsString();
    EXPECT_EQ(picked, "\"A 17:1:3:501:IRS-1\";\"A 17:2:2:501:IRS-1\"");
    const TIrsRecList references = ParseIrsRecList(picked);
    ASSERT_EQ(references.size(), 2u);
    EXPECT_EQ(references[1].fDocumnetNo, "A 17");
    EXPECT_EQ(references[1].fItemNo, 2);
    EXPECT_EQ(references[1].fQuantity, 2);
    EXPECT_EQ(references[1].fReceiptID, Dispatch);
    EXPECT_EQ(tables.qDetay_["STOCKID"].AsInteger(), firm::Pen);
}

TEST_F(DispatchPicking, ADispatchThatIsNotLinkedToABookedOneIsToBeLinkedFirst) {
    seedDocuments([&] { db().execute("UPDATE DELIVERY SET STATUS = 3 WHERE RECEIPTID = :ID", Dispatch); });
    whenShown("TfrmEBelgeGoster", [this](Screen viewer) {
        expectMessage("İrsaliye ile eşleştirme eksik görünüyor\nEşleştirmeyi yapınız");
        viewer.clickCell("gridDetay", 0, "IRSALIYENO").press("Ctrl+Enter");
        viewer.click("BitBtnKapat");
    });
    view();
    EXPECT_TRUE(tables.qDetay_["SelectedIrsaliyeList"].AsString().isEmpty());
}

/// The columns of each row of a table, joined as a grid's rows are.
QStringList rowsOf(DataSet& table, const QStringList& columns) {
    QStringList found;
    for (DataSet& row : table) {
        QStringList values;
        for (const QString& column : columns)
            values << row[column].AsString();
        found << values.join('|');
    }
    return found;
}

// An invoice that names its dispatches takes its lines from them: its own lines wait beside it, and the dispatch lines
// that a line was picked from are linked to the invoice.
TEST_F(DispatchPicking, AnInvoiceThatNamesItsDispatchesKeepsItsLinesAsideAndLinksThePickedDispatchLines) {
    tables.qBaslik_.Edit();
    tables.qBaslik_["faturaTipi"] = "SATIS";
    tables.qBaslik_["faturaTarihi"] = "2026-03-05";
    tables.qBaslik_.Post();
    tables.qDetay_.Edit();
    tables.qDetay_["STOCKID"] = firm::Pen;
    tables.qDetay_["birimKodu"] = "C62";
    tables.qDetay_["SelectedIrsaliyeList"] = "\"A 17:1:3:501:IRS-1\";\"A 17:2:2:501:IRS-1\"";
    tables.qDetay_.Post();
    // Once it has its account, the shown invoice offers the dispatches that it names.
    whenShown("TfrmDeliverySelect", [](Screen picker) { picker.close(); });
    whenShown("TfrmFaturalar", [this](Screen invoice) {
        auto& document = invoice.as<TfrmFISPARAMIKTARCLASS>();
        EXPECT_EQ(invoice.text("DOCUMENTNO"), "ABC2026000000009");
        EXPECT_THAT(document.eInvWithDespatches, ElementsAre(Value("IRS-1")));
        EXPECT_EQ(document.tmpDetail.RecordCount(), 0);
        auto* aside = dynamic_cast<TupMemoryData*>(document.FindComponent("_tmpDetail"));
        ASSERT_NE(aside, nullptr);
        EXPECT_THAT(rowsOf(*aside, {"STOCKID", "QUANTITY", "CURRPRICE", "DESCRIPTION"}),
                    ElementsAre(QString("%1|5|10|Kurşun Kalem").arg(firm::Pen)));
        EXPECT_THAT(rowsOf(document.tmpDeliveryTrans, {"RECEIPTID", "ITEMNO", "QUANTITY", "ROOT", "ROOTRECEIPTITEMNO"}),
                    ElementsAre("501|1|3|201|1", "501|2|2|201|1")); // both billed by the one line
        answer(Yes).to("Yapılan Değişiklikler İptal edilecek");
        invoice.close();
    });
    EXPECT_EQ(BelgeyiFiseAktar(tables, dteInvoice, {}, "cccccccc-1111-2222-3333-444444444444", nullptr), -1);
    EXPECT_EQ(count("INVOICE"), 0);
}

// A picked dispatch line is linked to the invoice's line that bills it, whichever of its lines that is.
TEST_F(DispatchPicking, APickedDispatchLineIsLinkedToTheInvoiceLineThatBillsIt) {
    tables.qBaslik_.Edit();
    tables.qBaslik_["faturaTipi"] = "SATIS";
    tables.qBaslik_["faturaTarihi"] = "2026-03-05";
    tables.qBaslik_.Post();
    tables.qDetay_.Edit();
    tables.qDetay_["STOCKID"] = firm::Notebook;
    tables.qDetay_["birimKodu"] = "C62";
    tables.qDetay_.Post();
    tables.qDetay_.append({{"siraNo", 2},
                           {"urunAdi", "Kalem"},
                           {"miktar", 5.0},
                           {"birimFiyat", 10.0},
                           {"STOCKID", firm::Pen},
                           {"birimKodu", "C62"},
                           {"SelectedIrsaliyeList", "\"A 17:1:3:501:IRS-1\";\"A 17:2:2:501:IRS-1\""}});
    whenShown("TfrmDeliverySelect", [](Screen picker) { picker.close(); });
    whenShown("TfrmFaturalar", [this](Screen invoice) {
        auto& document = invoice.as<TfrmFISPARAMIKTARCLASS>();
        auto* aside = dynamic_cast<TupMemoryData*>(document.FindComponent("_tmpDetail"));
        ASSERT_NE(aside, nullptr);
        EXPECT_THAT(rowsOf(*aside, {"ITEMNO", "STOCKID"}),
                    ElementsAre(QString("1|%1").arg(firm::Notebook), QString("2|%1").arg(firm::Pen)));
        EXPECT_THAT(rowsOf(document.tmpDeliveryTrans, {"RECEIPTID", "ITEMNO", "ROOTRECEIPTITEMNO"}),
                    ElementsAre("501|1|2", "501|2|2"));
        answer(Yes).to("Yapılan Değişiklikler İptal edilecek");
        invoice.close();
    });
    EXPECT_EQ(BelgeyiFiseAktar(tables, dteInvoice, {}, "cccccccc-1111-2222-3333-444444444444", nullptr), -1);
}

// The lines of an e-invoice in a foreign currency take the rate that it states, or else the one that the invoice takes
// for its day.
TEST_F(DispatchPicking, TheLinesOfAForeignInvoiceTakeItsStatedRateOrElseTheRateOfItsDay) {
    tables.qIrsaliyeler_.EmptyTable();
    tables.qDetay_.Edit();
    tables.qDetay_["STOCKID"] = firm::Pen;
    tables.qDetay_["birimKodu"] = "C62";
    tables.qDetay_.Post();
    // Opened from the desk of incoming e-invoices, whose documents keep the rates that they state.
    Component desk;
    desk.Tag = 961;
    for (const auto& [stated, rate] : {std::pair{"", firm::UsdRate}, {"38.5", 38.5}}) {
        tables.qBaslik_.Edit();
        tables.qBaslik_["faturaTipi"] = "SATIS";
        // The day of the period's first rate.
        tables.qBaslik_["faturaTarihi"] = session().glbPeriodStart.date().toString("yyyy-MM-dd");
        tables.qBaslik_["paraBirimi"] = "USD";
        tables.qBaslik_["dovizCarpan"] = stated;
        tables.qBaslik_.Post();
        whenShown("TfrmFaturalar", [this, rate](Screen invoice) {
            auto& document = invoice.as<TfrmFISPARAMIKTARCLASS>();
            EXPECT_EQ(document.qryMaster["CURRCODE"].AsString(), "USD");
            EXPECT_DOUBLE_EQ(document.qryMaster["CURREXC"].AsFloat(), rate);
            EXPECT_THAT(rowsOf(document.tmpDetail, {"CURREXC", "CURRPRICE", "QUANTITY"}),
                        ElementsAre(QString("%1|10|5").arg(rate)));
            answer(Yes).to("Yapılan Değişiklikler İptal edilecek");
            invoice.close();
        });
        EXPECT_EQ(BelgeyiFiseAktar(tables, dteInvoice, {}, "cccccccc-1111-2222-3333-444444444444", &desk), -1);
    }
}

} // namespace
} // namespace kavrel
