#include "core/data/transactions.h"
#include "documents/items/carriage.h"
#include "documents/items/e_document_port.h"
#include "documents/items/item_document.h"
#include "documents/saving/document_save.h"
#include "documents/saving/document_tables.h"
#include "documents/saving/document_withdraw.h"
#include "documents/saving/tests/draft_fixture.h"
#include "platform/ui/screen.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Stands for the e-document module, and notes what it is told to send.
struct Desk final : EDocumentHandling {
    std::optional<RegisteredUser> registered;
    std::vector<RegisteredUser> mailboxes;
    QStringList sent;
    bool zeroVat = false; ///< a line without VAT and the header without an exemption
    std::optional<ProviderSeries> provider = ProviderSeries{.fromGroup = true};
    bool laterInSeries = false; ///< the series has a document of a later date

    void addMenuItems(Document&) override {}
    void eIrsaliyeAlanlariniDoldur(Document&) override {}
    void despatchTimeChanged(Document&) override {}
    void SetDocumentTypeByAccount(Document&) override {}
    QString CheckEDispatchRegistration(Document& document, const QString&, TupQuery&) override {
        return document.headerCardName().AsString();
    }
    std::optional<RegisteredUser> findRegisteredUser(const QString&, TDocumentType) override { return registered; }
    std::vector<RegisteredUser> registeredMailboxes(const QString&) override { return mailboxes; }
    std::optional<ProviderSeries> defaultProvider(TDocumentType) override { return provider; }
    bool CheckSeriesDateOrder(Document&, const QString&, const QString&) override { return laterInSeries; }
    bool HasZeroVatWithoutExemption(Document&) override { return zeroVat; }
    bool IsEDocumentLocked(Document&, int) override { return false; }
    void SendeInvoice(Document& document) override {
        EXPECT_FALSE(InTransaction());
        sent << document.qryMaster["RECEIPTNO"].AsString();
    }
    void SendEDispatch(Document& document) override { SendeInvoice(document); }
    void SendEProducerReceipt(Document& document, bool) override { SendeInvoice(document); }
};

class EInvoiceEntry : public TradingTest {
protected:
    EInvoiceEntry() {
        session().iseDocCompany = true;
        insert("EINVENTEGRATOR", {{"ENTEGRATORCODE", "DTP"}, {"EFATURAREGISTERDATE", QDate(2020, 1, 1)}});
        insert("EINVENTEGRATOR",
               {{"UNIID", 2}, {"ENTEGRATORCODE", "DTP_eIrsaliye"}, {"EIRSALIYEREGISTERDATE", QDate(2020, 1, 1)}});
        db().execute("UPDATE ACT SET EFATURA = 1, GIBETIKET = 'urn:mail:pk' WHERE ACTID = :ID", firm::Customer);
        setDocumentType(101, {{"EFAT", true}, {"ESERI", "KVR"}});
        setDocumentType(102, {{"EDESPATCH", true}, {"ESERI", "IRS"}});
    }
    ~EInvoiceEntry() override { eDocumentHandling.disconnect(); }

    static QString firstOf(const QString& series) {
        return series + QString::number(QDate::currentDate().year()) + "000000001";
    }

    /// Saves the sale as an import saves it: "saved", or why it is refused, which leaves nothing stored.
    QString imported(DocumentDraft sale) {
        sale.origin = DraftOrigin::Import;
        const QString table = DocumentTables::of(sale.kind).header;
        const int stored = count(table, "1 = 1");
        try {
            saveDocument(sale);
        } catch (const SaveRefused& refused) {
            EXPECT_EQ(count(table, "1 = 1"), stored);
            return refused.message();
        }
        return "saved";
    }

    Desk& desk = eDocumentHandling.connect<Desk>();
};

TEST_F(EInvoiceEntry, AnInvoiceIsSentOnlyOnceItIsCommittedAndThenLocked) {
    auto invoice = draft(101, "120.001", {{"KALEM", 1}});
    db().execute("CREATE TRIGGER REFUSE ON ACTTRANS AFTER INSERT AS RAISERROR('Kilitli', 16, 1)");
    expectMessage("Entegrasyonda Oluşan Uyarı");
    expectMessage("İşlem Sırasında Hata");
    invoice.save();
    EXPECT_THAT(desk.sent, IsEmpty());
    EXPECT_EQ(invoice.text("RECEIPTNO"), "");

    db().execute("DROP TRIGGER REFUSE");
    invoice.save();
    EXPECT_THAT(desk.sent, ElementsAre(firstOf("KVR")));

    {
        const DocumentSeeding seeding;
        db().execute("UPDATE INVOICE SET EINVGUID = 'x'");
    }
    session().EInvoiceAuth = false;
    invoice.change();
    EXPECT_FALSE(invoice.control("ACTNO").usable());
    EXPECT_FALSE(invoice.grid("DBGDetail").canEdit());
}

