#pragma once

#include <QString>
#include <QStringList>

namespace kavrel {

class DataSet;

/// Writes the lines' `priceField` ("UPDATEPURCHASEPRICE" or "TMPSALESPRICE"), with its share of the shipping and the
/// special consumption tax, into the stocks' price lists, and tells the user what changed and what could not.
/// Except on a sales invoice, a line's own price type goes before `priceType`.
void UpdateStockPricesFromInvoice(int root, DataSet& lines, int priceType, const QString& priceField);
/// The same inside a document's save, for the document's header (its shipping) and lines: answers what it would tell.
QStringList passPricesToPriceList(int root, const DataSet& header, DataSet& lines, int priceType,
                                  const QString& priceField);

} // namespace kavrel
