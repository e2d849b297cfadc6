#pragma once

namespace kavrel {

class DataSet;

/// Posts each line of a saved general slip to the ledger that its `TRANSCODE` names, in place of the slip's earlier
/// movements. A line on a ledger account ("ACC") has none.
void GenelFisEntegrasyonu(DataSet& qryMaster, DataSet& qryDetail);

} // namespace kavrel
