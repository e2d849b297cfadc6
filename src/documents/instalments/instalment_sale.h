#pragma once

namespace kavrel {

class DataSet;

/// Whether any paper of the sale has left the portfolio or been paid in part, so that the sale may not change.
bool salePapersWorkedOn(int root, int saleId);
/// Whether a collection has touched a paper of the sale.
bool saleHasCollections(int root, int saleId);

/// The sale's papers leave the portfolio, with their movements.
void removeSalePapers(int kind, int saleId);

/// The movements of a stored instalment sale (of the kind of its table, 101 or 112), made anew from its stored plan:
/// the account's debit and credits, the cash box's takings, the card payments, the stock's exits and the cheques and
/// notes in the portfolio with their movements, the account's closings kept where the company closes them at once.
/// A cancelled sale has none.
void postInstalmentSale(int kind, int saleId);

} // namespace kavrel
