#pragma once

#include "edocuments/eledger/ledger_document.h"

namespace kavrel {

/// An e-ledger integrator of the company, as its EDEFTERINTEGRATOR row sets it.
struct teDefterProvider {
    QString Integrator, wsURL, WSCorporate, WSUser, WSPassword;
    int hfServerPort = 22;
    QString hfServer, hfUser, hfPassword, VKNO;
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

/// The namespace of the ledger cloud service's operations and types: `eDefterNamespace` in the section `eBelge` of
/// the settings file.
QString ledgerCloudNamespace();

/// Hands the file to the integrator: to its hot folder (a folder, or an SFTP server after the user agrees), or to
/// its ledger cloud service. `branch` is the company's branch code.
TSendResult sendLedger(const teDefterProvider& integrator, const QString& file, const QString& branch);

/// The whole build of a month for the chosen integrator: rows, check, document, file, send, and only after a
/// delivered send the lock of the month's vouchers and the ledger's register. Answers false when it stopped; what
/// stopped it was said to the user.
bool buildAndSendLedger(const teDefterProvider& integrator, int year, int month, int firstDay, int lastDay);

/// "YEV202603000000": the month's ledger, numbered after those already registered for it.
/// Where the SFTP servers' host keys are kept, the first key of each being stored on the first connection.
QString LedgerKnownHostsFile();

QString ledgerName(const QDate& periodStart);
/// Registers the ledger, or renews the entry numbers of the month's registered one, and makes the period's last
/// process date the month's end.
void registerLedger(const LedgerBook& book, const QString& identifier);

} // namespace kavrel
