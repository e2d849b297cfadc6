// A register day's sales file into the staging tables, and the day's summary.
#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/messages/status.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/os/code_pages.h"
#include "platform/os/error.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "pos/enpos/enpos_exchange.h"
#include "pos/files/register_files.h"
#include "pos/sales/sales_files.h"

#include <QFile>

namespace kavrel::pos {
namespace {

int salesCounter = 0;
int cardRows = 0; // card rows number on over every reading of the program's run

const QString dayOfRegister = "COMPANYID = :CI AND SUBEID = :SUBEID AND YAZARKASANO = :NO AND TARIH = :DAY";

void deleteStaged(const Register& kasa, QDate day) {
    const Values keys{session().CompanyId, kasa.branchId, kasa.number, QDateTime(day, QTime(0, 0))};
    const QString receipts = "(SELECT YAZARKASASATISID FROM YAZARKASASATIS WHERE " + dayOfRegister + ")";
    db().run("DELETE FROM YAZARKASASATISKART WHERE COMPANYID = :CI AND YAZARKASASATISID IN " + receipts, keys);
    db().run("DELETE FROM YAZARKASASATISITEM WHERE COMPANYID = :CI AND YAZARKASASATISID IN " + receipts, keys);
    db().run("DELETE FROM YAZARKASASATIS WHERE " + dayOfRegister, keys);
}

/// Card and line rows above the company's highest receipt belong to no receipt; a new receipt would take them over.
void deleteOrphans() {
    for (const char* table : {"YAZARKASASATISKART", "YAZARKASASATISITEM"})
        db().execute(QString("DELETE FROM %1 WHERE COMPANYID = :CI AND YAZARKASASATISID > (SELECT "
                             "COALESCE(MAX(YAZARKASASATISID), 0) FROM YAZARKASASATIS WHERE COMPANYID = :CI)")
                         .arg(table),
                     session().CompanyId);
}

Value when(const QDateTime& moment) { return moment.isValid() ? Value(moment) : Value(); }

void store(const Register& kasa, const StagedDay& staged) {
    const int company = session().CompanyId;
    std::vector<Values> receipts, lines, cards, events;
    for (const StagedReceipt& r : staged.receipts)
        receipts.push_back({company,
                            r.id,
                            kasa.branchId,
                            r.registerNo,
                            when(r.day),
                            r.receiptNo,
                            r.type,
                            when(r.receiptTime),
                            r.customer,
                            r.documentNo,
                            r.cashier,
                            r.total,
                            r.cancelled,
                            r.discount,
                            r.netTotal,
                            r.paymentKind,
                            r.ticket,
                            r.card,
                            r.cash,
                            r.vat,
                            r.cashIn,
                            r.cashOut,
                            r.instalments,
                            r.instalmentAmount,
                            r.paymentType,
                            when(r.zReport),
                            r.salesType ? Value(r.salesType) : Value(),
                            r.actId ? Value(r.actId) : Value()});
    for (const StagedLine& l : staged.lines)
        lines.push_back({company, l.receiptId, l.itemNo, l.department, l.vat, l.quantity, l.price, l.amount, l.discount,
                         l.barcode, l.unitFlag ? Value(*l.unitFlag) : Value()});
    for (const StagedCard& c : staged.cards)
        cards.push_back({company, c.receiptId, c.itemNo, c.key, c.amount, c.instalments});
    for (const CashierEvent& e : staged.cashierEvents)
        if (db().scalar("SELECT COUNT(*) FROM KASIYERHAREKET WHERE COMPANYID = :CI AND TARIH = :TIME AND "
                        "KASIYERKODU = :CODE",
                        company, QDateTime(QDate(1899, 12, 30), e.time), e.cashier)
                .toInt() == 0)
            events.push_back({company, QDateTime(QDate(1899, 12, 30), e.time), e.cashier, e.kind});
    if (!receipts.empty())
        db().insertRows("YAZARKASASATIS",
                        {"COMPANYID",   "YAZARKASASATISID", "SUBEID",      "YAZARKASANO", "TARIH",
                         "FISNO",       "FISTIPI",          "FISTARIH",    "CARI",        "EVRAKNO",
                         "KASIYERKODU", "TOPLAM",           "IPTAL",       "ISKONTO",     "GENELTOPLAM",
                         "ODEMETURU",   "TICKET",           "KARTCEKILEN", "NAKITALINAN", "KDV",
                         "KASAGIRIS",   "KASACIKIS",        "TAKSITNO",    "TAKSITTUTAR", "PAYMENTTYPE",
                         "ZRP",         "SALESTYPE",        "ACTID"},
                        receipts);
    if (!lines.empty())
        db().insertRows("YAZARKASASATISITEM",
                        {"COMPANYID", "YAZARKASASATISID", "ITEMNO", "DEPARTMAN", "KDV", "MIKTAR", "FIYAT", "TUTAR",
                         "ISK1", "BARCODE", "UNITID"},
                        lines);
    if (!cards.empty())
        db().insertRows("YAZARKASASATISKART",
                        {"COMPANYID", "YAZARKASASATISID", "ITEMNO", "KARTTUS", "KARTCEKILEN", "TAKSITNO"}, cards);
    if (!events.empty())
        db().insertRows("KASIYERHAREKET", {"COMPANYID", "TARIH", "KASIYERKODU", "GC"}, events);
}

SalesContext contextOf(const Register& kasa, QDate day) {
    if (salesCounter == 0)
        salesCounter = GetMaxId("YAZARKASASATIS", "YAZARKASASATISID");
    SalesContext context{.registerNo = kasa.number,
                         .day = day,
                         .nextReceiptId = [] { return ++salesCounter; },
                         .nextCardItem = [] { return ++cardRows; }};
    context.stampZReport = [number = kasa.number](const QString& time) {
        db().execute("UPDATE YAZARKASASATIS SET ZRP = CONVERT(DATETIME, :TIME, 104) WHERE COMPANYID = :CI AND "
                     "YAZARKASANO = :NO AND (ZRP IS NULL OR ZRP = 0)",
                     time, session().CompanyId, number);
    };
    context.barcodeOfStock = [](int stockId) {
        return db()
            .scalar("SELECT TOP 1 BARCODE FROM STOCKBARCODES WHERE COMPANYID = :CI AND STOCKID = :ID ORDER BY ITEMNO",
                    session().CompanyId, stockId)
            .toString();
    };
    return context;
}

} // namespace

QString salesFileName(const QString& type, const QString& registerNo, QDate day) {
    if (type == "INTER")
        return "HR" + day.toString("ddMMyy") + "." + registerNo;
    if (type == "TOSHIBA")
        return "HR" + QString::number(day.year() % 10) + day.toString("MMdd") + ".GTF";
    if (type == "IBM")
        return day.toString("yyyyMMdd") + ".GTF";
    if (type == "NCR-TERA")
        return "Con" + QString::number(day.year() % 10) + day.toString("MMdd") + ".LOG";
    return {};
}

void setSalesCounter(int lastId) { salesCounter = lastId; }

void SatislariOku(const QString& registerNo, QDate day) {
    const Register kasa = readRegister(registerNo);
    if (kasa.type == "TOLVANE") {
        SatisOzetiYenile(registerNo, day);
        SatisOzetiYenile(registerNo, day.addDays(-1));
        return;
    }
    if (kasa.type == "ENPOS") {
        if (!enposExchange().Baglan(kasa.number))
            throw Error(kasa.number + " Nolu Yazar Kasanın sunucu veritabanına bağlanılamadı.");
        deleteStaged(kasa, day);
        deleteOrphans();
        ShowBusyStatus(kasa.number + " Nolu Yazar Kasanın Satışları Okunuyor");
        store(kasa, readEnposSales(kasa, contextOf(kasa, day)));
        HideBusyStatus();
        SatisOzetiYenile(registerNo, day);
        SatisOzetiYenile(registerNo, day.addDays(-1));
        return;
    }
    const bool fromProgramFolder = kasa.type == "TOSHIBA" || kasa.type == "NCR-TERA";
    const QString folder = fromProgramFolder ? GetPosKonYol(kasa) : GetPosGenelYol(kasa);
    const bool emptiesFirst = kasa.type == "INTER" || kasa.type == "TOSHIBA";
    if (emptiesFirst)
        deleteStaged(kasa, day);
    const QString name = salesFileName(kasa.type, kasa.number, day);
    const QString path = nativePath(folder + name);
    if (name.isEmpty() || !QFile::exists(path))
        return;
    if (!emptiesFirst)
        deleteStaged(kasa, day);
    ShowBusyStatus(name + " Dosyası Okunuyor");
    const QStringList lines = fromCodePage(readFile(path)).split(u'\n');
    QStringList records;
    for (const QString& line : lines)
        records << (line.endsWith(u'\r') ? line.chopped(1) : line);
    const SalesContext context = contextOf(kasa, day);
    const StagedDay staged = kasa.type == "INTER"      ? readInterSales(records, context)
                             : kasa.type == "NCR-TERA" ? readNcrTeraSales(records, context)
                                                       : readToshibaSales(records, context);
    store(kasa, staged);
    HideBusyStatus();
    SatisOzetiYenile(registerNo, day);
    SatisOzetiYenile(registerNo, day.addDays(-1));
}

void SatisOzetiYenile(const QString& registerNo, QDate day) {
    const Register kasa = readRegister(registerNo);
    const Values keys{session().CompanyId, kasa.branchId, kasa.number, QDateTime(day, QTime(0, 0))};
    // An ENPOS dispatch paid otherwise than by meal card is a sale of the day.
    const QString sale = kasa.type == "ENPOS"
                             ? "(FISTIPI NOT IN ('GPS', 'IRS', 'IPTAL') OR FISTIPI = 'IRS' AND COALESCE(TICKET, 0) = 0)"
                             : "FISTIPI NOT IN ('GPS', 'IRS', 'IPTAL')";
    const QString notReturn = kasa.type == "ENPOS" ? "(FISTIPI NOT IN ('GPS', 'IRS') OR COALESCE(TICKET, 0) = 0)"
                                                   : "FISTIPI NOT IN ('GPS', 'IRS')";
    const sql::Result sums = db().run("SELECT COMPANYID, SUBEID, TARIH, YAZARKASANO, "
                                      "SUM(CASE WHEN " +
                                          sale +
                                          " THEN TOPLAM ELSE 0 END) TOPLAM, "
                                          "SUM(CASE WHEN " +
                                          sale +
                                          " THEN ISKONTO ELSE 0 END) ISKONTO, "
                                          "SUM(CASE WHEN " +
                                          sale +
                                          " THEN KARTCEKILEN ELSE 0 END) KREDI, "
                                          "SUM(CASE WHEN " +
                                          sale +
                                          " THEN NAKITALINAN ELSE 0 END) NAKIT, "
                                          "SUM(CASE WHEN " +
                                          notReturn +
                                          " THEN IPTAL ELSE 0 END) IPTAL, "
                                          "SUM(CASE WHEN FISTIPI = 'GPS' THEN TOPLAM ELSE 0 END) IADE, "
                                          "SUM(CASE WHEN FISTIPI = 'IRS' AND TICKET > 0 THEN TICKET ELSE 0 END) TICKET "
                                          "FROM YAZARKASASATIS WHERE " +
                                          dayOfRegister + " GROUP BY COMPANYID, SUBEID, TARIH, YAZARKASANO",
                                      keys)
                                 .results.front();
    if (sums.rows.empty())
        return;
    const QString summary = "COMPANYID = :CI AND YAZARKASANO = :NO AND TARIH = :DAY";
    if (db().scalar("SELECT COUNT(*) FROM YAZARKASASATISOZET WHERE " + summary + " AND ENTEGRE = 1",
                    session().CompanyId, kasa.number, QDateTime(day, QTime(0, 0)))
            .toInt() > 0)
        return;
    // A summary whose stock movements were posted is the books' now; replacing it would orphan them.
    const Value existing = db().scalar("SELECT YAZARKASASATISOZETID FROM YAZARKASASATISOZET WHERE " + summary,
                                       session().CompanyId, kasa.number, QDateTime(day, QTime(0, 0)));
    if (!existing.isNull() &&
        db().scalar("SELECT COUNT(*) FROM STOCKTRANS WHERE" + CompanyPeriodCond() + " AND ROOT = 7040 AND ROOTID = :ID",
                    existing)
                .toInt() > 0)
        throw Error(kasa.number + " Ait Entegrasyon Var! Ekranı Kapatıp Açın");
    db().execute("DELETE FROM YAZARKASASATISOZET WHERE " + summary, session().CompanyId, kasa.number,
                 QDateTime(day, QTime(0, 0)));
    Values row = sums.rows.front();
    row.insert(row.begin(), GetMaxId("YAZARKASASATISOZET", "YAZARKASASATISOZETID"));
    db().insertRows("YAZARKASASATISOZET",
                    {"YAZARKASASATISOZETID", "COMPANYID", "SUBEID", "TARIH", "YAZARKASANO", "TOPLAM", "ISKONTO",
                     "KREDI", "NAKIT", "IPTAL", "IADE", "TICKET"},
                    {row});
}

} // namespace kavrel::pos
