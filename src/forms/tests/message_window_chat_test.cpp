#include "core/messages/workstation_chat.h"
#include "core/session/connection.h"
#include "platform/data/change_log.h"
#include "platform/sql/server/databases.h"
#include "platform/sql/server/link.h"
#include "platform/sql/server/listener.h"
#include "platform/ui/controls/pages.h"
#include "platform/ui/edits/edits.h"
#include "platform/ui/font_dialog.h"
#include "platform/ui/tray_message.h"
#include "tests/support/company/company_test.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTextDocumentFragment>

namespace kavrel {
namespace {

using testing::_;
using testing::ElementsAre;
using testing::IsEmpty;

auto matching(const QString& pattern) {
    return testing::Truly(
        [pattern](const QString& line) { return QRegularExpression('^' + pattern + '$').match(line).hasMatch(); });
}
auto endingWith(const QString& end) {
    return testing::Truly([end](const QString& line) { return line.endsWith(end); });
}

/// The test's user, Ayşe, at this computer, and Fatma logged on at another one, with a connection of her own.
class MessageWindowChat : public CompanyTest {
protected:
    MessageWindowChat() {
        insert("AUTUSERS", {{"USERID", 31}, {"USERCODE", "FATMA"}, {"USERNAME", "Fatma"}});
        setTrayMessages([this](const QString& title, const QString& text) { trayMessages << title + ": " + text; });
    }
    ~MessageWindowChat() override { setTrayMessages({}); }

    /// Lets the event loop run until `done`, for at most five seconds.
    static bool waitFor(const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return done();
    }

    /// What reached Fatma's workstation.
    QList<ChatMessage> fatmaReceives() {
        QList<ChatMessage> arrived;
        waitFor([&] { return !(arrived << fatma.received()).isEmpty(); });
        return arrived;
    }

    static ChatMessage only(const QList<ChatMessage>& messages) {
        EXPECT_EQ(messages.size(), 1);
        return messages.value(0);
    }

    /// The message edit's text, without its formatting.
    static QString typed(Screen& inbox) {
        return QTextDocumentFragment::fromHtml(inbox.text("CUsrMsg")).toPlainText().trimmed();
    }

    static QStringList memoLines(Screen& inbox, const QString& name) {
        return inbox.form().get<TupDBMemo>(name).Text().split('\n');
    }

    /// The session list, focused on Fatma.
    Screen openOnFatma() {
        Screen inbox = open("TfrmIleti");
        EXPECT_THAT(inbox.rows("grdOturumlar", {"KULLANICI"}), ElementsAre("AYSE", "FATMA"));
        inbox.clickCell("grdOturumlar", 1, "KULLANICI");
        return inbox;
    }

