#pragma once

namespace kavrel {

class DataSet;

/// The share of an export sale's freight and insurance (its header's TRANSPORTAMOUNT and INSURANCEAMOUNT) that a line
/// of the total `lineTotal` carries among lines of the total `goods`: its FOBTOTAL, in proportion to its total.
double freightShareOf(const DataSet& header, double lineTotal, double goods);

} // namespace kavrel
