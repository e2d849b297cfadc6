// The warehouse card, and through it all that the card form and the master-data card base give a screen.
#include "core/screens/dispatcher.h"
#include "core/screens/form_codes.h"
#include "core/session/clock.h"
#include "core/session/connection.h"
#include "forms/cards/card_form.h"
#include "forms/slips/slip_form.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "tests/support/cards/card_driver.h"

#include <QProcess>
#include <QThread>

namespace kavrel {
namespace {

using formcode::DepotCard;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

class WarehouseCard : public CompanyTest {
protected:
    WarehouseCard() {
        const std::pair<const char*, const char*> depots[] = {{"D01", "Merkez Depo"},
                                                              {"D02", "İzmir Şubesi"},
                                                              {"D03", "Işık'ın %10 [iade] deposu"},
                                                              {"D04", "Merkez Hurda"}};
        for (int id = 1; const auto& [number, name] : depots)
            insert("DEPOT", {{"DEPOTID", id},
                             {"DEPOTNO", number},
                             {"DEPOTNAME", name},
                             {"DEPOTTYPE", 23301},
                             {"STATUS", 2 + id / 4},
                             {"INSERTDATE", QDate(2026, 3, id++).startOfDay().addSecs(3600)}});
        insert("DEPOT",
               {{"COMPANYID", 99}, {"DEPOTID", 50}, {"DEPOTNO", "D00"}, {"DEPOTNAME", "Merkez, başka şirket"}});
        insert("EMPLOYEE", {{"EMPLOYEEID", 3},
                            {"EMPLOYEETYPE", 1},
                            {"EMPLOYEENO", "P3"},
                            {"EMPLOYEENAME", "Çağrı Öz"},
                            {"STATUS", 2}});
        insert("SUBE", {{"SUBEID", 1}, {"SUBENO", "01"}, {"SUBEADI", "Kadıköy"}});
        insert("SUBE", {{"SUBEID", 2}, {"SUBENO", "02"}, {"SUBEADI", "Çankaya"}});
    }

    static CardDriver openDepots() { return openCard("frmDepo", DepotCard); }
    static QStringList numbers() { return rows("SELECT DEPOTNO FROM DEPOT WHERE COMPANYID = 11 ORDER BY 1"); }
};

TEST_F(WarehouseCard, IsAddedChangedCopiedAndDeletedByKeyboard) {
    setCounter("DEPOTNO", "D10");
    CardDriver depots = openDepots();
    EXPECT_EQ(depots.form().Caption(), "Depo Kartları  [311]");
    EXPECT_EQ(depots.control("BTNKaydet").widget()->toolTip(), "Kaydet [F6]");
    EXPECT_TRUE(depots.control("btnListe").widget()->toolTip().endsWith(" [Ctrl+1]"));
    EXPECT_EQ(depots.card().get<MenuItem>("miKayitYeni").Caption(), depots.control("BTNYeni").widget()->toolTip());
    depots.screenshot("card_list");

    depots.press("F2").type("\nÇağ'ın %5 ıskarta deposu\n");
    depots.enter({{"REMCONTROL", "İşlemi Kes"}, {"NOTES", "Anahtar Ayşe'de"}});
    depots.addRow("grdDepotTransAuth", {{"EMPLOYEEID", "Çağrı Öz"}, {"ENTRY", "x"}});
    depots.screenshot("card_typing");
    depots.clickCell("grdSubeCards", 0, "SEC");
    depots.screenshot("card_branches");
    depots.press("F6");
    const QString stored = R"(
        SELECT DEPOTNAME, REMCONTROL, (SELECT NOTES FROM NOTES WHERE NOTESID = D.NOTEID),
               (SELECT EMPLOYEEID FROM DEPOTTRANSAUTH A WHERE A.DEPOTID = D.DEPOTID AND ENTRY = 1),
               (SELECT SUBEID FROM SUBECARDS WHERE ROOT = 311 AND CARDID = D.DEPOTID)
        FROM DEPOT D WHERE DEPOTNO = :NO)";
    EXPECT_THAT(rows(stored, {"D11"}), ElementsAre("Çağ'ın %5 ıskarta deposu|921|Anahtar Ayşe'de|3|2"));
    depots.screenshot("card_saved");

