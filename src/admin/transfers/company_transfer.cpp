#include "admin/transfers/company_transfer.h"

#include "admin/transfers/card_references.h"

#include "core/data/keys.h"
#include "core/data/user_tables.h"
#include "core/log/log.h"
#include "platform/data/database.h"
#include "platform/sql/connection.h"
#include "platform/sql/error.h"

#include <set>

namespace kavrel {
namespace {

using Row = std::map<QString, Value>;

const QStringList items{"Stok Kartları",
                        "Cari Kartlar",
                        "Banka Kartları",
                        "Kasa Kartları",
                        "Gelir Gider Kartları",
                        "Üretim Tanımları",
                        "Üretim Kalite Kontrol Tanımları",
                        "Üretim Ürün Ağaçları",
                        "Proje Tanımları",
                        "Ürün Konfigüratörü",
                        "Bakım Tanımları",
                        "Personel Cari Kartları",
                        "Müşteri İlişkileri Müşteri Kartı",
                        "Sipariş Konfigüratör Ağaç",
                        "BütçeTanmları",
                        "DepartmanTanmları",
                        "DönemTanmları"};
constexpr int FirstUnticked = 11, Disabled = 13;

const std::map<QString, QString>& cardOfColumn = cardReferences(true);

const QStringList zeroTotals{"DEBIT",  "CREDIT", "CURRDEBIT", "CURRCREDIT", "REMTOTAL", "CURRREMTOTAL", "QREM",
                             "QENTRY", "QEXIT",  "QDEPOT",    "QTYREM",     "QRESERVE", "QRESERVE2",    "QRESERVE3"};

/// A step of an item's plan.
struct Step {
    enum Kind { Key, Main, Dependent, UserFields, Cards, After, Tables, Clear, Sql, LinkStocks, LinkBanks } kind;
    QStringList names = {};
};

struct Plan {
    QString guard;
    std::vector<Step> steps;
};

const std::vector<Plan>& plans() {
    using enum Step::Kind;
    static const std::vector<Plan> all{
        {"STOCK",
         {{Key, {"STOCKID"}},
          {Main, {"STOCK"}},
          {Dependent,
           {"STOCKALTER", "STOCKBARCODES", "STOCKCARDACC", "STOCKGRADE", "STOCKMIXEDPACKAGE", "STOCKCATEGORY",
            "STOCKCATEGORYS", "STOCKPICTURE", "STOCKPRICE", "STOCKUNITS", "STOCKTECPARAM", "STOCKDEPARTMAN"}},
          {UserFields, {"USRVE_STOCK", "301"}},
          {Cards},
          {After,
           {"STOCKGRADEDEF", "STOCKPACKAGE", "STOCKPACKAGESTOCK", "STOCKPACKAGES", "STOCKPRICETYPE", "STOCKUNIT",
            "STOCKUNITDEF", "DEPOT", "MATRIX", "MATRIXITEM", "STOCKMATRIX", "STOCKMATRIXACCESS", "GTYPE",
            "STOREHOUSE"}}}},
        {"ACT",
         {{Sql,
           {"DELETE FROM ACTSTOCKCONT WHERE STOCKID NOT IN (SELECT STOCKID FROM STOCK WHERE COMPANYID = :SOURCE) AND "
            "COMPANYID = :SOURCE"}},
          {Tables, {"GLBVAT"}},
          {Key, {"ACTID"}},
          {Main, {"ACT"}},
          {Dependent,
           {"GLBADDRESS", "ACTBANK", "ACTMATRIX", "ACTPICTURE", "ACTSTOCKCONT", "ACTSTOCKCONTGP", "ACTCONTACTS",
            "ACTEVENTS", "ACTVISIT", "ACTSTOCKMATRIX", "GROUPCODEDISCOUNT"}},
          {UserFields, {"USRVE_ACT", "401"}},
          {Cards},
          {LinkStocks}}},
        {"BANK",
         {{Main, {"BANK"}},
          {Key, {"BANKID"}},
          {Dependent, {"BANKPOSINFO", "BANKPOS", "BANKPOSITEM", "CSBOOK"}},
          {UserFields, {"USRVE_BANK", "601"}},
          {Cards},
          {LinkBanks}}},
        {"CASH",
         {{Main, {"CASH"}},
          {Key, {"CASHID"}},
          {UserFields, {"USRVE_CASH", "701"}},
          {Cards},
          {After,
           {"SUBE", "YAZARKASA", "KASIYERYETKI", "TERAZITANIMLARI", "SUBEUSERS", "PUANTANIM", "POSTAKSITTUS",
            "POSYEMEKCEKTUS", "POSKREDITUS", "POSETIKETTUS"}}}},
        {"EXPREV", {{Main, {"EXPREV"}}, {Key, {"EXPREVID"}}, {UserFields, {"USRVE_EXPREV", "801"}}, {Cards}}},
        {"PSTOPCAUSE",
         {{Tables,
           {"PWORKCENTER", "PWORKSTATION", "PEQUIPMENT", "PEQUIPMENTPRO", "PEQUIPMENTWS", "PPROCESS", "PROUTE",
            "PROUTEITEM"}},
          {Key, {"PSTOPCAUSEID"}},
          {Sql, {"DELETE FROM PSTOPCAUSE WHERE COMPANYID = :TARGET"}},
          {Tables, {"PSTOPCAUSE"}},
          {Clear}}},
        {"PCONTDEF",
         {{Key, {"PCONTDEFID"}},
          {Tables, {"PCONTDEF"}},
          {Clear},
          {Tables,
           {"PCONTDEFITEM", "PINPCONTDEF", "PINPCONTDEFSTA", "PCONTDEVICE", "PCONTDEVICECALIB", "PCONTDEVTYPE",
            "PCONTTYPE", "PERRORS", "PMATENTRYERROR"}}}},
        {"PPROTREEOPENTOP",
         {{Clear},
          {Tables,
           {"PPROTREEOPENTOP", "PPROTREEOPEN", "PPROTREEOPENWS", "PPROTREEEQUIPMENT", "PPROTREEOPENOPROD",
            "PPROTREEOPENTASK", "PPROTREEOPENSTOCK", "PPROTREEOPENTOPREV", "PTREEOPCOST"}}}},
        {"PROJECT", {{Key, {"PROJECTID"}}, {Tables, {"PROJECT"}}, {Clear}, {Tables, {"PROJECTCASHINV"}}}},
        {"PPROCONF",
         {{Key, {"PPROCONFID"}},
          {Tables, {"PPROCONF"}},
          {Clear},
          {Tables,
           {"PPROCONFITEM", "PPROCONFWS", "PPROCONFOPSPROCESS", "PPROCONFOPSPRODSTOCK", "PPROCONFOPSSTOCK",
            "PPROCONFOPSPRO", "PPROCONFOPSPROST", "PPROCONFOPSPROREL"}}}},
        {"MUNIT",
         {{Tables, {"MWORKGROUP", "MAINTENANCETYPE"}},
          {Key, {"MUNITID"}},
          {Tables, {"MUNIT"}},
          {Clear},
          {Tables, {"MEMPLOYEE", "MDIRECTIONS", "MDIRECTIONSITEM", "MERRORS"}}}},
        {"WORKER", {{Main, {"WORKER"}}, {Key, {"WORKERID"}}, {UserFields, {"USRVE_WORKER", "701"}}, {Cards}}},
        {"CRMCONTACTS",
         {{Main, {"CRMCONTACTS"}}, {Key, {"CRMCONTACTSID"}}, {UserFields, {"USRVE_CRMCONTACTS", "2501"}}, {Cards}}},
        {{}, {}},
        {"BUDGET", {{Clear}, {Tables, {"BUDGET", "BUDGETITEM", "BUDGETPERIOD", "BUDGETTRANS"}}}},
        {"DEPARTMAN", {{Key, {"DEPARTMANID"}}, {Tables, {"DEPARTMAN"}}}},
        {"GLBPERIOD", {{Clear}, {Tables, {"GLBPERIOD"}}}},
    };
    return all;
}

/// The columns that a copy writes: a computed one, which the server keeps, is none of them.
QStringList columnsOf(const QString& table) {
    QStringList names;
    if (const auto info = db().tableInfo(table))
        for (const sql::Column& column : info->columns)
            if (!column.baseTable.isEmpty())
                names << column.name.toUpper();
    return names;
}

} // namespace

const QStringList& transferItems() { return items; }
bool transferItemTicked(int item) { return item < FirstUnticked; }
bool transferItemEnabled(int item) { return item != Disabled; }

struct CompanyTransfer::Engine {
    int source, target;
    bool onlyActive;
    TransferListener& listener;
    QString keyField, mainTable;
    int currentKey = 0;
    QString sourceUserTable, detailUserTable, targetUserTable;
    QStringList dependents;
    std::map<int, int> keyMap;
    std::map<QString, std::map<int, int>> cardMaps;
    Row mainSource;    ///< the main card being copied, for its dependent user fields
    QString statement; ///< that read the rows being copied, for a failure's message

