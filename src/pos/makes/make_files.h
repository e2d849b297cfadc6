#pragma once

#include "pos/files/product_rows.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

/// The files of the other file-based makes: TOSHIBA registers with their transfer programs, NCR-TERA and IBM, and
/// the SHARP, HUGIN and Olivetti registers that a workstation serves itself.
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

/// The first lines of the SHARP communicator's EAN and PLU tables.
inline constexpr auto sharpEanHeader = "(31-10000, 01:14, 02:14, 03:04, 04:08, 05:16, 09:20)";
inline constexpr auto sharpPluHeader = "(11-00450, 01:06, 02:16, 04:08, 05:16, 09:20)";
/// The end of the product lists of the SHARP and Olivetti screens, and of the HUGIN screen.
inline constexpr auto sharpListClosing = " AND C.PRICE > 0 AND ISNULL(B.BARCODE, '') <> '' ORDER BY A.STOCKID";
inline constexpr auto huginListClosing = " AND C.PRICE > 0 AND ISNULL(B.BARCODE, '') <> '' ORDER BY B.BARCODE";
/// Which products each table carries: the EAN table those in a department and not of type 3, the PLU table those
/// of type 3 or 4.
bool goesToSharpEan(const ProductRow& row);
bool goesToSharpPlu(const ProductRow& row);
/// A line of the EAN table (81 characters) and of the PLU table (71). Raise when the barcode is no number.
QString sharpEanRecord(const ProductRow& row);
QString sharpPluRecord(const ProductRow& row);
/// A line of the PLU program file of HUGIN registers.
QString huginPluRecord(const ProductRow& row);
/// A line of OL7000.txt, the product file of Olivetti registers.
QString olivettiProductRecord(const ProductRow& row, const QDate& today);

/// What the SHARP communicator is asked to do.
enum class SharpAction { ReadEan, ReadPlu, SendEan, SendPlu, ClearPlu, ClearEan };
/// The communicator's arguments: register key, six-digit register number, command, work kind, table, COM port,
/// data file, error file and, for a read, the trailer. Each is one argument; the clear commands' error file
/// carries a range.
QStringList sharpArguments(SharpAction action, const QString& registerKey, int registerNumber, int comPort,
                           const QDate& workDate);
/// The data file and error file that an action exchanges in the program folder.
QString sharpDataFile(SharpAction action, const QDate& workDate);
QString sharpErrorFile(SharpAction action, const QDate& workDate);

/// Writes the EAN or PLU table of the SHARP communicator into its folder, with an empty error file beside it;
/// without its first line when the register is to take the rows alone.
void WriteSharpTable(const QString& folder, SharpAction action, const QDate& workDate,
                     const std::vector<ProductRow>& rows, bool withHeader = true);
/// HuginAlpha.txt: every row of the list.
void WriteHuginPluProgram(const QString& path, const std::vector<ProductRow>& rows);
/// OL7000.txt in the working folder, of the rows in a department. Answers the names of those left out because the
/// file's code page cannot carry their line.
QStringList WriteOlivettiProducts(const QString& folder, const std::vector<ProductRow>& rows, const QDate& today);

} // namespace kavrel::pos
