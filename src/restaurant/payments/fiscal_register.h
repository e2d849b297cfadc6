#pragma once

#include <QString>

#include <chrono>
#include <optional>

/// The fiscal cash register, driven by an outside fiscal-receipt program that this one does not start: the receipt
/// goes to it as three rowset files in an exchange folder, and it answers with a file "ResultOk" or "ResultErr".
namespace kavrel::restaurant {

/// The register's answer to a printed receipt.
struct FiscalReceipt {
    QString zNo, receiptNo, serialNo, deviceNo;
};

/// The exchange folder: "YKFis" in the program's root folder, unless the settings name another.
QString fiscalFolder();
/// The fiscal-receipt program: the settings' [YazarKasa] FisProgrami, else "rovYKFisYazSrvice.exe" in the folder.
QString fiscalProgram();
/// How many running processes are that program, by their executable's or script's file name.
int ProcessCountByExeName(const QString& program);

/// Writes the invoice's header, lines and further card payments for the register, in the caller's transaction so
/// that they are seen before the commit, and waits for its answer. No answer within `wait`, or "ResultErr": nothing.
/// A "ResultOk" whose first line lacks any of its four fields counts as a failed print.
std::optional<FiscalReceipt> YazarKasaFisiYazdir(int invoiceId,
                                                 std::chrono::milliseconds wait = std::chrono::seconds(300));

} // namespace kavrel::restaurant
