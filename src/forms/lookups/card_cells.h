#pragma once

#include "platform/ui/edits/editor.h"

/// The CARDNO and CARDNAME cells of document lines, whose kind of card ("STOCK", "ACT") another field of the line
/// names.
namespace kavrel {

/// The tag that CARDID and STOCKID carry while one of several picked cards is stored.
inline constexpr int MultipleChoiceTag = 504;

/// Opens the picker of the line's kind, and stores the card in CARDID; several cards become one line each.
void DBGDetailBandCARDNOPropertiesButtonClick(Editor& Sender, const Field& tmpDetailTRANSCODE);
/// Opens the quick search of the line's kind when the typed text ends in "*".
void DBGDetailBandCARDNOPropertiesChange(Editor& Sender, const Field& tmpDetailTRANSCODE);

/// Gives a card column both, by the kind in the line's field `kindField`.
void attachCardPicker(Editor& column, const QString& kindField = "TRANSCODE");

} // namespace kavrel
