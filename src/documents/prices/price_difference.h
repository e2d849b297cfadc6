#pragma once

namespace kavrel {

class DataSet;
class TupQuery;

/// After a purchase invoice is saved: lists the lines that cost more than the supplier's contract allows, and opens a
/// sales invoice for the differences. The purchase invoice is then tagged, and not offered again.
void CreateAutoPriceDiffInvoice(int root, TupQuery& header, DataSet& lines);

} // namespace kavrel
