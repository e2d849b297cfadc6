#include "core/devices/scale_reader.h"

#include "platform/ui/application.h"

#include <QLocale>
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

namespace {

/// A number of the scale, "." or "," for its decimals.
std::optional<double> scaleNumber(QString text) {
    bool isNumber = false;
    const double value = text.trimmed().replace(',', '.').toDouble(&isNumber);
    return isNumber ? std::optional(value) : std::nullopt;
}

QString withScreenDecimals(QString text) { return text.trimmed().replace('.', QLocale().decimalPoint()); }

} // namespace

std::vector<CountingReading> CountingScaleReadings::take(const QByteArray& received) {
    std::vector<CountingReading> completed;
    for (const char character : received) {
        const bool lineFeedOfReturn = std::exchange(afterReturn_, false) && character == '\n';
        if (lineFeedOfReturn)
            continue;
        if (character == '\r') {
            afterReturn_ = true;
            takeRecord(std::exchange(pending_, {}), completed);
            continue;
        }
        pending_ += QChar::fromLatin1(character);
    }
    return completed;
}

void CountingScaleReadings::takeRecord(const QString& record, std::vector<CountingReading>& completed) {
    if (record == "3" + QString(7, ' '))
        record_ = 0;
    else if (record_ == 0)
        return;
    switch (++record_) {
    case 5:
        total_ = record.mid(3);
        break;
    case 6:
        weight_ = record.mid(2);
        break;
    case 9: {
        const std::optional<double> total = scaleNumber(total_), weight = scaleNumber(weight_);
        const int decimals =
            std::max(weight_.trimmed().section('.', 1).size(), total_.trimmed().section('.', 1).size());
        completed.push_back({withScreenDecimals(weight_),
                             total && weight ? QLocale().toString(*total - *weight, 'f', decimals) : QString(),
                             record.trimmed()});
        break;
    }
    default:
        break;
    }
}

QString weightPattern(int decimals) { return decimals <= 0 ? "#,##0" : "#,##0." + QString(decimals, '0'); }

ScaleReader::ScaleReader(SerialDevice device, bool knowsCountingScale)
    : device_(device), knowsCountingScale_(knowsCountingScale), port_(std::make_unique<QSerialPort>()),
      stalled_(std::make_unique<QTimer>()), reopening_(std::make_unique<QTimer>()) {
    stalled_->setSingleShot(true);
    reopening_->setInterval(reopenEvery);
    QObject::connect(reopening_.get(), &QTimer::timeout, [this] { guarded([this] { reopen(); }); });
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
            guarded([this] { lineLost(); });
        }
    });
}

ScaleReader::~ScaleReader() {
    reopening_->stop();
    QObject::disconnect(port_.get(), nullptr, nullptr, nullptr);
    port_->close();
}

bool ScaleReader::open() {
    settings_ = serialSettings(device_);
    counting_.reset();
    if (knowsCountingScale_ && settings_.model == CountingScaleReadings::model)
        counting_.emplace();
    ApplyComPortSet(device_, *port_);
    openError_ = port_->isOpen() ? QString() : port_->errorString();
    return port_->isOpen();
}

void ScaleReader::close() {
    stalled_->stop();
    reopening_->stop();
    port_->close();
}

void ScaleReader::lineLost() {
    if (!port_->isOpen())
        return;
    port_->close();
    stalled_->stop();
    pending_.clear();
    fail("Terazi bağlantısı kesildi; ağırlık alınmadı.");
    // Once the port has let go of its line.
    if (keepOpen_)
        QTimer::singleShot(0, reopening_.get(), [this] { guarded([this] { reopen(); }); });
}

/// The port keeps the settings it was opened with. A line that comes back may begin in the middle of a frame or of
/// a counting scale's reading, which is no weight.
void ScaleReader::reopen() {
    if (!port_->isOpen() && !port_->open(QIODevice::ReadWrite)) {
        reopening_->start();
        return;
    }
    reopening_->stop();
    resyncing_ = true;
    if (counting_)
        counting_.emplace();
}

bool ScaleReader::isOpen() const { return port_->isOpen(); }

void ScaleReader::take(const QByteArray& received) {
    if (counting_) {
        for (const CountingReading& reading : counting_->take(received))
            if (onCount)
                onCount(reading);
        return;
    }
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