    /// The target's card with the number of the source's card `id`; 0 for none.
    int HedefKartId(const QString& kind, int id) {
        if (id == 0)
            return 0;
        // Cards of the kind being copied appear as they are copied, so their kind is not kept.
        if (kind == mainTable)
            return db()
                .scalar("SELECT MIN(A." + kind + "ID) FROM " + kind + " A, " + kind +
                            " B WHERE A.COMPANYID = :TARGET "
                            "AND A." +
                            kind + "NO = B." + kind + "NO AND B.COMPANYID = :SOURCE AND B." + kind + "ID = :ID",
                        target, source, id)
                .toInt();
        auto& map = cardMaps[kind];
        if (map.empty()) {
            map[0] = 0;
            for (const Values& pair :
                 db().select("SELECT B." + kind + "ID, (SELECT MIN(A." + kind + "ID) FROM " + kind + " A WHERE " +
                                 "A.COMPANYID = :TARGET AND A." + kind + "NO = B." + kind + "NO) FROM " + kind +
                                 " B WHERE B.COMPANYID = :SOURCE",
                             target, source)
                     .rows)
                map[pair[0].toInt()] = pair[1].toInt();
        }
        const auto found = map.find(id);
        return found == map.end() ? 0 : found->second;
    }

    void registerKey(const QString& table, const QString& field, const Value& sent, const Value& transferred) {
        db().execute("INSERT INTO COMTRANSIDVALUE (TBLNAME, FLDNAME, SENDCOMPANYID, SENDID, TRANSFERCOMPANYID, "
                     "TRANSFERID, TRANSTYPE) VALUES (:TABLE, :FIELD, :SOURCE, :SENT, :TARGET, :TRANSFERRED, 0)",
                     table, field, source, sent, target, transferred);
    }

