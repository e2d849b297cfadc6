#include "core/data/transactions.h"
#include "core/documents/root_record.h"
#include "core/messages/dialogs.h"
#include "core/screens/abort.h"
#include "core/screens/dispatcher.h"
#include "core/session/connection.h"
#include "core/session/session.h"
#include "forms/base/form_ports.h"
#include "forms/slips/slip_form.h"
#include "forms/slips/slip_ports.h"
#include "platform/ui/application.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/database/document_seeding.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A dispatch as the document bases build theirs: it writes more with the record, in the save's transaction.
class TfrmSampleSlip : public TfrmupFisForm {
public:
    std::function<void()> beforeLocking, afterWriting;
    QStringList hooksRun; ///< each with "+" when it ran inside a transaction
    QString refusingHook;

protected:
    void prepareSave() override {
        run("prepareSave");
        TfrmupFisForm::prepareSave();
    }
    void beforeWriting() override {
        run("beforeWriting");
        TfrmupFisForm::beforeWriting();
        if (beforeLocking)
            beforeLocking();
    }
    void writeWithRecord() override {
        TfrmupFisForm::writeWithRecord();
        run("writeWithRecord");
        if (afterWriting)
            afterWriting();
    }
    void afterSaveCommitted() override {
        TfrmupFisForm::afterSaveCommitted();
        run("afterSaveCommitted");
    }
    void afterSave() override {
        TfrmupFisForm::afterSave();
        run("afterSave");
    }

    void run(const QString& hook) {
        hooksRun << hook + (InTransaction() ? "+" : "");
        if (hook == refusingHook)
            MessageAbort("Kaydedilemez: " + hook);
    }

protected:
    void define() override {
        Caption = "Örnek İrsaliye";
        master({.table = "VE_DELIVERY", .key = "RECEIPTID"});
        list({"RECEIPTNO", "TRANSDATE", "ACTNO", "ACTNAME", "DESCRIPTION", "TOTAL"});
        group("Evrak Bilgileri", Edit{"RECEIPTNO", "Fiş No"}.required(), DateEdit{"TRANSDATE", "Tarih"}.required());
        group("Müşteri Bilgileri", Lookup{"ACTNO", "Cari Kodu"}, Lookup{"ACTNAME", "Cari Adı"});
        group("Diğer Bilgiler", Edit{"DESCRIPTION", "Açıklama"}, Choice{"STATUS", "Durum"});
        lines({Column{"ITEMNO", "Sıra"}.readOnly(),
               Column{"STOCKNO", "Stok Kodu"}.lookup().required(),
               Column{"STOCKNAME", "Stok Adı"}.lookup(),
               {"QUANTITY", "Miktar", Footer::Sum}});
    }
};

/// A further descendant, which adds to each part of the screen.
class TfrmPricedSlip final : public TfrmSampleSlip {
    void define() override {
        TfrmSampleSlip::define();
        group("Evrak Bilgileri", Edit{"DOCUMENTNO", "Evrak No"});
        group("Müşteri Bilgileri", Choice{"CURRCODE", "Döviz"});
        lines({{"PRICE", "Fiyat"}, Column{"TOTAL", "Tutar", Footer::Sum}.readOnly()});
        lines({{"DESCRIPTION", "Açıklama"}}, "QUANTITY");
        page("Başlık Bilgileri", Edit{"SPECCODE1", "Özel Kod"});
        totals(Fields{Number{"TOTAL", "Genel Toplam"}.readOnly().bold().width(18)});
        toolbar(Button{"btnStamp", "Damgala", [this] { qryMaster["DESCRIPTION"] = "damga"; }}.icon("tag"));
        tmpDetail["PRICE"].OnChange +=
            [this] { tmpDetail["TOTAL"] = tmpDetail["PRICE"].AsFloat() * tmpDetail["QUANTITY"].AsFloat(); };
    }

    void tmpDetailAfterPost() override {
        TfrmSampleSlip::tmpDetailAfterPost();
        if (qryMaster.editing() && !OnLoadTmp)
            qryMaster["TOTAL"] = tmpDetail.sum("TOTAL");
    }
};

const RegisterForm<TfrmPricedSlip> pricedSlip{"TfrmPricedSlip"};

