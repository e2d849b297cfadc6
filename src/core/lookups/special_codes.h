#pragma once

#include "core/lookups/value_lists.h"

#include <QStringList>

/// Special codes: short lists that each company keeps in GLBSPECDEF for a table and a field.
namespace kavrel {

class Field;

struct SpecialCodeList {
    QString root;
    QString rootField;
    bool operator==(const SpecialCodeList&) const = default;
};

/// Whether the field's picker opens the special-code window.
bool AlanOzelmi(const Field& Fld);
/// The table that the codes of a field belong to, by the name of its dataset.
QString TabloAdiBul(const Field& Fld);
/// The list of a field, for its choices and its window alike. A form may name the root in `ConstraintErrorMessage`.
SpecialCodeList specialCodeListOf(const Field& field);
/// The statement that lists the codes of a field; empty when it takes no special code.
QString specialCodeStatement(const Field& field);

/// The field's list as a part of a batch; none when it takes no special code.
std::optional<ChoicePart> specialCodePart(const Field& field);

/// Lets the user maintain the codes of a field, and answers the chosen one; empty when cancelled.
QString OzelTanimlar(const Field& obj);

QString GetSpecCodeDescription(const QString& root, const QString& rootField, const QString& code);
/// Gives a root the codes of another, unless the company has codes for one of `rootFields` under it.
void CopySpecCodes(const QString& sourceRoot, const QString& targetRoot, const QStringList& rootFields);

} // namespace kavrel