    /// Copies one row of `table`, as the rules for all copies say. Skips it when its key is in the target already.
    void KayitAktar(const QString& table, const sql::Result& result, const Values& values, bool recordMap) {
        const QStringList targetColumns = columnsOf(table);
        Row row;
        for (size_t column = 0; column < result.columns.size(); ++column) {
            const QString name = result.columns[column].name.toUpper();
            if (!targetColumns.contains(name))
                continue;
            Value value = values[column];
            const auto card = cardOfColumn.find(name);
            if (card != cardOfColumn.end() && name != table + "ID" &&
                !(name == "PARENTID" && !table.contains("BANK"))) {
                value = HedefKartId(card->second, value.toInt());
                if (name == "STOCKIDOTHER" && value.toInt() == 0)
                    return;
            }
            row[name] = value;
        }
        const Row sourceRow = row;
        if (targetColumns.contains("COMPANYID"))
            row["COMPANYID"] = target;
        if (targetColumns.contains("STOCKID") && table != "PPROTREEOPENTOP" && row["STOCKID"].isNull())
            row["STOCKID"] = values[size_t(result.indexOf("STOCKID"))];
        if (!keyField.isEmpty() && targetColumns.contains(keyField))
            row[keyField] = currentKey;
        if (table == "GLBADDRESS" && row.contains("CARDID"))
            row["CARDID"] = HedefKartId("ACT", row["CARDID"].toInt());
        for (const QString& total : zeroTotals)
            if (targetColumns.contains(total))
                row[total] = 0;
        if (targetColumns.contains("REMTYPE"))
            row["REMTYPE"] = 0;
        if (table == "PPROTREEOPEN" && row.contains("PPROTREEIDMATTOP") && row["PPROTREEIDMATTOP"].toInt() == 0) {
            row["PPROTREEIDMATTOP"] = row["PPROTREEIDMAT"];
            row["PPROTREEIDMATITEMIDTOP"] = row["PPROTREEIDMATITEMID"];
        }
        if (alreadyThere(table, row))
            return;
        try {
            QStringList columns;
            Values line;
            for (const auto& [name, value] : row) {
                columns << name;
                line.push_back(value);
            }
            db().insertRows(table, columns, {line});
        } catch (const Error& error) {
            WriteLog("ExKayAt0012 : " + error.message());
            if (!listener.goOnWithout("Hata : " + error.message() + "\rSql Bilgisi : " + statement))
                throw;
            return;
        }
        if (table == "PPROTREEOPENTOP")
            registerKey(table, "PPROTREEID", values[size_t(result.indexOf("PPROTREEID"))], row["PPROTREEID"]);
        if (recordMap && !keyField.isEmpty() && row.contains(keyField))
            registerKey(table, keyField, sourceRow.contains(keyField) ? sourceRow.at(keyField) : Value(),
                        row[keyField]);
    }

