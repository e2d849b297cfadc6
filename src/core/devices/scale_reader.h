#pragma once

#include "core/devices/serial_devices.h"

#include <QByteArray>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QSerialPort;
class QTimer;

namespace kavrel {

/// The weight in a frame of a scale: `length` characters from `start` (from 1), without its first point and its
/// first comma, read as digits with `decimals` places (0 to 4). Empty when the field holds no number.
std::optional<double> weightInFrame(const QString& frame, int start, int length, int decimals);

/// "#,##0" with so many decimals, for showing a weight.
QString weightPattern(int decimals);

/// What a counting scale read: the texts that its boxes show, with the decimal separator of the screen. The tare is
/// empty when the gross total or the weight is no number.
struct CountingReading {
    QString weight, tare, count;
    bool operator==(const CountingReading&) const = default;
};

/// The counting scale sends a reading as records, each ended by a carriage return (a line feed after it is dropped):
/// "3" and seven spaces opens the reading, its fifth record holds the gross total from its fourth character, the sixth
/// the weight from its third and the ninth the piece count. The records are put together again from whatever pieces
/// the line delivers, so that where a read ends changes nothing; records before the first opening one are dropped.
class CountingScaleReadings {
public:
    /// The model of the settings that speaks so.
    static constexpr const char* model = "DIGI-DC-100";

    /// Takes what the line delivered; answers the readings that it completed.
    std::vector<CountingReading> take(const QByteArray& received);

private:
    void takeRecord(const QString& record, std::vector<CountingReading>& completed);

    QString pending_;
    bool afterReturn_ = false;
    int record_ = 0; ///< of the reading under way, from 1; 0 before the first opening record
    QString total_, weight_;
};

/// A scale on a serial line, whose frames end with the event character of its settings. Each good frame is the
/// weight; a garbled frame, a frame that stalls and a line that is pulled out each take the weight away with a reason,
/// so that nothing is weighed until the next good frame. Handlers run on the thread of the window.
class ScaleReader {
public:
    /// A frame that has begun and not ended after this long is taken for a stalled line.
    static constexpr int stalledAfter = 2000;
    /// How often a line that was pulled out is tried again, for a reader that keeps its line open.
    static constexpr int reopenEvery = 1000;

    /// Only a window that knows the counting scale reads its model so; every other reads it as a plain scale.
    explicit ScaleReader(SerialDevice device = SerialDevice::Scale, bool knowsCountingScale = false);
    ~ScaleReader();

    /// Sets the port up from the settings and opens it, telling the user when it does not open.
    bool open();
    void close();
    bool isOpen() const;
    /// A reader that keeps its line open opens a line that was pulled out again at once, and then every
    /// `reopenEvery` until it is back, without a word to the user; until then there is no weight. Any other reader
    /// leaves the line closed.
    void keepOpen(bool keep) { keepOpen_ = keep; }
    /// Why the port did not open; empty when it did.
    QString openError() const { return openError_; }

    /// The weight of the last good frame, while no failure has come since.
    std::optional<double> weight() const { return weight_; }
    int decimals() const { return settings_.decimals; }
    const SerialSettings& settings() const { return settings_; }

    std::function<void(double)> onWeight;
    std::function<void(const QString&)> onFailure;
    /// Each reading of a counting scale, whose frames carry no single weight.
    std::function<void(const CountingReading&)> onCount;

    /// What the line delivered.
    void take(const QByteArray& received);

private:
    void takeFrame(const QString& frame);
    void fail(const QString& why);
    void lineLost();
    void reopen();

    SerialDevice device_;
    bool knowsCountingScale_;
    SerialSettings settings_;
    std::unique_ptr<QSerialPort> port_;
    std::unique_ptr<QTimer> stalled_;
    std::unique_ptr<QTimer> reopening_;
    bool keepOpen_ = false;
    QString pending_;
    QString openError_;
    std::optional<double> weight_;
    bool resyncing_ = false;
    std::optional<CountingScaleReadings> counting_;
};

} // namespace kavrel
