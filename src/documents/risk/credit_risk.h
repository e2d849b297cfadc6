#pragma once

#include "documents/saving/kind_rules.h"
#include "platform/sql/value.h"

#include <optional>

namespace kavrel {

/// Whether the company warns of, or refuses, black-listed accounts or exceeded limits at all.
bool isRiskChecked();

/// Compares what the account would owe, or be owed, after a document with the limits on its card, and tells the user.
/// The amounts are what the document adds, in the company's currency and in the account's. False when the document
/// must be refused. With kind 0 only the black list is checked.
bool CariRiskKontrol(int actId, int kind, double amount, double currencyAmount);
/// What `CariRiskKontrol` tells, as findings: each text of its message, refusing or only warning, in its order.
std::vector<SaveFinding> creditRiskFindings(int actId, int kind, double amount, double currencyAmount);
/// The text and values of the account's card that `CariRiskKontrol` reads first, for `sql::Connection::readAhead`;
/// empty when it reads nothing.
std::optional<std::pair<QString, Values>> accountRiskReading(int actId);

} // namespace kavrel
