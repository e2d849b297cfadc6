#pragma once

#include <QString>

class QSerialPort;

/// The serial devices of the workstation, as its settings file describes them: scales, label printers, displays.
namespace kavrel {

/// The devices by the section of the settings file that holds each; the numbers are those of the settings.
enum class SerialDevice {
    Scale = 0,        ///< ComPortSetCT
    Counter = 1,      ///< ComPortSetCM, the metre counter or encoder
    Terminal = 2,     ///< ComPortSetCE, the hand terminal
    LabelPrinter = 3, ///< ComPortSetBD
    Scale2 = 4,       ///< ComPortSetCT2
    Display = 5,      ///< ComPortSetDG
    Register = 6,     ///< ComPortSetYK, the cash register
};

/// The section of the settings file that describes a device.
QString serialSection(SerialDevice device);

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
    QString readCommand; ///< what asks a scale for a reading (`OkuHarf`)
};

/// As the port is set up: a value that is no number raises, as it would when the port is opened.
SerialSettings serialSettings(SerialDevice device);

/// Which devices the workstation has, and how the reading ones frame their values, as the programs read them at
/// start. A missing number takes its default here, which for the scales differs from the port's (10 and 8, not 4 and
/// 6).
struct DeviceSettings {
    bool YaziciVar = true, DigiGostegeVar = true, YazarKasaVar = true, TeraziVar = true, TeraziVar2 = true;
    bool EncoderVar = true, ElTerminaliVar = true, MTersle = true, PeyKanEncoder = false;
    int EncoderTipi = 0;
    QString VeriDosyasi = "C:\\Veri.txt", MetreOku = "R", Sifirla = "S";
    int CTAyirac = 3, CTBas = 10, CTBit = 8, CTOndalikHane = 2;
    int CTAyirac2 = 3, CTBas2 = 10, CTBit2 = 8, CTOndalikHane2 = 2;
    int CMAyirac = 3, CMBas = 4, CMBit = 6, CMOndalikHane = 1;
    int CEAyirac = 3, CEBas = 4, CEBit = 6;
};
DeviceSettings GetSysParams();

/// Whether a scale is attached to the workstation.
bool TeraziVar();
/// Whether a label printer is.
bool YaziciVar();

/// The device that a port name of the settings stands for: COM1 is the first serial line, and a path is itself.
QString serialDeviceName(const QString& portName);

/// Gives the port the line of these settings. A speed, parity, word length or stop bit that they do not know leaves the
/// port's own.
void setUpPort(QSerialPort& port, const SerialSettings& settings);

/// Sets the port up for the device and opens it unless it is a parallel port or open already; a port that does not
/// open is reported to the user ("Port Açılışı Gerçekleşmedi"). A speed, parity, word length or stop bit that the
/// settings do not know leaves the port's own. Answers the port name of the settings.
QString ApplyComPortSet(SerialDevice device, QSerialPort& port, bool open = true);

} // namespace kavrel
