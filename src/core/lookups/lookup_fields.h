#pragma once

#include <QString>
#include <vector>

/// Ties fields to lookup definitions. Most screens need not: `Lookup{"ACTNO", "Cari"}` is enough when the dataset has
/// ACTID and a definition has that name. ACTNO and ACTNAME are then looked up when typed, and filled when ACTID
/// changes. A suffix on all three (DEPOTIDIN, DEPOTNOIN, DEPOTNAMEIN) is understood as well.
namespace kavrel {

class Component;
class DataSet;

/// A field that takes a column of the looked-up record.
struct FilledField {
    FilledField(const char* name) : name(name), column(name) {}
    FilledField(QString name, QString column) : name(std::move(name)), column(std::move(column)) {}

    QString name;
    QString column;
};

/// For other names, and for more filled fields. Those that take a number or a name can be typed into.
///
///     declareLookup(qryMaster, "ACTID", {"ACTNO", "ACTNAME", "TAXNO"});
///     declareLookup(qryMaster, "CARRIERACTID", {{"CARRIERNAME", "ACTNAME"}}, "ACTID");
///     declareLookup(qryMaster, "TRANSTYPE", {}, "TRANSTYPE_1_2");
///
/// The definition is the one named like the key field, unless given.
void declareLookup(DataSet& data, const QString& keyField, const std::vector<FilledField>& filled = {},
                   const QString& definition = {});

/// Declares the lookups that the form's `Lookup` edits and `lookup()` columns imply by their field names, and makes
/// GROUPCODE a special code. What a screen has declared itself stays.
void inferLookups(Component& form);

} // namespace kavrel
