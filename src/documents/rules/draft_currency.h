#pragma once

#include <QString>
#include <functional>

namespace kavrel {

class DataSet;
class Record;
class Value;

/// Gives a document's header and lines, being saved, the money that a new document of the screen `formCode` takes
/// where they bring none: the header the company's currency, dated its own day, at a rate of 1; a line the header's
/// currency, date and rate (a line of stock the company's, where the header keeps none). A currency without a rate
/// takes the day's rate of the kind that the screen reads (of the line's stock, else of the account), as the screen
/// fills it in; raises `SaveRefused` where that day has none, since a draft cannot ask for it as the screen does.
void giveCurrencyWhereLacking(int formCode, DataSet& header, DataSet& lines);

/// The rate of the currency on the day for a document being saved that brings none: 1 for the company's own money,
/// else the day's stored rate of the kind `rateColumn` (empty for the company's kind); raises `SaveRefused` where that
/// day has none.
double rateOfDraft(const QString& currency, const Value& day, const QString& rateColumn = {});

/// The rate that a line of a document of the screen `formCode`, being saved, takes for the currency on the day, as that
/// screen reads it when the line's currency changes: of the kind that the line's stock asks for (0 for none), else
/// the header's account; raises `SaveRefused` where that day has none.
double rateOfLine(int formCode, DataSet& header, const QString& currency, const Value& day, int stockId = 0);

/// Where the draft's line (`given`) leaves out its currency, gives the line being saved (the current record of `line`)
/// the money that its card is kept in, as the screen's line takes it once its card is chosen: the CURRCODE of the card
/// `cardId` of the table `cardKind` (ACT, BANK, EXPREV...), where the table has one and it differs from the line's; at
/// the rate that `rateOf` gives of it where the draft's line gives none either. A card kept in the company's money
/// leaves the line as it is, unless `localMoneyToo` (a general slip's line takes that too). Puts the line in edit and
/// posts it where it was not in edit; answers whether the line took its card's currency.
bool giveLineItsCardsCurrency(const Record& given, DataSet& line, const QString& cardKind, int cardId,
                              const std::function<double(const QString& currency)>& rateOf, bool localMoneyToo = false);

} // namespace kavrel
