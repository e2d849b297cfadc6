#pragma once

#include "platform/sql/value.h"

#include <QString>

namespace kavrel {

class DataSet;

/// The settings of a document type, one row of DOCUMENTTYPE, read once each time a document takes the type. A
/// document without a type has them all empty.
struct DocumentType {
    int id = 0;
    QString code;                      ///< DOCUMENTTYPE; its first three letters name an e-document series
    QString eDocumentSeries;           ///< ESERI
    QString notes;                     ///< NOTES, the standard note of the document
    QString defaultDescription;        ///< DEFAULTDESC, added to the header's description
    QString accountGroup;              ///< GROUPCODEACT: the accounts of the document must be of this group
    int branchId = 0;                  ///< SUBEID
    int depotId = 0;                   ///< DEPOTID, the warehouse, or that of the exits
    int entryDepotId = 0;              ///< DEPOTIDENTRY, that of the entries
    int cashId = 0;                    ///< CASHID
    int accountId = 0;                 ///< ACTID, the customer of a counter sale
    int bankId = 0;                    ///< BANKID, the POS account that takes its cards
    int foreignCashId = 0;             ///< CURRCASHID, the cash box of foreign money
    QString reportName, printerName;   ///< REPORTNAME, PRINTERNAME: what "Yaz" prints, and where
    QString reportName2, printerName2; ///< REPORTNAME2, PRINTERNAME2: a second printout
    int stockPriceType = 0;            ///< STOCKPRICETYPE
    int paymentType = 0;               ///< PAYMENTTYPE
    int vat = 0;                       ///< VAT, of new lines
    bool vatIncluded = false;          ///< VATINOUT: prices include VAT
    bool manualVat = false;            ///< NOTCALCVAT: the VAT is typed, not calculated
    bool mergesOrderLines = false;     ///< MERGESAMESTOCKORD: a line taken from an order joins an equal line
    bool mergesDispatchLines = false;  ///< MERGESAMESTOCKDEL: ... and one taken from a dispatch
    bool subcontracting = false;       ///< CUTINGTYPE
    bool mergesLots = false;           ///< LOTMERGE
    bool stockLinesNeedSource = false; ///< NOTRANSRECORD: a stock line must come from another document
    bool linesNeedSource = false;      ///< NOTRANSNORECORD: every line must
    bool priceDifference = false;      ///< PRICEDIFF: the document corrects the prices of others
    bool exportInvoice = false;        ///< INVEXPORT
    bool governmentInvoice = false;    ///< ISGOVINVOICE
    bool wholesale = false;            ///< WHOLESALE
    bool postsToAccount = false;       ///< ACTENT
    bool automaticVoucher = false;     ///< AUTOACC: the voucher follows the save
    bool reverses = false;             ///< REVERSETRANS: a transfer the other way round
    bool eInvoice = false;             ///< EFAT
    bool eArchive = false;             ///< EARS
    bool eDispatch = false;            ///< EDESPATCH
    bool reservesStock = false;        ///< STOCKAUTOREZERVE: a sales order reserves what its lines order
    bool mailsRequesters = false;      ///< SENDMAILREQ: an order mails those whose purchase requests it took
    QString mailReport;                ///< SENDMAILREPORT: the report template that an order is mailed as
    /// Header values that the type gives a document, as they stand: EXPORTENTRY, TAKEUPDIV, TAKEUPMULT, BUDGETID.
    Value exportEntry, takeUpDiv, takeUpMult, budgetId;
    /// What an order of the type may be delivered over and under, as a percentage and as a quantity: TOLERANSRATE,
    /// TOLERANSQTY, TOLERANSRATEMIN, TOLERANSQTYMIN.
    double toleranceRate = 0, toleranceQuantity = 0, toleranceRateUnder = 0, toleranceQuantityUnder = 0;

    /// The settings in the current row; columns that the row lacks stay empty.
    static DocumentType of(const DataSet& row);
};

} // namespace kavrel
