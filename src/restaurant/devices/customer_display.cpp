// The customer display of the restaurant's workstation.
#include "restaurant/devices/customer_display.h"

#include "core/devices/serial_devices.h"
#include "core/settings/settings.h"

#include <QSerialPort>

namespace kavrel::restaurant {
namespace {

constexpr char Escape = 27, Return = 13;
constexpr int Width = 20;

/// The display knows no Turkish letters.
QString plainLetters(QString text) {
    static const QString turkish = "ÇÖÜçöüĞğİıŞş", plain = "COUcouGgIiSs";
    for (QChar& c : text)
        if (const auto at = turkish.indexOf(c); at >= 0)
            c = plain[at];
    return text;
}

QByteArray bytesOf(const QString& text) {
    QByteArray bytes;
    for (const QChar c : text)
        bytes += char(c.unicode() & 0xFF);
    return bytes;
}

} // namespace

QByteArray displayFrames(const QString& text, double amount, const QLocale& locale) {
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    QByteArray frames;
    frames += Escape;
    frames += "QA" + bytesOf(plainLetters(text).left(Width)) + Return;
    frames += Escape;
    frames += "QB" + bytesOf(plain.toString(amount, 'f', 2).rightJustified(Width, ' ')) + Return;
    return frames;
}

CustomerDisplay::CustomerDisplay() = default;
CustomerDisplay::~CustomerDisplay() = default;

void CustomerDisplay::open() {
    if (ReadSystemIni(serialSection(SerialDevice::Display), "YaziciVar") != "E")
        return;
    cp = std::make_unique<QSerialPort>();
    cp->setPortName("COM1");
    cp->setBaudRate(9600);
    cp->setDataBits(QSerialPort::Data8);
    cp->setParity(QSerialPort::NoParity);
    cp->setStopBits(QSerialPort::OneStop);
    cp->setFlowControl(QSerialPort::NoFlowControl);
    try {
        ApplyComPortSet(SerialDevice::Display, *cp);
        cp->setDataTerminalReady(false);
        cp->setRequestToSend(false);
    } catch (const std::exception&) {
        cp.reset();
    }
}

bool CustomerDisplay::isOpen() const { return cp && cp->isOpen(); }

void CustomerDisplay::SendGosterge(const QString& text, double amount) {
    if (!isOpen())
        return;
    cp->write(displayFrames(text, amount));
    cp->waitForBytesWritten(200);
}

} // namespace kavrel::restaurant