    /// Whether the target has a row with this one's key, as definitions that every new company gets.
    bool alreadyThere(const QString& table, const Row& row) {
        const auto info = db().tableInfo(table);
        if (!info || info->primaryKey.isEmpty())
            return false;
        QStringList conditions;
        Values keys;
        for (const QString& column : info->primaryKey) {
            const auto value = row.find(column.toUpper());
            if (value == row.end() || value->second.isNull())
                return false;
            conditions << column + " = :K" + QString::number(keys.size());
            keys.push_back(value->second);
        }
        return db().run("SELECT COUNT(*) FROM " + table + " WHERE " + conditions.join(" AND "), keys)
                   .results.front()
                   .rows.front()[0]
                   .toInt() > 0;
    }

    QString activeCondition(const QString& table) {
        return onlyActive && columnsOf(table).contains("STATUS") && table != "GLBADDRESS"
                   ? QString(" AND ISNULL(STATUS, 0) = 2")
                   : QString();
    }

    /// A whole table of definitions.
    void TabloAktar(const QString& table, bool recordMap) {
        const QStringList columns = columnsOf(table);
        if (columns.isEmpty() || !columns.contains("COMPANYID"))
            return; // tables that all companies share need no copy
        QString select = "SELECT * FROM " + table + " WHERE COMPANYID = :SOURCE" + activeCondition(table);
        if (table == "PPROTREEOPEN" || table == "PPROTREEOPENWS")
            select += " AND PPROTREEID IN (SELECT PPROTREEID FROM PPROTREEOPENTOP WHERE COMPANYID = :SOURCE AND "
                      "TREETYPE <> 1)";
        if (table == "PPROTREEOPENTOP")
            select += " AND STATUS = 2 AND TREETYPE <> 1";
        if (onlyActive && table == "PPROTREEOPEN")
            select += " AND PPROTREEID IN (SELECT PPROTREEID FROM PPROTREEOPENTOP WHERE COMPANYID = :SOURCE AND "
                      "STATUS = 2)";
        if (table == "DEPARTMAN")
            select += " AND NOT DEPARTMANID IN (SELECT DEPARTMANID FROM DEPARTMAN WHERE COMPANYID = :TARGET)";
        statement = select;
        const sql::Result rows = db().run(select, {source, target}).results.front();
        listener.progress('\'' + table + "' Dosyası Aktarılıyor. Kayıt Sayısı: " + QString::number(rows.rows.size()), 0,
                          int(rows.rows.size()));
        const int key = keyField.isEmpty() ? -1 : [&] {
            for (size_t column = 0; column < rows.columns.size(); ++column)
                if (rows.columns[column].name.compare(keyField, Qt::CaseInsensitive) == 0)
                    return int(column);
            return -1;
        }();
        for (size_t index = 0; index < rows.rows.size(); ++index) {
            if (key >= 0)
                currentKey = rows.rows[index][size_t(key)].toInt();
            KayitAktar(table, rows, rows.rows[index], recordMap);
            listener.progress({}, int(index) + 1, int(rows.rows.size()));
        }
        listener.progress(table + "Aktarıldı.", int(rows.rows.size()), int(rows.rows.size()));
    }

    void KartAktar(int item) {
        try {
            copyMainCards();
        } catch (const Error& error) {
            WriteLog(QString("ExVa0001 : CaseNum : %1 ").arg(item) + error.message());
            throw;
        }
        for (qsizetype index = 0; index < dependents.size(); ++index) {
            try {
                BagliTabloAktar(dependents[index]);
            } catch (const Error& error) {
                WriteLog(QString("ExVa0002 : CaseNum : %1 TableList[%2] %3 \r\n")
                             .arg(item)
                             .arg(index)
                             .arg(dependents[index]) +
                         error.message());
                throw;
            }
        }
    }

