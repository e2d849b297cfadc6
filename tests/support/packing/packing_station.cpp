#include "tests/support/packing/packing_station.h"

#include "core/settings/settings.h"
#include "platform/data/database.h"
#include "platform/data/dataset.h"
#include "tests/support/screens/screen_driver.h"

#include <QFile>
#include <QTest>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

namespace kavrel {
namespace {

struct DocumentPrinter : RecordPrinter {
    explicit DocumentPrinter(QStringList* log) : log(log) {}
    void chooseAndPrint(const PrintRequest&) override { *log << "choose"; }
    void printAtOnce(const PrintRequest&, const QString& report, bool preview) override {
        *log << (!report.isEmpty() ? report : preview ? QString("preview") : QString("document"));
    }
    bool hasReport(const PrintRequest& request, const QString& report) override {
        return db().scalar("SELECT COUNT(*) FROM REPORTSCR WHERE FORMID = :FORM AND REPORTNAME = :REPORT",
                           request.formCode, report)
                   .toInt() > 0;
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

PseudoScale::PseudoScale() : port_(folder_.filePath("scale")) {
    plugIn();
    IniWriteString("ComPortSetCT", "TeraziVar", "E");
    IniWriteString("ComPortSetCT", "PortNo", port_);
    IniWriteString("ComPortSetCT", "Bas", "4");
    IniWriteString("ComPortSetCT", "Bit", "6");
    IniWriteString("ComPortSetCT", "OndalikHane", "2");
}

PseudoScale::~PseudoScale() { close(); }

/// A new pseudo-terminal behind the port's path. The test keeps its other end open too, so that the line stays up
/// while the program has it closed.
void PseudoScale::plugIn() {
    char name[64] = {};
    ASSERT_EQ(openpty(&scale_, &line_, name, nullptr, nullptr), 0);
    QFile::remove(port_);
    ASSERT_TRUE(QFile::link(name, port_));
}

void PseudoScale::close() {
    for (int* end : {&line_, &scale_})
        if (*end >= 0)
            ::close(std::exchange(*end, -1));
}

void PseudoScale::unplug() {
    close();
    QFile::remove(port_);
}

void PseudoScale::plugBackIn() { plugIn(); }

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
