#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <memory>

class QSerialPort;

/// The customer display on a serial line: the product touched, and at payment the total.
namespace kavrel::restaurant {

/// What the display gets for a text and an amount: the text on its upper line, cut to 20 characters and without
/// Turkish letters, the amount right-aligned on the lower one, each character as one byte.
QByteArray displayFrames(const QString& text, double amount, const QLocale& locale = QLocale());

class CustomerDisplay {
public:
    CustomerDisplay();
    ~CustomerDisplay();

    /// Opens the port of the settings' section ComPortSetDG when its YaziciVar is "E"; otherwise it stays shut.
    void open();
    bool isOpen() const;
    /// Shows the text and the amount while the port is open; a failure of the port is ignored.
    void SendGosterge(const QString& text, double amount);

private:
    std::unique_ptr<QSerialPort> cp;
};

} // namespace kavrel::restaurant
