#pragma once

#include "edocuments/eledger/ledger_document.h"

namespace kavrel {

/// The system's tick count in hexadecimal, at least four digits.
QString ledgerCallerId();

/// An e-ledger integrator of the company, as its EDEFTERINTEGRATOR row sets it.
struct teDefterProvider {
    QString Integrator, wsURL, WSCorporate, WSUser, WSPassword;
    int hfServerPort = 22;
    QString hfServer, hfUser, hfPassword, VKNO;
    QString CallerID = ledgerCallerId(); ///< names the result file that an outside sender leaves
    bool hfSecure = false;
};

/// The row of the current company; empty `Integrator` when there is none.
teDefterProvider readLedgerIntegrator(int uniid);

/// What a send gave: `code` 0 delivered, 1 declined, -2 upload failed, -4 no connection, -5 another failure,
/// -54 no answer from the service, -96 not sent.
struct TSendResult {
    int code = -96;
    int fErrorCode = 0;
    QString fDefterGUI; ///< the integrator's identifier of the ledger, or what went wrong
    bool delivered() const { return code == 0; }
};

/// Hands the file to the integrator: DTP's to its hot folder (a folder, or an SFTP server after the user agrees);
/// FIT's and EFB's to their sender programs, which the settings name (`FITeDefterGonderici` and
/// `eFinansDefterGonderici` in the section `eBelge`). `branch` is the company's branch code.
TSendResult sendLedger(const teDefterProvider& integrator, const QString& file, const QString& branch,
                       const QDate& periodStart);

/// Writes the month's file of the integrator into `folder` and answers the file to send: DTP's document; FIT's
/// text and EFB's semicolon text, each beside a zip of it.
QString saveLedger(const teDefterProvider& integrator, const LedgerBook& book, const QString& folder);

/// The whole build of a month for the chosen integrator: rows, check, document, file, send, and only after a
/// delivered send the lock of the month's vouchers and the ledger's register. Answers false when it stopped; what
/// stopped it was said to the user.
bool buildAndSendLedger(const teDefterProvider& integrator, int year, int month, int firstDay, int lastDay,
                        const LedgerProgress& progress = {});

/// A ledger that the integrator has received, as its list or its hot folder tells it.
struct ReceivedLedger {
    QString id, startDate, endDate; ///< dates "yyyy-MM-dd"
    QString description, inputFile;
};

/// The ledgers of a year that DTP's ledger service lists, month by month; a month that the service does not answer
/// with success is left out. Raises `Error` when the service refuses the integrator's login or cannot be reached.
std::vector<ReceivedLedger> listReceivedLedgers(const teDefterProvider& integrator, int year);

/// The files of the hot folder's "Processed" and "Failed" folders, in that order: over SFTP for an integrator that
/// sends so, else in its folder. Each is described as processed or failed, with the period its name gives.
/// Raises `Error` when a folder cannot be read.
std::vector<ReceivedLedger> readHotFolder(const teDefterProvider& integrator);

/// "eDefter/XmlOut" in the server program folder, where the ledgers are written.
QString LedgerFolder();
/// Where the SFTP servers' host keys are kept, the first key of each being stored on the first connection.
QString LedgerKnownHostsFile();

/// "YEV202603000000": the month's ledger, numbered after those already registered for it.
QString ledgerName(const QDate& periodStart);
/// Registers the ledger, or renews the entry numbers of the month's registered one, and makes the period's last
/// process date the month's end.
void registerLedger(const LedgerBook& book, const QString& identifier);

} // namespace kavrel
