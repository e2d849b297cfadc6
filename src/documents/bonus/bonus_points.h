#pragma once

#include <QString>

namespace kavrel {

class DataSet;

/// Customers earn points with settled sales and spend them on later ones. BONUSTRANS is their ledger, ACT.BONUS the
/// balance. Nothing is written unless the switch YESNO_BONUS is on.

bool isBonusOn();

/// After a save, in this order. The first also removes what the document's earlier saves wrote.
void SaveBonusUsed(const DataSet& header, int root, const QString& idField = "RECEIPTID");
void SaveBonusEarned(const DataSet& header, const DataSet& lines, int root, const QString& idField = "RECEIPTID");

void DeleteDocBonusTrans(int accountId, int root, int rootId);

/// Stores the account's earned less its spent points.
void CariPuanBakiyeGuncelle(int accountId);
/// Whether the account takes no part.
bool CariPuansizmi(int accountId);
/// The points that the document earns, not rounded.
double KazanilanPuanHesapla(const DataSet& header, const DataSet& lines);

} // namespace kavrel
