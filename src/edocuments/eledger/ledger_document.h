#pragma once

#include "edocuments/eledger/ledger_rows.h"

#include <QByteArray>
#include <functional>

namespace kavrel {

/// The company and its certified accountant as the ledger names them, each text cut to its width.
struct rKurumRecord {
    QString Company_VKNO, Company_Unvan, Company_SubeAd, Company_SubeNo, Company_NACE, Company_TelTur, Company_TelNo,
        Company_FaxNo, Company_BinaNo, Company_Cadde, Company_Sokak, Company_Sehir, Company_PKodu, Company_Ulke,
        Company_ePosta, Company_Website;
    QString SMM_VKNO, SMM_Sozlesme, SMM_Unvan, SMM_TelTur, SMM_TelNo, SMM_FaxNo, SMM_ePosta, SMM_BinaNo, SMM_Cadde,
        SMM_Sokak, SMM_Sehir, SMM_PKodu, SMM_Ulke;
};

/// The phone-kind code of a phone kind as the company card names it.
QString ledgerPhoneKind(const QString& kind);
/// The current company's record, from its COMPANY row.
rKurumRecord readLedgerCompany();

/// A month of the journal as one ledger document.
struct LedgerBook {
    rKurumRecord company;
    QDate periodStart, periodEnd;
    int firstEntry = 0, lastEntry = 0;
    int entries = 0;
    double debit = 0, credit = 0; ///< the totals of the lines written
    QByteArray xml;
};

/// "1234567890-202603-Y-0000.xml"
QString ledgerFileName(const rKurumRecord& company, const QDate& periodStart);
/// An amount as the ledger writes it: two decimals and a dot, "0" for zero.
QString ledgerAmount(double amount);

/// The document as an integrator takes it. EFB's entries carry their totals, and its values have "." for every ";"
/// and "'", since its text file separates by ";" and quotes nothing.
enum class LedgerLayout { Standard, Efb };

/// Writes the rows, in their order, into the ledger document of the month. Raises when a row cannot be written,
/// so that no part of a month goes out as the whole of it.
/// `progress` hears the rows written and their count, every hundred rows.
using LedgerProgress = std::function<void(int written, int count)>;
LedgerBook buildLedger(const rKurumRecord& company, const QDate& periodStart, const QDate& periodEnd,
                       const std::vector<LedgerRow>& rows, LedgerLayout layout = LedgerLayout::Standard,
                       const LedgerProgress& progress = {});

/// The text exports read back from the document, each line ending in CR LF. FIT: "L|", "H|" and "D|" lines of "|"
/// separated fields; a missing element gives an empty field.
QByteArray fitLedgerText(const LedgerBook& book);
/// EFB: a heading line and one ";" separated line of each voucher line, its entry's fields first. Raises
/// "Muhasebe Hesap kodu bulunamadı!" for a line without its account.
QByteArray efbLedgerText(const LedgerBook& book);
/// "1234567890_0000_202603_1.csv"
QString efbLedgerFileName(const rKurumRecord& company, const QDate& periodStart);

} // namespace kavrel
