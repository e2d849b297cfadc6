#include "core/session/session.h"
#include "core/settings/settings.h"
#include "platform/data/memory_data.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "stock/labels/label_printing.h"
#include "stock/tests/stock_test.h"

#include <QDir>
#include <QTemporaryDir>
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

namespace kavrel {
namespace {

using testing::ElementsAre;

class Labels : public StockScreens {
protected:
    static std::unique_ptr<TupMemoryData> row(const QString& name, const QString& barcode, bool notThirteen = false) {
        auto data = std::make_unique<TupMemoryData>(std::vector<FieldDef>{{"STOCKNAME", ftWideString, 100},
                                                                          {"STOCKNO", ftWideString, 30},
                                                                          {"PRICE", ftFloat},
                                                                          {"BARCODE", ftWideString, 20},
                                                                          {"NOTTHIRTEEN", ftBoolean}});
        data->append({{"STOCKNAME", name.isNull() ? Value() : Value(name)},
                      {"STOCKNO", "KALEM"},
                      {"PRICE", 1234.5},
                      {"BARCODE", barcode},
                      {"NOTTHIRTEEN", notThirteen}});
        return data;
    }
    static void define(int labelNo, const QString& commands, const QString& machineType = {},
                       const QString& port = {}) {
        insert("LABELPRINT",
               {{"LABELNO", labelNo}, {"DIZANY", commands}, {"MACHINETYPE", machineType}, {"COMPORT", port}});
    }

