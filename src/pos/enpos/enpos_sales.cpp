// The sales documents that ENPOS registers wrote into their server database, as staged receipts of a day.
#include "core/data/keys.h"
#include "core/data/standard_columns.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/os/error.h"
#include "pos/enpos/enpos_exchange.h"
#include "pos/files/register_files.h"
#include "pos/sales/sales_files.h"

#include <QHash>

namespace kavrel::pos {
namespace {

const QStringList takenTypes{"FIS", "GPS", "FAT", "IPTAL", "EFA", "EAR", "IRS", "YMK"};

/// The account of a register's customer code: by number, else by tax or identity number, else made from the
/// server's customer of that code. Empty when there is none.
QString accountOf(const QString& code, sql::Connection& server) {
    const int company = session().CompanyId;
    if (db().scalar("SELECT COUNT(*) FROM ACT WHERE COMPANYID = :CI AND ACTNO = :NO", company, code).toInt() > 0)
        return code;
    const Value byTaxNo =
        db().scalar("SELECT TOP 1 ACTNO FROM ACT WHERE COMPANYID = :CI AND (TAXNO = :NO OR TCNO = :NO) ORDER BY ACTID",
                    company, code);
    if (!byTaxNo.isNull())
        return byTaxNo.toString();
    const sql::Result found = server.select("SELECT TOP 1 CUSTOMERNO, NAME, PHONE, GSMNO, EMAIL, ADDRESS, TAXOFFICE, "
                                            "TAXNO, TCNO, EINVOICE, ISFIRM FROM SERVER_CUSTOMER WHERE CUSTOMERNO = :NO",
                                            code);
    if (found.rows.empty())
        return {};
    const Values& customer = found.rows.front();
    TupQuery account("SELECT * FROM ACT WHERE 0 = 1");
    account.Append();
    TableMaxValue(account, "ACT", "ACTID");
    account["ACTTYPE"] = 500;
    account["MYACT"] = true;
    account["STATUS"] = 2;
    const char* columns[] = {"ACTNO", "ACTNAME", "PHONE1", "GSM", "EMAIL", "ADDRESS1", "TAXOFFICE", "TAXNO", "TCNO"};
    for (int at = 0; at < 9; ++at)
        account[columns[at]] = customer[at];
    account["EFATURA"] = customer[9].toBool();
    if (customer[10].toBool())
        account["TCNO"] = QString();
    else
        account["TAXNO"] = QString();
    const sql::Result registered = db().select(
        "SELECT TOP 1 ETIKET, INSERTDATE FROM EINVOICEACTLIST WHERE VKN_TCKNO = :NO ORDER BY ID", customer[0]);
    if (!registered.rows.empty()) {
        account["EFATURA"] = true;
        account["GIBETIKET"] = registered.rows[0][0];
        account["EFATURAREGISTERDATE"] = registered.rows[0][1];
        account["EFATURATYPE"] = 1;
    }
    DNTableBeforePostEvent(account);
    account.Post();
    return customer[0].toString();
}

} // namespace

StagedDay readEnposSales(const Register& kasa, const SalesContext& context) {
    sql::Connection& server = enposExchange().serverConnection();
    const QDateTime from(context.day, QTime(0, 0)), to(context.day.addDays(1), QTime(0, 0));
    bool numeric = false;
    const int registerNo = kasa.number.trimmed().toInt(&numeric);
    if (!numeric)
        throw Error(kasa.number + " Nolu Yazar Kasanın numarası sayı değil.");
    const sql::Result documents = server.select(
        "SELECT Belge_ID, Kasiyer_No, Tarih, Belge_Tipi, Belge_No, Kdv, Toplam, Z_No, CASHTOTAL, DISCOUNTTOTAL, "
        "CREDITTOTAL, Belge_AltTipi, Musteri_Kodu FROM BELGE WHERE Kasa_No = :NO AND Tarih BETWEEN :FROM AND :TO AND "
        "Iptal = 0 ORDER BY Tarih, Belge_ID",
        registerNo, from, to);
    QHash<QString, QString> mealCardAccounts;
    for (const Values& row : db().select("SELECT K.TUSNO, A.ACTNO FROM POSYEMEKCEKTUS K JOIN ACT A ON A.COMPANYID = "
                                         "K.COMPANYID AND A.ACTID = K.ACTID WHERE K.COMPANYID = :CI AND K.SUBEID = :S",
                                         session().CompanyId, kasa.branchId)
                                 .rows)
        mealCardAccounts.insert(row[0].toString().trimmed(), row[1].toString());

    StagedDay staged;
    int lineNo = 0;
    for (const Values& document : documents.rows) {
        const QString id = document[0].toString(), type = document[3].toString().trimmed();
        if (!takenTypes.contains(type))
            continue;
        StagedReceipt receipt;
        receipt.id = context.nextReceiptId();
        receipt.type = type == "EFA" || type == "EAR" ? "FAT" : type;
        receipt.salesType = type == "EFA" ? 4 : type == "EAR" ? 5 : 0;
        receipt.registerNo = kasa.number;
        receipt.receiptNo = document[7].toString() + "|" + document[4].toString();
        receipt.day = receipt.zReport = QDateTime(context.day, QTime(0, 0));
        receipt.cashier = document[1].toString();
        receipt.discount = document[9].toDouble();
        receipt.cash = document[8].toDouble();
        receipt.card = document[10].toDouble();

        const sql::Result lines = server.select(
            "SELECT Tip, Barkod, Dep_No, Kdv, Adet, Tutar, Belge_Fiyat FROM HAREKET WHERE Belge_ID = :ID ORDER BY Satir",
            id);
        for (const Values& row : lines.rows) {
            const QString lineType = row[0].toString().trimmed();
            if (lineType != "SAT" && lineType != "GAL" && lineType != "IPT")
                continue;
            StagedLine line{.receiptId = receipt.id,
                            .itemNo = ++lineNo,
                            .department = row[2].toString(),
                            .vat = row[3].toDouble(),
                            .quantity = row[4].toDouble(),
                            .amount = row[5].toDouble(),
                            .barcode = row[1].toString()};
            // The cancelled total is what the register took back, before a document price restates the line.
            if (lineType == "IPT")
                receipt.cancelled += std::abs(line.amount);
            line.price = line.quantity != 0 ? line.amount / line.quantity : 0;
            if (row[6].toDouble() > 0)
                line.price = row[6].toDouble();
            line.amount = line.price * line.quantity;
            if (lineType == "IPT") {
                // A cancelled line takes back what its sale gave out.
                line.price = -std::abs(line.price);
                line.amount = -std::abs(line.amount);
            }
            staged.lines.push_back(line);
        }
        receipt.netTotal = document[6].toDouble();
        receipt.total = receipt.netTotal + std::abs(receipt.discount);

        const sql::Result payments =
            server.select("SELECT Tus_No, Taksit, Odeme_Miktari FROM ODEME WHERE Belge_ID = :ID ORDER BY Tus_No", id);
        if (receipt.cash > 0)
            receipt.paymentKind = "Nakit";
        if (receipt.card > 0) {
            receipt.paymentKind = "Kredi Kartı";
            int position = 0;
            for (const Values& payment : payments.rows) {
                ++position;
                if (payment[0].toInt() > 0)
                    staged.cards.push_back({.receiptId = receipt.id,
                                            .itemNo = position,
                                            .key = payment[0].toInt(),
                                            .amount = payment[2].toDouble(),
                                            .instalments = payment[1].toInt()});
            }
        }
        const QString customerCode = document[12].toString().trimmed();
        receipt.customer = customerCode.isEmpty() ? QString() : accountOf(customerCode, server);
        if (type == "YMK") {
            for (const Values& payment : payments.rows)
                if (const auto found = mealCardAccounts.find(payment[0].toString().trimmed());
                    found != mealCardAccounts.end()) {
                    receipt.customer = found.value();
                    break;
                }
            receipt.type = "IRS";
            receipt.ticket = receipt.total;
            receipt.paymentKind = "Ticket";
        }
        receipt.documentNo = document[4].toString();
        receipt.paymentType = 5001;
        if (document[11].toInt() == 1 && !customerCode.isEmpty()) {
            receipt.paymentType = 5000;
            receipt.actId = db().scalar("SELECT ACTID FROM ACT WHERE COMPANYID = :CI AND ACTNO = :NO",
                                        session().CompanyId, receipt.customer)
                                .toInt();
        }
        receipt.vat = document[5].toDouble();
        receipt.receiptTime = document[2].toDateTime();
        staged.receipts.push_back(receipt);
    }
    return staged;
}

int EnposExchange::registerState(const QString& serialNo) {
    const Value late = server().scalar("SELECT COUNT(*) FROM SERVER_CASHREGISTER WHERE REGISTERCODE = :CODE AND "
                                       "DATEDIFF(SECOND, LASTSIGNAL, GETDATE()) > 60",
                                       serialNo);
    return late.toInt() > 0 ? 0 : 1;
}

sql::Result EnposExchange::zReports(const QString& serialNo, const QDate& day) {
    return server().select("SELECT Z_No, Info FROM POS_ZRAPORU WHERE Sicil_No = :NO AND Tarih BETWEEN :FROM AND :TO "
                           "ORDER BY Z_No",
                           serialNo, QDateTime(day, QTime(0, 0)), QDateTime(day.addDays(1), QTime(0, 0)));
}

} // namespace kavrel::pos
