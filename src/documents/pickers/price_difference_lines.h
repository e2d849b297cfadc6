#pragma once

namespace kavrel {

class TfrmFISPARAMIKTARCLASS;

/// "Fiyat Farkı Faturası Seç": the price differences of the account's purchase lines become card-less lines of the
/// document, one for each VAT rate, each purchase line tied to its line by a price-difference link.
void takePriceDifferenceLines(TfrmFISPARAMIKTARCLASS& document);

/// "Sözleşmeli Stoklar": stocks of the account's valid contracts become lines with the contract's terms.
void takeContractedStocks(TfrmFISPARAMIKTARCLASS& document);

} // namespace kavrel