    depots.press("F3").type("\nIskarta\n").press("F6");
    EXPECT_THAT(rows(stored, {"D11"}), ElementsAre("Iskarta|921|Anahtar Ayşe'de|3|2"));
    EXPECT_EQ(count("LOGS", "ACTION = 'Update' AND TAG = 311 AND TRANS LIKE '%ıskarta deposu''>''Iskarta%'"), 1);

    depots.copy().save();
    EXPECT_THAT(depots.listed({"DEPOTNO"}), ElementsAre("D01", "D02", "D03", "D04", "D11", "D12"));
    EXPECT_EQ(count("NOTES") + count("DEPOTTRANSAUTH"), 4);

    answer(Yes).to("Kaydı Silmek");
    depots.goTo("DEPOTNO", "D11").remove();
    EXPECT_EQ(depots.card().qryMasterList["DEPOTNO"].AsString(), "D04");
    EXPECT_EQ(count("NOTES") + count("DEPOTTRANSAUTH"), 2);
    EXPECT_THAT(rows("SELECT TRANS, CARDNO FROM LOGFILE ORDER BY TRANSDATE"),
                ElementsAre("Ekle|D11", "Düzeltme|D11", "Ekle|D12", "Sil|D11"));
    EXPECT_FALSE(depots.press("Esc").isOpen());
}

TEST_F(WarehouseCard, IsSearched) {
    const struct {
        const char *field, *typed, *found;
    } searches[] = {
        {"DEPOTNAME", "merkez", "D01 D04"},   {"DEPOTNAME", "+*hurda", "D04"},
        {"DEPOTNAME", "izmir ş", "D02"},      {"DEPOTNAME", "ışık'ın %10 [iade]", "D03"},
        {"DEPOTNAME", "' OR 1=1 --", ""},     {"DEPOTNO", "D02..D03", "D02 D03"},
        {"STATUS", "Pasif", "D04"},           {"INSERTDATE", "02.03.2026..03.03.2026", "D02 D03"},
        {"INSERTDATE", ">03.03.2026", "D04"}, {"INSERTDATE", "*", "D01 D02 D03 D04"},
    };
    CardDriver depots = openDepots();
    for (const auto& [field, typed, found] : searches)
        EXPECT_EQ(depots.search(field, typed).listed({"DEPOTNO"}).join(' '), found) << typed;

    expectMessage("Yanlış Türde");
    depots.search("INSERTDATE", "dün");
    {
        const Override broken(depots.card().MasterWhere, "NOSUCHCOLUMN = 1");
        expectMessage("Sorgu iptal edildi");
        EXPECT_EQ(depots.search("DEPOTNO", "D01").listed({"DEPOTNO"}).size(), 4);
    }

    setSwitch("YESNO_GELISMISARAMA");
    depots.toList().press("Right").type("depo merk\n");
    EXPECT_THAT(depots.listed({"DEPOTNO"}), ElementsAre("D01"));
    EXPECT_THAT(depots.search("DEPOTNAME", "yok merkez").listed({"DEPOTNO"}), IsEmpty());
}

TEST_F(WarehouseCard, ListsItsFirstRowsInTheOrderThatTheUserChooses) {
    setParameter("SCREENRECORDCOUNT", "2");
    CardDriver depots = openDepots();
    depots.clickHeader("dbgSorgula", "DEPOTNO").clickHeader("dbgSorgula", "DEPOTNO");
    EXPECT_THAT(depots.listed({"DEPOTNO"}), ElementsAre("D04", "D03"));

    depots.command("DetayAc").command("Next");
    EXPECT_EQ(depots.text("DEPOTNO"), "D03");
    depots.command("Next");
    EXPECT_THAT(notices(), ElementsAre("Dosya Sonuna Geldiniz"));
    EXPECT_EQ(depots.search("DEPOTNO", "*").listed({"DEPOTNO"}).size(), 4);
}

TEST_F(WarehouseCard, EachCommandNeedsItsRight) {
    CardDriver depots = openDepots();
    depots.change().enter({{"DEPOTNAME", "Değişti"}});
    for (const int right : {RightAdd, RightEdit, RightDelete, RightSave, RightDocuments})
        deny(DepotCard, right);
    expectMessage("Yetkiniz Yok");
    EXPECT_TRUE(depots.save().editing());
    answer(Yes).to("Vazgeçmek");
    depots.press("Esc");
    for (const char* command : {"Yeni", "Duzelt", "Sil", "Documents"}) {
        expectMessage("Yetkiniz Yok");
        EXPECT_FALSE(depots.command(command).editing());
    }
    EXPECT_EQ(count("DEPOT", "DEPOTNAME = 'Merkez Depo'"), 1);
    EXPECT_EQ(count("USERSTCONN"), 0);
}

TEST_F(WarehouseCard, ChecksWhatIsSaved) {
    CardDriver depots = openDepots();
    depots.add().enter({{"DEPOTNO", "D02"}});
    expectMessage("Depo Adı - [DEPOTNAME]");
    depots.save().type("Yeni"); // the focus is on the missing field

    // The same employee twice fails in the database, after the key was drawn.
    depots.addRow("grdDepotTransAuth", {{"EMPLOYEEID", "Çağrı Öz"}})
        .addRow("grdDepotTransAuth", {{"EMPLOYEEID", "Çağrı Öz"}});
    depots.enter({{"CANCELDATE", "01.02.2026"}});
    expectMessage("Yenisi veriliyor");
    expectMessage("İşlem Sırasında Hata oluştu");
    depots.save();
    EXPECT_EQ(numbers().size() + count("SUBECARDS") + count("DEPOTTRANSAUTH"), 4);

    depots.card().get<DataSet>("tmpDepotTransAuth").Delete();
    expectMessage("Pasif olduğu için");
    depots.save();
    EXPECT_THAT(rows("SELECT DEPOTNO, STATUS FROM DEPOT WHERE DEPOTNAME = 'Yeni'"), ElementsAre("D05|3"));
}

TEST_F(WarehouseCard, ClosingAnUnsavedCardAsksAndGivesItsNumberBack) {
    setCounter("DEPOTNO", "D10");
    CardDriver depots = openDepots().add();
    answer(No).to("Çıkmak");
    EXPECT_TRUE(depots.command("Kapat").isOpen());
    answer(Yes).to("Çıkmak");
    EXPECT_FALSE(depots.command("Kapat").isOpen());
    EXPECT_EQ(openDepots().add().text("DEPOTNO"), "D11");
}

TEST_F(WarehouseCard, DeletingSeveralSparesThoseInUseAndStopsAtOneBeingEdited) {
    insert("STOCK", {{"STOCKID", 1}, {"STOCKNO", "KALEM"}, {"DEPOTID", 3}});
    openDepots().change();
    CardDriver depots = openDepots();
    depots.press("Ctrl+A");
    answer(Yes).to("Seçtiğiniz kayıtlar");
    expectMessage("Tablosunda Var Silemezsiniz");
    expectMessage("Bu Kayıtla İlgili işlem Yapamazsınız");
    depots.remove();
    EXPECT_THAT(numbers(), ElementsAre("D01", "D03"));
    EXPECT_THAT(rows("SELECT ROOTID FROM USERSTCONN"), ElementsAre("1"));
}

TEST_F(WarehouseCard, RunsTheCustomersProceduresAndIsPicked) {
    for (const char* moment : {"PROC", "PROCDEL"})
        db().execute(QString("CREATE PROCEDURE VE_DEPOT%1 @DEPOTNAMESENDER NVARCHAR(50) AS "
                             "UPDATE SUBE SET SUBEADI = '%1 ' + @DEPOTNAMESENDER WHERE SUBEID = 1")
                         .arg(moment));
    CardDriver depots = openDepots().change().save();
    EXPECT_EQ(count("SUBE", "SUBEADI = 'PROC Merkez Depo'"), 1);
    answer(Yes).to("Silmek");
    depots.remove();
    EXPECT_EQ(count("SUBE", "SUBEADI = 'PROCDEL Merkez Depo'"), 1);

    whenShown("TfrmDepo", [](Screen picker) { picker.type("D03\n").press("Enter"); });
    EXPECT_EQ(ExecuteModalFormParam({.FormName = "frmDepo", .ResultField = "DEPOTID", .Tanim = true}), "3");

    whenShown("TfrmDepo", [](Screen made) { CardDriver(made).enter({{"DEPOTNO", "D09"}}).save().command("Sec"); });
    EXPECT_EQ(ExecuteFormNewRecord("frmDepo", "DEPOTNAME", "Tuzla"), Value("Tuzla"));
    EXPECT_EQ(count("DEPOT", QString("DEPOTNO = 'D09' AND DEPOTID = %1").arg(dispatcher().RefId)), 1);
}

TEST_F(WarehouseCard, KeepsAttachedDocumentsLinkedOrStored) {
    const QString file = dataFolder() + "kira.txt";
    writeFile(file, "Kira: 12.000 TL");
    auto depots = openDepots().goTo("DEPOTNO", "D02");
    whenShown("TfrmDocuments", [&](CardDriver window) {
        for (const char* description : {"Bağlı", "Saklı"}) {
            answerFile(file);
            window.add().clickCell({}, window.grid().FocusedRowIndex(), "DESCRIPTION").type(description);
            window.press("Tab Tab Ctrl+Enter");
            window.save();
        }
        answer(Yes).to("Kayıt Edilecek");
        window.clickCell({}, 1, "LINK").screenshot("attached_documents");
        window.click("BTNKapat");
    });
    depots.command("Documents");
    const QString stored =
        "SELECT ROOT, ROOTID, ITEMNO, DESCRIPTION, ISNULL(DATALENGTH(DOCUMENT), 0) FROM DOCUMENTS ORDER BY 3";
    EXPECT_THAT(rows(stored), ElementsAre("VE_DEPOT|2|1|Bağlı|0", "VE_DEPOT|2|2|Saklı|15"));

    QFile::remove(file);
    deny(DepotCard, RightDelete);
    whenShown("TfrmDocuments", [&](CardDriver window) {
        EXPECT_THAT(window.text("memoPreview").toStdString(), testing::HasSubstr("Ulaşılamadı"));
        EXPECT_EQ(window.press("Down").text("memoPreview"), "Kira: 12.000 TL");
        answer(Yes).to("Kayıt Edilmeyecek");
        expectMessage("Dosya Bulunamadı");
        window.clickCell({}, 1, "LINK").click("BTNKaydet");
        expectMessage("Yetkiniz Yok");
        window.click("BTNSil").click("BTNKapat");
    });
    depots.command("Documents");
    EXPECT_THAT(rows(stored + ", LINK"), ElementsAre("VE_DEPOT|2|1|Bağlı|0", "VE_DEPOT|2|2|Saklı|15"));
}

TEST_F(WarehouseCard, ShowsWhoChangedWhat) {
    auto depots = openDepots();
    depots.goTo("DEPOTNO", "D01").change().enter({{"DEPOTNAME", "Eski Ad"}}).save();
    depots.goTo("DEPOTNO", "D02").change().enter({{"DEPOTNAME", "Yeni Ad"}}).save().toList();
    insert("LOGS", {{"TAG", 311}, {"TRANSDATE", ServerNow()}, {"ACTION", "Giriş"}, {"COMPANYID", session().CompanyId}});
    whenShown("TfrmHistory", [](Screen history) {
        history.screenshot("record_history");
        EXPECT_THAT(history.rows("grdLogs", {"TAG", "RECEIPTID"}), ElementsAre("311|2")) << "the list's record alone";
        EXPECT_THAT(history.text("TRANS").toStdString(), testing::HasSubstr("Yeni Ad"));
        EXPECT_THAT(history.click("Geçmiş").rows("grdLogFile", {"TRANS", "CARDNO"}), ElementsAre("Düzeltme|D02"));
        history.fill("edtTag", "999").fill("edtKeyValue", "0").focus("edtKeyValue").press("Enter");
        EXPECT_THAT(history.rows("grdLogFile", {"CARDNO"}), UnorderedElementsAre("D01", "D02"))
            << "Enter takes the reference alone";
        EXPECT_THAT(history.click("İşlemler").rows("grdLogs", {"RECEIPTID"}), UnorderedElementsAre("1", "2"))
            << "and 0 stands for any record, not for none";
        EXPECT_THAT(history.click("btnAra").rows("grdLogs"), ElementsAre());
        history.click("btnKapat");
    });
    depots.press("Shift+Ctrl+L");

    whenShown("TfrmCRMRECORDINFO", [](Screen info) {
        info.screenshot("record_info");
        EXPECT_EQ(info.text("EDTTABLENAME") + " " + info.text("edtRefNo"), "VE_DEPOT 2");
        EXPECT_EQ(info.text("EDTEDITUSERNAME"), session().UserName);
        info.click("btnCancel");
    });
    depots.chooseFromMenu("dbgSorgula", "miKayitBilgisi");
}

/// Another workstation, the program TAVELO, which opens the first warehouse for change; see second_program/main.cpp.
class OtherWorkstation {
public:
    explicit OtherWorkstation(const sql::Address& server) {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(
            "KAVREL_OTHER_PROGRAM",
            QStringList{server.host, QString::number(server.port), server.database, server.user, server.password}.join(
                '\n'));
        program.setProcessEnvironment(environment);
        program.setReadChannel(QProcess::StandardError);
        program.start(QCoreApplication::applicationDirPath() + "/test-warehouse-editor");
    }
    ~OtherWorkstation() { kill(); }