TEST_F(EInvoiceEntry, WhatTheNumberOfAnEDocumentNeedsIsCheckedBeforeItsSaveWhichARefusalLeavesUndone) {
    db().execute("UPDATE ACT SET EFATURA = 1, GIBETIKET = 'urn:mail:sp', TAXNO = '1234567890', TAXOFFICE = 'Ulus' "
                 "WHERE ACTID = :ID",
                 firm::Supplier);
    setDocumentType(204, {{"EARS", true}, {"ESERI", "KVR"}});
    auto refund = draft(204, "320.001", {{"KALEM", 1, 10}});
    expectMessage("EFatura Müşterisine EFatura Evrak Türü Seçiniz");
    EXPECT_TRUE(refund.save().editing());
    setDocumentType(204, {{"EFAT", true}, {"EARS", false}});

    desk.provider.reset();
    expectMessage("e-Fatura Provider atanmamış!");
    EXPECT_TRUE(refund.save().editing());
    desk.provider = ProviderSeries{.fromGroup = true};
    desk.laterInSeries = true;
    EXPECT_TRUE(refund.save().editing());
    EXPECT_EQ(count("INVOICE", "1 = 1"), 0);
    EXPECT_THAT(desk.sent, IsEmpty());

    desk.laterInSeries = false;
    EXPECT_FALSE(refund.save().editing());
    EXPECT_THAT(rows("SELECT RECEIPTNO FROM INVOICE"), ElementsAre(firstOf("KVR")));
}

TEST_F(EInvoiceEntry, AnEArchiveSaleWithoutVatNeedsAnExemptionBeforeItTakesItsNumber) {
    insert("EINVENTEGRATOR",
           {{"UNIID", 3}, {"ENTEGRATORCODE", "DTP_eArsiv"}, {"EARSIVREGISTERDATE", QDate(2020, 1, 1)}});
    db().execute("UPDATE ACT SET EFATURA = 0, TCNO = '10000000146' WHERE ACTID = :ID", firm::Customer);
    setDocumentType(101, {{"EFAT", false}, {"EARS", true}, {"ESERI", "ARS"}});
    auto invoice = draft(101, "120.001", {{"KALEM", 1}});
    desk.zeroVat = true;
    expectMessage("0 KDV için bir istisna nedeni belirtmelisiniz.");
    EXPECT_TRUE(invoice.save().editing());
    EXPECT_EQ(count("INVOICE", "1 = 1"), 0);

    desk.zeroVat = false;
    EXPECT_FALSE(invoice.save().editing());
    EXPECT_THAT(rows("SELECT RECEIPTNO, SALESTYPE FROM INVOICE"), ElementsAre(firstOf("ARS") + "|5"));
    EXPECT_THAT(desk.sent, ElementsAre(firstOf("ARS")));
}

TEST_F(EInvoiceEntry, AnImportedEArchiveSaleIsRefusedALastStockLineWithoutUnitAsItsScreenRefusesIt) {
    insert("EINVENTEGRATOR",
           {{"UNIID", 3}, {"ENTEGRATORCODE", "DTP_eArsiv"}, {"EARSIVREGISTERDATE", QDate(2020, 1, 1)}});
    const int unit = SqlSelectInt("SELECT MIN(UNITID) FROM STOCKUNIT");
    ASSERT_GT(unit, 0);
    DocumentDraft draft;
    const auto sale = [&](bool lastHasUnit) -> DocumentDraft& {
        draft = drafts::draftOf(101, firm::Customer, {{firm::Pen, 2, 10}, {firm::Notebook, 1, 5}});
        draft.origin = DraftOrigin::Import;
        draft.lines[0]["UNITID"] = unit;
        if (lastHasUnit)
            draft.lines[1]["UNITID"] = unit;
        return draft;
    };
    // An e-invoice user's invoice is no e-archive invoice: its line may go without unit, as on the screen.
    EXPECT_GT(saveDocument(sale(false)).id, 0);

    db().execute("UPDATE ACT SET EFATURA = 0, TCNO = '10000000146' WHERE ACTID = :ID", firm::Customer);
    const int stored = count("INVOICE", "1 = 1");
    try {
        saveDocument(sale(false));
        ADD_FAILURE() << "saved";
    } catch (const SaveRefused& refusal) {
        EXPECT_EQ(refusal.message(),
                  "Stoğun Ana Birimi tanımlanmamış.\r\neArşiv Fatura gönderiminde tanımlamalak zorunludur.");
    }
    EXPECT_EQ(count("INVOICE", "1 = 1"), stored);
    EXPECT_GT(saveDocument(sale(true)).id, 0);
}

