#include "core/devices/scale_reader.h"

#include "platform/ui/application.h"

#include <QSerialPort>
#include <QTimer>
#include <cmath>

namespace kavrel {

std::optional<double> weightInFrame(const QString& frame, int start, int length, int decimals) {
    QString field = frame.mid(std::max(start - 1, 0), std::max(length, 0));
    if (const qsizetype point = field.indexOf('.'); point >= 0)
        field.remove(point, 1);
    if (const qsizetype comma = field.indexOf(','); comma >= 0)
        field.remove(comma, 1);
    field = field.trimmed();
    if (field.isEmpty())
        field = "0";
    bool isNumber = false;
    const qlonglong digits = field.toLongLong(&isNumber);
    if (!isNumber || decimals < 0 || decimals > 4)
        return {};
    return digits / std::pow(10.0, decimals);
}

QString weightPattern(int decimals) { return decimals <= 0 ? "#,##0" : "#,##0." + QString(decimals, '0'); }

ScaleReader::ScaleReader(SerialDevice device)
    : device_(device), port_(std::make_unique<QSerialPort>()), stalled_(std::make_unique<QTimer>()) {
    stalled_->setSingleShot(true);
    QObject::connect(stalled_.get(), &QTimer::timeout, [this] {
        guarded([this] {
            pending_.clear();
            resyncing_ = true;
            fail("Teraziden gelen veri tamamlanmadı; ağırlık alınmadı.");
        });
    });
    QObject::connect(port_.get(), &QSerialPort::readyRead, [this] { guarded([this] { take(port_->readAll()); }); });
    QObject::connect(port_.get(), &QSerialPort::errorOccurred, [this](QSerialPort::SerialPortError error) {
        // A line that was pulled out reads as an error of its own kind, or as a failed read.
        if (error == QSerialPort::ResourceError || error == QSerialPort::ReadError ||
            error == QSerialPort::PermissionError) {
            guarded([this] {
                if (!port_->isOpen())
                    return;
                port_->close();
                fail("Terazi bağlantısı kesildi; ağırlık alınmadı.");
            });
        }
    });
}

ScaleReader::~ScaleReader() {
    QObject::disconnect(port_.get(), nullptr, nullptr, nullptr);
    port_->close();
}

bool ScaleReader::open() {
    settings_ = serialSettings(device_);
    ApplyComPortSet(device_, *port_);
    openError_ = port_->isOpen() ? QString() : port_->errorString();
    return port_->isOpen();
}

void ScaleReader::close() {
    stalled_->stop();
    pending_.clear();
    port_->close();
}

bool ScaleReader::isOpen() const { return port_->isOpen(); }

void ScaleReader::take(const QByteArray& received) {
    for (const char character : received) {
        if (resyncing_) {
            // What follows a stalled line up to the end of its frame is no weight.
            resyncing_ = character != settings_.eventChar;
            continue;
        }
        if (character != settings_.eventChar) {
            pending_ += QChar::fromLatin1(character);
            continue;
        }
        takeFrame(std::exchange(pending_, {}));
    }
    pending_.isEmpty() ? stalled_->stop() : stalled_->start(stalledAfter);
}

void ScaleReader::takeFrame(const QString& frame) {
    const std::optional<double> weight = weightInFrame(frame, settings_.start, settings_.length, settings_.decimals);
    if (!weight)
        return fail("Teraziden okunamayan veri geldi; ağırlık alınmadı.");
    weight_ = weight;
    if (onWeight)
        onWeight(*weight);
}

void ScaleReader::fail(const QString& why) {
    weight_.reset();
    if (onFailure)
        onFailure(why);
}

} // namespace kavrel
