#pragma once

#include <QDateTime>
#include <QString>

/// Routines of the dye-house documents: the invoice state of yarn receipts, the quality movements of fabric rolls,
/// and the stock movement of a textile document line.
namespace kavrel {

class DataSet;

namespace dyehouse {
inline constexpr int ReceiptIn = 4506;  ///< TDSTOCKRECEIPTIN
inline constexpr int ReceiptOut = 4507; ///< TDSTOCKRECEIPTOUT
} // namespace dyehouse

/// Marks the dye-house receipt of the line's RECEIPTID as not invoiced (FATURAST 0), in the session's company and
/// period. `Root` is the receipt's kind; other kinds have no invoice state and are left alone. `QM` is not read.
/// Returns whether a receipt was marked.
bool IplikFaturaBos(int Root, const DataSet& QM, const DataSet& QD);
/// The same, marking the receipt as invoiced (FATURAST 1).
bool IplikFaturaOK(int Root, const DataSet& QM, const DataSet& QD);

/// Whether the roll has a quality movement that was changed after `Tarih`.
bool KHareketKontrol(int StokID, const QDateTime& Tarih);

/// What `KHareketYaz` does with the quality movement.
enum QualityMovementAction { WriteQualityMovement = 0, DeleteQualityMovement = 1 };

/// `Durum` 0 appends a quality movement of the roll to `Hedef` and posts it; 1 deletes Hedef's current record; any
/// other value does nothing. The new record takes the session's company and period and the roll's next ITEMNO where
/// `Hedef` has those columns and leaves them empty.
void KHareketYaz(int FTag, int RollID, int ReceiptID, int ItemNo, DataSet& Hedef, int Durum, const QDateTime& Tarih);

/// Which of a line's columns `SHareketYaz` takes for a warehouse, transaction type, account or stock: 0 the line's
/// own, 1 its entry side, 2 its exit side.
enum TextileSide { OwnSide = 0, EntrySide = 1, ExitSide = 2 };

/// Fills the stock movement that `Hedef` is editing from the line `KaynakD` of the header `KaynakM` of a document of
/// kind `FTag`. `GC` "G" makes an entry, anything else an exit; `gid` is the group code. A switch outside 0 to 2 leaves
/// its column as the same-named column of the line left it. Neither inserts nor posts `Hedef`.
void SHareketYaz(int FTag, DataSet& KaynakM, DataSet& KaynakD, DataSet& Hedef, const QString& GC, const QString& gid,
                 int DepotConst, int ItemConst, int ActConst, int StokIDConst);

} // namespace kavrel
