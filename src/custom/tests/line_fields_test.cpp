// The fields that a company adds to the lines of a document: defined over the lines' grid, typed on a line and
// stored with the document.
#include "core/documents/document_kinds.h"
#include "core/session/clock.h"
#include "custom/fields/field_definitions.h"
#include "forms/cards/card_form.h"
#include "forms/slips/slip_form.h"
#include "platform/data/database.h"
#include "platform/os/error.h"
#include "platform/ui/application.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

class LineFields : public TradingTest {
protected:
    /// Defines the fields over the lines of a saved invoice; the screen closes, as after any change of definitions.
    void define(const std::vector<CardDriver::Entries>& fields) {
        CardDriver invoices = sell("120.001", {{"KALEM", 1, 10}});
        whenShown("TfrmKullaniciAlanlar", [&](Screen shown) {
            CardDriver window(shown);
            for (const CardDriver::Entries& field : fields)
                window.addRow("grdAlanlar", field);
            window.click("btnKaydet");
            answer(Ok).to("Değişiklikler başarıyla kayıt edildi");
            window.click("btnUygula");
        });
        answer(Ok).to("formu kapatıp tekrar açmanızı");
        // Over the prices the lines offer their price menu instead.
        GridView& lines = invoices.form().get<GridView>("DBGDetailBand");
        lines.setFocusedColumn(lines.column("QUANTITY"));
        invoices.chooseFromMenu("DBGDetail", "Firma Tanımlı Alan");
        EXPECT_FALSE(invoices.isOpen());
    }

    /// The stored values of the lines, with the number of the document that each belongs to.
    static QStringList stored(CardDriver& invoice) {
        const TfrmUpKartForm& form = invoice.card();
        return rows("SELECT " + form.MasterAutoIncName + ", ITEMNO, RENK, KOLI FROM USR" + form.DetailUserTable +
                    " ORDER BY ITEMNO");
    }
};

TEST_F(LineFields, AreShownOnTheLinesStoredWithTheInvoiceAndReadBackWhenItIsOpenedAgain) {
    define({{{"alanadi", "renk"}, {"tip", "Metin"}, {"uzunluk", "20"}, {"etiket", "Renk"}},
            {{"alanadi", "koli"}, {"tip", "Tam Sayı"}, {"uzunluk", "4"}, {"etiket", "Koli"}}});

    CardDriver invoice = draft(
        kind::SalesInvoice, "120.001",
        {{"KALEM", 2, 10, {{"USR_RENK", "Kırmızı"}, {"USR_KOLI", "3"}}}, {"KALEM", 1, 12, {{"USR_RENK", "Mavi"}}}});
    const GridView& grid = invoice.form().get<GridView>("DBGDetailBand");
    ASSERT_NE(grid.findColumn("USR_RENK"), nullptr);
    EXPECT_EQ(grid.findColumn("USR_KOLI")->caption(), "Koli");
    invoice.screenshot("line_user_fields");
    invoice.save();
    const int id = invoice.card().masterKey().AsInteger();
    EXPECT_THAT(stored(invoice), ElementsAre(QString("%1|1|Kırmızı|3").arg(id), QString("%1|2|Mavi|").arg(id)));

    // A change is stored in place of what was there, and a line taken away takes its values along.
    invoice.change();
    DataSet& lines = invoice.form().get<DataSet>("tmpDetail");
    lines.Locate("ITEMNO", 2);
    lines.Delete();
    lines.Locate("ITEMNO", 1);
    lines.Edit();
    lines["USR_RENK"] = "Yeşil";
    lines.Post();
    invoice.save();
    EXPECT_THAT(stored(invoice), ElementsAre(QString("%1|1|Yeşil|3").arg(id)));

    invoice.close();
    invoice = openDocuments(kind::SalesInvoice);
    invoice.goTo(invoice.card().MasterAutoIncName, id).click("btnDetayAc");
    EXPECT_THAT(invoice.lines({"ITEMNO", "USR_RENK", "USR_KOLI"}), ElementsAre("1|Yeşil|3"));

    invoice.screenshot("line_user_fields_again");
    answer(Yes).to("Silmek");
    invoice.remove();
    EXPECT_THAT(stored(invoice), ElementsAre());
}