class SlipForm : public CompanyTest {
protected:
    static constexpr int SalesDispatch = 102, PurchaseDispatch = 202;
    /// The sample slips store themselves in the tables of dispatches by the base alone, which no document's screen
    /// does: they, and what the tests change in those tables, are the fixture's rows.
    const DocumentSeeding seeding;

    SlipForm() {
        insert("STOCK", {{"STOCKID", 1}, {"STOCKNO", "KALEM"}, {"STOCKNAME", "Kurşun kalem"}, {"STATUS", 2}});
        insert("STOCK", {{"STOCKID", 2}, {"STOCKNO", "SİLGİ"}, {"STOCKNAME", "Çocuk'un %100 silgisi"}, {"STATUS", 2}});
        insert("ACT", {{"ACTID", 5}, {"ACTNO", "120.01"}, {"ACTNAME", "Işık'ın Kırtasiyesi"}, {"STATUS", 2}});
        setCounter("RECEIPTNO_102", "IRS0007");
    }

    static CardDriver typeSlip(int formCode = SalesDispatch) {
        CardDriver slip = openCard("frmPricedSlip", formCode);
        slip.add().enter({{"ACTNAME", "Işık'ın Kırtasiyesi"}, {"DESCRIPTION", "Şubat'ın %18'i"}});
        slip.addLine({{"STOCKNO", "KALEM"}, {"QUANTITY", "3"}, {"PRICE", "12,5"}});
        slip.addLine({{"STOCKNAME", "Çocuk'un %100 silgisi"}, {"QUANTITY", "2"}, {"PRICE", "1.000"}});
        return slip;
    }

    static QStringList storedLines() {
        return rows("SELECT ITEMNO, STOCKID, QUANTITY FROM DELIVERYITEM ORDER BY RECEIPTID, ITEMNO");
    }
};

TEST_F(SlipForm, SavesHeaderAndLinesAndRewritesThemAfterAChange) {
    CardDriver slip = typeSlip();
    slip.screenshot("slip_typing");
    slip.save();
    EXPECT_THAT(rows("SELECT RECEIPTNO, ACTID, DESCRIPTION, STATUS FROM DELIVERY"),
                ElementsAre("IRS0008|5|Şubat'ın %18'i|2"));
    EXPECT_THAT(storedLines(), ElementsAre("1|1|3", "2|2|2"));
    EXPECT_THAT(slip.listed({"RECEIPTNO", "ACTNO", "TOTAL"}), ElementsAre("IRS0008|120.01|2.037,50"));
    slip.screenshot("slip_list");
    slip.command("AltPanel");
    EXPECT_TRUE(slip.slip().isDetailPageShown()) << "the key opens the document from the list";
    EXPECT_TRUE(slip.slip().DBGDetail.Focused());

    slip.change().command("AltPanel");
    answer(Yes).to("sil");
    slip.press("Ctrl+Del");
    slip.addLine({{"STOCKNO", "KALEM"}, {"QUANTITY", "9"}}).press("Down"); // the row that this starts stays untouched
    slip.save();
    EXPECT_THAT(storedLines(), ElementsAre("2|2|2", "3|1|9"));

    answer(Yes).to("Silmek");
    slip.remove();
    EXPECT_EQ(count("DELIVERY") + count("DELIVERYITEM") + count("USERSTCONN"), 0);
}

TEST_F(SlipForm, ASaveRunsItsHooksInOrderAndARefusalInAnyOfThemWritesNothing) {
    const QStringList all = {"prepareSave", "beforeWriting+", "writeWithRecord+", "afterSaveCommitted", "afterSave"};
    for (const int refused : {0, 1, 2}) {
        const QString hook = all[refused].chopped(refused == 0 ? 0 : 1);
        SCOPED_TRACE(hook.toStdString());
        CardDriver slip = typeSlip();
        auto& sample = slip.as<TfrmSampleSlip>();
        sample.refusingHook = hook;
        expectMessage("Kaydedilemez: " + hook);
        slip.save();
        EXPECT_EQ(sample.hooksRun, all.mid(0, refused + 1));
        EXPECT_EQ(count("DELIVERY") + count("DELIVERYITEM"), 0);
        EXPECT_EQ(slip.card().qryMaster.State(), dsInsert);
        EXPECT_THAT(slip.lines({"STOCKNO", "QUANTITY"}), ElementsAre("KALEM|3", "SİLGİ|2"));

        sample.hooksRun.clear();
        sample.refusingHook.clear();
        slip.save();
        EXPECT_EQ(sample.hooksRun, all);
        EXPECT_EQ(count("DELIVERY"), 1);
        answer(Yes).to("Silmek");
        slip.remove();
        slip.close();
    }
}

