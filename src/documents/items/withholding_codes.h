#pragma once

#include <QString>

#include <optional>

/// The withholding codes of the revenue administration, each with the share of the VAT that it withholds.
namespace kavrel {

class DataSet;
class TfrmFISPARAMIKTARCLASS;

struct WithholdingShare {
    int parts = 0; ///< of `whole`, as "7/10"
    int whole = 0;
    bool operator==(const WithholdingShare&) const = default;
};

/// The share of a code, or none where the code sets none (650, "Diğerleri") or is unknown.
std::optional<WithholdingShare> shareOfWithholdingCode(const QString& code);

/// Puts the share of the header's withholding code into its share fields.
void proposeWithholdingShare(DataSet& header);

/// Refuses a document that withholds without a code, or whose header or lines withhold another share than its code.
void checkWithholding(TfrmFISPARAMIKTARCLASS& document);

} // namespace kavrel
