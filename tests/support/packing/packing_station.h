#pragma once

#include "forms/base/form_ports.h"
#include "stock/stock_card/stock_card_ports.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

/// A packing station for tests: its scale a pseudo-terminal, its document and label printers doubles that write down
/// what they were given.
namespace kavrel {

/// The scale of the settings, played by a pseudo-terminal whose frames carry a weight in six characters from the
/// fourth, with two decimals, and end with the event character. The settings name it by a path of its own, which
/// stays the same when its plug is pulled and put back in.
class PseudoScale {
public:
    PseudoScale();
    ~PseudoScale();
    PseudoScale(const PseudoScale&) = delete;
    PseudoScale& operator=(const PseudoScale&) = delete;

    /// What the scale sends, and time for it to arrive.
    void send(const QByteArray& bytes);
    /// A frame of so many hundredths of a kilo.
    void weigh(int hundredths);
    /// The scale goes away, as when its plug is pulled.
    void unplug();
    /// The same port is there again.
    void plugBackIn();

private:
    void plugIn();
    void close();

    QTemporaryDir folder_;
    QString port_;
    int scale_ = -1, line_ = -1;
};

/// Connects the doubles for as long as it lives.
class PrinterDoubles {
public:
    PrinterDoubles();
    /// "document" for each record print, "preview" for each preview, "choose" for the print window, "label N BARCODE
    /// STOCKID" for a label, and the report's name where one was asked for. The form's reports are its rows of
    /// REPORTSCR.
    QStringList jobs;

private:
    std::shared_ptr<void> documents_, labels_;
};

} // namespace kavrel
