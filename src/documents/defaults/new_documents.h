#pragma once

#include "documents/saving/document_draft.h"

#include <QDate>
#include <QStringList>

/// What a new document of a kind takes before anyone types it: the settings of its kind and of its document type, the
/// terms of its account, and for a line of a stock what the card gives. The screens apply each piece as the user names
/// the account, the type or the stock; a writer that makes a document by itself completes its draft with
/// `completeNewHeader` and `completeNewLine`. Only what a record leaves out (a lacking or null column) is given.
namespace kavrel {

class DataSet;
struct DocumentType;

/// The way a new document of the kind is paid: that of its type (paid at once or on account), else the company's
/// PAYMENTTYPE_<kind>, else on account.
int paymentTypeOf(int kind, const DocumentType& type);
/// Whether the prices of new lines include VAT: the type's VATINOUT, else the company's VATINOUT_<kind> ("100" yes,
/// "101" no), else `otherwise`.
bool includesVatOf(int kind, const DocumentType& type, bool otherwise = false);
/// The price type of new lines: the type's STOCKPRICETYPE, else the company's STOCKPRICETYPE_<kind>.
int priceTypeOf(int kind, const DocumentType& type);
/// The warehouse of a new document of the kind without a type of its own: the company's DEPOTID_<kind>.
int depotOfKind(int kind);
/// The warehouse that a new document of the kind and document type (0 for none) takes: the type's, else the kind's.
int depotOfNewDocument(int kind, int documentType);

/// The header values of a document type that a document takes with it, each where the type gives one: its branch
/// (SID) and warehouses (DEPOTID, DEPOTIDEXIT, DEPOTIDENTRY).
Record placesOfType(const DocumentType& type);
/// The same for its terms: EXPORTENTRY, TAKEUPDIV, TAKEUPMULT and BUDGETID, as the type has them.
Record termsOfType(const DocumentType& type);

/// The days to pay that the account gives a document of the kind dated `date`; none for a kind that takes none or a
/// document without an account.
int dueDaysOf(int kind, int accountId, QDate date);
/// The day from which a document falls due: its delivery date where the kind falls due from delivery and has one,
/// else its own date.
QDate dueBaseOf(int kind, QDate date, QDate delivery);

/// The addresses of a document of the account: its invoice address (ADDRESSID), the one flagged for invoices among
/// the card's addresses of `cardType` or else the account's own, and its delivery address (DELIVERYADDRESSID), the one
/// flagged for deliveries or else the invoice address.
Record addressesOf(int accountId, int cardType = 1);
/// The tax number that a document takes from its account's row (TAXNO, else the person's TCNO).
Value taxNumberOf(const DataSet& account);

/// The header columns that a new line takes over where the header's are not zero.
const QStringList& lineColumnsOfHeader();
/// The VAT rate of a line of the stock (its row of STOCK) in a document of the kind: the purchase rate where goods
/// come in, unless the kind takes the sales rate, and the other way round; none without VAT (an export sale).
double vatOfStock(int kind, const DataSet& stock, bool withoutVat = false);
/// The column of a fixed asset's card that gives the VAT of its line in a document of the screen `formCode`: the
/// sales rate on a sale or its return, else the purchase rate.
QString vatColumnOfAsset(int formCode);

/// Whether a new document of the kind takes the number of the company's default e-document provider after its own: in
/// a company that uses e-documents, an invoice numbered as an e-invoice and a dispatch issued as an e-dispatch.
bool numberedAsEDocument(int kind);

/// Whether a new document entered on the screen `formCode` whose DOCUMENTNO is empty takes its number there: not under
/// the e-ledger where the screen redraws its numbers, as the document number is then the other party's, or the
/// printed one.
bool documentNoFromNumber(int formCode);

/// Completes the due date of a document of the kind where its header lacks it: its days to pay (DUEDAY) those that the
/// account gives, or of a due date given the days from its due base to it, its due date (DUEDATE) those days after its
/// due base, and the day that its operations fall due (DUEOPSDATE) that date.
void completeDueDate(int kind, Record& header);
/// Completes the header of a new document of the kind: its TRANSTYPE and date, its document type (the kind's
/// default), with that type's places, terms and description, its payment and cash box, its warehouse, its currency,
/// and from its account (ACTID) the salesperson, the tax number and office, the addresses, the e-document kind, and
/// the due days and date.
void completeNewHeader(int kind, Record& header);
/// Completes a new line of a document of the kind under its completed header: what it takes of the header (its
/// warehouse, budget, due date and currency) and whether its prices include VAT; a line of a stock also its unit,
/// VAT and special tax rates, its warehouse when the header has none, a quantity of 1, and where it names no price the
/// price and discounts agreed with the account or of the price type of the kind or document type, in its currency and
/// in local money.
void completeNewLine(int kind, const Record& header, Record& line);

} // namespace kavrel
