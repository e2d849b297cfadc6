#pragma once

namespace kavrel {

class TfrmFISPARAMIKTARCLASS;

/// "Sipariş Eşleştir": ties the document's lines to open order lines of its account, by hand or automatically, and
/// gives matched lines the prices and discounts of their orders. A document that is not edited shows its matches.
void matchOrderLinks(TfrmFISPARAMIKTARCLASS& document);

} // namespace kavrel
