#pragma once

#include <QString>
#include <QStringList>

/// What a stored document holds beside its header and lines, as a change and a withdraw of it take that back.
namespace kavrel {

/// Of the tables that name a document by ROOT and ROOTID (its links to its sources, lots, serial numbers, plan,
/// crates and production deliveries), those that hold rows of the document stored as `kind`: read at once.
QStringList storedTablesByRoot(int kind, int id);

/// The document's rows of such a table go: where they deliver their sources (by the rules of `kind`, the kind that
/// the document is now), what they did to them, and to their serial numbers, is taken back first.
void takeBackRowsByRoot(const QString& table, int kind, int storedKind, int id);

} // namespace kavrel
