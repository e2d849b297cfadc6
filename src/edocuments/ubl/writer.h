#pragma once

#include "edocuments/ubl/model.h"

namespace kavrel {

struct UblSettings {
    /// Skeletons and views found here replace the built-in ones.
    QString templateFolder;
    /// The buyer who wants the lines' notes as its own item numbers.
    QString SpecialBuyerTaxNo;
};

/// The document as UBL-TR, with its view embedded. Raises when a party, a tax or a text cannot be written.
QByteArray WriteUBLDocument(const TUBLDocument& doc, const UblSettings& settings);

/// The revenue administration's logo as Base64, from GIB_LOGO.jpg in the template folder; empty without one.
QString LoadGibLogo(const UblSettings& settings);

} // namespace kavrel
