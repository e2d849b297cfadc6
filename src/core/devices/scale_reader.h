#pragma once

#include "core/devices/serial_devices.h"

#include <QByteArray>
#include <functional>
#include <memory>
#include <optional>

class QSerialPort;
class QTimer;

namespace kavrel {

/// The weight in a frame of a scale: `length` characters from `start` (from 1), without its first point and its
/// first comma, read as digits with `decimals` places (0 to 4). Empty when the field holds no number.
std::optional<double> weightInFrame(const QString& frame, int start, int length, int decimals);

/// "#,##0" with so many decimals, for showing a weight.
QString weightPattern(int decimals);

/// A scale on a serial line, whose frames end with the event character of its settings. Each good frame is the
/// weight; a garbled frame, a frame that stalls and a line that is pulled out each take the weight away with a reason,
/// so that nothing is weighed until the next good frame. Handlers run on the thread of the window.
class ScaleReader {
public:
    /// A frame that has begun and not ended after this long is taken for a stalled line.
    static constexpr int stalledAfter = 2000;

    explicit ScaleReader(SerialDevice device = SerialDevice::Scale);
    ~ScaleReader();

    /// Sets the port up from the settings and opens it, telling the user when it does not open.
    bool open();
    void close();
    bool isOpen() const;
    /// Why the port did not open; empty when it did.
    QString openError() const { return openError_; }

    /// The weight of the last good frame, while no failure has come since.
    std::optional<double> weight() const { return weight_; }
    int decimals() const { return settings_.decimals; }
    const SerialSettings& settings() const { return settings_; }

    std::function<void(double)> onWeight;
    std::function<void(const QString&)> onFailure;

    /// What the line delivered.
    void take(const QByteArray& received);

private:
    void takeFrame(const QString& frame);
    void fail(const QString& why);

    SerialDevice device_;
    SerialSettings settings_;
    std::unique_ptr<QSerialPort> port_;
    std::unique_ptr<QTimer> stalled_;
    QString pending_;
    QString openError_;
    std::optional<double> weight_;
    bool resyncing_ = false;
};

} // namespace kavrel
