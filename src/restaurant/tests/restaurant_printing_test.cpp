// Kitchen tickets routed to their printers, the bill, and the customer display.
#include "core/settings/settings.h"
#include "platform/data/database.h"
#include "platform/os/error.h"
#include "restaurant/devices/customer_display.h"
#include "restaurant/orders/order_saving.h"
#include "restaurant/printing/restaurant_printing.h"
#include "tests/support/company/company_test.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/printing/printed_pdf.h"

#include <QDir>
#include <QSerialPort>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <pty.h>
#include <unistd.h>

namespace kavrel::restaurant {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct KitchenTickets : CompanyTest {
    static constexpr int Table = 501, Kofte = 1, Ayran = 2, Baklava = 3;

    KitchenTickets() {
        insert("ACT",
               {{"ACTID", Table}, {"ACTNO", "M01"}, {"ACTNAME", "M01"}, {"SPECCODE4", "MASA"}, {"GROUPCODE", "BAHCE"}});
        insert("STOCK", {{"STOCKID", Kofte}, {"STOCKNO", "KOFTE"}, {"STOCKNAME", "Köfte"}, {"GROUPCODE", "IZGARA"}});
        insert("STOCK", {{"STOCKID", Ayran}, {"STOCKNO", "AYRAN"}, {"STOCKNAME", "Ayran"}, {"GROUPCODE", "ICECEK"}});
        insert("STOCK",
               {{"STOCKID", Baklava}, {"STOCKNO", "BAKLAVA"}, {"STOCKNAME", "Baklava"}, {"GROUPCODE", "TATLI"}});
        route(0, "IZGARA", "", "MUTFAK");
        route(0, "ICECEK", "", "BAR");
        order.header.actId = Table;
    }

    static void route(int stockId, const QString& group, const QString& tableGroup, const QString& printer) {
        insert("STOCKPRINTERS",
               {{"STOCKID", stockId}, {"GROUPCODE", group}, {"ACTGROUPCODE", tableGroup}, {"PRINTER", printer}});
    }

    void add(int stockId, double quantity) {
        OrderLine line;
        line.stockId = stockId;
        line.stockName = stockId == Kofte ? "Köfte" : stockId == Ayran ? "Ayran" : "Baklava";
        line.description = line.stockName;
        line.quantity = quantity;
        line.price = 10;
        line.total = quantity * 10;
        order.appendLine(line);
    }

    /// "printer: name quantity/old" for each line of each ticket.
    QStringList tickets(const Snapshot& before, TicketKind kind) const {
        QStringList printed;
        for (const auto& [printer, lines] : ticketLines(order.header.siparisId, before, kind))
            for (const TicketLine& line : lines)
                printed
                    << QString("%1: %2 %3/%4").arg(printer, line.description).arg(line.quantity).arg(line.oldQuantity);
        return printed;
    }