    /// Whether it got the record, which it then keeps until it is killed.
    bool changes() {
        while (!(told += program.readAll()).contains("editing") && !told.contains("could not be changed")) {
            if (!program.waitForReadyRead(30000)) {
                ADD_FAILURE() << "The other workstation said: " << told.toStdString();
                return false;
            }
        }
        if (told.contains("editing"))
            return true;
        // A refusal ends it; what it was told follows.
        program.waitForFinished();
        told += program.readAll();
        return false;
    }

    /// What it said on its standard error.
    QString said() const { return QString::fromUtf8(told); }

    /// Returns once its connection is gone from the server.
    void kill() {
        if (program.state() == QProcess::NotRunning)
            return;
        program.kill();
        program.waitForFinished();
        const QString itsConnection = "spid IN (SELECT SPID FROM USERSTCONN WHERE EXENAME = 'TAVELO')";
        for (int tries = 0; tries < 200 && CompanyTest::count("master.dbo.sysprocesses", itsConnection) > 0; ++tries)
            QThread::msleep(25);
    }

private:
    QProcess program;
    QByteArray told;
};

TEST_F(WarehouseCard, ARecordThatAnotherProgramEditsIsRefusedUntilThatIsKilled) {
    OtherWorkstation other(address());
    ASSERT_TRUE(other.changes());

    CardDriver depots = openDepots();
    expectMessage("TAVELO Programı,\rAYSE Kullanıcısı tarafından Açılmış");
    EXPECT_FALSE(depots.change().editing());

    other.kill();
    EXPECT_TRUE(depots.change().editing());
}

class WarehouseCardReconnecting : public WarehouseCard {
protected:
    /// As when the server ends the connection: the next statement finds it gone.
    void killOwnConnection() {
        sql::Connection(address()).execute("KILL " + QString::number(db().processId()));
        expectLogged("DB bağlantı hatası");
    }

