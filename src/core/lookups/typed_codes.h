#pragma once

#include "platform/sql/value.h"

/// Turns a typed number or name into the record that it names.
///
/// A document line that takes several kinds of card names the kind in ACTIONCODE ("STOCK"). It has the kind's own
/// fields (STOCKID, STOCKNO, STOCKNAME), and shows them in CARDID, CARDNO and CARDNAME.
namespace kavrel {

class Field;

/// Stores `typed`, has the key field's change handler look it up, and offers to create a missing card.
/// Answers what the field holds afterwards. Does nothing unless the record is being edited.
Value LookUpControlChange(Field& field, const Value& typed);
/// The same for the value that the field holds.
void LookUpControlChange(Field& field);

/// For CARDNO, CARDNAME and CARDID the field of the line's kind; any other field itself.
Field& IslemTipineGoreAlanDegistir(Field& Fld);
/// After a field of the line's kind changed: copies the kind's three fields into the CARD fields.
void IslemTipiAlanlariniEsitle(Field& Fld);
bool IslemTipiAlanimi(const Field& Fld);
/// "CARDNO", "CARDID" or "CARDNAME" for a field of the line's kind; otherwise empty.
QString GetIslemTipiAlanAdi(const Field& Fld);

} // namespace kavrel