    QTemporaryDir folder;
};

TEST_F(Labels, TheTemplateTakesTheRowsValuesByName) {
    struct Case {
        QString name, barcode;
        bool notThirteen;
        QString commands, machine, expected;
    };
    const Case cases[] = {
        {"Şeker",
         "8690000000012",
         false,
         "A STOCKNAME B BARCODE P PRICE T TRH",
         {},
         "A Seker B 8690000000012 P 1.234,50 T 01.02.26 09:05"},
        {{}, "8690000000012", false, "A STOCKNAME", {}, "A STOCKNAME"},
        {"Kalem", "8690000000012", true, "BARCODE", {}, "869000000001"},
        {"Kalem", "96385074", true, "BARCODE", {}, "9638507"},
        {"Kalem", "96385074", false, "XX BARCODE", "XX", "96385074 BARCODE"},
        {"STOCKNAME", "1", false, "STOCKNAME", {}, "STOCKNAME"},
        {"Uzun Bir Ürün Adı Yirmi Karakteri Aşan",
         "1",
         false,
         "STOCKNAME|ILAVESTOKAD",
         {},
         "Uzun Bir Urun Adi Yi|rmi Karakteri Asan"},
        {"Çikolatalı Gofret", "1", false, "STOCKNAME||3,5||", {}, "kolat||3,5||"},
    };
    for (const Case& each : cases) {
        auto data = row(each.name, each.barcode, each.notThirteen);
        EXPECT_EQ(fillLabel(each.commands, *data, "BARCODE", each.machine, "01.02.26 09:05"), each.expected)
            << each.commands.toStdString();
    }
}

TEST_F(Labels, ASentLabelIsLeftInItsFileFolderOrSerialLine) {
    session().RootPath = folder.path();
    define(1, "^XA^FDSTOCKNAME^FS\n\n^FDBARCODE^FS^XZ");
    auto data = row("Kırmızı Kalem", "8690000000012");
    const QString file = folder.filePath("etiket.prn");
    BarkodPrint(*data, 1, "BARCODE", file, false, {});
    BarkodPrint(*data, 1, "BARCODE", file, false, {});
    EXPECT_EQ(readFile(file), "^XA^FDKirmizi Kalem^FS\n\n^FD8690000000012^FS^XZ"
                              "^XA^FDKirmizi Kalem^FS\n\n^FD8690000000012^FS^XZ");
    EXPECT_EQ(readFile(folder.filePath("Barkod.txt")), "^XA^FDKirmizi Kalem^FS\n\n^FD8690000000012^FS^XZ");

    // A printer folder gets each label as a file, without its empty lines.
    const QString queue = folder.filePath("kuyruk");
    QDir().mkpath(queue);
    BarkodPrint(*data, 1, "BARCODE", {}, false, queue);
    const QStringList queued = QDir(queue).entryList(QDir::Files);
    ASSERT_EQ(queued.size(), 1);
    EXPECT_EQ(readFile(queue + "/" + queued.front()), "^XA^FDKirmizi Kalem^FS\n^FD8690000000012^FS^XZ");

    int printer = -1, line = -1;
    char name[64] = {};
    ASSERT_EQ(openpty(&printer, &line, name, nullptr, nullptr), 0);
    BarkodPrint(*data, 1, "BARCODE", name, false, {});
    QByteArray received(200, 0);
    fcntl(printer, F_SETFL, O_NONBLOCK);
    received.resize(std::max<qsizetype>(::read(printer, received.data(), received.size()), 0));
    EXPECT_EQ(received.replace("\r", ""), "^XA^FDKirmizi Kalem^FS\n\n^FD8690000000012^FS^XZ");
    ::close(line);
    ::close(printer);
}

TEST_F(Labels, WhatCannotBePrintedIsToldAndNothingLeaves) {
    auto data = row("Kalem", "1");
    expectMessage("Etiket Tanımı bulunamadı.");
    BarkodPrint(*data, 9, "BARCODE", folder.filePath("x.prn"), false, {});
    define(1, "BARCODE");
    expectMessage("Port Tipi Tanımlı Değil.");
    BarkodPrint(*data, 1, "BARCODE", {}, false, {});
    expectMessage("İşlem Sırasında Hata oluştu");
    BarkodPrint(*data, 1, "BARCODE", folder.filePath("yok/yazici"), false, {});
    EXPECT_FALSE(fileExists(folder.filePath("x.prn")));
}

TEST_F(Labels, TheStockCardPrintsItsLabelToTheWorkstationsLabelPrinter) {
    const QString file = folder.filePath("kart.prn");
    define(5, "STOCKNO BARCODE");
    IniWriteString("ComPortSetBD", "YaziciVar", "E");
    IniWriteString("ComPortSetBD", "PortNo", file);
    session().SUBEID = 3;
    insert("SUBE", {{"SUBEID", 3}, {"EAN8LABELNO", 5}});
    auto stocks = openStocks();
    stocks.chooseFromMenu("dbgSorgula", "miBarkodYaz");
    EXPECT_EQ(readFile(file), "KALEM 96385074");
}

TEST_F(Labels, TheInformationSlipIsMeasuredByItsLines) {
    TupMemoryData header({{"ACTNAME", ftWideString, 50}, {"RECEIPTNO", ftWideString, 20}});
    header.append({{"ACTNAME", "Ada"}, {"RECEIPTNO", "F1"}});
    TupMemoryData lines({{"STOCKID", ftInteger},
                         {"STOCKNAME", ftWideString, 50},
                         {"QUANTITY", ftFloat},
                         {"PRICE", ftFloat},
                         {"TOTAL", ftFloat}});
    for (int line = 0; line < 5; ++line)
        lines.append({{"STOCKID", Pen}, {"STOCKNAME", "Kurşun Kalem"}, {"QUANTITY", 2}, {"PRICE", 7.5}, {"TOTAL", 15}});
    const TBilgiFisiParam defaults = GetBilgiFisiParam();
    EXPECT_EQ(defaults.Baslik1.size(), 46);
    const QStringList slip = informationSlip(defaults, header, &lines, "01.02.2026 09:05").split("\r\n");
    EXPECT_EQ(slip[1], QChar(2) + QString("c0181"));
    EXPECT_THAT(slip.mid(12, 3), ElementsAre("121102500140011" + QString(39, ' ') + "75,00 ",
                                             "121102500280011                              ---------------",
                                             "121102500420011Kursun Kalem        2,00 AD     7,50    15,00"));
    EXPECT_EQ(slip.mid(slip.size() - 4), (QStringList{"^01", "Q0001", "E", ""}));

    IniWriteString("ComPortSetBD", "YaziciVar", "H");
    expectMessage("Çevre Birimlerinden Barkod yazıcıyı işaretleyin.");
    BilgiFisiYazNew(header, &lines);
}

TEST_F(Labels, TurkishLettersTravelInTheDosPositions) {
    const QString text = "ÇÖÜçöüĞğİıŞş abc";
    EXPECT_EQ(TurkishToDosChars(text).at(0), QChar(0x20AC));
    EXPECT_EQ(DosCharsToTurkish(TurkishToDosChars(text)), text);
}

} // namespace
} // namespace kavrel
