#pragma once

/// A fixed asset's card says when, to whom and for how much it was bought (PUR...) and sold (SAL...).
namespace kavrel {

class DataSet;

/// Writes an invoice or a return invoice into the cards of its fixed-asset lines.
void DemirbasKaydet(int root, const DataSet& header, const DataSet& lines);
/// Takes an invoice out of them again.
void DemirbasSil(int root, const DataSet& lines);

} // namespace kavrel
