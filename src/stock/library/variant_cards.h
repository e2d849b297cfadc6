#pragma once

namespace kavrel {

class DataSet;

/// Writes a stock card for each variant row, with the main stock's prices, units and ledger accounts and a barcode of
/// its own, and stores the card's id in the row's PARENTSTOCKID. All or nothing.
/// `FiyatGuncelle` also overwrites the prices that a variant has already.
void MatrixStoklariGuncelle(DataSet& Matrisler, DataSet& AnaStok, bool FiyatGuncelle);

} // namespace kavrel
