#include "core/text/text.h"

#include "core/files/files.h"
#include "core/files/http.h"
#include "core/messages/catalogue.h"
#include "core/messages/dialogs.h"
#include "core/text/fixed_fields.h"
#include "platform/os/paths.h"

#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

namespace kavrel {
namespace {

using testing::ElementsAre;

TEST(Text, Splitting) {
    EXPECT_THAT(SplitStr("a;;b;", ";"), ElementsAre("a", "", "b", ""));
    EXPECT_THAT(SplitTextToList("a;;b;", u';'), ElementsAre("a", "", "b"));
    EXPECT_THAT(SplitDelimited(u',', R"(a b, "c, ""d""",,)"), ElementsAre("a", "b", R"(c, "d")", "", ""));
}

TEST(Text, TurkishLettersAndTheirCase) {
    EXPECT_EQ(UpperAsciiTurkish("şirket ığüÖç é"), "SIRKET IGUOC é");
    EXPECT_EQ(TurkishToAsciiCase("Işık İş Çö", true), "IsikIs Co");
    EXPECT_TRUE(TextContains("genel ağ hatası", "GENEL AĞ HATASI"));
    EXPECT_FALSE(TextContains("metin", ""));
}

TEST(Text, DigitsAndTheRest) {
    EXPECT_EQ(DigitsPart("X12Y3"), "123");
    EXPECT_EQ(DigitsPart("X12Y3", TextRun::Leading), "X12Y3");
    EXPECT_EQ(DigitsPart("X12Y3", TextRun::Trailing), "3");
    EXPECT_EQ(NonDigitsPart("1.250 kg."), " kg.");
    EXPECT_EQ(PadString("1234567", u' ', 6, false, true), "123456");
    EXPECT_EQ(PadStr("12", u'0', 5, true), "00012");
}

TEST(Text, TagsAndPlaceholders) {
    EXPECT_EQ(StripTags("3 > 2 <b>kalın</b> 1 < 2"), "3 > 2 kalın 1 < 2");
    EXPECT_EQ(FormatRichText("x", true, 255), "<fc:255><b>x</b></fc>");
    EXPECT_EQ(FormatRichText("x", true, 255, {}, 13), "<fc:255><fs:13><b>x</b></fs></fc>");
    EXPECT_EQ(Format("%% %s, %S %", {"%s", "b"}), "% %s, b %");
}

TEST(Text, FieldsOfExchangeFiles) {
    EXPECT_EQ(FormatFixedField(12.509, u'0', 8, 2), "00012.50");
    EXPECT_EQ(FormatFixedField("12", u' ', 8, 2, true), "12.00   ");
    EXPECT_EQ(FormatFixedField(12.5, u' ', 3), "12,");
    EXPECT_EQ(GetSaat(-3725, "Sn"), "-01:02:05");
    EXPECT_EQ(GetSaat(59.7, "Sn"), "00:01:00");
    EXPECT_EQ(Md5HexHash("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Md5HexHash("şbcşb"), Md5HexHash("_cc_b"));
    EXPECT_EQ(Md5HexHash(""), "d41d8cd98f00b204e9800998ecf8427e");
    // A last letter above Latin-1 spills into the end mark.
    EXPECT_EQ(Md5HexHash("ş"), "b974a4d9e14a36eaffb4cc3a9a979457");
    EXPECT_EQ(Md5HexHash("abcş"), Md5HexHash("abc_"));
}

TEST(MessageCatalogue, HoldsEveryNameThatTheSourcesUse) {
    const QString sources = QCoreApplication::applicationDirPath() + "/../../../src";
    const QRegularExpression definition(R"(^(\w+) ?\t)", QRegularExpression::MultilineOption);
    const QRegularExpression use(R"re((?:messageText|GetResourceString)\("(\w+)"[,)])re");
    QStringList defined;
    for (const QString& file : FindFilesRecursive(sources, "*.messages.tsv"))
        for (const auto& match : definition.globalMatch(readTextFile(file)))
            defined += match.captured(1);
    ASSERT_TRUE(defined.contains("MsgYetkiYok"));
    EXPECT_EQ(defined.removeDuplicates(), 0) << "A name is defined twice.";
    for (const QString& file : FindFilesRecursive(sources, "*.cpp"))
        for (const auto& match : use.globalMatch(readTextFile(file)))
            EXPECT_TRUE(defined.contains(match.captured(1))) << match.captured(1) << " in " << file;

    EXPECT_EQ(messageText("MsgAlanBosGecilemez", {"Tarih"}), " 'Tarih' Alanını Boş Geçemezsiniz.");
    EXPECT_TRUE(messageText("MsgDorvServerEskiVersiyon").contains("versiyon\rLütfen"));
}

TEST(Files, AFailedMoveKeepsTheTarget) {
    writeFile("hedef.txt", "eski");
    EXPECT_FALSE(MoveFileReplace("yok.txt", "hedef.txt"));
    EXPECT_EQ(readFile("hedef.txt"), "eski");
    SaveTextToFile("ş", "klasor/kaynak.txt");
    EXPECT_TRUE(MoveFileReplace("klasor/kaynak.txt", "hedef.txt"));
    EXPECT_EQ(readFile("hedef.txt"), "\xFE");
    EXPECT_EQ(FileSizeByName("klasor/kaynak.txt"), -1);
    EXPECT_EQ(DosyaTarihi("klasor/kaynak.txt"), "30.12.1899 00:00");
    EXPECT_EQ(DosyaTarihi("hedef.txt").size(), 16);
}

TEST(Http, FollowsARedirectAndGivesNothingForAFailure) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket* client = server.nextPendingConnection();
        QObject::connect(client, &QTcpSocket::readyRead, [client] {
            const QByteArray request = client->readAll();
            const char* answer = request.startsWith("GET /eski ")  ? "302 Found\r\nLocation: /kur\r\n\r\n"
                                 : request.startsWith("GET /kur ") ? "200 OK\r\n\r\nİsviçre Frangı"
                                                                   : "404 Not Found\r\n\r\nyok";
            client->write(QByteArray("HTTP/1.0 ") + answer);
            client->disconnectFromHost();
        });
    });
    const QString base = "http://127.0.0.1:" + QString::number(server.serverPort());
    EXPECT_EQ(HttpGetText(base + "/eski"), "İsviçre Frangı");
    EXPECT_EQ(HttpGetText(base + "/baska"), "");
    writeFile("gizli.txt", "gizli");
    EXPECT_EQ(HttpGetText("file://" + nativePath("gizli.txt")), "");
}

} // namespace
} // namespace kavrel
