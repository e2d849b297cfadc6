#pragma once

namespace kavrel {

class OutgoingDesk;

enum class GibCheck { Invoices, Despatches };

/// Fetches the register of e-invoice users since a day that the user chooses, keeps it, shows it, and on request
/// marks the company's customers as users or not by it.
void checkCustomersAtGib(OutgoingDesk& desk, GibCheck check);

} // namespace kavrel
