#pragma once

#include "platform/ui/modal_result.h"

#include <QStringList>

namespace kavrel {

class DataSet;
class TfrmFISCLASS;

/// When the account's contract has another price for the line's stock, asks whether the line is to take it.
/// See `TfrmFISCLASS::SozlesmeFiyatDegisikligiKontrolEt`.
void offerContractPrice(TfrmFISCLASS& slip, DataSet& line, TModalResult& answerForAllLines);

/// Of each line in lira whose price and currency price differ, what is wrong with it: such a line has two prices, and
/// an invoice is not saved with one, whoever saves it. Where `leftOutAgrees`, a line that gives no currency price
/// (null, or 0 as code that gives none stores it) has the one price; on the screen every priced line has both.
QStringList unequalLiraPrices(const DataSet& lines, bool leftOutAgrees = false);

/// Lists the lines in lira whose price and currency price differ, and answers whether there are any.
bool reportUnequalLiraPrices(const DataSet& lines);

} // namespace kavrel
