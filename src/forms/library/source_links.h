#pragma once

#include <QString>

/// What a document line carries over from the line that it was made from.
namespace kavrel {

class DataSet;
class GridView;

/// Gives the link row being edited the first document of its chain (TOPROOT, TOPROOTID, TOPROOTITEMNO), from the link
/// of its source line in REQUESTTRANS, PURCHTRANS or ORDERSTRANS. Without such a link nothing changes.
void TopRootAd(DataSet& TransTablo, const QString& TransDosyaAdi, int ROOT, int ROOTID, int ROOTITEMNO);

/// Gives a selection list a field "USR_" + name, and a column, for each user-defined field of the source table.
void KaynakKullaniciTanimliAlanOlustur(GridView& view, DataSet& Kaynak, const QString& MasterAutoIncName,
                                       const QString& UsrTblName);

} // namespace kavrel