// The screen refuses it before the save; an import, the staged posting and a conversion are refused by the save.
TEST_F(EInvoiceEntry, ASaleByCodeWithALineWithoutVatNeedsTheReasonOfItsExemptionOnItsHeader) {
    insert("EXPREV", {{"EXPREVID", 7}, {"EXPREVNO", "600.01"}, {"EXPREVNAME", "Navlun Geliri"}});
    const auto refusal = [&](const char* reason, const Record& lastLine) {
        DocumentDraft sale = drafts::draftOf(101, firm::Customer, {{firm::Pen, 2, 10}});
        sale.header["EXCLUDEREASON"] = reason;
        sale.lines.push_back(lastLine);
        return imported(sale);
    };
    const Record taxed = drafts::lineOf(firm::Notebook, 1, 5);
    const Record untaxed = Record(taxed).set("VAT", 0);
    const Record income{{"ACTIONCODE", "EXPREV"}, {"EXPREVID", 7}, {"QUANTITY", 1}, {"PRICE", 50}, {"VAT", 0}};
    const QString refused = "İstisna nedeni boş geçilemez.";
    EXPECT_EQ(refusal("", untaxed), refused);
    EXPECT_EQ(refusal("   ", untaxed), refused);
    EXPECT_EQ(refusal("", income), refused);
    EXPECT_EQ(refusal("", taxed), "saved");
    EXPECT_EQ(refusal("351", untaxed), "saved");
}

// As its screen asks them, in the same order, of a sale that code saves.
TEST_F(EInvoiceEntry, AnImportedSaleStatesWhatTheTaxOfficeAsksOfThePublicSectorAnExportATravellerAndTheSocialSecurity) {
    const auto refusal = [&](const std::vector<std::pair<QString, Value>>& columns) {
        DocumentDraft sale = drafts::draftOf(101, firm::Customer, {{firm::Pen, 2, 10}});
        sale.lines[0]["VAT"] = 0;
        sale.header["EXCLUDEREASON"] = "301";
        for (const auto& [column, value] : columns)
            sale.header[column] = value;
        return imported(sale);
    };
    const std::vector<std::pair<QString, Value>> traveller{
        {"EXWITHPASSENGER", true}, {"PASSANGERFIRSTNAME", "Anna"}, {"PASSANGERFAMILYNAME", "Berg"},
        {"NATIONALITYID", "DE"},   {"PASSPORTNO", "C01"},          {"PASSPORTDATE", QDate(2020, 2, 1)}};
    const auto with = [](std::vector<std::pair<QString, Value>> columns, std::pair<QString, Value> added) {
        columns.push_back(std::move(added));
        return columns;
    };
    // An e-invoice has one currency.
    DocumentDraft inDollars = drafts::draftOf(101, firm::Customer, {{firm::Pen, 1, 10}, {firm::Notebook, 1, 5}});
    inDollars.header["CURRCODE"] = "USD";
    inDollars.header["CURREXC"] = 30;
    inDollars.lines[0]["CURRCODE"] = "usd";
    inDollars.lines[0]["CURREXC"] = 30;
    EXPECT_EQ(imported(inDollars),
              "EFatura'da Başlıkta seçtiğniz döviz türü ile detayda belirtilen döviz türü aynı döviz türü olmalıdır.");
    inDollars.lines[1]["CURRCODE"] = "USD";
    inDollars.lines[1]["CURREXC"] = 30;
    EXPECT_EQ(imported(inDollars), "saved");

    DocumentDraft toThePublic = drafts::draftOf(101, firm::Customer, {{firm::Pen, 1, 10}, {firm::Notebook, 1, 5}});
    toThePublic.header["ISGOVINVOICE"] = true;
    EXPECT_EQ(imported(toThePublic),
              "KALEM Nolu stoğun  Kamuya kesilen faturalar için Kamu Sınıflandırma Kodu boş olamaz!\n"
              "DEFTER Nolu stoğun  Kamuya kesilen faturalar için Kamu Sınıflandırma Kodu boş olamaz!");
    EXPECT_EQ(refusal({{"TAXNO", "7750409379"}}), "SGK'ya kesilen faturalarda dosya numarası girilmesi zorunludur.");
    EXPECT_EQ(refusal({{"TAXNO", "7750409379"}, {"FILENUMBER", "123"}}), "saved");
    EXPECT_THAT(rows("SELECT EINVTYPE FROM INVOICE WHERE FILENUMBER = '123'"), ElementsAre("1"));
    EXPECT_EQ(refusal({{"EXPORTENTRY", true}}), "İhraç Kayıt Şekli belirtmelisiniz.");

    setDocumentType(101, {{"INVEXPORT", true}});
    EXPECT_EQ(refusal({}), "Teslim Şartı belirtmelisiniz.");
    EXPECT_EQ(refusal({{"INCOTERMS", "CIF"}}), "Gönderilme Şekli belirtmelisiniz.");
    EXPECT_EQ(refusal({{"INCOTERMS", "CIF"}, {"TRANSPORTMODE", 1}}), "saved");
    EXPECT_EQ(refusal({{"EXWITHPASSENGER", true}}), "Adı  belirtmelisiniz.");
    EXPECT_EQ(refusal(traveller), "Aracı No belirtmelisiniz.");
    EXPECT_EQ(refusal(with(traveller, {"ACTIDBROKER", firm::OtherCustomer})),
              "Seçtiğiniz Aracı Kurum EFatura Mükellefi Olmalıdır.");
    EXPECT_EQ(refusal(with(traveller, {"ACTIDBROKER", firm::Customer})), "saved");
}

