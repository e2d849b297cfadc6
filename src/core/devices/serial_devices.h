#pragma once

#include <QString>

class QSerialPort;

/// The serial devices of the workstation, as its settings file describes them: scales, label printers, displays.
namespace kavrel {

/// The devices by the section of the settings file that holds each.
enum class SerialDevice {
    Scale = 0,        ///< ComPortSetCT
    LabelPrinter = 3, ///< ComPortSetBD
    Display = 5,      ///< ComPortSetDG
};

/// What a device's section says of its line and of the frames that it sends.
struct SerialSettings {
    QString portName;
    int speed = 9600;
    QString parity = "NONE";
    int dataBits = 8;
    QString stopBits = "1";
    QString flowControl = "Yok";
    char eventChar = 3; ///< ends a frame
    int start = 4;      ///< the first character of the value in a frame, from 1
    int length = 6;     ///< the characters of the value
    int decimals = 2;
    QString model;
};

SerialSettings serialSettings(SerialDevice device);

/// Whether a scale is attached to the workstation.
bool TeraziVar();
/// Whether a label printer is.
bool YaziciVar();

/// The device that a port name of the settings stands for: COM1 is the first serial line, and a path is itself.
QString serialDeviceName(const QString& portName);

/// Sets the port up for the device and opens it unless it is a parallel port or open already; a port that does not
/// open is reported to the user ("Port Açılışı Gerçekleşmedi"). Answers the port name of the settings.
QString ApplyComPortSet(SerialDevice device, QSerialPort& port, bool open = true);

} // namespace kavrel
