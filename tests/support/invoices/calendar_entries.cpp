#include "tests/support/invoices/calendar_entries.h"

namespace kavrel {
namespace {

struct Recorder final : DocumentCalendar {
    QStringList* entries;
    std::function<QString(const Entry&)> shown;
    Recorder(QStringList* entries, std::function<QString(const Entry&)> shown)
        : entries(entries), shown(std::move(shown)) {}
    void SaveDocSchedulerEvent(DataSet&, const Entry& entry) override {
        *entries << QString("%1|%2|").arg(entry.root).arg(entry.itemNo) + shown(entry);
    }
    void DeleteDocSchedulerEvents(int root, int, int itemNo) override {
        *entries << QString("- %1|%2").arg(root).arg(itemNo);
    }
};

} // namespace

CalendarEntries::CalendarEntries(std::function<QString(const DocumentCalendar::Entry&)> shown)
    : connection(documentCalendar.connectFor<Recorder>(&entries, std::move(shown))) {}

} // namespace kavrel
