#pragma once

#include "edocuments/providers/provider.h"

namespace kavrel {

class DataSet;

/// What the stored invoice of this header, its account and its cards lack to go out as this kind; empty when nothing.
/// Never raises. `provider` may be null.
QString CheckRequriedFields(const DataSet& header, const tEProvider* provider, TDocumentType kind);

} // namespace kavrel
