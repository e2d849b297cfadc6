#pragma once

#include <QString>

#include <exception>
#include <functional>

/// A record that is being edited or deleted has a row in `USERSTCONN`. The row binds only while the connection that
/// wrote it is alive, so a crashed program frees its records by itself. `Root` is the document kind or form code.
namespace kavrel {

/// With `Ekle`, claims the record for the window `FormName`, and answers true, after a warning, when any live
/// connection holds it already or it is locked for good. Without, releases that window's claim and answers whether
/// the record was held. An empty `RootID` is never held.
bool zuqKayitAcikMi(const QString& FormName, const QString& Root, const QString& RootID, bool Ekle);

/// Releases all claims of one window of this program. Does nothing when the connection is closed.
void zuqKayitAcikEkrandakileriSil(const QString& FormName, const QString& Root);
/// The same inside the open transaction, going to the server with its next statement or its commit, in that
/// exchange: the claims end when the record is stored. A failure is told to `failed` there, and the transaction goes
/// on.
void releaseClaimsWithCommit(const QString& FormName, const QString& Root,
                             std::function<void(const std::exception&)> failed);

/// The same pair for claims that are bound to the workstation instead, and outlive its connections. With `Ekle`,
/// answers true, without a message, when another workstation holds the record, and tells who that is.
bool KayitAcikMi(const QString& Root, const QString& RootID, bool Ekle, QString& oExename, QString& oUsername,
                 QString& oHID);
void KayitAcikSil(const QString& Root);

} // namespace kavrel
