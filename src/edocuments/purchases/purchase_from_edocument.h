#pragma once

#include "edocuments/incoming/document_tables.h"

#include <QDateTime>

namespace kavrel {

class Component;

/// The purchase document that an incoming e-document becomes: a purchase invoice or a sales return on the invoice
/// desk, a purchase dispatch or a sales return dispatch on the dispatch desk. The form opens filled from the document
/// for the user to check and save; a document of the same GUID opens for editing instead. Answers the saved or the
/// found document's id, or -1 when nothing was saved.
int BelgeyiFiseAktar(DocumentTables& tables, TDocumentType deskKind, const QString& pdfFile, const QString& uuid,
                     Component* owner);

/// The kind of local document that a type code of the desk becomes; 0 for a code that none does.
int purchaseKindOf(const QString& typeCode, TDocumentType deskKind);
/// Of an issue date as the document writes it: "2026-03-05T14:30:00" keeps its time of day.
QDateTime issueDateOf(const QString& text);
/// A number written by the document: blank is 0, and a point is the decimal sign.
double SayiCoz(const QString& text);
/// The withholding share of a rate in per cent, as numerator and denominator.
std::pair<int, int> withholdingShareOf(double rate);

} // namespace kavrel