    static QString storedName() { return db().scalar("SELECT DEPOTNAME FROM DEPOT WHERE DEPOTID = 1").toString(); }
};

TEST_F(WarehouseCardReconnecting, TheRecordBeingChangedIsClaimedAgainOnTheNewConnection) {
    CardDriver depots = openDepots();
    depots.change().enter({{"DEPOTNAME", "Merkez Ana Depo"}});
    killOwnConnection();
    timCheckConnectionTimer();
    ASSERT_TRUE(db().isOpen());

    OtherWorkstation other(address());
    EXPECT_FALSE(other.changes());
    EXPECT_THAT(other.said().toStdString(), testing::HasSubstr("Bu Kayıtla İlgili işlem Yapamazsınız!"));
    depots.save();
    EXPECT_FALSE(depots.editing());
    EXPECT_EQ(storedName(), "Merkez Ana Depo");
    EXPECT_EQ(count("USERSTCONN"), 0);
}

TEST_F(WarehouseCardReconnecting, ARecordThatAnotherProgramTookMeanwhileIsNotSavedUntilItLetsGo) {
    CardDriver depots = openDepots();
    depots.change().enter({{"DEPOTNAME", "Merkez Ana Depo"}});
    killOwnConnection();
    OtherWorkstation other(address());
    ASSERT_TRUE(other.changes());

    expectMessage("Bu Kayıtla İlgili işlem Yapamazsınız! \rTAVELO Programı,\rAYSE Kullanıcısı tarafından Açılmış.");
    timCheckConnectionTimer();
    ASSERT_TRUE(db().isOpen());
    expectMessage("TAVELO Programı,\rAYSE Kullanıcısı tarafından Açılmış");
    depots.save();
    depots.screenshot("card_claimed_by_another_workstation");
    EXPECT_TRUE(depots.editing());
    EXPECT_EQ(depots.text("DEPOTNAME"), "Merkez Ana Depo");
    EXPECT_EQ(storedName(), "Merkez Depo");

    other.kill();
    depots.save();
    EXPECT_FALSE(depots.editing());
    EXPECT_EQ(storedName(), "Merkez Ana Depo");
}

} // namespace
} // namespace kavrel