TEST_F(EInvoiceEntry, AnImportedSaleOrDispatchIsNotDatedBeforeTheNewestOfItsSeriesUnlessItKeepsItsDate) {
    db().execute("UPDATE EINVENTEGRATOR SET SERIEFROMGROUP = 1");
    const auto sale = [] { return drafts::draftOf(101, firm::Customer, {{firm::Pen, 1, 10}}); };
    const auto laterBy = [](int days) {
        seedDocuments([&] { db().execute("UPDATE INVOICE SET TRANSDATE = DATEADD(DAY, :D, TRANSDATE)", days); });
    };
    EXPECT_EQ(imported(sale()), "saved");
    const int first = SqlSelectInt("SELECT MAX(RECEIPTID) FROM INVOICE");
    laterBy(1);
    EXPECT_EQ(imported(sale()), "KVR Serili fatura için girdiğiniz fatura Tarihi,\r\n" +
                                    ServerDate().addDays(1).toString("dd.MM.yyyy") + " tarihinden küçük olamaz !");
    laterBy(-1);
    EXPECT_EQ(imported(sale()), "saved") << "the same day follows";
    seedDocuments([&] {
        db().execute("UPDATE INVOICE SET TRANSDATE = DATEADD(DAY, 1, TRANSDATE) WHERE RECEIPTID <> :ID", first);
    });
    EXPECT_EQ(imported(loadDraft(101, first)), "saved") << "a change that keeps its date";
    EXPECT_THAT(rows("SELECT RECEIPTNO FROM INVOICE ORDER BY RECEIPTID"),
                ElementsAre(firstOf("KVR"), "KVR" + QString::number(ServerDate().year()) + "000000002"));

    // An e-dispatch likewise, in the series of its dispatches.
    const auto dispatch = [] {
        DocumentDraft driven = drafts::draftOf(102, firm::Customer, {{firm::Pen, 1, 10}});
        driven.header["DEFDRVNAME"] = "Veli";
        return driven;
    };
    EXPECT_EQ(imported(dispatch()), "saved");
    seedDocuments([] { db().execute("UPDATE DELIVERY SET TRANSDATE = DATEADD(DAY, 1, TRANSDATE)"); });
    EXPECT_EQ(imported(dispatch()), "IRS Serili irsaliye için girdiğiniz irsaliye Tarihi,\r\n" +
                                        ServerDate().addDays(1).toString("dd.MM.yyyy") + " tarihinden küçük olamaz !");
}

TEST_F(EInvoiceEntry, AnInvoiceThatWentOutCanNeitherBeChangedNorDeletedByCodeUnlessItWasOnlyCreatedOffline) {
    DocumentDraft sale = drafts::draftOf(101, firm::Customer, {{firm::Pen, 2, 10}});
    const int id = saveDocument(sale).id;
    const auto sent = [&](const char* eInvoiceId, const char* eArchiveId, const char* state) {
        const DocumentSeeding seeding;
        db().execute("UPDATE INVOICE SET EINVGUID = :A, EARCHGUID = :B, EINVSTATUS = :S", eInvoiceId, eArchiveId,
                     state);
    };
    const auto refusal = [&](const std::function<void()>& withdraw) -> QString {
        const QStringList before = rows("SELECT RECEIPTID, TOTAL FROM INVOICE UNION ALL SELECT RECEIPTID, QUANTITY "
                                        "FROM INVOICEITEM");
        try {
            withdraw();
        } catch (const SaveRefused& refused) {
            EXPECT_EQ(
                rows("SELECT RECEIPTID, TOTAL FROM INVOICE UNION ALL SELECT RECEIPTID, QUANTITY FROM INVOICEITEM"),
                before);
            return refused.message();
        }
        return {};
    };
    const auto changed = [&] {
        DocumentDraft change = loadDraft(101, id);
        change.origin = DraftOrigin::Import;
        change.lines[0]["QUANTITY"] = 3;
        change.lines[0].remove("TOTAL");
        saveDocument(change);
    };
    const auto deleted = [&] { withdrawDocument({.kind = 101, .id = id, .deletesVoucher = true}); };

    session().EInvoiceAuth = false;
    sent("x", "", "");
    EXPECT_EQ(refusal(changed), "EFatura oluşturulmuş,  düzenleme işlemini yapamazsınız!");
    sent("", "y", "");
    EXPECT_EQ(refusal(deleted), "EArşiv oluşturulmuş,  silme işlemini yapamazsınız!");
    sent("x", "", "OFFL");
    EXPECT_EQ(refusal(changed), "");
    sent("x", "", "");
    session().EInvoiceAuth = true;
    EXPECT_EQ(refusal(deleted), "");
    EXPECT_EQ(count("INVOICE", "1 = 1"), 0);
}