TEST_F(LineFields, AValueThatDoesNotFitOrARequiredOneLeftEmptyIsRefusedOnTheLine) {
    define({{{"alanadi", "koli"}, {"tip", "Tam Sayı"}, {"uzunluk", "4"}, {"etiket", "Koli"}},
            {{"alanadi", "renk"}, {"tip", "Metin"}, {"uzunluk", "20"}, {"etiket", "Renk"}, {"ZORUNLU", "x"}}});
    CardDriver invoice = openDocuments(kind::SalesInvoice);
    invoice.add().enter({{"ACTNO", "120.001"}});
    EXPECT_THAT(
        [&] {
            // A number's cell takes no letter typed, but a paste may bring some.
            setClipboardText("üç");
            invoice.addLine({});
            GridView& lines = invoice.grid("DBGDetail");
            lines.setFocusedColumn(lines.column("USR_KOLI"));
            invoice.press("Ctrl+V");
            lines.grid().commit();
        },
        ThrowsMessage<Error>(HasSubstr("Koli: 'üç' geçerli bir tamsayı değil")));
    invoice.slip().tmpDetail.Cancel();

    expectMessage("Renk - [USR_RENK]   Alanını Boş Geçemezsiniz.");
    DataSet& lines = invoice.slip().tmpDetail;
    enterLine(invoice, {"KALEM", 1, 10, {{"USR_KOLI", "3"}}});
    ASSERT_TRUE(lines.editing());
    lines["USR_RENK"] = "Mor";
    lines.Post();
    EXPECT_FALSE(invoice.save().editing());
    EXPECT_THAT(stored(invoice), ElementsAre(QString("%1|1|Mor|3").arg(invoice.card().masterKey().AsInteger())));
}

TEST_F(LineFields, AValueRefusedInItsCellIsToldOnceAndTheSaveStopsAtTheCell) {
    define({{{"alanadi", "koli"}, {"tip", "Tam Sayı"}, {"uzunluk", "4"}, {"etiket", "Koli"}}});
    CardDriver invoice = draft(kind::SalesInvoice, "120.001", {{"KALEM", 2, 10}});
    expectMessage("Koli: 'üç' geçerli bir tamsayı değil.");
    // A number's cell takes no letter typed, but a paste may bring some.
    setClipboardText("üç");
    invoice.clickCell("DBGDetail", 0, "USR_KOLI").press("Ctrl+V Tab");
    const GridView& lines = invoice.form().get<GridView>("DBGDetailBand");
    EXPECT_EQ(lines.FocusedColumn()->FieldName(), "USR_KOLI") << "the cell keeps the text to be corrected";

    const qsizetype told = messages().size();
    const int invoices = count("INVOICE");
    invoice.save();
    EXPECT_EQ(messages().size(), told) << "told once";
    EXPECT_TRUE(invoice.editing());
    EXPECT_EQ(lines.FocusedColumn()->FieldName(), "USR_KOLI");
    EXPECT_EQ(count("INVOICE"), invoices);

    invoice.press("Esc").type("3\t");
    EXPECT_FALSE(invoice.save().editing());
    EXPECT_THAT(rows("SELECT KOLI FROM USR" + invoice.card().DetailUserTable + " WHERE " +
                         invoice.card().MasterAutoIncName + " = :ID",
                     {invoice.card().masterKey().value()}),
                ElementsAre("3"));
}

TEST_F(LineFields, AFormulaFillsItsFieldFromTheLineWhenTheLineIsPosted) {
    CardDriver invoices = openDocuments(kind::SalesInvoice);
    const QString table = invoices.card().DetailUserTable, key = invoices.card().MasterAutoIncName;
    invoices.close();
    userfields::applyDefinitions(
        {.definedTable = table, .keyColumn = key, .detailMode = true, .description = "Satırlar"},
        {{.name = "KOLI",
          .type = "FLOAT",
          .length = 4,
          .caption = "Koli",
          .formula = "QUANTITY / 4",
          .formulaOrder = 1},
         {.name = "RENK", .type = "NVARCHAR", .length = 20, .caption = "Renk"}});
    CardDriver invoice = sell("120.001", {{"KALEM", 10, 1, {{"USR_RENK", "Mor"}}}});
    EXPECT_THAT(stored(invoice), ElementsAre(QString("%1|1|Mor|2.5").arg(invoice.card().masterKey().AsInteger())));
}

