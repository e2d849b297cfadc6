#pragma once

#include "platform/data/dataset.h"

#include <map>

namespace kavrel {

class TfrmupDBForm;
class TupQuery;

/// Keeps the fields that show a looked-up record (ACTNO, ACTNAME) in step with its key field (ACTID), for one form.
class KeyLookups {
public:
    explicit KeyLookups(TfrmupDBForm& form);
    ~KeyLookups();

    /// Has the form told of the changes of a key or currency field, before the screen's own handlers.
    void wire(Field& field);
    /// Finds the record that the changed key, number or name stands for, and fills all its fields, or clears them.
    void lookUp(Field& changed);
    /// Fills the fields of the records that the keys of `data` name where a key has a value and its fields are all
    /// empty; a key whose record is not found keeps its value.
    void showGivenKeys(DataSet& data);
    /// Fills the calculated fields that depend on the keys of the current record.
    void refreshShownFields(DataSet& data);

private:
    struct Key;

    void fill(Field& key, Field& changed);

    TfrmupDBForm& form;
    std::map<const Field*, std::unique_ptr<Key>> keys;
    bool OnLookUpKeyFieldChange = false;
};

} // namespace kavrel