TEST_F(EInvoiceEntry, ARetailSlipToAnEInvoiceCustomerIsNumberedInTheSeriesOfItsTypeAndSent) {
    addDefaultDocumentType(105, "Perakende");
    setDocumentType(105, {{"PAYMENTTYPE", 5001},
                          {"CASHID", firm::CashBox},
                          {"ACTID", firm::Customer},
                          {"EFAT", true},
                          {"ESERI", "KVR"}});
    CardDriver slip = openCard("frmSatisFisi_101", 105);
    slip.add();
    enterLine(slip, {"KALEM", 1});
    whenShown("TfrmSatisFisiSonuc", [](Screen payment) { payment.click("BTNTamam"); });
    slip.save();
    EXPECT_THAT(rows("SELECT RECEIPTNO FROM INVOICE"), ElementsAre(firstOf("KVR")));
    EXPECT_THAT(desk.sent, ElementsAre(firstOf("KVR")));
}

TEST_F(EInvoiceEntry, AProducerReceiptIsNumberedInItsSeriesAndSentOnceCommitted) {
    insert("EINVENTEGRATOR",
           {{"UNIID", 3}, {"ENTEGRATORCODE", "DTP_eMustahsil"}, {"EMUSTAHSILREGISTERDATE", QDate(2020, 1, 1)}});
    setDocumentType(219, {{"EGROWER", true}, {"ESERI", "MUS"}, {"STOPPAGERATE", 2}});
    db().execute("UPDATE EINVENTEGRATOR SET SERIEFROMGROUP = 1");
    // Without the farmer's national id a new receipt is not saved.
    expectMessage("bilgisi girilmemiş");
    auto receipt = draft(219, "320.001", {{"KAGIT", 10, 10}});
    receipt.save();
    EXPECT_TRUE(receipt.editing());
    EXPECT_THAT(desk.sent, IsEmpty());

    db().execute("UPDATE ACT SET TCNO = '10000000146' WHERE ACTID = :ID", firm::Supplier);
    receipt.save();
    EXPECT_FALSE(receipt.editing());
    EXPECT_THAT(desk.sent, ElementsAre(firstOf("MUS")));
    EXPECT_EQ(receipt.text("TOTAL"), "98,00");
}

TEST_F(EInvoiceEntry, AnAccountMustReceiveEInvoicesAndMayHaveJoinedMeanwhile) {
    db().execute("UPDATE ACT SET TAXNO = '9876543210' WHERE ACTID = :ID", firm::OtherCustomer);
    auto invoice = draft(101, "120.002", {{"KALEM", 1}});
    expectMessage("Müşteri EFatura Müşterisi Değil");
    EXPECT_TRUE(invoice.save().editing());

    // An account without a name takes the registered title, and the invoice with it.
    db().execute("UPDATE ACT SET ACTNAME = '' WHERE ACTID = :ID", firm::OtherCustomer);
    desk.registered = {"Deniz Ofis A.Ş.", "2024-03-05T10:00:00", "urn:mail:deniz"};
    answer(Yes).to("e-fatura mükellefi olan caridir");
    invoice.enter({{"ACTNO", "120.001"}, {"ACTNO", "120.002"}});
    EXPECT_EQ(invoice["ACTNAME"].AsString(), "Deniz Ofis A.Ş.");
    invoice.screenshot("registered_account");
    EXPECT_FALSE(invoice.save().editing());
    EXPECT_EQ(count("ACT", "EFATURA = 1 AND GIBETIKET = 'urn:mail:deniz' AND EFATURAREGISTERDATE = '2024-03-05' AND "
                           "ACTNAME = 'Deniz Ofis A.Ş.'"),
              1);
}

TEST_F(EInvoiceEntry, AManualReceiverTakesTheFirstNameAndTheLastMailboxOfItsKind) {
    desk.mailboxes = {{"", "", "urn:mail:ilk", false},
                      {"Deniz Ofis A.Ş.", "", "urn:mail:ikinci", false},
                      {"Deniz Lojistik", "", "urn:mail:irsaliye", true},
                      {"Başka Ünvan", "", "urn:mail:son", false}};
    auto invoice = draft(101, "120.001", {{"KALEM", 1}});
    invoice.enter({{"RECEIVER_TAXNO", "2345678901"}});
    EXPECT_EQ(invoice["RECEIVER_NAME"].AsString(), "Deniz Ofis A.Ş.");
    EXPECT_EQ(invoice["RECEIVER_GIBINVTAG"].AsString(), "urn:mail:son");
    EXPECT_EQ(invoice["RECEIVER_GIBDESTAG"].AsString(), "");

    auto dispatch = draft(102, "120.001", {{"KALEM", 1}});
    dispatch.enter({{"RECEIVER_TAXNO", "2345678901"}});
    EXPECT_EQ(dispatch["RECEIVER_NAME"].AsString(), "Deniz Lojistik");
    EXPECT_EQ(dispatch["RECEIVER_GIBDESTAG"].AsString(), "urn:mail:irsaliye");
    EXPECT_EQ(dispatch["RECEIVER_GIBINVTAG"].AsString(), "");
}