    void copyMainCards() {
        db().execute("DELETE FROM COMTRANSIDVALUE WHERE TBLNAME = :TABLE AND SENDCOMPANYID = :SOURCE AND "
                     "TRANSFERCOMPANYID = :TARGET",
                     mainTable, source, target);
        currentKey = GetMaxId(mainTable, keyField);
        statement = "SELECT * FROM " + mainTable + " WHERE COMPANYID = :SOURCE" + activeCondition(mainTable) +
                    " ORDER BY " + keyField;
        const sql::Result cards = db().run(statement, {source}).results.front();
        listener.progress('\'' + mainTable +
                              "' Dosyası Aktarılıyor. Kayıt Sayısı:" + QString::number(cards.rows.size()),
                          0, int(cards.rows.size()));
        const int key = cards.indexOf(keyField);
        for (size_t index = 0; index < cards.rows.size(); ++index) {
            ++currentKey;
            keyMap[cards.rows[index][size_t(key)].toInt()] = currentKey;
            KayitAktar(mainTable, cards, cards.rows[index], true);
            listener.progress({}, int(index) + 1, int(cards.rows.size()));
        }
        // A card counts up from the allocated key: the counter learns of the highest.
        if (!cards.rows.empty())
            GetMaxId(mainTable, keyField);
    }

    void BagliTabloAktar(const QString& table) {
        const QStringList columns = columnsOf(table);
        if (columns.isEmpty())
            return;
        QString select;
        if (table.startsWith("USRVE_")) {
            const QString from = table.contains("DTL_") ? detailUserTable : sourceUserTable;
            select = "SELECT A.* FROM " + from + " A INNER JOIN " + mainTable + " B ON A." + keyField + " = B." +
                     keyField + " WHERE B.COMPANYID = :SOURCE";
        } else if (columns.contains("COMPANYID")) {
            select = "SELECT * FROM " + table + " WHERE COMPANYID = :SOURCE" + activeCondition(table);
        } else {
            return;
        }
        statement = select;
        const sql::Result rows = db().run(select, {source}).results.front();
        listener.progress('\'' + table + "' Dosyası Aktarılıyor. Kayıt Sayısı: " + QString::number(rows.rows.size()), 0,
                          int(rows.rows.size()));
        int key = -1;
        for (size_t column = 0; column < rows.columns.size(); ++column)
            if (rows.columns[column].name.compare(keyField, Qt::CaseInsensitive) == 0)
                key = int(column);
        for (size_t index = 0; index < rows.rows.size(); ++index) {
            currentKey = 0;
            if (key >= 0) {
                const auto mapped = keyMap.find(rows.rows[index][size_t(key)].toInt());
                if (mapped == keyMap.end())
                    continue; // of a card that was not copied
                currentKey = mapped->second;
            }
            KayitAktar(table, rows, rows.rows[index], false);
        }
        if (table == "STOCKTECPARAM")
            TeknikParametreAktar();
        listener.progress('\'' + table + "' Dosyası Aktarıldı ", int(rows.rows.size()), int(rows.rows.size()));
    }

    /// Copied stocks that have no technical parameters yet take those of their source.
    void TeknikParametreAktar() {
        QStringList columns = columnsOf("STOCKTECPARAM");
        if (columns.size() < 2)
            return;
        columns.removeFirst();
        db().execute("INSERT INTO STOCKTECPARAM SELECT B.TRANSFERID, A." + columns.join(", A.") +
                         " FROM STOCKTECPARAM A, COMTRANSIDVALUE B WHERE B.TBLNAME = 'STOCK' AND B.SENDCOMPANYID = "
                         ":SOURCE AND B.TRANSFERCOMPANYID = :TARGET AND B.SENDID = A.STOCKID AND B.TRANSFERID NOT IN "
                         "(SELECT STOCKID FROM STOCKTECPARAM)",
                     source, target);
    }

    void UsrveTablosuHazirla(const QString& prefix, const QString& formCode) {
        sourceUserTable = prefix + "_" + formCode + "_" + QString::number(source);
        detailUserTable = prefix + "DTL_" + formCode;
        targetUserTable = prefix + "_" + formCode + "_" + QString::number(target);
        if (db().tableInfo(sourceUserTable) && FirmaTanimliTabloOlustur(sourceUserTable, targetUserTable))
            dependents << targetUserTable;
        if (db().tableInfo(detailUserTable))
            dependents << detailUserTable;
    }

