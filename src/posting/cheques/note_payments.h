#pragma once

namespace kavrel {

/// What the part payments of a paper add up to: its CSTRANS rows that pay it in part.
double GetSenetPaymentTotal(int tmpCsId);
/// Stores that sum on the paper, which is collected (3301) once it reaches its total, and in the portfolio (3300)
/// until then. A paper that is not there is left alone.
void SetSenetPaymentTotal(int tmpCsId);

} // namespace kavrel
