#pragma once
// Who receives e-documents, and in which mailbox.

#include "edocuments/providers/alias_list.h"
#include "edocuments/providers/contract.h"

namespace kavrel {

/// The taxpayer's mailboxes, as the company's default integrator of each kind lists them. Null when none could be
/// asked, which the user has been told. Raises for an integrator that has no module.
std::unique_ptr<AliasList> LoadEDocProviders(const QString& taxNo, const TDocumentsType& kinds,
                                             const QString& waitText = {});

/// The mailbox that a document goes to. Of several the user chooses, and nothing means that they cancelled; otherwise
/// it is `usual`, which may be empty: a blank one is.
std::optional<QString> SelectMusteriAlias(const QString& taxNo, TdataModuleDocument& module, const QString& usual,
                                          TDocumentType kind);

/// Lets the user tick entries; false when they cancelled.
bool tickAliases(AliasList& aliases, const QString& caption);

} // namespace kavrel
