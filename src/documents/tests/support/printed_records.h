#pragma once

#include <QStringList>

#include <memory>

namespace kavrel {

/// Stands in for the print window while it lives: keeps the filter of each record that a screen asks to print.
class PrintedRecords {
public:
    PrintedRecords();
    ~PrintedRecords();
    QStringList filters() const;

private:
    struct Printer;
    Printer* printer;
    std::shared_ptr<void> connection;
};

} // namespace kavrel
