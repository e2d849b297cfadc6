// The customers, cashiers, exchange rates, instalments, points and mixed boxes of INTER registers.
#include "core/messages/status.h"
#include "core/numbers/currency.h"
#include "core/numbers/numbers.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "pos/files/record_fields.h"
#include "pos/files/register_files.h"
#include "pos/inter/inter_files.h"
#include "pos/library/pos_library.h"
#include "pos/registers/stored_secret.h"

#include <QHash>

namespace kavrel::pos {

QString customerRecord(const CustomerRow& row) {
    return (row.status == 2 ? "1" : "2") + Z(row.actId, 6) + A(row.actNo, 20) +
           TurkishToDosChars(A(row.actName, 20) + A(row.address1, 20) + A(row.address2, 20) + A(row.address3, 20)) +
           A(TurkishToDosChars(row.taxOffice), 15) + A(TurkishToDosChars(row.taxNo), 15) +
           Z(numberText(row.discount), 2) + "02";
}

QString provisionRecord(const QString& actNo, double creditLimit, double balance, double riskLimit) {
    const double owed = balance > 0 ? balance : 0;
    return A(actNo, 20) + "," + Z(FormatAmountDot(creditLimit - owed), 10) + "," + Z(FormatAmountDot(riskLimit), 10) +
           "," + Z(FormatAmountDot(creditLimit), 10);
}

QString cashierRecord(bool salesperson, const QString& code, const QString& name, const QString& password,
                      const QString& profile) {
    return (salesperson ? "2" : "1") + Z(code, 4) + A(TurkishToDosChars(name), 20) + A(password, 6) +
           (profile.isEmpty() ? QString(" ") : profile.left(1));
}

namespace {

/// A number as the workstation writes it, with its decimal comma.
QString workstationNumberText(double number) { return numberText(number).replace(u'.', u','); }

} // namespace

QString currencyRecord(const QString& currency, double rate, QDate day) {
    return R(currency + ",", 8) + Z(workstationNumberText(rate), 9) + day.toString("ddMMyyyy");
}

QString productPointLine(int stockId, double point, const QString& from, const QString& to) {
    const QString points = Z(workstationNumberText(point), 10);
    return QStringList{Z(stockId, 6), points, points, points, points, points, from, to}.join(",");
}

QString instalmentKeyRecord(double downPaymentRate, int instalments, const QString& description) {
    return "%" + Z(numberText(downPaymentRate), 2) + "," + Z(instalments, 2) + "," + A(description, 15);
}

QString mixedBoxRecord(const QString& barcode, double quantity, int component, double price) {
    return A(barcode, 20) + "," + A(FormatAmountDot(quantity) + ",", 7) + Z(component, 6) + "," +
           Z(FormatAmountDot(price), 10);
}

namespace {

const QString customerColumns = "COMPANYID, STATUS, MYACT, ACTID, ACTNO, ACTNAME, TAXOFFICE, TAXNO, POSTALCODE, "
                                "ADDRESS1, ADDRESS2, ADDRESS3, SALESDISCRATE, ACTPOINT, PHONE1, PHONE2, TOWN, CITY";

QString customersSql(const QString& order) {
    return "SELECT * FROM (SELECT " + customerColumns +
           " FROM VE_ACT UNION ALL SELECT A.COMPANYID, A.STATUS, A.MYACT, A.ACTID, C.PHONE3 AS ACTNO, "
           "A.ACTNAME + '-EKKART' AS ACTNAME, A.TAXOFFICE, A.TAXNO, A.POSTALCODE, A.ADDRESS1, A.ADDRESS2, "
           "A.ADDRESS3, A.SALESDISCRATE, A.ACTPOINT, A.PHONE1, A.PHONE2, A.TOWN, A.CITY FROM VE_ACT A INNER JOIN "
           "VE_ACTCONTACTS C ON C.COMPANYID = A.COMPANYID AND C.ACTID = A.ACTID WHERE ISNULL(C.PHONE3, '') <> '') "
           "X WHERE COMPANYID = :CI AND STATUS = 2 AND MYACT = 1 " +
           order;
}

QString mmddyyyy(const Value& moment) { return moment.toDateTime().toString("MM-dd-yyyy HH:mm:ss"); }

} // namespace

void InterFiles::SendCariList(const QString& registerNo) {
    const Register kasa = readRegister(registerNo);
    const QString folder = GetPosGenelYol(kasa);
    const sql::Result byId = db().select(customersSql(" ORDER BY ACTID "), session().CompanyId);
    if (byId.rows.empty())
        return;
    ShowBusyStatus("Cari Listesi Aktarılıyor.");
    RecordFile customers(folder + "CARI.DAT"), numbers(folder + "CARINO.IDX"), codes(folder + "CARIKOD.IDX");
    QHash<QString, int> firstOfNumber;
    int sequence = 0;
    const auto at = [&](const char* column) { return byId.indexOf(column); };
    for (const Values& row : byId.rows) {
        ++sequence;
        ShowChildProgress(sequence, recordProgressText(sequence, row[at("ACTNO")].toString()),
                          static_cast<int>(byId.rows.size()));
        const CustomerRow customer{.status = row[at("STATUS")].toInt(),
                                   .actId = row[at("ACTID")].toInt(),
                                   .actNo = row[at("ACTNO")].toString(),
                                   .actName = row[at("ACTNAME")].toString(),
                                   .address1 = row[at("ADDRESS1")].toString(),
                                   .address2 = row[at("ADDRESS2")].toString(),
                                   .address3 = row[at("ADDRESS3")].toString(),
                                   .taxOffice = row[at("TAXOFFICE")].toString(),
                                   .taxNo = row[at("TAXNO")].toString(),
                                   .discount = row[at("SALESDISCRATE")].toDouble()};
        customers.line(customerRecord(customer));
        numbers.line(Z(customer.actId, 6) + Z(sequence, 6));
        if (!firstOfNumber.contains(customer.actNo))
            firstOfNumber.insert(customer.actNo, sequence);
    }
    ShowBusyStatus("PLU İndex Aktarılıyor.");
    const sql::Result byNumber = db().select(customersSql("ORDER BY ACTNO"), session().CompanyId);
    const int number = byNumber.indexOf("ACTNO");
    int position = 0;
    for (const Values& row : byNumber.rows) {
        ++position;
        ShowChildProgress(position, recordProgressText(position, row[number].toString()),
                          static_cast<int>(byNumber.rows.size()));
        if (const auto found = firstOfNumber.constFind(row[number].toString()); found != firstOfNumber.cend())
            codes.line(A(found.key(), 20) + Z(found.value(), 6));
    }
    customers.close();
    numbers.close();
    codes.close();
    for (const char* name : {"CARI.DAT", "CARINO.IDX", "CARIKOD.IDX"})
        DosyaAdiDegistir(kasa, name);

    ShowBusyStatus("Provizyon Listesi Aktarılıyor.");
    RecordFile provisions(folder + "PROVIZYO.DAT");
    const sql::Result limits =
        db().select("SELECT ACTNO, CREDITLIMIT, DEBITRISK, ISNULL(DEBIT, 0) - ISNULL(CREDIT, 0) AS BALANCE FROM ACT "
                    "WHERE COMPANYID = :CI AND CREDITLIMIT > 0 ORDER BY ACTNO",
                    session().CompanyId);
    position = 0;
    for (const Values& row : limits.rows) {
        ++position;
        ShowChildProgress(position, recordProgressText(position, row[0].toString()),
                          static_cast<int>(limits.rows.size()));
        provisions.line(provisionRecord(row[0].toString(), row[1].toDouble(), row[3].toDouble(), row[2].toDouble()));
    }
    provisions.close();
    DosyaAdiDegistir(kasa, "PROVIZYO.DAT");
    HideBusyStatus();
}

void InterFiles::SendKasiyer(const QString& registerNo) {
    const Register kasa = readRegister(registerNo);
    const QString folder = GetPosGenelYol(kasa);
    ShowBusyStatus("Kasiyer Listesi Aktarılıyor.");
    RecordFile cashiers(folder + "KASIYER.DAT");
    const sql::Result rows = db().select(
        "SELECT SATICI, KASIYERKODU, KASIYERADI, SIFRE, YETKI FROM KASIYER WHERE COMPANYID = :CI ORDER BY KASIYERID",
        session().CompanyId);
    int position = 0;
    for (const Values& row : rows.rows) {
        ++position;
        ShowChildProgress(position, recordProgressText(position, row[1].toString()),
                          static_cast<int>(rows.rows.size()));
        cashiers.line(cashierRecord(row[0].toBool(), row[1].toString(), row[2].toString(),
                                    decipheredSecret(row[3].toString()), row[4].toString()));
    }
    cashiers.close();
    DosyaAdiDegistir(kasa, "KASIYER.DAT");

    ShowBusyStatus("Yetki Listesi Aktarılıyor.");
    RecordFile rights(folder + "YETKI.DAT");
    const sql::Result profiles =
        db().select("SELECT YETKIKODU, YETKI1, YETKI2, YETKI3, YETKI4, YETKI5 FROM KASIYERYETKI WHERE COMPANYID = :CI "
                    "ORDER BY KASIYERYETKIID",
                    session().CompanyId);
    position = 0;
    for (const Values& row : profiles.rows) {
        ++position;
        ShowChildProgress(position, recordProgressText(position, row[0].toString()),
                          static_cast<int>(profiles.rows.size()));
        QString line;
        for (const Value& value : row)
            line += value.toString();
        rights.line(line);
    }
    rights.close();
    DosyaAdiDegistir(kasa, "YETKI.DAT");
    HideBusyStatus();
}

void InterFiles::SendDoviz(const QString& registerNo) {
    const Register kasa = readRegister(registerNo);
    const QString folder = GetPosGenelYol(kasa);
    const sql::Result currencies = db().select("SELECT CURRCODE FROM GLBCURR ORDER BY CURRCODE");
    if (currencies.rows.empty())
        return;
    ShowBusyStatus("Döviz Tanımları Aktarılıyor.");
    RecordFile file(folder + "DOVIZKUR.DAT");
    const QDate today = ServerDate();
    int position = 0;
    for (const Values& row : currencies.rows) {
        ++position;
        ShowChildProgress(position, recordProgressText(position, row[0].toString()),
                          static_cast<int>(currencies.rows.size()));
        file.line(currencyRecord(row[0].toString(), DovizKur(today, row[0].toString(), "CURRBUY"), today));
    }
    file.close();
    DosyaAdiDegistir(kasa, "DOVIZKUR.DAT");
    HideBusyStatus();
}

void InterFiles::SendTaksitDat(const QString& registerNo) {
    const Register kasa = readRegister(registerNo);
    const QString folder = GetPosGenelYol(kasa);
    const sql::Result keys = db().select(
        "SELECT PESINORAN, TAKSITADET, ACIKLAMA, TAKSITNO FROM VE_POSTAKSITTUS WHERE COMPANYID = :CI AND SUBEID = "
        ":SUBEID ORDER BY TAKSITNO",
        session().CompanyId, kasa.branchId);
    if (keys.rows.empty())
        return;
    ShowBusyStatus("Taksit Tanımları Aktarılıyor.");
    RecordFile file(folder + "TAKSIT.DAT");
    int position = 0;
    for (const Values& row : keys.rows) {
        ++position;
        ShowChildProgress(position, recordProgressText(position, row[3].toString()),
                          static_cast<int>(keys.rows.size()));
        file.line(instalmentKeyRecord(row[0].toDouble(), row[1].toInt(), row[2].toString()));
    }
    file.close();
    DosyaAdiDegistir(kasa, "TAKSIT.DAT");
    HideBusyStatus();
}

void InterFiles::SendPuan(const QString& registerNo) {
    const Register kasa = readRegister(registerNo);
    const QString folder = GetPosGenelYol(kasa);
    const QString pointsSql = "SELECT BASTARIH, BITTARIH, PUANDILIM, VERILECEKPUAN, PUANODEMETUTAR, PUANODEMEPUAN, "
                              "PUANODEMEMINTUTAR, CARIKOSUL FROM PUANTANIM WHERE COMPANYID = :CI AND SUBEID = :SUBEID "
                              "AND ";
    ShowBusyStatus("Puan Dosyası Aktarılıyor.");
    RecordFile rules(folder + "PUAN.DAT");
    const sql::Result ruleRows =
        db().select(pointsSql + "ISNULL(GS, 0) <> 2 ORDER BY ITEMNO", session().CompanyId, kasa.branchId);
    for (const Values& row : ruleRows.rows) {
        QStringList fields{mmddyyyy(row[0]), mmddyyyy(row[1])};
        for (int column = 2; column <= 6; ++column)
            fields << Z2(row[column].toDouble(), 10);
        fields << row[7].toString();
        rules.line(fields.join(","));
    }
    rules.close();
    DosyaAdiDegistir(kasa, "PUAN.DAT");

    RecordFile products(folder + "URUNPUAN.DAT");
    const sql::Result periods = db().select(pointsSql + "GS = 2 ORDER BY ITEMNO", session().CompanyId, kasa.branchId);
    if (!periods.rows.empty()) {
        const QString from = mmddyyyy(periods.rows.front()[0]), to = mmddyyyy(periods.rows.front()[1]);
        const sql::Result stocks =
            db().select("SELECT STOCKID, STOCKNO, STOCKPOINT FROM STOCK WHERE COMPANYID = :CI ORDER BY STOCKID",
                        session().CompanyId);
        int position = 0;
        for (const Values& row : stocks.rows) {
            ++position;
            ShowChildProgress(position, recordProgressText(position, row[1].toString()),
                              static_cast<int>(stocks.rows.size()));
            products.line(productPointLine(row[0].toInt(), row[2].toDouble(), from, to));
        }
    }
    products.close();
    DosyaAdiDegistir(kasa, "URUNPUAN.DAT");
    HideBusyStatus();
}

void InterFiles::SendRamazanPaketi(const QString& registerNo) {
    const Register kasa = readRegister(registerNo);
    const QString folder = GetPosGenelYol(kasa);
    TupQuery boxes;
    GetKarmaList(boxes);
    if (boxes.IsEmpty())
        return;
    ShowBusyStatus("Karma Koli Tanımları Aktarılıyor.");
    RecordFile file(folder + "KARMA.DAT");
    for (boxes.First(); !boxes.Eof(); boxes.Next()) {
        ShowChildProgress(boxes.RecNo(), recordProgressText(boxes.RecNo(), boxes["POSPLU"].AsString()),
                          boxes.RecordCount());
        file.line(mixedBoxRecord(boxes["BARCODE"].AsString(), boxes["QUANTITY"].AsFloat(), boxes["POSPLU"].AsInteger(),
                                 boxes["PRICE"].AsFloat()));
    }
    file.close();
    DosyaAdiDegistir(kasa, "KARMA.DAT");
    HideBusyStatus();
}

} // namespace kavrel::pos
