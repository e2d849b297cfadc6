#include "core/settings/settings.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/printing/printed_pdf.h"
#include "tests/support/trading/trading_test.h"

#include <QTemporaryDir>

namespace kavrel {
namespace {

/// A packing station without a scale or a printer: prints become PDFs.
class PackagePrintouts : public TradingTest {
protected:
    PackagePrintouts() {
        IniWriteString("ComPortSetCT", "TeraziVar", "H");
        insert("STOCKLOTS", {{"STOCKLOTSID", 721}, {"STOCKID", firm::Notebook}, {"LOTNO", "L1"}, {"GRADEID", 0}});
    }

    PrintedHome home;
};

TEST_F(PackagePrintouts, APackagePrintsWhatItHoldsAndCountsThePrint) {
    CardDriver packages = openCard("frmPPackage", 8081);
    packages.add().enter({{"ACTNO", "120.001"}, {"DEPOTIDEXIT", "Merkez Depo"}});
    packages.addLine({{"LOTNO", "L1"}, {"QUANTITY", "12"}}).save();
    const QString printed = home.pagesOf(
                                    *this, [&] { packages.press("F5"); }, "package")
                                .join('\n');
    for (const char* text : {"Üretim Paketi", "00000001", "Akın Kırtasiye", "Merkez Depo", "DEFTER", "L1", "12"})
        EXPECT_TRUE(printed.contains(text)) << text << "\n" << printed.toStdString();
    EXPECT_EQ(rows("SELECT PRINTCOUNT FROM PPACKAGE"), QStringList{"1"});
}

} // namespace
} // namespace kavrel
