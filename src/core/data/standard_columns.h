#pragma once

namespace kavrel {

class DataSet;

/// Stamps the record about to be posted with the log-on's branch, company and period, and with who wrote it when.
/// The lines of a card take these last from its master record.
void DNTableBeforePostEvent(DataSet& VDataSet);

} // namespace kavrel
