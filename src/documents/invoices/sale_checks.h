#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace kavrel {

class DataSet;

/// What a sale lacks that the revenue administration asks of it, with the header's column that states it.
struct SaleFinding {
    QString column;
    QString text;
};

/// The first of the details that a sale in a company that uses e-documents must state, in the order in which its
/// screen asks them: the reason of an exemption, the kind of a special consumption tax, the social-security
/// institution's file number, the way in which an export-registered sale is registered and, of an export
/// (`isExport`, its document type's), the delivery term and the transport, or of a traveller's the traveller and the
/// intermediary that is an e-invoice user. A sale to the social-security institution that gives its file number is
/// marked as its basic e-invoice (EINVTYPE). Nothing where the sale states them all.
std::optional<SaleFinding> saleFinding(DataSet& header, const DataSet& lines, bool isExport);

/// Of a sale in a foreign currency to an account that receives e-invoices: an e-invoice has one currency, so a line in
/// another than the header's is refused. Nothing where every line is in the header's currency.
std::optional<SaleFinding> currencyFinding(const DataSet& header, const DataSet& lines);

/// Of a sale to the public sector: what each line of a stock or an income card without the classification code under
/// which public bodies buy says, in the lines' order. Empty where every such line has its code.
QStringList unclassifiedLines(const DataSet& lines);

/// Whether the sale is to the social-security institution, by the tax number on its header.
bool goesToSocialSecurity(const DataSet& header);

/// Of a traveller's sale: nothing where its intermediary (ACTIDBROKER) is an account that receives e-invoices.
std::optional<SaleFinding> intermediaryFinding(const DataSet& header);

} // namespace kavrel
