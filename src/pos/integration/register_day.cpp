// A register day into the books: documents for invoices, dispatches and returns, and the rest written straight.
#include "pos/integration/register_day.h"

#include "core/data/books_lock.h"
#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/session/session.h"
#include "documents/saving/document_save.h"
#include "documents/saving/document_withdraw.h"
#include "documents/saving/kind_rules.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/os/error.h"
#include "pos/integration/direct_movements.h"
#include "posting/engine/undo.h"
#include "posting/vouchers/document_vouchers.h"

namespace kavrel::pos {
namespace {

const QStringList movementTables{"STOCKTRANS", "TSTOCKTRANS", "BSTOCKTRANS", "ACTTRANS",
                                 "CASHTRANS",  "EXPREVTRANS", "BANKTRANS",   "WORKERTRANS"};

QDateTime midnight(QDate day) { return QDateTime(day, QTime(0, 0)); }

/// A sale of the day that the register issued as an e-invoice or e-archive invoice (SALESTYPE 4 or 5), and any of its
/// documents in a company of e-documents, take the number of the company's default provider.
const KindRulesRegistration eDocumentsOfTheDay{{
    .kinds = {kind::SalesInvoice, kind::SalesDispatch, kind::SalesReturn},
    .eDocumentNumber =
        [](const DocumentDraft& draft) {
            const int salesType = draft.header["SALESTYPE"].toInt();
            return draft.origin == DraftOrigin::Register &&
                   (salesType == 4 || salesType == 5 || session().iseDocCompany);
        },
}};

Values keysOf(const RegisterDay& day) { return {session().CompanyId, day.branchId, day.registerNo, midnight(day.day)}; }

/// The receipts of the day that the register did not cancel whole, as S, with the receipt's kind of document
/// (ROOT) and its group (GROUPID: the receipt itself for an invoice, a dispatch, a return or a sale to a named
/// customer, else 0), and B the branch.
const QString receiptsOfDay = R"(
    (SELECT S.*, CASE S.FISTIPI WHEN 'FAT' THEN 101 WHEN 'IRS' THEN 102 WHEN 'GPS' THEN 104 ELSE 303 END AS ROOT,
            CASE WHEN S.FISTIPI IN ('GPS', 'IRS', 'FAT') OR ISNULL(S.CARI, '') <> '' THEN S.YAZARKASASATISID
                 ELSE 0 END AS GROUPID,
            ISNULL(S.ACTID, 0) AS OWNACTID
     FROM YAZARKASASATIS S
     WHERE S.COMPANYID = :CI AND S.SUBEID = :SUBEID AND S.YAZARKASANO = :NO AND S.TARIH = :DAY
       AND S.FISTIPI <> 'IPTAL') S
    JOIN SUBE B ON B.COMPANYID = S.COMPANYID AND B.SUBEID = S.SUBEID)";

int documentTypeOf(int kind, int branchId) {
    return db()
        .scalar("SELECT TOP 1 DOCUMENTTYPEID FROM DOCUMENTTYPE WHERE COMPANYID = :CI AND ROOT = :ROOT "
                "AND (SUBEID = :SUBEID OR ISNULL(SUBEID, 0) = 0) ORDER BY ISNULL(SUBEID, 0) DESC, DOCUMENTTYPEID",
                session().CompanyId, kind, branchId)
        .toInt();
}

QString masterTableOf(int kind) {
    const QString table =
        db().scalar("SELECT MASTERTABLE FROM TRANSROOT WHERE ROOT = :ROOT", kind).toString().trimmed();
    if (table.isEmpty())
        throw Error("Create Dosya Bulunamadi " + QString::number(kind));
    return checkedName(table);
}

/// The lines of one group of receipts: one a stock, unit, price, VAT rate and discount. An invoice keeps only the
/// groups that sold more than they took back; a dispatch keeps them all.
QString linesStatement(bool invoice) {
    const QString sign = "CASE WHEN L.FIYAT < 0 THEN -1 ELSE 1 END";
    const QString quantity = invoice ? sign + " * ABS(L.MIKTAR)" : sign + " * L.MIKTAR";
    const QString total = invoice ? "ABS(L.FIYAT) * " + sign + " * ABS(L.MIKTAR)" : "L.FIYAT * L.MIKTAR";
    return "SELECT MAX(L.ITEMNO) AS ITEMNO, L.STOCKID, K.UNITID, SUM(" + quantity + R"() AS QUANTITY, B.DEPOTID,
               'TL' AS CURRCODE, 1 AS CURREXC, S.TARIH AS CURRDATE, L.KDV AS VAT, 1 AS VATINOUT, ABS(L.FIYAT) AS PRICE,
               ABS(L.FIYAT) AS CURRPRICE, SUM()" +
           total + ") AS TOTAL, SUM(" + total + R"() AS CURRTOTAL, L.ISK1 AS DISCOUNT1
        FROM )" +
           receiptsOfDay + R"(
        JOIN YAZARKASASATISITEM L ON L.COMPANYID = S.COMPANYID AND L.YAZARKASASATISID = S.YAZARKASASATISID
        JOIN STOCK K ON K.COMPANYID = L.COMPANYID AND K.STOCKID = L.STOCKID
        WHERE S.GROUPID = :GROUPID
        GROUP BY S.COMPANYID, S.TARIH, L.STOCKID, K.UNITID, ABS(L.FIYAT), L.KDV, L.ISK1, B.DEPOTID)" +
           (invoice ? " HAVING SUM(" + quantity + ") > 0" : QString()) + " ORDER BY 1";
}

