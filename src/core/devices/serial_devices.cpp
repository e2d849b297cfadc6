#include "core/devices/serial_devices.h"

#include "core/messages/dialogs.h"
#include "core/settings/settings.h"
#include "platform/os/error.h"

#include <QRegularExpression>
#include <QSerialPort>

namespace kavrel {
namespace {

const QStringList knownSpeeds = {"110",   "300",   "600",   "1200",  "2400",  "4800",  "9600",
                                 "14400", "19200", "38400", "56000", "57600", "115200"};

std::optional<QSerialPort::Parity> parityOf(const QString& text) {
    const QString parity = text.toUpper();
    if (parity == "NONE")
        return QSerialPort::NoParity;
    if (parity == "EVEN")
        return QSerialPort::EvenParity;
    if (parity == "ODD")
        return QSerialPort::OddParity;
    if (parity == "MARK")
        return QSerialPort::MarkParity;
    if (parity == "SPACE")
        return QSerialPort::SpaceParity;
    return {};
}

std::optional<QSerialPort::StopBits> stopBitsOf(const QString& text) {
    if (text == "1")
        return QSerialPort::OneStop;
    if (text == "1.5")
        return QSerialPort::OneAndHalfStop;
    if (text == "2")
        return QSerialPort::TwoStop;
    return {};
}

QSerialPort::FlowControl flowOf(const QString& text) {
    if (text.startsWith("Donan", Qt::CaseInsensitive))
        return QSerialPort::HardwareControl;
    if (text.contains("XON", Qt::CaseInsensitive) || text.startsWith("Yaz", Qt::CaseInsensitive))
        return QSerialPort::SoftwareControl;
    return QSerialPort::NoFlowControl;
}

/// A number of the settings that sets a port up: text that is none is an error, not a zero.
int numberOf(const QString& section, const char* key, const QString& text) {
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    if (!isNumber)
        throw Error(QString("'%1' geçerli bir tamsayı değil (%2 / %3).").arg(text, section, key));
    return number;
}

bool yes(const QString& section, const char* key) {
    return IniReadString(section, key, "E").trimmed().toUpper() == "E";
}

/// A number that the programs read at start: text that is none keeps the default.
int integerOr(const QString& section, const char* key, int fallback) {
    bool isNumber = false;
    const int number = IniReadString(section, key).trimmed().toInt(&isNumber);
    return isNumber ? number : fallback;
}

} // namespace

QString serialSection(SerialDevice device) {
    switch (device) {
    case SerialDevice::Scale:
        return "ComPortSetCT";
    case SerialDevice::Counter:
        return "ComPortSetCM";
    case SerialDevice::Terminal:
        return "ComPortSetCE";
    case SerialDevice::LabelPrinter:
        return "ComPortSetBD";
    case SerialDevice::Scale2:
        return "ComPortSetCT2";
    case SerialDevice::Display:
        return "ComPortSetDG";
    case SerialDevice::Register:
        return "ComPortSetYK";
    }
    return {};
}

SerialSettings serialSettings(SerialDevice device) {
    const QString section = serialSection(device);
    const auto read = [&](const char* key, const QString& fallback) {
        const QString value = IniReadString(section, key, fallback).trimmed();
        return value.isEmpty() ? fallback : value;
    };
    const auto number = [&](const char* key, const char* fallback) {
        return numberOf(section, key, read(key, fallback));
    };
    SerialSettings settings;
    settings.portName = read("PortNo", device == SerialDevice::Display ? "COM4" : "COM1");
    settings.speed = read("Speed", "9600").toInt();
    settings.parity = read("Parity", "NONE");
    settings.dataBits = read("DataBits", "8").toInt();
    settings.stopBits = read("StopBits", "1");
    settings.flowControl = read("FlowCont", "Yok");
    const bool reads = device == SerialDevice::Scale || device == SerialDevice::Scale2 ||
                       device == SerialDevice::Counter || device == SerialDevice::Terminal;
    if (reads) {
        settings.eventChar = char(number("Ayirac", "3"));
        settings.start = number("Bas", "4");
        settings.length = number("Bit", "6");
    }
    if (device == SerialDevice::Scale || device == SerialDevice::Scale2 || device == SerialDevice::Counter)
        settings.decimals = number("OndalikHane", device == SerialDevice::Counter ? "1" : "2");
    if (device == SerialDevice::Scale || device == SerialDevice::Scale2) {
        settings.model = read("Model", "");
        settings.readCommand = IniReadString(section, "OkuHarf");
    }
    return settings;
}

DeviceSettings GetSysParams() {
    DeviceSettings s;
    s.YaziciVar = yes("ComPortSetBD", "YaziciVar");
    s.DigiGostegeVar = yes("ComPortSetDG", "YaziciVar");
    s.YazarKasaVar = yes("ComPortSetYK", "YaziciVar");
    s.EncoderTipi = integerOr("ComPortSetCM", "EncoderTipi", 0);
    s.PeyKanEncoder = s.EncoderTipi == 1;
    s.EncoderVar = yes("ComPortSetCM", "EncoderVar");
    s.ElTerminaliVar = yes("ComPortSetCE", "ElTerminaliVar");
    s.VeriDosyasi = IniReadString("ComPortSetCE", "VeriDosyasi", "C:\\Veri.txt");
    s.TeraziVar = yes("ComPortSetCT", "TeraziVar");
    s.TeraziVar2 = yes("ComPortSetCT2", "TeraziVar");
    s.CTAyirac = integerOr("ComPortSetCT", "Ayirac", 3);
    s.CTBas = integerOr("ComPortSetCT", "Bas", 10);
    s.CTBit = integerOr("ComPortSetCT", "Bit", 8);
    s.CTOndalikHane = integerOr("ComPortSetCT", "OndalikHane", 2);
    s.CTAyirac2 = integerOr("ComPortSetCT2", "Ayirac", 3);
    s.CTBas2 = integerOr("ComPortSetCT2", "Bas", 10);
    s.CTBit2 = integerOr("ComPortSetCT2", "Bit", 8);
    s.CTOndalikHane2 = integerOr("ComPortSetCT2", "OndalikHane", 2);
    s.CMAyirac = integerOr("ComPortSetCM", "Ayirac", 3);
    s.CMBas = integerOr("ComPortSetCM", "Bas", 4);
    s.CMBit = integerOr("ComPortSetCM", "Bit", 6);
    s.CMOndalikHane = integerOr("ComPortSetCM", "OndalikHane", 1);
    s.MetreOku = IniReadString("ComPortSetCM", "MetreOku", "R");
    s.MTersle = yes("ComPortSetCM", "Tersle");
    s.Sifirla = IniReadString("ComPortSetCM", "Sifirla", "S");
    s.CEAyirac = integerOr("ComPortSetCE", "Ayirac", 3);
    s.CEBas = integerOr("ComPortSetCE", "Bas", 4);
    s.CEBit = integerOr("ComPortSetCE", "Bit", 6);
    return s;
}

bool TeraziVar() { return yes("ComPortSetCT", "TeraziVar"); }
bool YaziciVar() { return yes("ComPortSetBD", "YaziciVar"); }

QString serialDeviceName(const QString& portName) {
    static const QRegularExpression com("^COM(\\d+):?$", QRegularExpression::CaseInsensitiveOption);
    if (const auto match = com.match(portName.trimmed()); match.hasMatch())
        return "/dev/ttyS" + QString::number(match.captured(1).toInt() - 1);
    return portName.trimmed();
}

void setUpPort(QSerialPort& port, const SerialSettings& settings) {
    port.setPortName(serialDeviceName(settings.portName));
    if (knownSpeeds.contains(QString::number(settings.speed)))
        port.setBaudRate(settings.speed);
    if (const auto parity = parityOf(settings.parity))
        port.setParity(*parity);
    if (settings.dataBits >= 5 && settings.dataBits <= 8)
        port.setDataBits(QSerialPort::DataBits(settings.dataBits));
    if (const auto stopBits = stopBitsOf(settings.stopBits))
        port.setStopBits(*stopBits);
    port.setFlowControl(flowOf(settings.flowControl));
}

QString ApplyComPortSet(SerialDevice device, QSerialPort& port, bool open) {
    const SerialSettings settings = serialSettings(device);
    if (port.isOpen())
        return settings.portName;
    setUpPort(port, settings);
    const bool parallel = settings.portName.startsWith("LPT", Qt::CaseInsensitive);
    if (open && !parallel && !port.open(QIODevice::ReadWrite))
        MsgUyar("Port Açılışı Gerçekleşmedi", mtWarning);
    return settings.portName;
}

} // namespace kavrel
