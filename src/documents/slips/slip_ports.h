#pragma once

#include "platform/data/port.h"

/// What the document slip asks of other parts of the program.
namespace kavrel {

class DataSet;
class TfrmFISCLASS;

/// Lets the user take lines of other documents into the slip, with their link rows.
class SourceLinePicker {
public:
    virtual ~SourceLinePicker() = default;
    virtual void pickDispatchLines(TfrmFISCLASS& slip) = 0;
    virtual void pickMaterialRequestLines(TfrmFISCLASS& slip) = 0;
};
inline Port<SourceLinePicker> sourceLinePicker{"Kaynak evraktan satır seçimi"};

/// The window in which the user matches a document with the open items of an account.
class BalanceClosingWindow {
public:
    virtual ~BalanceClosingWindow() = default;
    virtual void BakiyeKapat(int root, int rootId, int actId) = 0;
};
inline Port<BalanceClosingWindow> balanceClosingWindow{"Bakiye kapama"};

/// The window for the production crates that travel with a dispatch.
class CrateEntry {
public:
    virtual ~CrateEntry() = default;
    /// Modal. The rows have PSTRONGBOXID, QUANTITY and DESCRIPTION, and a new one has been started.
    virtual void enterCrates(DataSet& crates) = 0;
};
inline Port<CrateEntry> crateEntry{"Üretim kasaları"};

} // namespace kavrel
