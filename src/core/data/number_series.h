#pragma once

#include "platform/data/port.h"

#include <QString>

#include <functional>

/// The numbers of cards and documents: a prefix and a tail of digits that keeps its width, such as FTR0041.
/// A counter is locked while it is drawn from, so two workstations never get the same number.
namespace kavrel {

class TupQuery;

/// A0099 gives A0100, 99 gives 100. A number that does not end in a digit stays.
QString incrementedNumber(const QString& number);

/// Until the commit, keeps other workstations from saving the same number into the table: whoever checks a number
/// before writing it takes this first.
void lockNumber(const QString& table, const QString& number);

/// The next number of the counter `KartNoAdi`: the shop's column PRM + name when there is one, else the numbering
/// parameter. Empty without a counter. `UpdateCounter` stores it; a shop's counter always moves.
/// `KartNo` gives that number back instead: the counter steps back when it was the last one drawn.
/// `tmpNo` counts on from that value, without the parameter.
QString KartNoDuzenle(const QString& KartNoAdi, const QString& KartNo = {}, const QString& tmpNo = {},
                      bool UpdateCounter = true);
/// The same for the series of a document type, whose counter always moves. E-document types ask their integrator's.
QString KartNoDuzenleTipli(int ReceiptType, const QString& KartNo = {});
/// The same, with the number of an e-document type from `electronicNumber`, which is asked after the type was read.
/// `typeRow`, a saving form's query of the type's row by :COMPANYID and :ID, is then read again, whole, for the number,
/// and its row stays locked until the commit: once committed it holds the row as stored, but for the counter.
QString KartNoDuzenleTipli(int ReceiptType, const QString& KartNo, const std::function<QString()>& electronicNumber,
                           TupQuery* typeRow = nullptr);

/// The number to use for a new card or document, given what was typed (`Deger`): from the field's counter, the
/// document type's series or the table's own numbers. Never one that is taken, when something was typed.
QString GetKartLastNo(const QString& TblName, const QString& AlanAdi, const QString& Deger = {}, int ReceiptType = 0);
/// The number after the highest that begins with `Deger`, whatever its length; `Deger` when there is none.
/// "TARIHMAX" in front of `Deger` takes the highest of all rows that meet `VMastWhere`.
QString GetKartLastNoNoLength(const QString& TblName, const QString& VMastWhere, const QString& AlanAdi,
                              const QString& Deger);
/// The maximum that `sql` selects, plus one, with as many leading zeros as it is stored with; empty on any error.
QString NextNumberKeepingLength(const QString& sql, const QString& field, const QString& table);

/// The numbering of e-documents, which lies with the document forms and the integrators.
class EDocumentSeries {
public:
    virtual ~EDocumentSeries() = default;
    /// Writes the next number into the document that the user works in, and answers it; empty without a provider.
    virtual QString numberActiveDocument() = 0;
};
inline Port<EDocumentSeries> eDocumentSeries{"e-Belge numaralandırma"};

/// Empty unless the company uses e-documents.
QString EDocSeriesNo();

} // namespace kavrel