struct Account {
    QString taxNo, taxOffice;
};

Account accountOf(int actId) {
    const sql::Result act = db().select("SELECT TAXNO, TCNO, TAXOFFICE FROM ACT WHERE COMPANYID = :CI AND ACTID = :ID",
                                        session().CompanyId, actId);
    if (act.rows.empty())
        return {};
    const Values& row = act.rows.front();
    const QString taxNo = row[0].toString().trimmed();
    return {taxNo.isEmpty() ? row[1].toString().trimmed() : taxNo, row[2].toString().trimmed()};
}

/// One document of the day, written, totalled, posted and linked to the day.
class DocumentMaker {
public:
    explicit DocumentMaker(const RegisterDay& day) : day(day) {
        const sql::Result branch =
            db().select("SELECT ACTID, GROUPCODE, RECEIPTTYPEEFA, RECEIPTTYPEEAR FROM SUBE WHERE COMPANYID = :CI AND "
                        "SUBEID = :SUBEID",
                        session().CompanyId, day.branchId);
        if (branch.rows.empty())
            throw Error(QString::number(day.branchId) + " Nolu Şube Tanımlı Değil");
        retailCustomer = branch.rows[0][0].toInt();
        groupCode = branch.rows[0][1].toString();
        eInvoiceType = branch.rows[0][2].toInt();
        eArchiveType = branch.rows[0][3].toInt();
    }

    /// Saves the document of a row of `openDocumentsToCreate` through the documents' save, and links it to the day.
    void make(const DataSet& row) {
        const int kind = row["ROOT"].AsInteger();
        if (kind != 101 && kind != 104 && kind != 102)
            throw Error("Create Dosya Bulunamadi " + QString::number(kind));
        DocumentDraft draft{.kind = kind, .origin = DraftOrigin::Register};
        draft.header = headerOf(row, kind);
        draft.lines = linesOf(row, kind != 102);
        draft.takenNumber = TakenNumber::Keep; // the register's own number stands
        const SavedDocument& saved = made.emplace_back(saveDocument(draft));
        link(kind, saved.id, saved.total);
    }

    /// The documents saved so far, for what follows their commit.
    std::vector<SavedDocument> made;

private:
    const RegisterDay& day;
    int retailCustomer = 0, eInvoiceType = 0, eArchiveType = 0;
    QString groupCode;

