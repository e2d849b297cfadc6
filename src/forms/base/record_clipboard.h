#pragma once

#include <QString>

#include <vector>

namespace kavrel {

class DataSet;
class TfrmupDBForm;
class TupMemoryData;

/// "Kayıt Kopyala && Yapıştır" for one form: a card's record with its details into a new record, or a grid's line into
/// new lines. Between copy and paste each dataset X has a twin "Kpy" + X on the form; one with tag 1 is not pasted.
class RecordClipboard {
public:
    explicit RecordClipboard(TfrmupDBForm& form) : form(form) {}

    void copyAndPaste();
    void copyRecord();
    /// Pastes the copied record, or without one the focused line.
    void paste(int count, bool print);

private:
    void pasteLines(int count);
    void pasteRecord();
    void pasteRow(DataSet& copy, DataSet& target);
    void dropCopies();

    TfrmupDBForm& form;
    std::vector<TupMemoryData*> KopyaTable;
};

} // namespace kavrel
