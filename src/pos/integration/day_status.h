#pragma once

#include "platform/ui/layout.h"

#include <QDate>
#include <QStringList>
#include <memory>

namespace kavrel {
class DataSet;
class Form;
} // namespace kavrel

namespace kavrel::pos {

/// What the status and analysis pages ask of the reading screen that holds them.
class ReadingScreen {
public:
    virtual ~ReadingScreen() = default;
    virtual QStringList tickedNumbers() = 0;
    /// The reading run over that one day, from the registers' files.
    virtual void readOneDay(QDate day) = 0;
    virtual QDate rangeStart() = 0;
    virtual QDate rangeEnd() = 0;
    /// The register list: SUBEID, YAZARKASANO, YAZARKASATIPI, KASASICILNO.
    virtual const DataSet& registers() = 0;
};

/// The integration state of each register day with its Z reports, and the register, cashier, hourly and product
/// analyses of the staged sales: two pages of the reading screen.
class DayStatusPages {
public:
    DayStatusPages(Form& owner, ReadingScreen& screen);
    ~DayStatusPages();

    Page statusPage();
    Page analysisPage();
    /// Once the screen's layout is built.
    void create();

private:
    class State;
    std::unique_ptr<State> state;
};

} // namespace kavrel::pos