    /// The header of the row's document; an e-document sale, or any document in a company of e-documents, takes the
    /// provider's number in the save (`eDocumentsOfTheDay`).
    Record headerOf(const DataSet& row, int kind) {
        const QDateTime date = midnight(day.day);
        const int actId = row["ACTID"].AsInteger() > 0 ? row["ACTID"].AsInteger() : retailCustomer;
        const int type = documentTypeOf(kind, day.branchId);
        const QString number = row["EVRAKNO"].AsString().trimmed();
        const Account account = accountOf(actId);
        Record header{{"TRANSTYPE", kind},
                      {"TRANSDATE", date},
                      {"DUEDATE", date},
                      {"CURRDATE", date},
                      {"DUEDAY", 1},
                      {"RECEIPTTYPE", type},
                      {"DEPOTID", db().scalar("SELECT DEPOTID FROM DOCUMENTTYPE WHERE COMPANYID = :CI AND "
                                              "DOCUMENTTYPEID = :ID",
                                              session().CompanyId, type)},
                      // Without a number of its own, the document type's series gives one.
                      {"RECEIPTNO", number},
                      {"ACTID", actId},
                      {"TAXNO", account.taxNo},
                      {"TAXOFFICE", account.taxOffice},
                      {"CURRCODE", session().SystemDoviz},
                      {"CURREXC", 1},
                      {"DESCRIPTION", day.registerNo + " Nolu Yazar Kasa Entegrasyonu"},
                      {"PAYMENTTYPE", row["PAYMENTTYPE"].AsInteger()},
                      {"STATUS", 2}};
        const int salesType = row["SALESTYPE"].AsInteger();
        if (hasSalesType(kind) && (salesType == 4 || salesType == 5)) {
            for (const char* column :
                 {"SALESTYPE", "YKDEVICENO", "YKFISNO", "YKSICNO", "YKZNO", "EARCHGUID", "EINVGUID"})
                header.set(column, row[column].value());
            // The save gives it the provider's number, and DOCUMENTNO the same.
            header.set("DOCUMENTNO", QString());
            header.set("EINVSTATUS", "OFFL");
            header.set("RECEIPTTYPE", salesType == 4 ? eInvoiceType : eArchiveType);
        } else if (session().iseDocCompany) {
            header.set("GROUPCODE", groupCode);
        }
        return header;
    }

    std::vector<Record> linesOf(const DataSet& row, bool invoice) {
        const sql::Outcome found =
            db().run(linesStatement(invoice), {session().CompanyId, day.branchId, day.registerNo, midnight(day.day),
                                               row["YAZARKASASATISID"].AsInteger()});
        std::vector<Record> lines;
        const sql::Result& result = found.results.front();
        for (const Values& values : result.rows) {
            Record& line = lines.emplace_back();
            for (size_t column = 0; column < result.columns.size(); ++column)
                line.set(result.columns[column].name.toUpper(), values[column]);
        }
        return lines;
    }

    bool hasSalesType(int kind) {
        const auto table = db().tableInfo(masterTableOf(kind));
        return table && std::ranges::any_of(table->columns, [](const auto& column) {
                   return column.name.compare("SALESTYPE", Qt::CaseInsensitive) == 0;
               });
    }

    void link(int kind, int id, double total) {
        const int itemNo = db().scalar("SELECT ISNULL(MAX(ITEMNO), 0) + 1 FROM YAZARKASASATISOZETITEM WHERE "
                                       "COMPANYID = :CI AND YAZARKASASATISOZETID = :ID",
                                       session().CompanyId, day.id)
                               .toInt();
        db().insertRows("YAZARKASASATISOZETITEM",
                        {"COMPANYID", "YAZARKASASATISOZETID", "ITEMNO", "ROOT", "ROOTID", "TOPLAM"},
                        {{session().CompanyId, day.id, itemNo, kind, id, total}});
    }
};

} // namespace

RegisterDay registerDayOf(int summaryId) {
    const sql::Result summary = db().select("SELECT SUBEID, YAZARKASANO, TARIH FROM YAZARKASASATISOZET WHERE "
                                            "COMPANYID = :CI AND YAZARKASASATISOZETID = :ID",
                                            session().CompanyId, summaryId);
    if (summary.rows.empty())
        throw Error(QString::number(summaryId) + " Nolu Yazar Kasa Satış Özeti Bulunamadı");
    const Values& row = summary.rows.front();
    return {summaryId, row[0].toInt(), row[1].toString().trimmed(), row[2].toDateTime().date()};
}