TEST_F(EInvoiceEntry, AnExportStatesItsTermsAndSharesItsFreight) {
    setDocumentType(101, {{"INVEXPORT", true}});
    auto invoice = draft(101, "120.001", {{"KALEM", 3}, {"KAGIT", 0.25}});
    EXPECT_EQ(invoice.text("VATSUM"), "0,00");
    EXPECT_EQ(invoice["EXCLUDEREASON"].AsString(), "301");
    expectMessage("Teslim Şartı belirtmelisiniz.");
    invoice.save().enter({{"INCOTERMS", "CIF"}, {"TRANSPORTAMOUNT", "60"}, {"INSURANCEAMOUNT", "20"}});
    expectMessage("Gönderilme Şekli belirtmelisiniz.");
    invoice.save().click("EXWITHPASSENGER");
    invoice.enter({{"PASSANGERFIRSTNAME", "Anna"},
                   {"PASSANGERFAMILYNAME", "Berg"},
                   {"NATIONALITYID", "DE"},
                   {"PASSPORTNO", "C01"},
                   {"PASSPORTDATE", "01.02.2020"}});
    expectMessage("Aracı No belirtmelisiniz.");
    invoice.save().enter({{"ACTNOBROKER", "120.001"}}).screenshot("export_invoice");
    invoice.save().change();
    EXPECT_EQ(invoice.text("ACTNOBROKER"), "120.001");
    EXPECT_THAT(rows("SELECT FOBTOTAL FROM INVOICEITEM ORDER BY ITEMNO"), ElementsAre("60", "20"));
}

// The type decides the sales account: an export's exemption on a domestic type is a slip that the user may stop.
TEST_F(EInvoiceEntry, AnExportExemptionOnADomesticTypeAsksBeforeItGoesToTheDomesticSales) {
    auto invoice = draft(101, "120.001", {{"KALEM", 3, {}, {{"VAT", "0"}}}}, {{"EXCLUDEREASON", "301"}});
    answer(No).to("301 11/1-a Mal İhracatı bir ihracat istisnasıdır, ancak faturanın türü yurt içi satış türüdür: "
                  "satış 600 Yurt İçi Satışlar hesaplarına işlenecek.");
    EXPECT_TRUE(invoice.save().editing());
    EXPECT_EQ(count("INVOICE"), 0);
    answer(Yes).to("bir ihracat istisnasıdır");
    EXPECT_FALSE(invoice.save().editing());

    // An exemption that is no export's asks nothing.
    auto feed = draft(101, "120.001", {{"KALEM", 1, {}, {{"VAT", "0"}}}}, {{"EXCLUDEREASON", "325"}});
    EXPECT_FALSE(feed.save().editing());
}

// Under a full exemption the lines carry no VAT; the code of what is not exempted carries it.
TEST_F(EInvoiceEntry, AFullExemptionRefusesTheSaleWhileItChargesVat) {
    auto invoice = draft(101, "120.001", {{"KALEM", 3}}, {{"EXCLUDEREASON", "301"}});
    ASSERT_NE(invoice.text("VATSUM"), "0,00");
    answer(Yes).to("bir ihracat istisnasıdır");
    expectMessage("301 tam istisnadır: istisnalı faturada KDV hesaplanamaz.");
    EXPECT_TRUE(invoice.save().editing());
    EXPECT_EQ(count("INVOICE"), 0) << "nothing of the refused sale is stored";
    invoice.screenshot("full_exemption_refused");

    invoice.enter({{"EXCLUDEREASON", "351"}});
    EXPECT_FALSE(invoice.save().editing());
    EXPECT_EQ(count("INVOICE", "EXCLUDEREASON = '351' AND VATSUM > 0"), 1);
}