TEST_F(LineFields, TheWizardOfADocumentOffersTheTypesOfItsKind) {
    insert("DOCUMENTTYPE", {{"ROOT", kind::SalesOffer}, {"DOCUMENTTYPEID", 41}, {"DOCUMENTTYPE", "Yurt İçi"}});
    insert("DOCUMENTTYPE", {{"ROOT", kind::SalesInvoice}, {"DOCUMENTTYPEID", 42}, {"DOCUMENTTYPE", "Perakende"}});
    insert("FIELDWFORM", {{"USERID", UserId},
                          {"TABLENAME", QString::number(kind::SalesOffer)},
                          {"QRYNAME", "dbgSorgulaTv"},
                          {"FIELDNAME", "RECEIPTTYPE"},
                          {"WPAGENO", 1},
                          {"WPAGEITEMNO", 1}});
    whenShown("TfrmglbUserDefineForm", [this](Screen shown) {
        QStringList offered;
        for (const ChoiceItem& item : shown.edit("RECEIPTTYPE").choices())
            offered << item.description;
        EXPECT_TRUE(offered.contains("Yurt İçi"));
        EXPECT_FALSE(offered.contains("Perakende")); // an invoice's type
        answer(Yes).to("Vazgeçmek İstediğinize Eminmisiniz?");
        shown.click("btnCancel");
    });
    CardDriver offers = openCard("frmTeklifler", kind::SalesOffer);
    offers.add();
}

TEST_F(LineFields, AnOfferSavedFromItsDraftStoresItsLinesValuesUnderItsKeyAndReplacesThemOnAChange) {
    CardDriver offers = openCard("frmTeklifler", kind::SalesOffer);
    userfields::applyDefinitions({.definedTable = offers.card().DetailUserTable,
                                  .keyColumn = offers.card().MasterAutoIncName,
                                  .detailMode = true,
                                  .description = "Satırlar"},
                                 {{.name = "RENK", .type = "NVARCHAR", .length = 20, .caption = "Renk"},
                                  {.name = "KOLI", .type = "FLOAT", .length = 4, .caption = "Koli"}});
    offers.close();

    CardDriver offer = openCard("frmTeklifler", kind::SalesOffer);
    offer.add().enter({{"ACTNO", "120.001"}});
    enterLine(offer, {"KALEM", 2, 10, {{"USR_RENK", "Kırmızı"}, {"USR_KOLI", "3"}}});
    enterLine(offer, {"KALEM", 1, 12, {{"USR_RENK", "Mavi"}}});
    EXPECT_FALSE(offer.save().editing());
    const int id = offer.card().masterKey().AsInteger();
    EXPECT_THAT(stored(offer), ElementsAre(QString("%1|1|Kırmızı|3").arg(id), QString("%1|2|Mavi|").arg(id)));

    offer.change();
    DataSet& lines = offer.slip().tmpDetail;
    lines.Locate("ITEMNO", 2);
    lines.Delete();
    EXPECT_FALSE(offer.save().editing());
    EXPECT_THAT(stored(offer), ElementsAre(QString("%1|1|Kırmızı|3").arg(id)));
}

TEST_F(LineFields, ALineTakenOverFromAnOrderOrAnOfferWorksOutItsFormula) {
    CardDriver dispatches = openDocuments(kind::SalesDispatch);
    userfields::applyDefinitions({.definedTable = dispatches.card().DetailUserTable,
                                  .keyColumn = dispatches.card().MasterAutoIncName,
                                  .detailMode = true,
                                  .description = "Satırlar"},
                                 {{.name = "KOLI",
                                   .type = "FLOAT",
                                   .length = 4,
                                   .caption = "Koli",
                                   .formula = "QUANTITY / 4",
                                   .formulaOrder = 1}});
    dispatches.close();
    const struct {
        const char *form, *picker, *command;
        int root;
    } sources[]{{"frmOrders", "TfrmOrderSelection", "miSiparis", kind::SalesOrder},
                {"frmTeklifler", "TfrmTeklifSelect", "miTeklif", kind::SalesOffer}};
    for (const auto& source : sources) {
        CardDriver document = openCard(source.form, source.root);
        document.add().enter({{"ACTNO", "120.001"}});
        if (source.root == kind::SalesOrder)
            document.enter({{"DELIVERYDATE", ServerDate().addDays(1).toString("dd.MM.yyyy")}});
        enterLine(document, {"KALEM", 10, 10});
        EXPECT_FALSE(document.save().editing());
        document.close();

        CardDriver dispatch = draft(kind::SalesDispatch, "120.001", {});
        whenShown(source.picker,
                  [](Screen picker) { picker.clickCell("dbgSecilen", 0, "SQUANTITY").type("6\t").click("BtnTamam"); });
        dispatch.chooseFromMenu("DBGDetail", source.command);
        EXPECT_THAT(dispatch.lines({"CARDNO", "QUANTITY", "USR_KOLI"}), ElementsAre("KALEM|6|1,50")) << source.form;
        answer(Yes).to("Çıkmak İstediğinizden");
        dispatch.close();
    }
}

