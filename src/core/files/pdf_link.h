#pragma once

#include "core/components/pdf_link.h"

namespace kavrel {

/// Stamps a link onto the first page of a PDF file, if the file exists. Its position is in points from the page's
/// lower left corner; a link without a border gets the usual one. With `leaveCopy` the file stays as it is, and
/// the stamped one is `copyName` in the same folder, which `openAfterSave` then opens.
void AddPdfLink(const QString& fileName, const TPDFLink& link, bool leaveCopy = false, const QString& copyName = {},
                bool openAfterSave = false);

} // namespace kavrel
