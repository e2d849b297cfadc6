#pragma once

#include "platform/ui/layout.h"

/// The pieces of the company screen that are only edits.
namespace kavrel::company_pages {

Item generalInformation();
Item advisers();
Item logos();
Item eLedger();
Item regionalSettings();

/// An edit whose button lets the user choose a folder.
Item folderEdit(const QString& field, const QString& caption);

} // namespace kavrel::company_pages
