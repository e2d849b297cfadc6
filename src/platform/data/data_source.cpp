#include "platform/data/data_source.h"

#include "platform/data/observers.h"

namespace kavrel {
namespace {

/// The sources whose controls are held until the program waits for the user. Of the program's thread alone.
std::vector<TupDataSource*>& heldUntilAskedSources() {
    static std::vector<TupDataSource*> sources;
    return sources;
}

} // namespace

TupDataSource::~TupDataSource() {
    if (heldUntilAsked)
        std::erase(heldUntilAskedSources(), this);
    if (data)
        data->removeObserver(*this);
    for (DataObserver* observer : std::exchange(observers, {}))
        observer->dataSetDestroyed();
}

void TupDataSource::setDataSet(DataSet* newData) {
    if (data)
        data->removeObserver(*this);
    data = newData;
    if (data)
        data->addObserver(*this);
    dataChanged(Change::Layout, nullptr);
}

bool TupDataSource::Edit() {
    if (data && AutoEdit && data->State() == dsBrowse)
        data->Edit();
    return data && data->editing();
}

void TupDataSource::addObserver(DataObserver& observer) {
    if (std::ranges::find(observers, &observer) == observers.end())
        observers.push_back(&observer);
}

void TupDataSource::removeObserver(DataObserver& observer) { std::erase(observers, &observer); }

void TupDataSource::dataChanged(Change change, Field* field) {
    if (heldCount > 0) {
        missedMoveOnly = (!missedChange || missedMoveOnly) && change == Change::Position;
        missedChange = true;
        missedLayout |= change == Change::Layout;
    } else {
        tellEach(observers, [&](DataObserver& observer) { observer.dataChanged(change, field); });
    }
    const DataSetState state = data ? data->State() : dsInactive;
    if (std::exchange(lastState, state) != state)
        OnStateChange();
    if (change != Change::State && state != dsInactive)
        OnDataChange(field);
}

void TupDataSource::releaseControls() {
    if (heldCount == 0 || --heldCount > 0 || !std::exchange(missedChange, false))
        return;
    // Moves alone leave the rows as they were, and are told as a move.
    const bool moveOnly = std::exchange(missedMoveOnly, false);
    const Change change = std::exchange(missedLayout, false) ? Change::Layout
                          : moveOnly                         ? Change::Position
                                                             : Change::Rows;
    tellEach(observers, [&](DataObserver& observer) { observer.dataChanged(change, nullptr); });
}

void TupDataSource::freeControls() {
    if (std::exchange(heldUntilAsked, false))
        std::erase(heldUntilAskedSources(), this);
    if (heldCount == 0)
        return;
    heldCount = 1;
    releaseControls();
}

void TupDataSource::holdUntilAsked() {
    if (heldUntilAsked)
        return;
    heldUntilAsked = true;
    heldUntilAskedSources().push_back(this);
    holdControls();
}

void TupDataSource::releaseHeldUntilAsked() {
    if (!std::exchange(heldUntilAsked, false))
        return;
    std::erase(heldUntilAskedSources(), this);
    releaseControls();
}

void TupDataSource::showHeldUntilAsked() {
    // Each hears of what it missed, and may start or end holds of others as it is told.
    while (!heldUntilAskedSources().empty())
        heldUntilAskedSources().back()->releaseHeldUntilAsked();
}

void TupDataSource::flushEdit() {
    tellEach(observers, [](DataObserver& observer) { observer.flushEdit(); });
}

void TupDataSource::dataSetDestroyed() {
    data = nullptr;
    tellEach(observers, [](DataObserver& observer) { observer.dataChanged(Change::Layout, nullptr); });
}

} // namespace kavrel
