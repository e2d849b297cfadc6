#include "core/files/pdf_link.h"

#include "platform/os/files.h"
#include "platform/os/paths.h"

#include <QPainter>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPdfWriter>
#include <gtest/gtest.h>

namespace kavrel {
namespace {

TEST(PdfLink, ThePageKeepsItsTextAndGainsTheLink) {
    const QString file = scratchFolder() + "rapor.pdf";
    {
        QPdfWriter writer(file);
        QPainter(&writer).drawText(500, 500, "Mizan");
    }
    AddPdfLink(file, {.Title = "Bağlantı (1)", .Url = "https://firma.test/a", .PosX = 20, .PosY = 20});

    QPdfDocument document;
    ASSERT_EQ(document.load(file), QPdfDocument::Error::None);
    EXPECT_EQ(document.getAllText(0).text().simplified(), "Mizan Bağlantı (1)");
    EXPECT_TRUE(readFile(file).contains("/URI (https://firma.test/a)"));
    EXPECT_TRUE(readFile(file).contains("/BS << /S /D /W 2 >> /C [ 0 0.50"));

    writeFile(file, "bozuk");
    EXPECT_THROW(AddPdfLink(file, {.Title = "x"}), Error);
    EXPECT_EQ(readFile(file), "bozuk");
}

TEST(PdfLink, GetsTheUsualBorderUnlessItHasOne) {
    TPDFLink link;
    SetPdfLinkPos(link, 20, 30);
    EXPECT_EQ(std::tuple(link.BorderWidth, link.BorderStyle, link.BackgroundColor, link.PosY),
              std::tuple(2, bsDashed, TPDFLink::Green, 30));

    TPDFLink plain;
    SetPdfLinkBorder(plain, 0, bsSolid, 0);
    SetPdfLinkText(plain, "Fatura", "https://firma.test", "blue");
    EXPECT_EQ(std::tuple(plain.BorderWidth, plain.BorderStyle, plain.Title), std::tuple(0, bsSolid, "Fatura"));
}

} // namespace
} // namespace kavrel