QString unknownCardKeys(QDate day) {
    QString text;
    const sql::Result keys = db().select(R"(
        SELECT DISTINCT S.SUBEID, K.KARTTUS FROM YAZARKASASATIS S
        JOIN YAZARKASASATISKART K ON K.COMPANYID = S.COMPANYID AND K.YAZARKASASATISID = S.YAZARKASASATISID
        WHERE S.COMPANYID = :CI AND S.TARIH = :DAY AND S.PAYMENTTYPE = 5001 AND S.FISTIPI <> 'IRS'
          AND NOT EXISTS (SELECT 1 FROM POSKREDITUS P WHERE P.COMPANYID = S.COMPANYID AND P.SUBEID = S.SUBEID
                          AND P.TUSNO = CAST(K.KARTTUS AS NVARCHAR(2)) AND ISNULL(P.BANKID, 0) > 0)
        ORDER BY 1, 2)",
                                         session().CompanyId, midnight(day));
    for (const Values& key : keys.rows)
        text +=
            "'" + key[0].toString() + "' Nolu Şube Refin '" + key[1].toString() + "' Nolu Kredi Tuşunun Tanımı Yok \r";
    return text;
}

QString unknownStocks(QDate day) {
    QString text;
    const sql::Result stocks = db().select(R"(
        SELECT DISTINCT L.BARCODE FROM YAZARKASASATIS S
        JOIN YAZARKASASATISITEM L ON L.COMPANYID = S.COMPANYID AND L.YAZARKASASATISID = S.YAZARKASASATISID
        WHERE S.COMPANYID = :CI AND S.TARIH = :DAY AND ISNULL(L.STOCKID, 0) = 0
        ORDER BY 1)",
                                           session().CompanyId, midnight(day));
    for (const Values& line : stocks.rows)
        text += "'" + line[0].toString().trimmed() + "' Barkod Nolu Stok Tanimlı Değil\r";
    return text;
}

void openDocumentsToCreate(TupQuery& query, const RegisterDay& day) {
    query
        .sql(R"(
        SELECT S.ROOT, S.GROUPID AS YAZARKASASATISID, ISNULL(NULLIF(S.OWNACTID, 0), MAX(B.ACTID)) AS ACTID,
               MAX(A.ACTNO) AS ACTNO, MAX(A.ACTNAME) AS ACTNAME, MAX(B.CASHID) AS CASHID, MAX(C.CASHNO) AS CASHNO,
               MAX(C.CASHNAME) AS CASHNAME, SUM(S.TOPLAM) AS TOPLAM, SUM(S.NAKITALINAN) AS NAKITALINAN,
               SUM(S.KARTCEKILEN) AS KARTCEKILEN, 5000 AS PAYMENTTYPE, SUM(S.ISKONTO) AS ISKONTO,
               SUM(S.TICKET) AS YEMEKFISI, ISNULL(S.EVRAKNO, '') AS EVRAKNO, MAX(S.SALESTYPE) AS SALESTYPE,
               MAX(S.YKDEVICENO) AS YKDEVICENO, MAX(S.YKFISNO) AS YKFISNO, MAX(S.YKSICNO) AS YKSICNO,
               MAX(S.YKZNO) AS YKZNO, MAX(S.EARCHGUID) AS EARCHGUID, MAX(S.EINVGUID) AS EINVGUID,
               SUM(S.IPTAL) AS IPTAL
        FROM )" +
             receiptsOfDay + R"(
        LEFT JOIN ACT A ON A.COMPANYID = S.COMPANYID AND A.ACTID = ISNULL(NULLIF(S.OWNACTID, 0), B.ACTID)
        LEFT JOIN CASH C ON C.COMPANYID = B.COMPANYID AND C.CASHID = B.CASHID
        GROUP BY S.OWNACTID, S.GROUPID, S.ROOT, S.PAYMENTTYPE, ISNULL(S.EVRAKNO, '')
        ORDER BY S.ROOT, S.GROUPID, S.OWNACTID)")
        .openWith(keysOf(day));
}

void openCashPayments(TupQuery& query, const RegisterDay& day) { query.sql(cashPaymentsQuery()).openWith(keysOf(day)); }

void openCardPayments(TupQuery& query, const RegisterDay& day) {
    Values keys = keysOf(day);
    keys.push_back(session().CPeriodId); // of the bank's card terms
    query.sql(cardPaymentsQuery()).openWith(keys);
}

