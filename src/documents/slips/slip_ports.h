#pragma once

#include "platform/data/port.h"

/// What the document slip asks of other parts of the program.
namespace kavrel {

class DataSet;

/// A document with lines as the features behind these ports see it, in place of its screen.
struct SlipRecord {
    int kind = 0; ///< its `ROOT`
    int id = 0;   ///< 0 until a new one is saved
    DataSet& header;
    DataSet& lines;         ///< in memory
    DataSet& dispatchLinks; ///< of the lines to the dispatch lines that they take over, DELIVERYTRANS
    DataSet& requestLinks;  ///< to material request lines, STOCKREQTRANS
};

/// Lets the user take lines of other documents into the slip, with their link rows.
class SourceLinePicker {
public:
    virtual ~SourceLinePicker() = default;
    virtual void pickDispatchLines(const SlipRecord& slip) = 0;
    virtual void pickMaterialRequestLines(const SlipRecord& slip) = 0;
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
