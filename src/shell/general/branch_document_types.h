#pragma once

namespace kavrel {

class DataSet;

/// Gives a stored branch one type for each kind of document. They become the defaults of its users, and are denied
/// to all others but administrators.
void buildBranchDocumentTypes(const DataSet& branch);

} // namespace kavrel
