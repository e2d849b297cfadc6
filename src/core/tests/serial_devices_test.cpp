#include "core/devices/scale_reader.h"
#include "core/devices/serial_devices.h"

#include "core/settings/settings.h"
#include "platform/os/error.h"

#include <QFile>
#include <QSerialPort>
#include <gtest/gtest.h>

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

} // namespace
} // namespace kavrel
