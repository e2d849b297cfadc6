#pragma once

#include "platform/data/query.h"

#include <optional>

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

/// What loading copied into each memory table of a form, so that a load that would copy the same rows again can be
/// spared. A copy still holds while its memory table has not changed since it was settled (the table's revision is
/// the same) and its source has the same fields and, row by row, the same values. Editing, posting, deleting,
/// emptying, closing or reloading the memory table, a change of its fields, filter or order, or any other value in
/// its source thus makes the next load copy again; so does a copy in which a field could not be assigned, so that
/// its warning is given again.
class LoadedTempTables {
public:
    /// `SaveTempTable(source, target)`; when `reuse` and the target still holds what it last copied from this
    /// source, it only moves over the source as the copy would, and leaves the target as it is.
    void load(DataSet& source, DataSet& target, bool reuse);
    /// Notes the revision that each table loaded since the last call has now, once its controls are free again.
    void settle();

private:
    struct Copy {
        Watched<DataSet> source, target;
        quint64 sourceFields = 0;
        int sourceRows = 0;
        Values sourceValues;
        std::optional<quint64> targetRevision; ///< empty until settled
    };

    bool holds(const Copy& copy, DataSet& source, const DataSet& target) const;
    std::vector<Copy> copies;
};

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
