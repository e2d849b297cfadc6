#pragma once

#include "platform/sql/value.h"

#include <QStringList>

/// A lookup definition, a row of COMBO, says where the values of a field come from. A field names its definition in
/// `LookupKeyFields`, the field that holds the chosen record's id in `KeyFields`, the column that it shows in
/// `LookupResultField`, and a further filter in `Origin`.
namespace kavrel {

class Field;

/// What the tag of a field, an editor or a dataset means to the lookups.
enum LookupTag {
    TagTypedLookup = 1, ///< a typed value is looked up, and "*" searches
    TagOrdinary = 90,   ///< as 0
    TagNoLookup = 98,
    TagFilledByCode = 99,
};

struct LookupDefinition {
    QString name;
    QString sql; ///< lists the values: first the stored value, then the text
    QString formname;
    QString formparam;
    QString tablename;
    QString gridcolumntype; ///< "C" a list, "CB" a list with a picker button, "B" a picker button
    QString baglialanlar;   ///< a condition on `tablename`
    QString returnfield;
    QString companyselect;
    QString periodselect;
    QString orderText;
    QString imgname;

    bool exists() const { return !name.isEmpty(); }
    bool isValueList() const { return gridcolumntype == "C" || gridcolumntype == "CB"; }
    bool perCompany() const { return companyselect == "E"; }
    bool perPeriod() const { return periodselect == "E"; }
};

/// Reads all definitions again, and forgets the opening conditions.
void LoadCombo();
/// By name, in any letter case; an empty one when there is none.
LookupDefinition lookupDefinition(const QString& name);
/// That of `GetKeyFieldName`.
LookupDefinition lookupDefinition(const Field& field);
/// Adds a definition for the current company's rows, unless one has the name.
void AddComboField(const QString& fn, const QString& SQL, const QString& columntype);

/// A member of a definition by its name ("tablename"), in any letter case.
QString readFieldPropValue(const QString& FieldName, const QString& propname);
/// Replaces the member that reads `prop` ("gridcolumntype=C") by `line` ("gridcolumntype=CB").
void ChangeComboValue(const QString& FieldName, const QString& prop, const QString& line);
/// The definition named like the field, else by its `LookupKeyFields`.
LookupDefinition readFieldProperties(const Field& field);

/// The name of a field's definition: `LookupKeyFields`, else `KeyFields`, else its own name.
QString GetKeyFieldName(const Field& Fld);
/// The column that a picker returns for the field.
QString GetResultFieldName(const Field& Fld);
/// The field that holds the id of the record that this one shows; itself when there is no other.
Field& keyFieldOf(Field& field);

/// The condition of the saved search that the user runs on opening the card form of this view; lookups show only
/// those rows. With `VNotRunCard`, searches marked as not for lookups are passed over.
QString GetAcilisSorgusu(const QString& VTableName, bool VNotRunCard = false);
/// For whoever changes a saved search.
void forgetOpeningConditions();

/// The field's `Origin` as a condition, with each ":NAME" replaced by the value of that field of the current row.
QString originCondition(const Field& field);
/// The same; GRADENAME is also held to the grades of the row's stock.
QString GetOriginWhere(const Field& VField);

/// A column of the definition's row that has this key, as text; empty when anything fails.
QString GetComboValue(const QString& definitionName, const QString& keyColumn, const QString& resultColumn,
                      const Value& key);

} // namespace kavrel