TEST_F(SlipForm, OpeningAsksForTheColumnsOfTheHeaderAndOfTheLinesOnce) {
    QStringList sent;
    db().observeEmittedSql([&](const QString& sql) { sent << sql; });
    const CardDriver slip = openCard("frmPricedSlip", SalesDispatch);
    db().observeEmittedSql({});

    const auto descriptionsOf = [&](const QString& table) {
        return std::ranges::count_if(sent, [&](const QString& sql) {
            return sql.contains("dbo.\"" + table + "\" AS") &&
                   (sql.endsWith("LIMIT 0::int8") || sql.contains("(0 = 1)"));
        });
    };
    EXPECT_EQ(descriptionsOf("DELIVERY"), 1);
    EXPECT_EQ(descriptionsOf("DELIVERYITEM"), 1);
}

TEST_F(SlipForm, TheLinesComeBackToTheLayoutThatTheScreenWasDesignedWith) {
    CardDriver slip = openCard("frmPricedSlip", SalesDispatch);
    slip.add();
    GridView& lines = slip.slip().DBGDetailBand;
    const auto shown = [&] {
        QStringList names;
        for (const GridColumn* column : lines.visibleColumns())
            names << column->FieldName();
        return names;
    };
    const QStringList designed = shown();
    lines.column("PRICE").setIndex(0);
    lines.column("DESCRIPTION").Visible = false;
    ASSERT_NE(shown(), designed);
    slip.chooseFromMenu("DBGDetail", "Varsayılan Görünüm");
    EXPECT_EQ(shown(), designed);
}

TEST_F(SlipForm, AFailedSaveWritesNothingAndKeepsWhatWasTypedAndTheLock) {
    CardDriver slip = typeSlip();
    std::vector<int> saved;
    slip.card().OnRecSave += [&](int key) { saved.push_back(key); };
    auto& afterWriting = slip.as<TfrmSampleSlip>().afterWriting;
    const auto failOnce = [&] {
        afterWriting = [] { throw Error("disk dolu"); };
        expectMessage("Hata : \r\ndisk dolu");
        slip.save();
        afterWriting = {};
    };

    failOnce();
    EXPECT_EQ(count("DELIVERY") + count("DELIVERYITEM") + count("LOGFILE"), 0);
    EXPECT_EQ(slip.card().qryMaster.State(), dsInsert);
    EXPECT_EQ(slip.text("DESCRIPTION"), "Şubat'ın %18'i");
    EXPECT_THAT(slip.lines({"STOCKNO", "QUANTITY"}), ElementsAre("KALEM|3", "SİLGİ|2"));
    EXPECT_THAT(saved, IsEmpty());
    slip.save();
    EXPECT_THAT(rows("SELECT RECEIPTNO FROM DELIVERY"), ElementsAre("IRS0008"))
        << "the failure must not use a number up";

    slip.change().enter({{"DESCRIPTION", "yeni"}}).addLine({{"STOCKNO", "KALEM"}, {"QUANTITY", "7"}});
    failOnce();
    EXPECT_THAT(storedLines(), ElementsAre("1|1|3", "2|2|2"));
    EXPECT_EQ(count("USERSTCONN"), 1);
    // The claim is given back with the commit, so a commit that fails keeps it too.
    afterWriting = [] { db().doomTransaction("bağlantı kesildi"); };
    expectMessage("Hata : \r\nbağlantı kesildi");
    slip.save();
    afterWriting = {};
    EXPECT_THAT(storedLines(), ElementsAre("1|1|3", "2|2|2"));
    EXPECT_EQ(count("USERSTCONN"), 1);
    slip.save();
    EXPECT_THAT(rows("SELECT DESCRIPTION FROM DELIVERY"), ElementsAre("yeni"));
    EXPECT_EQ(storedLines().size(), 3);
    EXPECT_EQ(count("USERSTCONN"), 0);
    EXPECT_EQ(saved.size(), 2);
}

