#pragma once

/// The interview of the customer relations that an offer is made from knows whether it has been made.
namespace kavrel {

/// The interview's offer is awaited again: the offer that answered it went, or answers another one now.
void interviewAwaitsOffer(int interview);

} // namespace kavrel
