#pragma once

#include "platform/data/dataset.h"

namespace kavrel {

/// Stands between a dataset and its controls, so that the dataset can be exchanged and editing refused.
class TupDataSource : public Component, private DataObserver {
public:
    TupDataSource() = default;
    explicit TupDataSource(DataSet& data) { setDataSet(&data); }
    ~TupDataSource() override;

    DataSet* dataSet() const { return data; }
    void setDataSet(DataSet* newData);

    /// Whether typing into a control starts an edit.
    bool AutoEdit = true;
    /// Starts an edit for the user if that is allowed, and answers whether the dataset is being edited.
    bool Edit();

    void addObserver(DataObserver& observer);
    void removeObserver(DataObserver& observer);

    Event<> OnStateChange;
    Event<Field*> OnDataChange; ///< with null when the whole record may differ

    /// While held, the controls bound here hear nothing of the dataset, though the events above still fire. Freed,
    /// they hear once of what they missed, as those of a dataset whose controls are enabled again.
    void holdControls() { ++heldCount; }
    void releaseControls();
    /// Frees them of every hold at once.
    void freeControls();
    /// Holds them as `holdControls` does, until `releaseHeldUntilAsked`, or until the program comes to wait for the
    /// user (`showHeldUntilAsked`), whose answer may depend on what they show: work that shows nothing until it ends
    /// holds them so, and a hold of its own that follows takes this one over.
    void holdUntilAsked();
    /// Ends the hold of `holdUntilAsked`, if it still stands.
    void releaseHeldUntilAsked();
    /// Ends every hold of `holdUntilAsked`, before the program waits for the user.
    static void showHeldUntilAsked();

private:
    void dataChanged(Change change, Field* field) override;
    void flushEdit() override;
    void dataSetDestroyed() override;

    DataSet* data = nullptr;
    DataSetState lastState = dsInactive;
    std::vector<DataObserver*> observers;
    int heldCount = 0;
    bool heldUntilAsked = false;                     ///< of `holdUntilAsked`, one of `heldCount`
    bool missedChange = false, missedLayout = false; ///< while the controls were held
    bool missedMoveOnly = false;                     ///< all that they missed was another current row
};

} // namespace kavrel