    RestaurantOrder order;
};

TEST_F(KitchenTickets, TheFirstRuleThatExistsChoosesThePrinter) {
    route(Kofte, "", "BAHCE", "BAHCE MUTFAK");
    route(0, "TATLI", "BAHCE", "PASTANE");
    struct Case {
        int stockId;
        QString tableGroup, printer;
    };
    for (const auto& [stockId, tableGroup, printer] :
         {Case{Kofte, "BAHCE", "BAHCE MUTFAK"}, Case{Kofte, "SALON", "MUTFAK"}, Case{Baklava, "BAHCE", "PASTANE"},
          Case{Baklava, "SALON", ""}, Case{Ayran, "BAHCE", "BAR"}}) {
        const QString group = db().scalar("SELECT GROUPCODE FROM STOCK WHERE STOCKID = :ID", stockId).toString();
        EXPECT_EQ(db().scalar("SELECT dbo.GETSTOCKPRINTER(:CI, :ID, :G, :T)", CompanyId, stockId, group, tableGroup)
                      .toString(),
                  printer)
            << stockId << " " << tableGroup.toStdString();
    }
    route(Kofte, "", "", "IZGARACI");
    EXPECT_EQ(db().scalar("SELECT dbo.GETSTOCKPRINTER(:CI, :ID, 'IZGARA', 'BAHCE')", CompanyId, Kofte).toString(),
              "IZGARACI")
        << "a rule for the product alone wins over one for it at the table group";
}

TEST_F(KitchenTickets, ANewOrderGoesWholeAndASavedOneOnlyWithWhatChanged) {
    add(Kofte, 1);
    add(Ayran, 2);
    add(Baklava, 1); // routed nowhere
    saveOrder(order, 7);
    EXPECT_THAT(tickets({}, TicketKind::New), ElementsAre("BAR: Ayran 2/0", "MUTFAK: Köfte 1/0"));

    Snapshot before = takeSnapshot(order.header.siparisId);
    RestaurantOrder::setQuantity(order.lines()[0], 2);
    std::erase_if(order.lines(), [](const OrderLine& line) { return line.stockId == Ayran; });
    const SavedOrder changed = saveOrder(order, 7);
    EXPECT_TRUE(changed.linesChanged);
    EXPECT_THAT(tickets(before, TicketKind::Changed), ElementsAre("BAR: İPTAL-Ayran 2/0", "MUTFAK: Köfte 2/1"));

    before = takeSnapshot(order.header.siparisId);
    const SavedOrder unchanged = saveOrder(order, 7);
    EXPECT_FALSE(unchanged.linesChanged);
    EXPECT_THAT(tickets(before, TicketKind::Changed), IsEmpty());
}

TEST_F(KitchenTickets, ATicketRunsInTheLinesOrderWithItsCancelledLinesFirst) {
    add(Kofte, 1);
    add(Kofte, 2);
    saveOrder(order, 7);
    {
        const DocumentSeeding seeding; // both lines sent once, the first cancelled since
        db().execute("UPDATE ORDERSITEM SET OPERID2 = 5, REZERVE1 = CASE WHEN QUANTITY = 1 THEN 'B' ELSE 'A' END");
    }
    EXPECT_THAT(tickets({}, TicketKind::New), ElementsAre("MUTFAK: Köfte 2/0", "MUTFAK: Köfte 1/0"));
    AdisyonYaz(order.header.siparisId, {}, TicketKind::New, true);
    const QString statement = rows("SELECT SQLTEXT FROM LABELPRINTHISTORY").front();
    EXPECT_THAT(rows("SELECT SIPARISDETAY_REZERVE1 FROM (" + statement + ") D ORDER BY 1"), ElementsAre("A", "B"));

    add(Kofte, 4);
    saveOrder(order, 7);
    const Snapshot before = takeSnapshot(order.header.siparisId);
    RestaurantOrder::setQuantity(order.lines()[1], 3);
    order.lines().pop_back();
    saveOrder(order, 7);
    EXPECT_THAT(tickets(before, TicketKind::Changed), ElementsAre("MUTFAK: İPTAL-Köfte 4/0", "MUTFAK: Köfte 3/2"));
}

TEST_F(KitchenTickets, EachPrinterGetsItsTicketAsAFileOrInThePrintQueue) {
    QTemporaryDir folder;
    WriteSystemIni("Printers", "AdisyonKlasoru", folder.path());
    add(Kofte, 1);
    add(Ayran, 1);
    saveOrder(order, 7);
    EXPECT_EQ(AdisyonYaz(order.header.siparisId, {}, TicketKind::New, false), 2);
    const QStringList files = QDir(folder.path()).entryList({"*.pdf"}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2);
    EXPECT_TRUE(files[0].startsWith("BAR-AdisyonKomi-"));
    EXPECT_THAT(pdfPages(folder.filePath(files[1])).join(' ').toStdString(), testing::HasSubstr("Köfte"));

    EXPECT_EQ(AdisyonYaz(order.header.siparisId, {}, TicketKind::New, true), 2);
    EXPECT_THAT(rows("SELECT PRINTERNAME, REPORTNAME, RECEIPTID FROM LABELPRINTHISTORY ORDER BY PRINTERNAME"),
                ElementsAre("BAR|AdisyonKomi.fr3|501", "MUTFAK|AdisyonKomi.fr3|501"));
    const QString statement = rows("SELECT SQLTEXT FROM LABELPRINTHISTORY WHERE PRINTERNAME = 'MUTFAK'").front();
    EXPECT_THAT(rows(statement + " ORDER BY 1"), testing::SizeIs(1));

    db().execute("DELETE FROM STOCKPRINTERS");
    try {
        AdisyonYaz(order.header.siparisId, {}, TicketKind::New, false);
        ADD_FAILURE() << "printed without a printer";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), "Stok Yazıcılarında Yazıcı Tanımlaması Yok!\r\nMutfak fişlerinin yazıcıları "
                                   "Tavelo'da Restaurant Takip > Stok Yazıcıları'nda stoğa ya da stok grubuna göre "
                                   "tanımlanır.");
    }
}

TEST_F(KitchenTickets, TheBillIsRecordedAndGoesToASecondPrinterToo) {
    QTemporaryDir folder;
    WriteSystemIni("Printers", "AdisyonKlasoru", folder.path());
    WriteSystemIni("Printers", "Default", "KASA");
    WriteSystemIni("Printers", "AdisyonYazici2", "  BAR ");
    add(Kofte, 3);
    saveOrder(order, 7);
    printBill(order.header.siparisId, false);
    EXPECT_EQ(AdisyonYazimSayisi(order.header.siparisId), 1);
    EXPECT_THAT(rows("SELECT REPORTNAME FROM REPORTHISTORY ORDER BY REPORTNAME"),
                ElementsAre("Adisyon.fr3", "Adisyon.fr3 (BAR)"));
    const QStringList files = QDir(folder.path()).entryList({"*.pdf"}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2);
    EXPECT_THAT(pdfPages(folder.filePath(files[1])).join(' ').toStdString(), testing::HasSubstr("30,00"));

    printBill(order.header.siparisId, true);
    EXPECT_EQ(count("LABELPRINTHISTORY", "REPORTNAME = 'Adisyon.fr3'"), 2);
    EXPECT_EQ(AdisyonYazimSayisi(order.header.siparisId), 2);
}

TEST(CustomerDisplay, WritesPlainLettersAboveAndTheAmountBelow) {
    const QByteArray frames = displayFrames("Çılbır Şiş Köfte Ürünü Porsiyon", 12.5, QLocale(QLocale::Turkish));
    EXPECT_EQ(frames, QByteArray("\x1bQACilbir Sis Kofte Uru\r\x1bQB               12,50\r"));
}

TEST_F(KitchenTickets, TheDisplayOnItsLineGetsTheFrames) {
    int device = -1, line = -1;
    char name[128] = {};
    ASSERT_EQ(openpty(&device, &line, name, nullptr, nullptr), 0);
    WriteSystemIni("ComPortSetDG", "YaziciVar", "E");
    WriteSystemIni("ComPortSetDG", "PortNo", name);
    CustomerDisplay display;
    display.open();
    ASSERT_TRUE(display.isOpen());
    display.SendGosterge("TOPLAM TUTAR", 80);
    char received[64] = {};
    const auto length = read(device, received, sizeof received);
    EXPECT_EQ(QByteArray(received, int(length)), displayFrames("TOPLAM TUTAR", 80));
    close(device);
    close(line);
}

} // namespace
} // namespace kavrel::restaurant
