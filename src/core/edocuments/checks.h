#pragma once

#include "core/edocuments/document_kinds.h"

#include <QString>
#include <initializer_list>

/// The rules on e-documents that the document screens and the e-document desks share.
namespace kavrel {

class DataSet;

/// Whether the company uses e-documents. The service desk never does.
bool IsEDocCompany();
/// Whether the company is registered with an integrator for one of these kinds.
bool HasEDocIntegrator(std::initializer_list<TDocumentType> kinds);
/// The company's registrations for e-archive invoices.
int eArchiveRegistrations();
/// Whether a document type is for neither e-invoices nor e-archive invoices.
bool IsNonEDocType(int documentTypeId);

/// Whether the header names a receiver of its own, with a name and a tax number, in place of its account.
bool hasManualReceiver(const DataSet& header);
/// True, after a warning, when the document type of an invoice does not suit its account. The field `FieldName` is then
/// emptied.
bool CheckEInvoiceDocType(DataSet& Header, bool isEInvoiceUser, int Root, const QString& FieldName);
bool HasZeroVatLine(const DataSet& lines);
/// Whether a document of one of these kinds has a line without VAT, or withheld VAT, and states no reason.
bool ExemptionReasonMissing(const DataSet& Header, const DataSet& Lines, std::initializer_list<int> Kinds);

/// What the last check of a tax number found.
enum class TaxNoState { LooksLikeIdentityNumber, Fine, Missing, NotRegistered };
inline TaxNoState taxNoState = TaxNoState::Fine;
/// Empty when there is nothing to say.
QString TaxNoWarningText(const QString& identityNumber, const QString& taxNumber);

} // namespace kavrel
