#pragma once

#include "edocuments/providers/provider.h"

namespace kavrel {

class DataSet;

/// What a listed invoice, its account, its cards and the company lack to go out from a desk; empty when it may go.
/// `row` is a row of VE_INVOICE. Never raises.
QString deskRequiredFields(const DataSet& row, const tEProvider* provider);

/// Whether a unit code is one that the revenue administration accepts; case is ignored.
bool isAcceptedUnitCode(const QString& code);

} // namespace kavrel