    sql::Connection otherWorkstation{address()};
    WorkstationChat fatma{otherWorkstation, "FATMA", "BURO-2"};
    QStringList trayMessages;
};

TEST_F(MessageWindowChat, SendsToAnotherWorkstationAndShowsWhatComesBackInTheUsersTab) {
    Screen inbox = openOnFatma();
    inbox.fill("CUsrMsg", "Sevkiyat çıktı mı?").click("btnGonder");

    const ChatMessage sent = only(fatmaReceives());
    EXPECT_EQ(sent.sender, "AYSE");
    EXPECT_EQ(sent.text, "Sevkiyat çıktı mı?");
    EXPECT_EQ(typed(inbox), "");
    EXPECT_THAT(inbox.rows("GrdMessage", {"MESSAGE"}),
                ElementsAre("[AYSE > FATMA]", matching("[0-9:]{8}"), "       Sevkiyat çıktı mı?"));
    EXPECT_THAT(memoLines(inbox, "myMemo1"), ElementsAre("AYSE", endingWith(":   Sevkiyat çıktı mı?")));

    // Fatma answers the session that she sees in her list; Ayşe works in another program meanwhile.
    const auto sessions = fatma.openSessions();
    ASSERT_EQ(sessions.size(), 2);
    EXPECT_EQ(sessions[0].computer, GetComputerName());
    QApplication::setActiveWindow(nullptr);
    fatma.send(sessions[0], "Çıktı, 14:00'te.");
    ASSERT_TRUE(waitFor([&] { return inbox.rows("GrdMessage").size() == 5; }));
    EXPECT_THAT(inbox.rows("GrdMessage", {"MESSAGE"}),
                ElementsAre("[AYSE > FATMA]", _, _, "[FATMA > AYSE]", matching("[0-9:]{8}       Çıktı, 14:00'te\\.")));
    // The second message goes into the same tab, under the name of the one who wrote it.
    EXPECT_THAT(memoLines(inbox, "myMemo1"), ElementsAre("AYSE", _, "FATMA", endingWith(":   Çıktı, 14:00'te.")));
    EXPECT_THAT(trayMessages, ElementsAre("Zelvo Reporting Service: Yeni İletiniz Var\rGörmek için Tıklayınız."));
    inbox.screenshot("message_window_chat");
    inbox.form().get<TupPageControl>("pnlMessage").setActivePageIndex(0);
    inbox.screenshot("message_window_all_messages");

    EXPECT_THAT(rows("SELECT OUTUSER, INUSER, MESSAGE FROM MESSAGELOG ORDER BY MESSAGELOGID"),
                ElementsAre("AYSE|FATMA|Sevkiyat çıktı mı?", "FATMA|AYSE|Çıktı, 14:00'te."));
    whenShown("TfrmIletiSonuc", [](Screen history) {
        EXPECT_EQ(history.rows("grdList").size(), 2);
        history.click("btnCancel");
    });
    inbox.click("btnGecmis");
}

TEST_F(MessageWindowChat, EnterSendsToEachSelectedSessionButNotToTheUsersOwn) {
    sql::Connection thirdWorkstation{address()};
    WorkstationChat ayseElsewhere{thirdWorkstation, "AYSE", "DEPO-1"};
    Screen inbox = open("TfrmIleti");
    ASSERT_THAT(inbox.rows("grdOturumlar", {"KULLANICI"}), ElementsAre("AYSE", "AYSE", "FATMA"));
    inbox.clickCell("grdOturumlar", 0, "KULLANICI").clickCell("grdOturumlar", 2, "KULLANICI", Qt::ShiftModifier);
    inbox.focus("CUsrMsg").type("Toplantı 15:00").press("Enter");

    EXPECT_EQ(only(fatmaReceives()).text, "Toplantı 15:00");
    // The same user at another computer hears of it too.
    QList<ChatMessage> elsewhere;
    EXPECT_TRUE(waitFor([&] { return !(elsewhere << ayseElsewhere.received()).isEmpty(); }));
    EXPECT_THAT(rows("SELECT OUTUSER, INUSER FROM MESSAGELOG ORDER BY INUSER"), ElementsAre("AYSE|AYSE", "AYSE|FATMA"));
    EXPECT_EQ(typed(inbox), "");
}

// The font is for the writer's eyes: what goes out is the text.
TEST_F(MessageWindowChat, TheChosenFontAppliesToTheSelectedTextOfTheMessage) {
    setFontChoice([](const QFont& current) {
        QFont chosen = current;
        chosen.setPointSize(15);
        chosen.setBold(true);
        return std::optional(chosen);
    });
    Screen inbox = openOnFatma();
    inbox.fill("CUsrMsg", "Acil").focus("CUsrMsg").press("Ctrl+A").chooseFromMenu("CUsrMsg", "Yazı Tipi Seçiniz");
    setFontChoice({});
    EXPECT_THAT(inbox.text("CUsrMsg"), testing::Truly([](const QString& html) {
                    return html.contains("font-size:15pt") && html.contains("font-weight:700");
                }));
    inbox.click("btnGonder");
    EXPECT_EQ(only(fatmaReceives()).text, "Acil");
}

TEST_F(MessageWindowChat, RefusesWhatCannotBeDeliveredAndKeepsNothingOfIt) {
    Screen inbox = openOnFatma();
    expectMessage("Göndermek istediğiniz iletiyi yazınız.");
    inbox.fill("CUsrMsg", "   ").click("btnGonder");

    db().execute("UPDATE AUTUSERS SET STATUS = 3 WHERE USERCODE = 'FATMA'");
    expectMessage("İleti göndereceğiniz kullanıcı bulunamadı ya da pasif: FATMA");
    inbox.fill("CUsrMsg", "Orada mısın?").click("btnGonder");
    db().execute("DELETE FROM AUTUSERS WHERE USERCODE = 'FATMA'");
    expectMessage("İleti göndereceğiniz kullanıcı bulunamadı ya da pasif: FATMA");
    inbox.click("btnGonder");
    // What was typed stays for another try.
    EXPECT_EQ(typed(inbox), "Orada mısın?");
    EXPECT_EQ(count("MESSAGELOG"), 0);
    EXPECT_THAT(fatma.received(), IsEmpty());
}

TEST_F(MessageWindowChat, ConnectsAgainWhenItsConnectionIsLostAndRefusesWhileTheServerIsUnreachable) {
    Screen inbox = openOnFatma();
    const auto ownSession = [&] {
        return db().scalar("SELECT SPID FROM MESSAGESESSION WHERE USERCODE = 'AYSE'").toInt();
    };
    const int before = ownSession();
    const QString database = address().database;

    // The server ends the window's connection while the database takes no new ones.
    sql::Link server(sql::withDatabase(address(), "postgres"));
    server.script("ALTER DATABASE " + sql::quotedIdentifier(database) + " ALLOW_CONNECTIONS false");
    server.write("SELECT pg_terminate_backend($1)", {qint64(before)});
    expectMessage("Sunucu ile bağlantı kurulamadığı için ileti gönderilemedi.");
    inbox.fill("CUsrMsg", "Kaybolmasın").click("btnGonder");
    EXPECT_EQ(count("MESSAGELOG"), 0);
    EXPECT_EQ(typed(inbox), "Kaybolmasın");

    server.script("ALTER DATABASE " + sql::quotedIdentifier(database) + " ALLOW_CONNECTIONS true");
    inbox.click("btnGonder");
    EXPECT_EQ(only(fatmaReceives()).text, "Kaybolmasın");
    EXPECT_NE(ownSession(), before);
    // Fatma still reaches the new session.
    fatma.send(fatma.openSessions()[0], "Geldi.");
    EXPECT_TRUE(waitFor([&] { return inbox.rows("GrdMessage").size() == 5; }));
}

TEST_F(MessageWindowChat, ReadsOnlyTheMessagesAddressedToItsOwnUserWhateverIsAnnounced) {
    const auto written = [](const QString& receiver, const QString& text) {
        return db()
            .scalar("INSERT INTO MESSAGELOG (OUTUSER, INUSER, MTIME, MESSAGE) VALUES ('ZEYNEP', :TO, '', :TEXT) "
                    "SELECT SCOPE_IDENTITY()",
                    receiver, text)
            .toInt();
    };
    const int forAyse = written("AYSE", "Yalnız Ayşe okusun."), forFatma = written("FATMA", "Sana.");
    sql::Listener anyone(address());
    const QString fatmasChannel = "ileti." + QString::number(fatma.session());
    for (const QString& payload : {QString::number(forAyse), QString("0 OR 1 = 1"), QString::number(forFatma)})
        anyone.announce(fatmasChannel, payload);
    const ChatMessage arrived = only(fatmaReceives());
    EXPECT_EQ(arrived.id, forFatma);
    EXPECT_EQ(arrived.text, "Sana.");
}

} // namespace
} // namespace kavrel