TEST_F(EInvoiceEntry, ThePublicSectorWantsClassifiedGoodsAndAReasonForMissingVat) {
    setDocumentType(101, {{"ISGOVINVOICE", true}});
    auto invoice = draft(101, "120.001", {{"KALEM", 1, {}, {{"VAT", "0"}}}}, {{"ACTNO_GOV", "120.001"}});
    expectMessage("KALEM Nolu stoğun  Kamuya kesilen");
    invoice.save();
    db().execute("UPDATE STOCK SET CLASSIFICATIONCODE = '1'");
    expectMessage("İstisna nedeni boş geçilemez.");
    answer(Yes).to("bir ihracat istisnasıdır");
    invoice.save().enter({{"EXCLUDEREASON", "301"}}).screenshot("invoice_header_page");
    invoice.save().change().focus("SHIPPING").screenshot("invoice_page");
    EXPECT_EQ(invoice.text("ACTNO_GOV") + ' ' + invoice.text("TAXNO_GOV"), "120.001 1234567890");
    invoice.focus("EDTRECNAME").screenshot("invoice_receiver");
}

TEST_F(EInvoiceEntry, AnEDispatchNamesACarrierWithADriver) {
    insert("CARRIER", {{"CARRIERID", 5}, {"ACTID", firm::Supplier}});
    for (const auto& [number, surname] : {std::pair{1, ""}, {3, "Kaya"}, {12, "Demir"}}) {
        insert("CARRIERITEM", {{"CARRIERID", 5},
                               {"ITEMNO", number},
                               {"SURUCUTCNO", "11111111111"},
                               {"SURUCUADI", "Ali"},
                               {"SURUCUSOYADI", surname},
                               {"PLATENUMBER", QString("06 AB %1").arg(number)},
                               {"KTIP", "A"}});
    }
    auto dispatch = draft(102, "120.001", {{"KALEM", 1}});
    expectMessage("tanımlamalısınız");
    dispatch.save().enter({{"CARRIERNO", "320.001"}});
    // The print-outs read the carrier's drivers and plates while the dispatch is new, and then those it chose.
    Carriage& carriage = *dispatch.as<TfrmFISPARAMIKTARCLASS>().carriage();
    const auto printed = [](TupQuery& query, const char* column) {
        QStringList read;
        for (DataSet& row : query.open())
            read << row["ITEMNO"].AsString() + ' ' + row[column].AsString();
        return read;
    };
    EXPECT_THAT(printed(carriage.QCarrierDrivers, "SURUCUSOYADI"), ElementsAre("3 Kaya", "12 Demir"));
    EXPECT_THAT(printed(carriage.QCarrierVehicles, "PLATENUMBER"),
                ElementsAre("1 06 AB 1", "3 06 AB 3", "12 06 AB 12"));
    expectMessage("en az bir sürücü");
    dispatch.save().clickCell("dbgCarrierDrivers", 1, "Sec").screenshot("dispatch_carrier");
    dispatch.save();
    EXPECT_THAT(desk.sent, ElementsAre(firstOf("IRS")));
    EXPECT_THAT(rows("SELECT CARRIERID, DRIVERIDS, ISEDOC FROM DELIVERY"), ElementsAre("5|12|1"));

    dispatch.toList().change();
    EXPECT_EQ(dispatch.text("CARRIERNO"), "320.001");
    EXPECT_EQ(carriage.CarrierDrivers.findRow("Sec", {true}), 1);
    EXPECT_THAT(printed(carriage.QCarrierDrivers, "SURUCUSOYADI"), ElementsAre("12 Demir"));
    EXPECT_THAT(printed(carriage.QCarrierVehicles, "PLATENUMBER"), testing::IsEmpty());
}

