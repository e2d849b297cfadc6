#include "core/edocuments/notices.h"
#include "core/edocuments/values.h"
#include "edocuments/rendering/document_files.h"
#include "edocuments/rendering/rendering.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"

#include <QImage>
#include <QtNetwork/QTcpServer>
#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::HasSubstr;

QByteArray styleSheet(const QString& body, const QString& topLevel = {}) {
    return QString(R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">%2
                      <xsl:output method="html" encoding="windows-1254"/>
                      <xsl:template match="/" name="all">%1</xsl:template></xsl:stylesheet>)")
        .arg(body, topLevel)
        .toUtf8();
}

TEST(Rendering, AReceivedStyleSheetReachesNothing) {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    const QString secret = nativePath("gizli.xml"), written = nativePath("yazilan.txt");
    const QString remote = QString("http://127.0.0.1:%1/a.xml").arg(server.serverPort());
    writeFile(secret, styleSheet("gizli"));

    EXPECT_THAT(TransformXmlToHtml("<a>Şişli</a>", styleSheet("<p><xsl:value-of select='a'/></p>")).toStdString(),
                HasSubstr("Şişli"));
    for (const QByteArray& hostile : {
             styleSheet("<xsl:value-of select=\"document('" + secret + "')\"/>"),
             styleSheet("<xsl:value-of select=\"document('" + remote + "')\"/>"),
             styleSheet("a", "<xsl:import href='" + secret + "'/>"),
             styleSheet("a", "<xsl:include href='" + remote + "'/>"),
             styleSheet("<xsl:document href='" + written + "'>a</xsl:document>"),
             styleSheet("<xsl:call-template name='all'/>"),
             "<!DOCTYPE a [<!ENTITY e SYSTEM '" + secret.toUtf8() + "'>]>" + styleSheet("&e;"),
         })
        EXPECT_THROW(TransformXmlToHtml("<a/>", hostile), Error) << hostile.toStdString();
    EXPECT_FALSE(fileExists(written));
    EXPECT_FALSE(server.waitForNewConnection(0));
}

TEST(Rendering, APageShowsOnlyThePicturesThatItHolds) {
    const QString file = nativePath("resim.png");
    QImage picture(137, 137, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.save(file);
    const auto isShown = [](const QString& address) {
        return htmlToPdf(QString("<img src='%1'><table background='%1'><tr><td>a</td></tr></table>").arg(address))
            .contains("/Width 137");
    };
    EXPECT_TRUE(isShown("data:image/png;base64," + readFile(file).toBase64()));
    EXPECT_FALSE(isShown(file));
    EXPECT_FALSE(isShown("file://" + file));
}

TEST(Rendering, FailuresComeBackAsTexts) {
    EXPECT_EQ(RenderEDocumentPdf("yok.xml", {}), "'yok.xml' adlı kaynak dosya bulunamadı.");
    writeFile("yalin.xml", "<Invoice/>");
    EXPECT_EQ(RenderEDocumentPdf("yalin.xml", {}), "'yalin.xslt' adlı stil dosyası bulunamdı.");
    writeFile("bozuk.xslt", styleSheet("<xsl:value-of select='(('/>"));
    EXPECT_THAT(RenderEDocumentPdf("yalin.xml", {}, "bozuk.xslt").toStdString(), HasSubstr("Hata meydana geldi.("));
    EXPECT_FALSE(fileExists("yalin.pdf"));
}

TEST(DocumentFiles, TheKindIsToldByTheBeginning) {
    using enum DocFileKind;
    for (const auto& [content, kind] : {std::pair("", PlainText),
                                        {"%PDF-1.4\n\xE2\xE3", Pdf},
                                        {"<!DOCTYPE HTML>ş", Html},
                                        {"PK\xE2\n<html>", OtherBinary}}) {
        writeFile("inen", content);
        EXPECT_EQ(DetectDocFileKind("inen"), kind) << content;
    }
    EXPECT_EQ(DetectDocFileKind("yok"), Missing);
    EXPECT_EQ(RemoveXmlElement("a<x>b</x>c<x>d</x>", "x"), "ac<x>d</x>");
    EXPECT_EQ(RemoveXmlElement("a<x k='1'>b</x>", "x"), "a<x k='1'>b</x>");
}

TEST(IntegratorValues, AreMadeReadable) {
    EXPECT_EQ(EDocStatusText("ACCEPT - SUCCEED", "e-Fatura"), "Giden Ticari e-Fatura Kabul - Başarıyla işlendi");
    EXPECT_EQ(EDocStatusText("Server was unable to process request. ---> Yetki yok", "e-Fatura"), "Yetki yok");
    EXPECT_EQ(VarForFieldType("x", ftFloat), Null);
    EXPECT_EQ(VarForFieldType("true", ftBoolean), Value(true));
    EXPECT_EQ(NormaliseDateVariant("20260203").toDate(), QDate::currentDate());
    EXPECT_THROW(NormaliseDateVariant("30.02.2026"), Error);
    EXPECT_FALSE(CheckInternetAccess(nullptr, "http://127.0.0.1:1/"));
}

} // namespace
} // namespace kavrel
