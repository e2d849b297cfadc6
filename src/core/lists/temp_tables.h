#pragma once

#include "platform/data/query.h"

/// Documents edit their lines in memory tables ("tmpDetail"), and write them to queries ("qryDetail") when saved.
namespace kavrel {

/// The tag of a source dataset whose copying shows progress and can be stopped.
inline constexpr int TagShowProgress = 7525;

/// Appends every record of `Kaynak` to `Hedef`, field by name. A memory table is emptied first when
/// `Hedef_KayitlariSil` says so; a card form's query loses the rows of the current master record, and its new rows
/// get their standard columns and any missing ITEMNO. Call it inside the transaction of the save.
void LoadTempTable(DataSet& Kaynak, DataSet& Hedef, bool Hedef_KayitlariSil);
/// Replaces the records of `Hedef`; those of "qrySecilen" are added instead.
void SaveTempTable(DataSet& Kaynak, DataSet& Hedef);
/// Deletes the rows of a query, which has a memory table beside it, whose parameters are those of the header.
void DetaySil(TupQuery& Detay, DataSet& Baslik);

void SetFieldListReadOnlyFalse(DataSet& Dosya);
/// Opens the closed datasets whose tag is 0. One that fails is logged, and the others still open.
void OpenAllTable(const std::vector<DataSet*>& TableList);
/// Cancels a pending edit or insert.
void Vazgec(DataSet& Dosya);

/// While the master is being edited, sets its fields ("TOTAL;VAT") to the sums of the lines' fields, pair by pair.
void HizliToplamDataSet(DataSet& MasterDosya, DataSet& DetayDosya, const QString& MasterAlanlar,
                        const QString& DetayAlanlar);

void CopyFieldDefs(DataSet& source, DataSet& target, bool keepExisting);

} // namespace kavrel
