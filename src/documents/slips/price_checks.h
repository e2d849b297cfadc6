#pragma once

#include "platform/ui/modal_result.h"

namespace kavrel {

class DataSet;
class TfrmFISCLASS;

/// When the account's contract has another price for the line's stock, asks whether the line is to take it.
/// See `TfrmFISCLASS::SozlesmeFiyatDegisikligiKontrolEt`.
void offerContractPrice(TfrmFISCLASS& slip, DataSet& line, TModalResult& answerForAllLines);

/// Lists the lines in lira whose price and currency price differ, and answers whether there are any.
bool reportUnequalLiraPrices(const DataSet& lines);

} // namespace kavrel
