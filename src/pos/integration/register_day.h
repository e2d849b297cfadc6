#pragma once

#include <QDate>
#include <QString>

#include <functional>

/// Turning a register day's staged sales into the books, and taking it back.
///
/// A register day is its summary row in YAZARKASASATISOZET, which is also its document of kind 7040: the movements
/// written for it straight carry ROOT 7040 and ROOTID the summary's id, and the documents made from it are listed in
/// YAZARKASASATISOZETITEM.
namespace kavrel {
class DataSet;
class TupQuery;
} // namespace kavrel

namespace kavrel::pos {

struct RegisterDay {
    int id = 0; ///< of the summary
    int branchId = 0;
    QString registerNo;
    QDate day;
};

/// The summary of the company with this id; raises when there is none.
RegisterDay registerDayOf(int summaryId);

/// What stops the integration of a day, over every register of the company, a sentence a line; empty when nothing does.
/// The card keys of paid receipts, other than dispatches, that have no bank account in their branch:
QString unknownCardKeys(QDate day);
/// The lines whose barcode named no stock:
QString unknownStocks(QDate day);
/// What the warning of unknown card keys adds.
inline constexpr auto NoBankOfBranch = "Şube Tanımlarında Banka Hesabı Bulunmamaktadır";

/// Opens the documents the day will make (one row a document, or for kind 303 a group of receipts posted straight),
/// the cash payments and the card payments, for the documents window to show and the integration to take.
void openDocumentsToCreate(TupQuery& query, const RegisterDay& day);
void openCashPayments(TupQuery& query, const RegisterDay& day);
void openCardPayments(TupQuery& query, const RegisterDay& day);

/// Marks the day as one whose integration has begun (`STARTENT`).
void markIntegrationStarted(int summaryId);

/// Makes the documents of `documents` (rows as `openDocumentsToCreate` gives them), the day's retail movements and
/// its payments, and marks the day integrated: all of it or nothing, in one transaction. A row of kind 303 makes no
/// document. `step` is told of each document row done.
void integrateDay(const RegisterDay& day, DataSet& documents, const std::function<void()>& step = {});

/// Why the day cannot be taken back (a voucher, or an e-invoice or e-archive invoice already sent); empty if it can.
QString undoRefusal(int summaryId);
/// Deletes the day's documents, undoes all its movements and frees its summary, in the caller's transaction.
void EntegreyiGeriAl(int summaryId);

} // namespace kavrel::pos
