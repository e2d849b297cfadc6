#include "admin/transfers/movement_copy.h"

#include "admin/transfers/card_references.h"

#include "core/data/books_lock.h"
#include "platform/data/database.h"
#include "platform/data/document_writes.h"
#include "platform/sql/connection.h"
#include "platform/sql/error.h"

#include <map>

namespace kavrel {
namespace {

/// The register's row of a movement copy between two companies.
constexpr auto CopyRegister = "HAREKETAKTARIMI";

const std::map<QString, QString> itemKeys{
    {"ACTFOOD", "ACTFOODID"},
    {"ACTSTOCKDISCOUNT", "ACTSTOCKDISCOUNTID"},
    {"ACTSTOCKPRICE", "ACTSTOCKPRICEID"},
    {"BANKCREDIT", "BANKCREDITID"},
    {"BANKCREDITUSE", "BANKCREDITUSEID"},
    {"BUDGET", "BUDGETID"},
    {"DCPLAN", "DCPLANID"},
    {"MWORKORDER", "MWORKORDERID"},
    {"PDELIVERY", "PDELIVERYID"},
    {"PFURNITUREORD", "PFURNITUREORDID"},
    {"PMRPPLAN", "PMRPPLANID"},
    {"PORDERS", "PORDERSID"},
    {"PORDERSSENERIO", "PORDERSSENERIOID"},
    {"PPACKAGE", "PPACKAGEID"},
    {"PPAINTPRICE", "PPAINTPRICEID"},
    {"PPROCNC", "PPROCNCID"},
    {"PPROSERIES", "PPROSERIESID"},
    {"PQCREPORT", "PQCREPORTID"},
    {"PQSUGGESTION", "PQSUGGESTIONID"},
    {"STOCKCOUNT", "STOCKCOUNTID"},
    {"TPACKAGEPRO", "TPACKAGEPROID"},
    {"BANKGUARANTEE", "BANKGUARANTEEID"},
};

const std::map<QString, QString>& cardOfColumn = cardReferences(false);

/// The movement tables whose line numbers count again in the target, by card and day.
const std::map<QString, QString> renumbered{{"ACTTRANS", "ACTID"},
                                            {"CASHTRANS", "CASHID"},
                                            {"BANKTRANS", "BANKID"},
                                            {"EXPREVTRANS", "EXPREVID"},
                                            {"STOCKTRANS", "STOCKID"}};

bool hasColumn(const sql::TableInfo& table, const QString& name) {
    for (const sql::Column& column : table.columns)
        if (column.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

class Copier {
public:
    Copier(const MovementCopy& copy, int targetPeriod) : copy(copy), targetPeriod(targetPeriod) {}

    /// Answers the rows written.
    int copyTable(const QString& table) {
        const auto info = db().tableInfo(table);
        // Tables that this database lacks, or that keep no dates, have nothing to copy from a day on.
        if (!info || !hasColumn(*info, "TRANSDATE"))
            return 0;
        const bool ofCompany = hasColumn(*info, "COMPANYID");
        const sql::Result rows = db().select("SELECT * FROM " + table + " WHERE TRANSDATE >= :START" +
                                                 (ofCompany ? " AND COMPANYID = :SOURCE" : QString()),
                                             copy.from, copy.sourceCompany);
        int written = write(table, *info, rows);
        const QString itemTable = table + "ITEM";
        const auto items = db().tableInfo(itemTable);
        if (!items || rows.rows.empty())
            return written;
        const QString key = itemKeys.contains(table) ? itemKeys.at(table) : QString("RECEIPTID");
        if (!hasColumn(*items, key) || !hasColumn(*info, key))
            return written;
        const bool itemsOfCompany = hasColumn(*items, "COMPANYID");
        // The items of the copied headers, read in one statement.
        const sql::Result lines = db().select("SELECT I.* FROM " + itemTable + " I WHERE I." + key + " IN (SELECT H." +
                                                  key + " FROM " + table + " H WHERE H.TRANSDATE >= :START" +
                                                  (ofCompany ? " AND H.COMPANYID = :SOURCE" : QString()) + ")" +
                                                  (itemsOfCompany ? " AND I.COMPANYID = :SOURCE" : QString()),
                                              copy.from, copy.sourceCompany);
        return written + write(itemTable, *items, lines);
    }

private:
    int write(const QString& table, const sql::TableInfo& info, const sql::Result& rows) {
        if (rows.rows.empty())
            return 0;
        std::vector<int> sourceColumn;
        QStringList columns;
        for (const sql::Column& column : info.columns) {
            // The server numbers the one and computes the other.
            if (column.identity || column.baseTable.isEmpty())
                continue;
            int found = -1;
            for (size_t index = 0; index < rows.columns.size(); ++index)
                if (rows.columns[index].name.compare(column.name, Qt::CaseInsensitive) == 0)
                    found = int(index);
            if (found < 0)
                continue;
            columns << column.name.toUpper();
            sourceColumn.push_back(found);
        }
        const auto renumber = renumbered.find(table);
        std::vector<Values> values;
        values.reserve(rows.rows.size());
        for (const Values& row : rows.rows) {
            Values line;
            line.reserve(columns.size());
            for (qsizetype column = 0; column < columns.size(); ++column) {
                const QString& name = columns[column];
                Value value = row[size_t(sourceColumn[size_t(column)])];
                if (name == "COMPANYID")
                    value = copy.targetCompany;
                else if (name == "CPERIODID")
                    value = targetPeriod;
                else if (const auto card = cardOfColumn.find(name);
                         card != cardOfColumn.end() && !(name == "PARENTID" && !table.contains("BANK")))
                    value = targetCard(card->second, value.toInt());
                line.push_back(std::move(value));
            }
            if (renumber != renumbered.end()) {
                const qsizetype item = columns.indexOf("ITEMNO");
                const int card = line[size_t(columns.indexOf(renumber->second))].toInt();
                const QDate day = line[size_t(columns.indexOf("TRANSDATE"))].toDate();
                line[size_t(item)] = nextItemNo(table, renumber->second, card, day);
            }
            values.push_back(std::move(line));
        }
        // The copies of another company's documents, as they stand, made as a company's data is made: none of them is
        // a document typed and saved.
        maintainDocuments({.tables = {table}, .company = copy.targetCompany},
                          [&] { db().insertRows(table, columns, values); });
        return int(values.size());
    }

    int targetCard(const QString& card, int oldId) {
        if (oldId == 0)
            return 0;
        auto& map = cards[card];
        if (map.empty()) {
            map[0] = 0;
            for (const Values& pair :
                 db().select("SELECT S." + card + "ID, (SELECT MIN(D." + card + "ID) FROM " + card +
                                 " D WHERE D.COMPANYID = :TARGET AND D." + card + "NO = S." + card + "NO) FROM " +
                                 card + " S WHERE S.COMPANYID = :SOURCE",
                             copy.targetCompany, copy.sourceCompany)
                     .rows)
                map[pair[0].toInt()] = pair[1].toInt();
        }
        const auto found = map.find(oldId);
        return found == map.end() ? 0 : found->second;
    }

    int nextItemNo(const QString& table, const QString& card, int cardId, const QDate& day) {
        auto& highest = itemNumbers[table];
        if (!seeded.contains(table)) {
            seeded.insert(table);
            for (const Values& row :
                 db().select("SELECT " + card + ", TRANSDATE, MAX(ITEMNO) FROM " + table +
                                 " WHERE COMPANYID = :TARGET AND CPERIODID = :PERIOD GROUP BY " + card + ", TRANSDATE",
                             copy.targetCompany, targetPeriod)
                     .rows)
                highest[{row[0].toInt(), row[1].toDate()}] = row[2].toInt();
        }
        return ++highest[{cardId, day}];
    }

    const MovementCopy& copy;
    int targetPeriod;
    std::map<QString, std::map<int, int>> cards;
    std::map<QString, std::map<std::pair<int, QDate>, int>> itemNumbers;
    std::set<QString> seeded;
};

int firstPeriodOf(int company) {
    return db()
        .scalar("SELECT MIN(COMPANYID) FROM COMPANY WHERE PARENTID = :COMPANY AND COMPANYTYPE = 2", company)
        .toInt();
}

} // namespace

const QStringList& copiedMovementTables() {
    static const QStringList tables =
        QString(
            "ACCRECEIPT ACTEVENTS ACTFOOD ACTPASS ACTRECEIPT ACTRECEIPTDC ACTRECEIPTDCNEW ACTRECEIPTDCOLD ACTREMTRANS "
            "ACTSTOCKDISCOUNT ACTSTOCKPRICE ACTTRANS BANKCREDIT BANKCREDITUSE BANKDIRECTION BANKGUARANTEE BANKPASS "
            "BANKPOSTRANS BANKPOSVIRMAN BANKQIMPORT BANKRECEIPT BANKTRANS BONUSTRANS BUDGET BUDGETTRANS CASHPASS "
            "CASHRECEIPT CASHTRANS CS CSRECEIPT CSRECEIPTTRANS CSTRANS KVAMOEETEEP KVAMSTOPS DCPLAN DCPLANORDERS DELIVERY "
            "DELIVERYTRANS EXPREVRECEIPT EXPREVTRANS FEXPORT FEXPORTINVOICE FIMPORT FIMPORTTRANS INVOICE INVOICEPAYSNT "
            "INVOICEPAYSNTBANK INVOICEPAYSNTCEK INVOICETRANS MSERVICEREQ MWORKORDER NOTWORKDAYS ORDERS ORDERSPROCESSTRANS "
            "ORDERSTATUSMATRIX ORDERSTRANS PARTYSALES PCOSTRECEIPTITEM PDELIVERY PDELIVERYPLAN PDELIVERYPLANTRANS "
            "PDELIVERYTRANS PFURNITUREORD PFURNITUREORDITEM PJOBORDER PJOBORDERPROT PJOBORDERPROTE PJOBORDERTRANSE "
            "PLOTMERGETOP PMANAPPROWT PMRPPLAN PNEWPRODEVENT POFFER PORDERS PORDERSPLAN PORDERSSENERIO PPACKAGE PPAINTPRICE "
            "PPERFINDEX PPORTION PPROCNC PPROSERIES PPROTECCONTT PPROTECCONTTFREQ PQCREPORT PQCUSTERRORFORM PQNEWPROJECT "
            "PQSALESERRORACTIVITY PQSALESERRORFORM PQSTOCKHISTORYD PQSTOCKTESTD PQSUGGESTION PRECEIPT PRECEIPTOT PRETOUCH "
            "PROJECTCASHINV PROLLPRO PSHIFTPROD PSHIFTTIMEDAY PSTRONGBOXTRANS PTECCONTT PTHREADROLL PUBLICRECEIPT "
            "PURCHOFFER PURCHTRANS REPORTHISTORY REQUEST REQUESTTRANS ROOTTRANS SALESOFFER SALESRECEIPT SALESTRANS SMM "
            "SMMSALES STOCKCOUNT STOCKGRADETRANS STOCKPRICELOG STOCKRECEIPT STOCKREQ STOCKREQTRANS STOCKRESERVE "
            "STOCKRESERVETRANS STOCKSCALES STOCKSCALESTMP STOCKSERIESTRANS STOCKTRANS STOCKTRANSMATRIX STOCKTRANSREC "
            "STOCKTRANSRECTRANS STOCKVIRMAN TPACKAGEPRO TPRODUCT TPRODUCTTRANS DORVACTCONT DORVGUARANT DORVJOBPLAN DORVPRJ "
            "DORVREQ DORVSALES DORVSERIES DORVSERVICE TTHREADPACK WORKERPASS WORKERRECEIPT WORKERTRANS WORKPRO")
            .split(' ');
    return tables;
}

QStringList copyMovements(const MovementCopy& copy) {
    if (copy.sourceCompany == 0 || copy.targetCompany == 0)
        throw Error("Şirket Seçimi Yapmadınız");
    if (copy.sourceCompany == copy.targetCompany)
        throw Error("İki Şirket Aynı Olamaz.");
    if (!copy.from.isValid())
        throw Error("Hareket Başlangıç Tarihini Giriniz");
    const int targetPeriod = firstPeriodOf(copy.targetCompany);
    if (targetPeriod == 0)
        throw Error("Hedef şirketin dönemi yok.");
    lockBooks();
    // Copied rows keep their ids and get new line numbers, so a second copy would double the movements.
    if (db().scalar("SELECT COUNT(*) FROM COMTRANSIDVALUE WHERE TBLNAME = :TABLE AND SENDCOMPANYID = :SOURCE AND "
                    "TRANSFERCOMPANYID = :TARGET",
                    CopyRegister, copy.sourceCompany, copy.targetCompany)
            .toInt() > 0)
        throw Error("Bu şirketin hareketleri hedef şirkete daha önce aktarılmış; ikinci kez aktarılamaz.");
    Copier copier(copy, targetPeriod);
    QStringList written;
    const QStringList& tables = copiedMovementTables();
    for (qsizetype index = 0; index < tables.size(); ++index) {
        const QString& table = tables[index];
        if (copy.progress)
            copy.progress(table, int(index), int(tables.size()));
        if (table == "DCPLAN") {
            if (db().tableInfo(table)) {
                const int moved = db().execute("UPDATE DCPLAN SET COMPANYID = :TARGET WHERE COMPANYID = :SOURCE",
                                               copy.targetCompany, copy.sourceCompany);
                if (moved > 0)
                    written << QString("DCPLAN: %1 taşındı").arg(moved);
            }
            continue;
        }
        // An item table that the list names too came along with its headers.
        if (table.endsWith("ITEM") && tables.contains(table.chopped(4)))
            continue;
        if (const int rows = copier.copyTable(table); rows > 0)
            written << QString("%1: %2").arg(table).arg(rows);
    }
    db().execute("INSERT INTO COMTRANSIDVALUE (TBLNAME, FLDNAME, SENDCOMPANYID, SENDID, TRANSFERCOMPANYID, TRANSFERID, "
                 "TRANSTYPE) VALUES (:TABLE, 'TRANSDATE', :SOURCE, :DAY, :TARGET, 0, 0)",
                 CopyRegister, copy.sourceCompany, int(QDate(1899, 12, 30).daysTo(copy.from)), copy.targetCompany);
    return written;
}

} // namespace kavrel
