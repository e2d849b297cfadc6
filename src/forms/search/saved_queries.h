#pragma once

#include <QString>

/// Saved queries: rows of a field, an operator and up to two values, which a user keeps for a form and may have run
/// when it opens.
namespace kavrel {

class DataSet;
class Field;

/// The stored code of the kind of value that a field holds.
int criterionTypeOf(const Field& field);

/// The condition, without WHERE, of the rows `ALANADI`, `ALANKRITER`, `ALANDEGER`, `ALANDEGER2`, `DATATYPE`. The
/// columns that `table` has are written after its name. A value may be BUGÜN with days added or taken off, or KENDİSİ
/// for the user's own employee or department. Raises for a value that does not suit its field.
QString SorguHazirla(DataSet& GelenTable, const QString& table = {});

struct OpeningQuery {
    bool startsEmpty = false; ///< the form opens on a new record, with an empty list
    QString condition;
};
/// What the user has chosen to run when the form of this code opens on `table`. Sets the dispatcher's `StartNewRec`.
OpeningQuery readOpeningQuery(int formCode, const QString& table);

/// A statement without the TOP that follows its first SELECT.
QString SqlTopCikar(const QString& Sql);

/// After asking, adds the first word of each line of the hand terminal's data file, unless the dataset has it.
void GetTableToData(DataSet& tmpMemo, const QString& FieldName);

} // namespace kavrel
