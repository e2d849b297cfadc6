#include "tests/support/packing/packing_station.h"

#include "core/settings/settings.h"
#include "platform/data/dataset.h"
#include "tests/support/screens/screen_driver.h"

#include <QTest>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

namespace kavrel {
namespace {

struct DocumentPrinter : RecordPrinter {
    explicit DocumentPrinter(QStringList* log) : log(log) {}
    void chooseAndPrint(const PrintRequest&) override { *log << "choose"; }
    void printAtOnce(const PrintRequest&, const QString& report, bool) override {
        *log << (report.isEmpty() ? QString("document") : report);
    }
    QStringList* log;
};

struct LabelPrinterDouble : LabelPrinter {
    explicit LabelPrinterDouble(QStringList* log) : log(log) {}
    void BarkodPrint(DataSet& row, int labelNo, const QString&, const QString& barcodeField) override {
        *log << QString("label %1 %2 %3")
                    .arg(labelNo)
                    .arg(row[barcodeField].AsString())
                    .arg(row.has("STOCKID") ? row["STOCKID"].AsInteger() : 0);
    }
    QStringList* log;
};

} // namespace

PseudoScale::PseudoScale() {
    char name[64] = {};
    EXPECT_EQ(openpty(&scale_, &line_, name, nullptr, nullptr), 0);
    IniWriteString("ComPortSetCT", "TeraziVar", "E");
    IniWriteString("ComPortSetCT", "PortNo", name);
    IniWriteString("ComPortSetCT", "Bas", "4");
    IniWriteString("ComPortSetCT", "Bit", "6");
    IniWriteString("ComPortSetCT", "OndalikHane", "2");
}

PseudoScale::~PseudoScale() {
    ::close(line_);
    ::close(scale_);
}

void PseudoScale::send(const QByteArray& bytes) {
    EXPECT_EQ(::write(scale_, bytes.data(), bytes.size()), bytes.size());
    QTest::qWait(150);
    settleEvents();
}

void PseudoScale::weigh(int hundredths) {
    send("ST," + QByteArray::number(hundredths).rightJustified(6, '0') + "kg\x03");
}

PrinterDoubles::PrinterDoubles()
    : documents_(recordPrinter.connectFor<DocumentPrinter>(&jobs)),
      labels_(labelPrinter.connectFor<LabelPrinterDouble>(&jobs)) {}

} // namespace kavrel