void markIntegrationStarted(int summaryId) {
    db().execute("UPDATE YAZARKASASATISOZET SET STARTENT = 1 WHERE COMPANYID = :CI AND YAZARKASASATISOZETID = :ID",
                 session().CompanyId, summaryId);
}

void integrateDay(const RegisterDay& day, DataSet& documents, const std::function<void()>& step) {
    const bool ownsTransaction = !InTransaction();
    std::optional<DocumentMaker> maker;
    inTransaction([&] {
        lockBooks();
        maker.emplace(day);
        documents.CheckBrowseMode();
        for (int row = 0; row < documents.RecordCount(); ++row) {
            documents.moveTo(row);
            if (documents["ROOT"].AsInteger() != 303)
                maker->make(documents);
            if (step)
                step();
        }
        writeDirectMovements(day);
        db().execute("UPDATE YAZARKASASATISOZET SET ENTEGRE = 1 WHERE COMPANYID = :CI AND YAZARKASASATISOZETID = :ID",
                     session().CompanyId, day.id);
    });
    if (ownsTransaction)
        for (SavedDocument& saved : maker->made)
            afterDocumentCommit(saved);
}

QString undoRefusal(int summaryId) {
    if (db().scalar("SELECT ISNULL(ACCCHECK, 0) FROM YAZARKASASATISOZET WHERE COMPANYID = :CI AND "
                    "YAZARKASASATISOZETID = :ID",
                    session().CompanyId, summaryId)
            .toBool())
        return "Muhasebe Kaydı Var. Öncelikle Muhasebe Kaydını Geri Alınız";
    // Deleting a document whose voucher stays would leave the voucher without its document.
    const sql::Result links = db().select(
        "SELECT ROOT, ROOTID FROM YAZARKASASATISOZETITEM WHERE COMPANYID = :CI AND YAZARKASASATISOZETID = :ID",
        session().CompanyId, summaryId);
    for (const Values& link : links.rows)
        if (MuhasebeFisiVar(link[0].toInt(), link[1].toInt()))
            return "Muhasebe Kaydı Var. Öncelikle Muhasebe Kaydını Geri Alınız";
    const int sent = db().scalar(R"(
        SELECT COUNT(*) FROM YAZARKASASATISOZETITEM L
        JOIN INVOICE I ON I.COMPANYID = L.COMPANYID AND I.CPERIODID = :CPI AND I.RECEIPTID = L.ROOTID
        WHERE L.COMPANYID = :CI AND L.YAZARKASASATISOZETID = :ID AND L.ROOT = 101
          AND (ISNULL(I.EENVGUID, '') <> '' OR ISNULL(I.EARCHGUID, '') <> ''))",
                                 session().CPeriodId, session().CompanyId, summaryId)
                         .toInt();
    if (sent > 0)
        return "Bugüne Ait Gönderilmiş EFatura veya EArşiv Kayıtları Var. İşlem Yapılamaz";
    return {};
}

void EntegreyiGeriAl(int summaryId) {
    lockBooks();
    EntegreGeriAl(7040, summaryId, movementTables);
    const sql::Result links = db().select(
        "SELECT ROOT, ROOTID FROM YAZARKASASATISOZETITEM WHERE COMPANYID = :CI AND YAZARKASASATISOZETID = :ID "
        "ORDER BY ITEMNO",
        session().CompanyId, summaryId);
    // A document that cannot go raises, and the caller's transaction takes everything back. One that was deleted
    // since leaves at most its movements.
    for (const Values& link : links.rows) {
        const int kind = link[0].toInt(), id = link[1].toInt();
        if (TableHasRecord(masterTableOf(kind), CompanyPeriodCond() + " AND RECEIPTID = :ID", {id}))
            withdrawDocument({.kind = kind, .id = id});
        else
            EntegreGeriAl(kind, id, movementTables);
    }
    db().execute("UPDATE YAZARKASASATISOZET SET ENTEGRE = 0, STARTENT = 0 WHERE COMPANYID = :CI AND "
                 "YAZARKASASATISOZETID = :ID",
                 session().CompanyId, summaryId);
    db().execute("DELETE FROM YAZARKASASATISOZETITEM WHERE COMPANYID = :CI AND YAZARKASASATISOZETID = :ID",
                 session().CompanyId, summaryId);
}

} // namespace kavrel::pos