/// The server ends the connection, and a timer's statement finds it lost: the program's error handler rolls back and
/// connects again. Here this happens while the user is being asked.
void loseTheConnection(const sql::Address& server) {
    sql::Connection(server).execute("KILL " + QString::number(db().processId()));
    const ErrorHandler formerHandler = setErrorHandler(AppEventsException);
    guarded([] { db().scalar("SELECT 1"); });
    setErrorHandler(formerHandler);
}

/// Loses the connection while the message that contains `question` waits for its answer.
class ConnectionLostDuringQuestion final : public Dialogs {
public:
    ConnectionLostDuringQuestion(QString question, sql::Address server)
        : question(std::move(question)), server(std::move(server)), former(setDialogs(this)) {}
    ~ConnectionLostDuringQuestion() override { setDialogs(former); }

    TModalResult message(const Message& shown) override {
        if (!question.isEmpty() && shown.text.contains(question))
            loseTheConnection(std::exchange(server, {}));
        return former->message(shown);
    }

    void runModal(Form& form) override { former->runModal(form); }

private:
    const QString question;
    sql::Address server;
    Dialogs* const former;
};

class TfrmShortageList final : public Form {
    void define() override { Caption = "Eksik Stoklar"; }
};

TEST_F(SlipForm, AnAnswerThatComesAfterTheConnectionWasMadeAgainEndsTheSaveWithNothingWritten) {
    allowInTransaction("Fiş Yazdırılsın mı?");
    allowInTransaction("TfrmShortageList");
    expectLogged("DB bağlantı hatası");
    enum Wait { QuestionAfterTheWrites, WindowAfterTheWrites };
    typeSlip().save().close();
    for (const Wait wait : {QuestionAfterTheWrites, WindowAfterTheWrites}) {
        SCOPED_TRACE(wait);
        CardDriver slip = typeSlip();
        std::vector<int> saved;
        slip.card().OnRecSave += [&](int key) { saved.push_back(key); };
        slip.as<TfrmSampleSlip>().afterWriting = [&] {
            if (wait == QuestionAfterTheWrites)
                MsgSor("Fiş Yazdırılsın mı?");
            if (wait == WindowAfterTheWrites)
                makeForm<TfrmShortageList>()->ShowModal();
            db().execute("UPDATE ACT SET MSG = 'yazıldı'");
        };
        const int before = count("DELIVERY");
        {
            const QString question = "Yazdırılsın mı";
            const ConnectionLostDuringQuestion lost(wait == WindowAfterTheWrites ? QString() : question, address());
            if (wait == WindowAfterTheWrites)
                whenShown("TfrmShortageList", [&](Screen list) {
                    loseTheConnection(address());
                    list.close();
                });
            else
                answer(Yes).to(question);
            expectMessage("Son işleminiz tamamlanmadı");
            expectMessage("İşlem tamamlanmadan geri alındı");
            slip.save();
        }
        ASSERT_TRUE(db().isOpen());
        EXPECT_EQ(count("DELIVERY"), before);
        EXPECT_EQ(count("ACT", "MSG = 'yazıldı'"), 0) << "written outside of the transaction";
        EXPECT_THAT(saved, IsEmpty());
        EXPECT_EQ(slip.card().qryMaster.State(), dsInsert);
        EXPECT_EQ(slip.text("DESCRIPTION"), "Şubat'ın %18'i");
        EXPECT_THAT(slip.lines({"STOCKNO", "QUANTITY"}), ElementsAre("KALEM|3", "SİLGİ|2"));

        slip.as<TfrmSampleSlip>().afterWriting = {};
        slip.save();
        EXPECT_EQ(count("DELIVERY"), before + 1);
        EXPECT_EQ(saved.size(), 1);
        slip.close();
    }
    EXPECT_EQ(count("DELIVERYITEM"), 6);
}

TEST_F(SlipForm, NeverCommitsTheTransactionOfAnotherForm) {
    TfrmUpKartForm& first = openCard("frmPricedSlip", SalesDispatch).card();
    TfrmUpKartForm& second = openCard("frmPricedSlip", SalesDispatch).card();
    for (const bool committed : {true, false}) {
        first.StartTrans("save");
        committed ? first.CommitTrans("save") : RollBackTrans();
        second.StartTrans("outer");
        first.StartTrans("save");
        first.CommitTrans("save");
        EXPECT_TRUE(InTransaction());
        second.CommitTrans("outer");
        EXPECT_FALSE(InTransaction());
    }
}

