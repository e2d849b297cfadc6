#pragma once

#include <QString>

namespace kavrel {

class DataSet;
class TupQuery;

struct SlipNumbering {
    int kind = 0;
    int formCode = 0;
    int transType = 0; ///< names the counter of a document without a series of its own
    /// The form's row of its document type, read again with a number from the type's series (`KartNoDuzenleTipli`).
    TupQuery* typeRow = nullptr;
};

/// The next number for the header being saved: from the binder, else from the series that a return shares with the
/// sales, else from that of its document type, else from the counter of its kind. Only the one that gives it moves.
QString drawSlipNumber(DataSet& header, const SlipNumbering& slip);

} // namespace kavrel
