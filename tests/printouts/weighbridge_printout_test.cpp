#include "core/settings/settings.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/printing/printed_pdf.h"
#include "tests/support/trading/trading_test.h"

#include <QTemporaryDir>

namespace kavrel {
namespace {

/// A weighbridge without a scale, where the administrator types the weights, and no printer: prints become PDFs.
class WeighbridgePrintouts : public TradingTest {
protected:
    WeighbridgePrintouts() {
        IniWriteString("ComPortSetCT", "TeraziVar", "H");
        setSwitch("YESNO_KANTARSIPARISSIZISLEM");
        insert("CARSSCALES", {{"CARSSCALESID", 501}, {"NUMBERPLATE", "35 KV 350"}, {"ACTID", firm::Customer}});
    }

    CardDriver weighed() {
        CardDriver tickets = openCard("frmKantarTakip", 4101);
        // A driver's name opens the choice of the plate's drivers, none of whom is known yet.
        whenShown("TfrmSurucuSecimi", [](Screen choice) { choice.close(); });
        tickets.add().fill("edtPlaka", "35 KV 350");
        tickets
            .enter({{"STOCKNO", "KAGIT"},
                    {"ADDRESS", "Liman Cad. 4 Alsancak"},
                    {"DRIVER", "Ali Demir"},
                    {"PRICE", "1200"},
                    {"STARTWEIGHT", "8000"},
                    {"STOPWEIGHT", "23000"}})
            .save();
        return tickets;
    }

    /// The text of the PDF that a print without a printer is saved as.
    QString printedBy(CardDriver& tickets, const QString& key, const QString& name) {
        return home
            .pagesOf(
                *this, [&] { tickets.press(key); }, name)
            .join('\n');
    }

    PrintedHome home;
};

TEST_F(WeighbridgePrintouts, TheTicketAndItsDispatchPrintAndCountTheirPrints) {
    CardDriver tickets = weighed();
    // The weights were typed; F9 says so, and saves and prints the ticket all the same.
    expectMessage("Son Tartım Alınmış");
    const QString ticket = printedBy(tickets, "F9", "weighbridge_ticket");
    EXPECT_TRUE(ticket.contains("Kantar Fişi")) << ticket;
    EXPECT_TRUE(ticket.contains("15.000 kg")) << ticket;
    EXPECT_TRUE(ticket.contains("Akın Kırtasiye")) << ticket;

    for (int print = 0; print < 2; ++print) {
        answer(Yes).to("İrsaliye Yazdırılsın mı?");
        const QString dispatch = printedBy(tickets, "F12", "weighbridge_dispatch");
        EXPECT_TRUE(dispatch.contains("35 KV 350")) << dispatch;
        EXPECT_TRUE(dispatch.contains("15.000")) << dispatch;
    }
    EXPECT_EQ(rows("SELECT PRINTCOUNT, PRINTCOUNTIRS1, PRINTCOUNTIRS2 FROM STOCKSCALES"), QStringList{"1|0|2"});
    EXPECT_EQ(count("DELIVERY"), 1) << "printing again rebuilt the same dispatch";

    answer(Yes).to("İrsaliye Yazdırılsın mı?");
    const QString priced = printedBy(tickets, "F11", "weighbridge_dispatch_priced");
    EXPECT_TRUE(priced.contains("18.000,00")) << priced;
    EXPECT_TRUE(priced.contains("21.600,00")) << priced;
}

} // namespace
} // namespace kavrel
