#include "core/devices/scale_reader.h"
#include "core/devices/serial_devices.h"

#include "core/settings/settings.h"
#include "platform/os/error.h"

#include <QFile>
#include <QSerialPort>
#include <QTest>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

namespace kavrel {
namespace {

class SerialDevices : public testing::Test {
protected:
    SerialDevices() { QFile::remove(SettingsFilePath()); }
    ~SerialDevices() override { QFile::remove(SettingsFilePath()); }
};

TEST_F(SerialDevices, AnEmptySettingsFileGivesEveryDeviceItsDefaults) {
    for (const SerialDevice device : {SerialDevice::Scale, SerialDevice::Counter, SerialDevice::Terminal,
                                      SerialDevice::LabelPrinter, SerialDevice::Scale2, SerialDevice::Register}) {
        const SerialSettings settings = serialSettings(device);
        EXPECT_EQ(settings.portName, "COM1") << serialSection(device).toStdString();
        EXPECT_EQ(settings.speed, 9600);
        EXPECT_EQ(settings.parity, "NONE");
        EXPECT_EQ(settings.flowControl, "Yok");
    }
    EXPECT_EQ(serialSettings(SerialDevice::Display).portName, "COM4");
    EXPECT_EQ(serialSettings(SerialDevice::Counter).decimals, 1);

    // What the programs read at start takes other framing defaults for the scales than the port does.
    const DeviceSettings devices = GetSysParams();
    EXPECT_TRUE(devices.TeraziVar && devices.TeraziVar2 && devices.EncoderVar && devices.ElTerminaliVar &&
                devices.YaziciVar && devices.DigiGostegeVar && devices.YazarKasaVar);
    EXPECT_TRUE(YaziciVar() && TeraziVar());
    EXPECT_EQ(std::pair(devices.CTBas, devices.CTBit), std::pair(10, 8));
    EXPECT_EQ(std::pair(serialSettings(SerialDevice::Scale).start, serialSettings(SerialDevice::Scale).length),
              std::pair(4, 6));
    EXPECT_EQ(devices.VeriDosyasi, "C:\\Veri.txt");
}

TEST_F(SerialDevices, UnknownLineSettingsLeaveThePortsOwnAndBadNumbersAreRefused) {
    IniWriteString("ComPortSetCT", "PortNo", "LPT1:");
    IniWriteString("ComPortSetCT", "Speed", "9601");
    IniWriteString("ComPortSetCT", "Parity", "ÇİFT");
    IniWriteString("ComPortSetCT", "StopBits", "3");
    IniWriteString("ComPortSetCT", "FlowCont", "Donanım");
    QSerialPort port;
    port.setBaudRate(4800);
    port.setParity(QSerialPort::OddParity);
    port.setStopBits(QSerialPort::TwoStop);
    EXPECT_EQ(ApplyComPortSet(SerialDevice::Scale, port), "LPT1:");
    EXPECT_FALSE(port.isOpen()) << "a parallel port is not opened";
    EXPECT_EQ(port.baudRate(), 4800);
    EXPECT_EQ(port.parity(), QSerialPort::OddParity);
    EXPECT_EQ(port.stopBits(), QSerialPort::TwoStop);
    EXPECT_EQ(port.flowControl(), QSerialPort::HardwareControl);

    IniWriteString("ComPortSetCT", "Bas", "dört");
    EXPECT_THROW(serialSettings(SerialDevice::Scale), Error);
    EXPECT_EQ(GetSysParams().CTBas, 10) << "read at start, it falls back to the default";
}

TEST(ScaleFrames, TheWeightStandsAtItsPlaceWithItsDecimals) {
    struct Case {
        const char* frame;
        int start, length, decimals;
        std::optional<double> weight;
    };
    for (const Case& c : std::initializer_list<Case>{{"ST,GS,+001250kg", 7, 7, 0, 1250},
                                                     {"ST,GS,+001250kg", 7, 7, 2, 12.5},
                                                     {"1.234,5", 1, 7, 0, 12345},
                                                     {"1.2.3", 1, 5, 0, std::nullopt},
                                                     {"      ", 1, 6, 2, 0},
                                                     {"ST,0A1250", 4, 6, 2, std::nullopt},
                                                     {"001250", 1, 6, 5, std::nullopt}}) {
        EXPECT_EQ(weightInFrame(c.frame, c.start, c.length, c.decimals), c.weight) << c.frame;
    }
}

/// A counting scale's reading: gross total 12.750, weight 2.500 and 41 pieces, among records that say other things.
const QByteArray countingMessage = "3       \r\nID 07\r\nPT 0.000\r\nUW 0.0610\r\nGT 12.750\r\nW 2.500\r\nST\r\n"
                                   "  \r\n41\r\nEND\r\n";

TEST(CountingScale, AReadingIsPutTogetherFromItsRecordsAndNeedsItsOpeningRecord) {
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    CountingScaleReadings readings;
    EXPECT_TRUE(readings.take("GT 99.000\r\nW 1.000\r\n7\r\n").empty()) << "records before the opening one";
    EXPECT_EQ(readings.take(countingMessage), (std::vector<CountingReading>{{"2,500", "10,250", "41"}}));
    EXPECT_TRUE(readings.take("3       \r1\r2\r3\rGT ?\rW 2.5\r7\r8\r9\r").at(0).tare.isEmpty())
        << "a total that is no number leaves the tare empty; a bare return ends a record too";
}

/// The scale played by a pseudo-terminal, the reader opened on it as the settings of the workstation say.
TEST_F(SerialDevices, ACountingScaleReadsTheSameWhereverTheLineBreaksItsMessage) {
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    int scale = -1, line = -1;
    char name[64] = {};
    ASSERT_EQ(openpty(&scale, &line, name, nullptr, nullptr), 0);
    IniWriteString("ComPortSetCT", "PortNo", name);
    IniWriteString("ComPortSetCT", "Model", CountingScaleReadings::model);
    std::vector<CountingReading> readings;
    int weights = 0;
    {
        ScaleReader reader(SerialDevice::Scale, true);
        reader.onCount = [&](const CountingReading& reading) { readings.push_back(reading); };
        reader.onWeight = [&](double) { ++weights; };
        ASSERT_TRUE(reader.open()) << reader.openError().toStdString();
        const auto send = [&](const QByteArray& bytes) {
            EXPECT_EQ(::write(scale, bytes.data(), bytes.size()), bytes.size());
        };
        for (qsizetype split = 1; split < countingMessage.size(); ++split) {
            send(countingMessage.left(split));
            QTest::qWait(5);
            send(countingMessage.mid(split));
            ASSERT_TRUE(QTest::qWaitFor([&] { return qsizetype(readings.size()) == split; }, 10000))
                << "split after " << split << " characters";
            EXPECT_EQ(readings.back(), (CountingReading{"2,500", "10,250", "41"})) << "split after " << split;
        }
    }
    EXPECT_EQ(weights, 0) << "the counting scale's frames are not weighed as a plain scale's";
    {
        ScaleReader plain;
        plain.onCount = [&](const CountingReading& reading) { readings.push_back(reading); };
        plain.onWeight = [&](double) { ++weights; };
        ASSERT_TRUE(plain.open());
        EXPECT_EQ(::write(scale, "3       \x03", 9), 9);
        ASSERT_TRUE(QTest::qWaitFor([&] { return weights == 1; }, 10000))
            << "a window that does not know the counting scale weighs its frames";
    }
    EXPECT_EQ(qsizetype(readings.size()), countingMessage.size() - 1);
    ::close(line);
    ::close(scale);
}

} // namespace
} // namespace kavrel