TEST_F(LineFields, ALineTakenOverFromAnOrderAndThenFromItsDispatchKeepsTheFieldsOfItsSource) {
    for (CardDriver documents : {openCard("frmOrders", kind::SalesOrder), openDocuments(kind::SalesDispatch),
                                 openDocuments(kind::SalesInvoice)}) {
        userfields::applyDefinitions({.definedTable = documents.card().DetailUserTable,
                                      .keyColumn = documents.card().MasterAutoIncName,
                                      .detailMode = true,
                                      .description = "Satırlar"},
                                     {{.name = "RENK", .type = "NVARCHAR", .length = 20, .caption = "Renk"}});
        documents.close();
    }
    CardDriver order = openCard("frmOrders", kind::SalesOrder);
    order.add().enter({{"ACTNO", "120.001"}, {"DELIVERYDATE", ServerDate().addDays(1).toString("dd.MM.yyyy")}});
    enterLine(order, {"KALEM", 5, 10, {{"USR_RENK", "Mavi"}}});
    enterLine(order, {"DEFTER", 2, 25, {{"USR_RENK", "Sarı"}}});
    EXPECT_FALSE(order.save().editing());
    whenShown("TfrmSiparisDurum", [](Screen window) {
        EXPECT_THAT(window.rows("dbgSiparisler", {"ITEMNO", "RENK"}), ElementsAre("1|Mavi"));
        EXPECT_EQ(window.grid("dbgSiparisler").column("RENK").caption(), "Renk");
        window.screenshot("order_status_user_fields");
        window.close();
    });
    order.chooseFromMenu("DBGDetail", "miSiparisDurum");

    CardDriver dispatch = draft(kind::SalesDispatch, "120.001", {});
    whenShown("TfrmOrderSelection", [](Screen picker) {
        EXPECT_THAT(picker.rows("dbgSecilen", {"CARDNO", "USR_RENK"}), ElementsAre("KALEM|Mavi", "DEFTER|Sarı"));
        EXPECT_EQ(picker.grid("dbgSecilen").column("USR_RENK").caption(), "Renk");
        picker.clickCell("dbgSecilen", 1, "SEC").clickCell("dbgSecilen", 0, "SEC").click("BtnTamam");
    });
    dispatch.chooseFromMenu("DBGDetail", "miSiparis");
    EXPECT_THAT(dispatch.lines({"CARDNO", "USR_RENK"}), ElementsAre("DEFTER|Sarı", "KALEM|Mavi"));
    EXPECT_FALSE(dispatch.save().editing());

    CardDriver invoice = draft(kind::SalesInvoice, "120.001", {});
    whenShown("TfrmDeliverySelect", [](Screen picker) { picker.clickCell("dbgSecilen", 0, "SEC").click("BtnTamam"); });
    invoice.chooseFromMenu("DBGDetail", "miIrsaliye");
    EXPECT_FALSE(invoice.save().editing());
    const int id = invoice.card().masterKey().AsInteger();
    EXPECT_THAT(rows("SELECT ITEMNO, RENK FROM USR" + invoice.card().DetailUserTable + " WHERE " +
                         invoice.card().MasterAutoIncName + " = :ID ORDER BY ITEMNO",
                     {id}),
                ElementsAre("1|Sarı", "2|Mavi"));
}

/// A dispatch typed by hand is matched to order lines that show the fields added to them.
TEST_F(LineFields, TheOrderLinesThatADispatchIsMatchedToShowTheirFields) {
    CardDriver orders = openCard("frmOrders", kind::SalesOrder);
    userfields::applyDefinitions({.definedTable = orders.card().DetailUserTable,
                                  .keyColumn = orders.card().MasterAutoIncName,
                                  .detailMode = true,
                                  .description = "Satırlar"},
                                 {{.name = "RENK", .type = "NVARCHAR", .length = 20, .caption = "Renk"}});
    orders.close();
    CardDriver order = openCard("frmOrders", kind::SalesOrder);
    order.add().enter({{"ACTNO", "120.001"}, {"DELIVERYDATE", ServerDate().addDays(1).toString("dd.MM.yyyy")}});
    enterLine(order, {"KALEM", 5, 10, {{"USR_RENK", "Mavi"}}});
    EXPECT_FALSE(order.save().editing());

    CardDriver dispatch = issue(kind::SalesDispatch, "120.001", {{"KALEM", 3}});
    whenShown("TfrmOrderMatch", [](Screen window) {
        EXPECT_THAT(window.rows("dbgKaynakDBTV", {"RECEIPTNO", "USR_RENK"}), ElementsAre("103-00001|Mavi"));
        EXPECT_EQ(window.grid("dbgKaynakDBTV").column("USR_RENK").caption(), "Renk");
        window.click("BtnTamam");
    });
    dispatch.change().chooseFromMenu("DBGDetail", "miSiparisEsle");
}

} // namespace
} // namespace kavrel
