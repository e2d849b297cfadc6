#pragma once

#include <QString>

namespace kavrel {

/// The revenue administration's schemas are not part of this tree. They are looked for in `$KAVREL_UBL_SCHEMAS`,
/// and as `shared/ubl-tr` in the folders above the program.
bool hasUblSchemas();

/// What the official schema of its kind has against a document; empty when it is valid.
QString ublViolations(const QByteArray& xml);

/// The rules of the revenue administration's schematron that the document breaks, one a line with the element that
/// each fired on; empty when it keeps them all. An e-archive invoice is held to them all but the profile list of the
/// e-invoice.
QString schematronViolations(const QByteArray& xml);

/// The HTML that the document's embedded style sheet makes of it.
QString embeddedViewOf(const QByteArray& xml);

} // namespace kavrel