TEST_F(SlipForm, RefusesWhatMustNotBeSaved) {
    CardDriver slip = typeSlip();
    slip.enter({{"TRANSDATE", "31.12.2019"}});
    expectMessage("Dönem Aralığında Değil");
    slip.save();

    slip.enter({{"TRANSDATE", QDate::currentDate().toString("dd.MM.yyyy")}}).addLine({{"QUANTITY", "1"}});
    expectMessage("Stok Kodu - [STOCKNO]");
    slip.save();
    slip.press("Esc");

    slip.slip().DetailUniqeField = "STOCKID";
    slip.addLine({{"STOCKNO", "KALEM"}});
    expectMessage("Bu Alan Eklenmiş");
    slip.save();
    EXPECT_EQ(count("DELIVERY"), 0);

    slip.save().change();
    db().execute("UPDATE DELIVERY SET EDITDATE = DATEADD(minute, 1, EDITDATE)");
    expectMessage("Bu Kayıt Değişmiş");
    slip.save();
    answer(Yes).to("Vazgeçmek");
    slip.cancel();

    EXPECT_THAT(storedLines(), ElementsAre("1|1|3", "2|2|2"));
    EXPECT_EQ(count("USERSTCONN"), 0);
}

TEST_F(SlipForm, ATakenNumberIsReplacedOnSalesAndAskedAboutOnPurchases) {
    typeSlip().enter({{"RECEIPTNO", "A1"}}).save();
    expectMessage("Aynı Fiş No'ya ait başka kayıt var.\rYenisi veriliyor.");
    typeSlip().enter({{"RECEIPTNO", "A1"}}).save();

    CardDriver purchase = typeSlip(PurchaseDispatch).enter({{"RECEIPTNO", "A1"}});
    answer(No).to("Devam etmek");
    EXPECT_TRUE(purchase.save().editing());
    answer(Yes).to("Devam etmek");
    purchase.save();
    EXPECT_THAT(rows("SELECT RECEIPTNO FROM DELIVERY ORDER BY RECEIPTID"), ElementsAre("A1", "IRS0008", "A1"));

    // Asked of nothing, as its number was free, a slip whose number another takes while its save is under way is
    // refused, and the user reads why once the transaction has rolled back.
    purchase.close();
    purchase = typeSlip(PurchaseDispatch).enter({{"RECEIPTNO", "B2"}});
    purchase.as<TfrmSampleSlip>().beforeLocking = [] {
        seedDocuments([] { db().execute("UPDATE DELIVERY SET RECEIPTNO = 'B2' WHERE RECEIPTNO = 'IRS0008'"); });
    };
    expectMessage("Aynı Fiş No'ya ait başka kayıt var.");
    EXPECT_TRUE(purchase.save().editing());
    EXPECT_THAT(rows("SELECT RECEIPTNO FROM DELIVERY ORDER BY RECEIPTID"), ElementsAre("A1", "IRS0008", "A1"));
}

TEST_F(SlipForm, ADrawnNumberPassesOverThoseTypedInBeforeIt) {
    for (const char* typed : {"IRS0008", "IRS0009"})
        typeSlip().enter({{"RECEIPTNO", typed}}).save();
    typeSlip().save();
    typeSlip().save();
    EXPECT_THAT(rows("SELECT RECEIPTNO FROM DELIVERY ORDER BY RECEIPTID"),
                ElementsAre("IRS0008", "IRS0009", "IRS0010", "IRS0011"));
}

TEST_F(SlipForm, LooksUpBarcodesAndRatesAndShowsTheCardsWarnings) {
    insert("STOCKBARCODES", {{"STOCKID", 2}, {"ITEMNO", 1}, {"UNITID", 1}, {"BARCODE", "8690001"}});
    insert("GLBCURRTRANS",
           {{"CURRCODE", "USD"}, {"CURRDATE", QDate::currentDate().addDays(-1)}, {"CURRBUY", 30.5}, {"CURRSELL", 31}});
    db().execute("UPDATE ACT SET MSG = 'Peşin çalışır', SCURREXCTYPE = '9501'");
    setSwitch("YESNO_CARISTOKUYARISIVER");

    CardDriver slip = openCard("frmPricedSlip", SalesDispatch);
    expectMessage("120.01 Nolu Cari için uyarı mesajı var.\r\rMesaj : Peşin çalışır");
    slip.add().enter({{"ACTNO", "120.01"}});
    slip["CURRCODE"] = "USD";
    EXPECT_EQ(slip["CURREXC"].AsFloat(), 30.5);
    slip.addLine({{"STOCKNO", "8690001"}});
    EXPECT_THAT(slip.lines({"STOCKNO"}), ElementsAre("SİLGİ"));
    EXPECT_EQ(slip.slip().tmpDetail["CURREXC"].AsFloat(), 30.5);

    slip.enter({{"ACTNO", ""}});
    EXPECT_EQ(slip["ACTID"].AsString() + slip["ACTNAME"].AsString(), "0");
}