// A dispatch that code saves goes out as an e-dispatch as one typed does: refused in its screen's words, nothing kept.
TEST_F(EInvoiceEntry, AnEDispatchByCodeNamesACarrierWithOneOfItsDriversOrADriverOfItsOwn) {
    insert("CARRIER", {{"CARRIERID", 5}, {"ACTID", firm::Supplier}});
    for (const auto& [number, surname] : {std::pair{1, ""}, {3, "Kaya"}, {12, "Demir"}})
        insert("CARRIERITEM", {{"CARRIERID", 5},
                               {"ITEMNO", number},
                               {"SURUCUTCNO", "11111111111"},
                               {"SURUCUADI", "Ali"},
                               {"SURUCUSOYADI", surname},
                               {"KTIP", "A"}});
    setDocumentType(220, {{"EDESPATCH", true}, {"ESERI", "IRS"}});
    const QString nobody = "e-İrsaliye de <font color=red><b>taşıyıcı firma</b></font> veya en az bir "
                           "<font color=red><b>sürücü bilgilsi</b></font> tanımlamalısınız.";
    const QString noDriverOfTheCarrier = "e-İrsaliye de; <b>Taşıyıcı firma bilgisi tanımlanmış ancak \r\n"
                                         "Taşıyıcı firma bilgisinden <u>en az bir sürücü</u> seçmelisiniz.</b>";
    const auto dispatched = [&](int kind, const std::vector<std::pair<QString, Value>>& columns) {
        DocumentDraft dispatch =
            drafts::draftOf(kind, kind == 102 ? firm::Customer : firm::Supplier, {{firm::Pen, 1, 10}});
        for (const auto& [column, value] : columns)
            dispatch.header[column] = value;
        return imported(dispatch);
    };
    const struct {
        int kind;
        std::vector<std::pair<QString, Value>> header;
        QString outcome;
    } cases[] = {
        {102, {}, nobody},
        {220, {}, nobody},
        {102,
         {{"CARRIERID", 0}, {"DEFDRVNAME", ""}, {"DEFDRVSURNAME", Value()}, {"DEFDRVTCNO", "           "}},
         nobody},
        {102, {{"DEFDRVTCNO", "12345678901"}}, "saved"},
        {220, {{"DEFDRVNAME", "Veli"}, {"DEFDRVSURNAME", "Er"}, {"DEFDRVTCNO", "12345678901"}}, "saved"},
        {102, {{"CARRIERID", 5}}, noDriverOfTheCarrier},
        // Item 1 lacks a surname: it is a plate, not a driver.
        {102, {{"CARRIERID", 5}, {"DRIVERIDS", "1"}}, noDriverOfTheCarrier},
        {102, {{"CARRIERID", 5}, {"DRIVERIDS", "2"}}, noDriverOfTheCarrier},
        // A carrier replaces the driver of the dispatch's own.
        {220, {{"CARRIERID", 5}, {"DEFDRVNAME", "Veli"}}, noDriverOfTheCarrier},
        {102, {{"CARRIERID", 5}, {"DRIVERIDS", "1,12"}}, "saved"},
        {220, {{"CARRIERID", 5}, {"DRIVERIDS", "3"}}, "saved"},
    };
    for (int row = 0; row < std::ssize(cases); ++row)
        EXPECT_EQ(dispatched(cases[row].kind, cases[row].header), cases[row].outcome) << "case " << row;

    // A driver taken off the carrier's card no longer drives its dispatches.
    db().execute("DELETE FROM CARRIERITEM WHERE ITEMNO = 12");
    EXPECT_EQ(dispatched(102, {{"CARRIERID", 5}, {"DRIVERIDS", "12"}}), noDriverOfTheCarrier);
    // A dispatch of a type that is not an e-dispatch's is asked nothing.
    setDocumentType(102, {{"EDESPATCH", false}});
    EXPECT_EQ(dispatched(102, {}), "saved");
}

TEST_F(EInvoiceEntry, AnEDispatchDatedBeforeTheLastOfItsSeriesIsNotSaved) {
    insert("CARRIER", {{"CARRIERID", 5}, {"ACTID", firm::Supplier}});
    insert("CARRIERITEM", {{"CARRIERID", 5},
                           {"ITEMNO", 1},
                           {"SURUCUTCNO", "11111111111"},
                           {"SURUCUADI", "Ali"},
                           {"SURUCUSOYADI", "Kaya"},
                           {"PLATENUMBER", "06 AB 1"},
                           {"KTIP", "A"}});
    auto dispatch = draft(102, "120.001", {{"KALEM", 1}});
    dispatch.enter({{"CARRIERNO", "320.001"}}).clickCell("dbgCarrierDrivers", 0, "Sec");
    desk.laterInSeries = true;
    EXPECT_TRUE(dispatch.save().editing());
    EXPECT_EQ(count("DELIVERY", "1 = 1"), 0);
    EXPECT_THAT(desk.sent, IsEmpty());

    desk.laterInSeries = false;
    EXPECT_FALSE(dispatch.save().editing());
    EXPECT_THAT(desk.sent, ElementsAre(firstOf("IRS")));
}

TEST_F(EInvoiceEntry, OrOneOfTheAccountsOwnDrivers) {
    insert("ACTCONTACTS", {{"ACTID", firm::Customer},
                           {"ACTCONTACTID", 4},
                           {"DESPATCHDRIVER", true},
                           {"TCNO", "11111111111"},
                           {"NAME", "Ali"},
                           {"SURNAME", "Kaya"}});
    auto dispatch = draft(102, "120.001", {{"KALEM", 1}});
    const QString drivers = "dbgActContactsDrivers";
    dispatch.clickCell(drivers, 0, "Sec");
    expectMessage("sürücünün TC NO bilgisi");
    dispatch.addRow(drivers, {{"SURUCUTCNO", "11111111111"}, {"SURUCUADI", "Veli"}, {"SURUCUSOYADI", "Can"}})
        .press("Up");
    dispatch.clickCell(drivers, 1, "SURUCUTCNO").type("22222222222\t").clickCell(drivers, 1, "Sec");
    dispatch.save().change().save();
    EXPECT_THAT(rows("SELECT DEFDRVNAME, DEFDRVTCNO FROM DELIVERY"), ElementsAre("Veli|22222222222"));
    EXPECT_THAT(rows("SELECT ACTCONTACTID, NAME FROM ACTCONTACTS ORDER BY 1"), ElementsAre("4|Ali", "5|Veli"));
}

} // namespace
} // namespace kavrel
