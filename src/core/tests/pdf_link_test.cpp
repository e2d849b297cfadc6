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

    writeFile(file, "bozuk");
    EXPECT_THROW(AddPdfLink(file, {.Title = "x"}), Error);
    EXPECT_EQ(readFile(file), "bozuk");
}

} // namespace
} // namespace kavrel