TEST_F(SlipForm, CopiesADocumentAndALineAndSpreadsAValue) {
    CardDriver slip = typeSlip().save();
    db().execute("UPDATE DELIVERY SET STATUS = 3");
    slip.close();
    slip = openCard("frmPricedSlip", SalesDispatch);
    const Override clerk(session().EmployeeId, 7);
    slip.copy();
    EXPECT_EQ(slip.text("RECEIPTNO") + "|" + slip.text("ACTNO") + "|" + slip["STATUS"].AsString(), "|120.01|2");
    const DataSet& lines = slip.slip().tmpDetail;
    ASSERT_EQ(lines.rowCount(), 2);
    for (int row = 0; row < lines.rowCount(); ++row)
        EXPECT_EQ(lines.valueAt(row, lines["EMPLOYEEID"]).toInt(), 7) << "the copied lines are the clerk's too";

    slip.command("AltPanel").command("GridKayitKopyala").clickCell("DBGDetail", 1, "QUANTITY");
    answer(Yes).to("Eminmisiniz");
    slip.chooseFromMenu("DBGDetail", "miDegerYay");
    slip.save();
    EXPECT_THAT(storedLines(), ElementsAre("1|1|3", "2|2|2", "1|1|3", "2|2|2", "3|1|2"));
}

TEST_F(SlipForm, OffersTheLinesOfADocumentThatACrashLeftUnfinished) {
    setSwitch("YESNO_DETAYYEDEKAL");
    typeSlip().command("UstPanel");
    closeAllForms();

    CardDriver slip = openCard("frmPricedSlip", SalesDispatch);
    answer(Yes).to("Yarım Kalan");
    slip.add().addLine({{"STOCKNO", "KALEM"}, {"QUANTITY", "1"}}).save();
    EXPECT_THAT(storedLines(), ElementsAre("1|1|3", "2|2|2", "3|1|1"));
    slip.add(); // asks nothing
}

TEST_F(SlipForm, KeepsADocumentWithClosingsAndWritesTheChosenShelves) {
    CardDriver slip = typeSlip(PurchaseDispatch).save();
    const int id = slip["RECEIPTID"].AsInteger();
    insert("ACTREMTRANS", {{"ROOTITEMNO", 1},
                           {"ROOT", 703},
                           {"ROOTID", 1},
                           {"TRANSITEMNO", 1},
                           {"TROOT", 202},
                           {"TROOTID", id},
                           {"TROOTITEMNO", 2}});
    EXPECT_TRUE(slip.slip().OtomatikKapanmis(202, 1));
    EXPECT_FALSE(slip.slip().OtomatikKapanmis(202, 2));
    expectMessage("Bakiye Kapama Yapılmış");
    EXPECT_FALSE(slip.slip().BakiyeKapamaKontrol(202));

    struct TwoRows : ShelfChooser {
        bool choose(const Request& request, const std::function<void(DataSet&)>& accept) override {
            TupMemoryData chosen(
                {{"STOREHOUSEID", ftInteger}, {"STOCKID", ftInteger}, {"ROOTID", ftInteger}, {"QUANTITY", ftFloat}});
            for (const int shelf : {0, 4})
                chosen.append(
                    {{"STOREHOUSEID", shelf}, {"STOCKID", 1}, {"ROOTID", request.receiptId}, {"QUANTITY", 3}});
            accept(chosen);
            return true;
        }
    };
    shelfChooser.connect<TwoRows>();
    const auto disconnect = qScopeGuard([] { shelfChooser.disconnect(); });
    slip.toList().chooseFromMenu("dbgSorgula", "miRafaYerletir");
    EXPECT_THAT(rows("SELECT STOREHOUSEID, ROOTID, QENTRY, QEXIT FROM STOREHOUSETRANS"),
                ElementsAre(QString("4|%1|3|0").arg(id)));
}

