#pragma once

#include "pos/files/product_rows.h"

#include <QDateTime>
#include <QString>

/// The files of the other file-based makes: TOSHIBA registers with their transfer programs, NCR-TERA and IBM.
namespace kavrel::pos {

struct CustomerCard {
    QString actNo, actName, address1, address2, address3, town, city, postalCode, phone1, phone2, email, taxOffice,
        taxNo;
    int actPoint = 0;
    double discount = 0;
    double creditLimit = 0;
    bool eInvoice = false;
    QString insertDate; ///< as the workstation writes a date and time
};

/// The records of GNCPLUF.GTF for one product row: "01" and "02".
QString toshibaProductRecord(const ProductRow& row, bool changed, const QString& storehouseNo);
QString toshibaBarcodeRecord(const ProductRow& row, bool changed);
/// The records of the TOSHIBA customer file: "01" and "02".
QString toshibaCustomerRecord(const CustomerCard& card);
QString toshibaCustomerNameRecord(const CustomerCard& card);
/// The records of CONDTIMP.DAT.
QString ncrCustomerRecordA(const CustomerCard& card);
QString ncrCustomerRecordB(const CustomerCard& card);
QString ncrProductRecord10(const ProductRow& row);
QString ncrProductRecord2(const ProductRow& row);
QString ncrCashierRecord(const QString& code, const QString& name, const QString& password, const QString& rights);
/// The records of IBMSTOCK.GTF: "01" and "02".
QString ibmProductRecord(const ProductRow& row);
QString ibmBarcodeRecord(const ProductRow& row);

/// The customer file of TOSHIBA registers, as their import definition names it.
QString toshibaCustomerFile();

void SendUrunListToshiba(const QString& kind, const QString& registerNo, const QDateTime& from, const QDateTime& to);
void SendCariListToshiba(const QString& registerNo);
enum class GeniusTransfer { Products, Customers };
/// Writes the import and export definitions into the register's application folder and runs its two programs.
void runGeniusTransfer(const QString& registerNo, GeniusTransfer kind);

void SendCariListNCRTera(const QString& registerNo);
void SendUrunListNCRTera(const QString& kind, const QString& registerNo);
void SendKasiyerNCRTera(const QString& registerNo);
void SendUrunListIBM(const QString& kind, const QString& registerNo);

} // namespace kavrel::pos
