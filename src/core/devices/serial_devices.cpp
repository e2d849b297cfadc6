#include "core/devices/serial_devices.h"

#include "core/messages/dialogs.h"
#include "core/settings/settings.h"

#include <QRegularExpression>
#include <QSerialPort>

namespace kavrel {
namespace {

QString sectionOf(SerialDevice device) {
    switch (device) {
    case SerialDevice::Scale:
        return "ComPortSetCT";
    case SerialDevice::LabelPrinter:
        return "ComPortSetBD";
    case SerialDevice::Display:
        return "ComPortSetDG";
    }
    return {};
}

QSerialPort::Parity parityOf(const QString& text) {
    const QString parity = text.toUpper();
    if (parity == "EVEN")
        return QSerialPort::EvenParity;
    if (parity == "ODD")
        return QSerialPort::OddParity;
    if (parity == "MARK")
        return QSerialPort::MarkParity;
    if (parity == "SPACE")
        return QSerialPort::SpaceParity;
    return QSerialPort::NoParity;
}

QSerialPort::StopBits stopBitsOf(const QString& text) {
    if (text == "1.5")
        return QSerialPort::OneAndHalfStop;
    return text == "2" ? QSerialPort::TwoStop : QSerialPort::OneStop;
}

QSerialPort::FlowControl flowOf(const QString& text) {
    if (text.startsWith("Donan", Qt::CaseInsensitive))
        return QSerialPort::HardwareControl;
    if (text.contains("XON", Qt::CaseInsensitive) || text.startsWith("Yaz", Qt::CaseInsensitive))
        return QSerialPort::SoftwareControl;
    return QSerialPort::NoFlowControl;
}

} // namespace

SerialSettings serialSettings(SerialDevice device) {
    const QString section = sectionOf(device);
    const auto read = [&](const char* key, const QString& fallback) {
        const QString value = IniReadString(section, key, fallback).trimmed();
        return value.isEmpty() ? fallback : value;
    };
    SerialSettings settings;
    settings.portName = read("PortNo", device == SerialDevice::Display ? "COM4" : "COM1");
    settings.speed = read("Speed", "9600").toInt();
    settings.parity = read("Parity", "NONE");
    settings.dataBits = read("DataBits", "8").toInt();
    settings.stopBits = read("StopBits", "1");
    settings.flowControl = read("FlowCont", "Yok");
    settings.eventChar = char(read("Ayirac", "3").toInt());
    settings.start = read("Bas", "4").toInt();
    settings.length = read("Bit", "6").toInt();
    settings.decimals = read("OndalikHane", "2").toInt();
    settings.model = read("Model", "");
    return settings;
}

bool TeraziVar() { return IniReadString("ComPortSetCT", "TeraziVar", "E").trimmed().toUpper() == "E"; }
bool YaziciVar() { return IniReadString("ComPortSetBD", "YaziciVar", "H").trimmed().toUpper() == "E"; }

QString serialDeviceName(const QString& portName) {
    static const QRegularExpression com("^COM(\\d+):?$", QRegularExpression::CaseInsensitiveOption);
    if (const auto match = com.match(portName.trimmed()); match.hasMatch())
        return "/dev/ttyS" + QString::number(match.captured(1).toInt() - 1);
    return portName.trimmed();
}

QString ApplyComPortSet(SerialDevice device, QSerialPort& port, bool open) {
    const SerialSettings settings = serialSettings(device);
    if (port.isOpen())
        return settings.portName;
    port.setPortName(serialDeviceName(settings.portName));
    port.setBaudRate(settings.speed);
    port.setParity(parityOf(settings.parity));
    port.setDataBits(QSerialPort::DataBits(std::clamp(settings.dataBits, 5, 8)));
    port.setStopBits(stopBitsOf(settings.stopBits));
    port.setFlowControl(flowOf(settings.flowControl));
    const bool parallel = settings.portName.startsWith("LPT", Qt::CaseInsensitive);
    if (open && !parallel && !port.open(QIODevice::ReadWrite))
        MsgUyar("Port Açılışı Gerçekleşmedi", mtWarning);
    return settings.portName;
}

} // namespace kavrel