TEST_F(SlipForm, BuildsAndRemovesVouchersOverTheListAndKeepsPostedDocuments) {
    struct Ledger : PostingUndo {
        QStringList takenBack;
        void EntegreGeriAl(int root, int, const QStringList& tables) override {
            takenBack << QString::number(root) + " " + tables.front();
        }
        void deleteVoucher(const TRootRecord&, int rootId, TupQuery&) override {
            db().execute("UPDATE DELIVERY SET ACCCHECK = 0 WHERE RECEIPTID = :ID", rootId);
        }
    };
    const Ledger& ledger = postingUndo.connect<Ledger>();
    const auto disconnect = qScopeGuard([] { postingUndo.disconnect(); });
    typeSlip().save();
    CardDriver slip = typeSlip().save().toList();
    TfrmUpKartForm& form = slip.card();
    form.btnMuhKayitSil.OnClick += [&] { form.MuhasebeFisiniGeriAl(TRootRecord{}); };
    form.btnMuhKayitAt.OnClick += [&] {
        db().execute("UPDATE DELIVERY SET ACCCHECK = 1 WHERE RECEIPTID = :ID", form.masterKey().value());
        form.MuhasebeEntSonu();
    };

    answer(Yes).to("Tüm Kayıtlar Muhasebeleştirilecek");
    slip.chooseFromMenu("pnlNav", "miTopluMuhasebelestir");
    EXPECT_EQ(count("DELIVERY", "ACCCHECK = 1"), 2);
    EXPECT_FALSE(form.btnMuhKayitAt.Enabled);
    for (const char* command : {"Duzelt", "Sil"}) {
        expectMessage("Kayıt Muhasebeleşmiş!");
        slip.command(command);
    }
    EXPECT_EQ(count("USERSTCONN"), 0);

    answer(Yes).to("Muhasebe Fişi Silinsin mi?");
    slip.command("MuhKayitSil");
    EXPECT_EQ(count("DELIVERY", "ACCCHECK = 1"), 1);
    answer(Yes).to("Muhasebe Fişi Silinecek");
    slip.chooseFromMenu("pnlNav", "miTopluMuhasebeGeriAl");

    answer(Yes).to("Düzelt/Kaydet");
    slip.goTo("RECEIPTNO", "IRS0008").press("Ctrl+Alt+Enter").chooseFromMenu("pnlNav", "miTopluIslem");
    answer(Yes).to("Silmek");
    slip.remove();
    EXPECT_THAT(ledger.takenBack, ElementsAre("102 TSTOCKTRANS", "102 TSTOCKTRANS", "102 STOCKTRANS"));
    EXPECT_THAT(storedLines(), ElementsAre("1|1|3", "2|2|2"));
}

TEST_F(SlipForm, HandsItsRecordToThePrinterAndAnAssortmentToItsLines) {
    struct Printer : RecordPrinter {
        QStringList printed;
        void chooseAndPrint(const PrintRequest& job) override { printed << "choose " + job.EkranTipi + job.Formula; }
        void printAtOnce(const PrintRequest& job, const QString&, bool) override { printed << job.Formula; }
    };
    struct Pair : AssortmentContents {
        std::vector<Share> sharesOf(int, int assortmentId) override { return {{1, 1.0 * assortmentId}, {2, 1}}; }
    };
    const Printer& printer = recordPrinter.connect<Printer>();
    assortmentContents.connect<Pair>();
    const auto disconnect = qScopeGuard([] {
        recordPrinter.disconnect();
        assortmentContents.disconnect();
    });
    insert("ASORTI", {{"ASORTIID", 6}, {"STOCKID", 1}, {"BARCODE", "AS1-6"}});

    CardDriver slip = openCard("frmPricedSlip", SalesDispatch).add().command("AltPanel");
    slip.slip().BarcodeDegisimi("AS1-6");
    slip.save().command("Yaz").click("BTNYaz");
    EXPECT_THAT(storedLines(), ElementsAre("1|1|6", "2|2|1"));
    const QString formula = "{DELIVERY.COMPANYID} =11 AND {DELIVERY.RECEIPTID} =" + slip["RECEIPTID"].AsString();
    EXPECT_THAT(printer.printed, ElementsAre(formula, "choose F" + formula));
}

} // namespace
} // namespace kavrel