    /// Copied stocks name the target's supplier or customer account of the number that their source names.
    void StokCariBagla(const QString& side) {
        db().execute(
            "UPDATE STOCK SET ACTID" + side +
                " = A.ACTID FROM STOCK INNER JOIN (SELECT S.STOCKNO, "
                "C.ACTNO FROM STOCK S JOIN ACT C ON C.COMPANYID = S.COMPANYID AND C.ACTID = S.ACTID" +
                side +
                " WHERE S.COMPANYID = :SOURCE) E ON E.STOCKNO = STOCK.STOCKNO INNER JOIN ACT A ON A.COMPANYID = "
                "STOCK.COMPANYID AND A.ACTNO = E.ACTNO WHERE STOCK.COMPANYID = :TARGET",
            source, target);
    }

    /// Banks name the target's parents and bills of the numbers that their sources name.
    void linkBanks() {
        for (const QString column : {"PARENTBILLID", "PARENTID"})
            db().execute(
                "UPDATE BANK SET " + column +
                    " = Y.BANKID FROM BANK INNER JOIN (SELECT A.BANKNO, "
                    "P.BANKNO AS PARENTNO FROM BANK A JOIN BANK P ON P.COMPANYID = A.COMPANYID AND P.BANKID = A." +
                    column +
                    " WHERE A.COMPANYID = :SOURCE) X ON X.BANKNO = BANK.BANKNO INNER JOIN BANK Y ON "
                    "Y.COMPANYID = BANK.COMPANYID AND Y.BANKNO = X.PARENTNO WHERE BANK.COMPANYID = "
                    ":TARGET",
                source, target);
    }
};

CompanyTransfer::CompanyTransfer(int sourceCompany, int targetCompany, bool onlyActive, TransferListener& listener)
    : engine(new Engine{
          .source = sourceCompany, .target = targetCompany, .onlyActive = onlyActive, .listener = listener}) {
    if (sourceCompany == 0 || targetCompany == 0)
        throw Error("Şirket Seçimi Yapılmalı");
    if (sourceCompany == targetCompany)
        throw Error("İki Şirket Aynı Olamaz.");
}

CompanyTransfer::~CompanyTransfer() = default;

bool CompanyTransfer::transfer(int item) {
    const Plan& plan = plans().at(size_t(item));
    Engine& e = *engine;
    e.dependents.clear();
    e.keyMap.clear();
    e.cardMaps.clear();
    if (plan.guard.isEmpty())
        return true;
    // What an earlier transfer into this target copied is not copied again.
    if (db().scalar("SELECT COUNT(*) FROM COMTRANSIDVALUE WHERE TBLNAME = :TABLE AND TRANSFERCOMPANYID = :TARGET",
                    plan.guard, e.target)
            .toInt() > 0)
        return false;
    for (const Step& step : plan.steps) {
        switch (step.kind) {
        case Step::Key:
            e.keyField = step.names.front();
            break;
        case Step::Main:
            e.mainTable = step.names.front();
            break;
        case Step::Dependent:
            e.dependents << step.names;
            break;
        case Step::UserFields:
            e.UsrveTablosuHazirla(step.names[0], step.names[1]);
            break;
        case Step::Cards:
            e.KartAktar(item);
            break;
        case Step::After:
            for (const QString& table : step.names)
                e.BagliTabloAktar(table);
            break;
        case Step::Tables:
            for (const QString& table : step.names)
                e.TabloAktar(table, true);
            break;
        case Step::Clear:
            e.keyField.clear();
            break;
        case Step::Sql:
            db().run(step.names.front(),
                     sql::parameterNames(step.names.front()).contains("TARGET") ? Values{e.target} : Values{e.source});
            break;
        case Step::LinkStocks:
            e.StokCariBagla("SUPPLIER");
            e.StokCariBagla("CUSTOMER");
            break;
        case Step::LinkBanks:
            e.linkBanks();
            break;
        }
    }
    // Items whose tables keep no keys would otherwise be copied again by the next transfer.
    if (db().scalar("SELECT COUNT(*) FROM COMTRANSIDVALUE WHERE TBLNAME = :TABLE AND TRANSFERCOMPANYID = :TARGET",
                    plan.guard, e.target)
            .toInt() == 0)
        e.registerKey(plan.guard, "AKTARIM", 0, 0);
    return true;
}

} // namespace kavrel
