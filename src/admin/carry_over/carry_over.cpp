#include "admin/carry_over/carry_over.h"

#include "admin/carry_over/carry_over_document.h"
#include "core/data/books_lock.h"
#include "core/data/keys.h"
#include "core/data/number_series.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/data/document_writes.h"
#include "platform/sql/connection.h"
#include "platform/sql/error.h"

#include <algorithm>

namespace kavrel::carry_over {
namespace {

constexpr auto HeaderText = "Devir İşlemlerinden Oluşturulmuştur";
constexpr auto LineText = "Önceki Yıldan Devir";
/// The register's field of a carry-over document, whose SENDID is then the source period.
constexpr auto FromPeriod = "CPERIODID";

struct Ledger {
    QString header, lines, movements, card;
};

Ledger ledgerOf(const QString& header) {
    if (header == "ACTPASS")
        return {header, "ACTPASSITEM", "ACTTRANS", "ACTID"};
    if (header == "BANKPASS")
        return {header, "BANKPASSITEM", "BANKTRANS", "BANKID"};
    if (header == "CASHPASS")
        return {header, "CASHPASSITEM", "CASHTRANS", "CASHID"};
    return {"STOCKRECEIPT", "STOCKRECEIPTITEM", "STOCKTRANS", "STOCKID"};
}

/// Runs a write of the new period's opening into `tables`: where one of them holds documents, as a maintenance of the
/// target company's documents. The opening's documents are copies of the balances and of what is open as they stand,
/// made as a company's data is made: none of them is a document typed and saved, and the administration program that
/// makes them has no save of documents.
void writeOpening(const QStringList& tables, int company, const std::function<void()>& write) {
    if (std::ranges::any_of(tables, isDocumentTable))
        maintainDocuments({.tables = tables, .company = company}, write);
    else
        write();
}

/// The values of a text's parameters, by their names.
Values byName(const QString& text, const QHash<QString, Value>& values) {
    Values ordered;
    for (const QString& name : sql::parameterNames(text))
        ordered.push_back(values.value(name.toUpper()));
    return ordered;
}

} // namespace

Periods periodsOf(int sourcePeriod, int targetPeriod, const QDate& cutOff, bool needsTargetStart) {
    if (!cutOff.isValid())
        throw Error("Tarih girilmemiş");
    if (sourcePeriod == targetPeriod)
        throw Error("Bir dönem kendisine devredilemez: bakiyeleri iki kez sayılır.");
    const auto rowOf = [](int period) {
        const sql::Result row =
            db().select("SELECT PARENTID, STARTDATE FROM COMPANY WHERE COMPANYID = :ID AND COMPANYTYPE = 2", period);
        if (row.rows.empty())
            throw Error("Eksik Seçim. Kontrol Ediniz");
        return row.rows.front();
    };
    const Values source = rowOf(sourcePeriod), target = rowOf(targetPeriod);
    if (needsTargetStart && target[1].isNull())
        throw Error("Şirketin Dönem Başlangıç Tarihini Giriniz");
    return {.KSirket = source[0].toInt(),
            .KDonem = sourcePeriod,
            .HSirket = target[0].toInt(),
            .HDonem = targetPeriod,
            .cutOff = cutOff,
            .targetStart = target[1].toDate()};
}

Run::Run(const Periods& periods, Listener& listener) : periods(periods), listener(listener) {}
Run::~Run() = default;

int Run::GetYeniKartId(const QString& TblName, int OldKartId) {
    const QString& table = TblName;
    const int oldId = OldKartId;
    if (oldId == 0)
        return 0;
    auto& map = cardMaps[table];
    if (map.empty()) {
        const sql::Result pairs = db().select("SELECT S." + table + "ID, (SELECT MIN(D." + table + "ID) FROM " + table +
                                                  " D WHERE " + "D.COMPANYID = :TARGET AND D." + table + "NO = S." +
                                                  table + "NO) FROM " + table + " S WHERE S.COMPANYID = :SOURCE",
                                              periods.HSirket, periods.KSirket);
        for (const Values& pair : pairs.rows)
            map[pair[0].toInt()] = pair[1].toInt();
        map[0] = 0;
    }
    const auto found = map.find(oldId);
    if (found != map.end() && found->second != 0)
        return found->second;
    const QString message = "Şirket: " + QString::number(periods.KSirket) + "\rTablo:" + table + '\r' + table +
                            "ID :" + QString::number(oldId) + "\rKart Bulunamadı";
    if (listener.askStop(message))
        StopProcceses = true;
    return 0;
}

double Run::GetKur(const QString& Doviz, const QDate& Tarih) {
    const QString& currency = Doviz;
    const QDate& day = Tarih;
    const auto key = std::pair{currency, day};
    if (const auto known = rates.find(key); known != rates.end())
        return known->second;
    const double found =
        db().scalar("SELECT TOP 1 CURRSELL FROM GLBCURRTRANS WHERE CURRCODE = :CODE AND CURRDATE < :AFTER "
                    "ORDER BY CURRDATE DESC",
                    currency, day.addDays(1))
            .toDouble();
    return rates[key] = found > 0 ? found : 1;
}

QString Run::SirketCurrCodeKarsilastir(int EskiSirket, int YeniSirket, const QString& CurrCode) {
    const auto currencyOf = [this](int company) {
        const auto key = std::pair{QString(), company};
        if (const auto known = companyCurrencies.find(key); known != companyCurrencies.end())
            return known->second;
        return companyCurrencies[key] =
                   db().scalar("SELECT CURRCODE FROM COMPANY WHERE COMPANYID = :ID", company).toString().trimmed();
    };
    return CurrCode.trimmed() == currencyOf(EskiSirket) ? currencyOf(YeniSirket) : CurrCode;
}

// Documents

Run::Document& Run::openDocument(const QString& header, int kind, const QDate& day) {
    const Ledger ledger = ledgerOf(header);
    auto document = std::make_unique<Document>();
    document->header = header;
    document->lineTable = ledger.lines;
    document->movementTable = ledger.movements;
    document->cardColumn = ledger.card;
    document->kind = kind;
    const int id = GetMaxId(header, "RECEIPTID");
    const QString number = nextNumber(header);
    document->head = {{"COMPANYID", periods.HSirket},
                      {"CPERIODID", periods.HDonem},
                      {"RECEIPTID", id},
                      {"RECEIPTNO", number},
                      {"DOCUMENTNO", number},
                      {"TRANSDATE", day},
                      {"STATUS", 2},
                      {"DESCRIPTION", HeaderText},
                      {"INSERTUSERID", session().UserId},
                      {"INSERTDATE", ServerNow()}};
    documents.push_back(std::move(document));
    return *documents.back();
}

Run::Row& Run::Document::addLine(Run& run, Row line) {
    const int itemNo = int(lines.size()) + 1;
    line.insert("COMPANYID", head["COMPANYID"]);
    line.insert("CPERIODID", head["CPERIODID"]);
    line.insert("RECEIPTID", head["RECEIPTID"]);
    line.insert("ITEMNO", itemNo);
    line.insert("DESCRIPTION", LineText);
    line.insert("INSERTUSERID", session().UserId);
    line.insert("INSERTDATE", head["INSERTDATE"]);
    lines.push_back(line);

    Row movement = head;
    for (auto field = line.cbegin(); field != line.cend(); ++field)
        movement.insert(field.key(), field.value());
    movement.insert("TRANSTYPE", CarryOverType);
    movement.insert("ROOT", kind);
    movement.insert("ROOTID", head["RECEIPTID"]);
    movement.insert("ROOTRECEIPTNO", head["RECEIPTNO"]);
    movement.insert("ROOTRECEIPTITEMNO", itemNo);
    const QDate day = head["TRANSDATE"].toDate();
    movement.insert("ITEMNO", run.nextItemNo(movementTable, cardColumn, line[cardColumn].toInt(), day));
    movements.push_back(std::move(movement));
    return movements.back();
}

void Run::saveDocument(Document& document) {
    lockBooks();
    insert(document.header, {document.head});
    insert(document.lineTable, document.lines);
    insert(document.movementTable, document.movements);
    insert("STOCKLOTSTRANS", document.lots);
    registerCopy(document.header, FromPeriod, periods.KDonem, document.head["RECEIPTID"].toInt(), document.kind);
}

void Run::replaceEarlierDocuments(const QString& header, const QString& movements, int kind) {
    lockBooks();
    const Ledger ledger = ledgerOf(header);
    const QString earlier = "SELECT TRANSFERID FROM COMTRANSIDVALUE WHERE TBLNAME = :TABLE AND FLDNAME = :FIELD AND "
                            "SENDCOMPANYID = :SOURCE AND SENDID = :PERIOD AND TRANSFERCOMPANYID = :TARGET AND "
                            "TRANSTYPE = :KIND AND TRANSFERID IN (SELECT RECEIPTID FROM " +
                            header + " WHERE COMPANYID = :TARGET AND CPERIODID = :TARGETPERIOD)";
    const QHash<QString, Value> keys{
        {"TABLE", header},           {"FIELD", FromPeriod}, {"SOURCE", periods.KSirket},     {"PERIOD", periods.KDonem},
        {"TARGET", periods.HSirket}, {"KIND", kind},        {"TARGETPERIOD", periods.HDonem}};
    const auto run = [&](const QString& text) { return db().run(text, byName(text, keys)).rowsAffected; };
    const auto removeFrom = [&](const QString& table, const QString& column) {
        return run("DELETE FROM " + table + " WHERE COMPANYID = :TARGET AND CPERIODID = :TARGETPERIOD AND " +
                   (column.isEmpty() ? "ROOT = :KIND AND ROOTID" : column) + " IN (" + earlier + ")");
    };
    // What an earlier run made of the opening goes as it came, with its movements.
    int replaced = 0;
    writeOpening({header, ledger.lines}, periods.HSirket, [&] {
        removeFrom(movements, {});
        if (header == "STOCKRECEIPT")
            removeFrom("STOCKLOTSTRANS", {});
        removeFrom(ledger.lines, "RECEIPTID");
        replaced = removeFrom(header, "RECEIPTID");
    });
    run("DELETE FROM COMTRANSIDVALUE WHERE TBLNAME = :TABLE AND FLDNAME = :FIELD AND SENDCOMPANYID = :SOURCE AND "
        "SENDID = :PERIOD AND TRANSFERCOMPANYID = :TARGET AND TRANSTYPE = :KIND AND TRANSFERID NOT IN "
        "(SELECT RECEIPTID FROM " +
        header + " WHERE COMPANYID = :TARGET)");
    if (replaced > 0)
        note(QString("%1: önceki devirden %2 belge yenilendi").arg(header).arg(replaced));
}

QString Run::nextNumber(const QString& header) {
    QString last;
    if (const auto known = lastNumbers.find(header); known != lastNumbers.end()) {
        last = known->second;
    } else {
        lockUntilCommit(header + "NO");
        // The longest number first: "10" follows "9", though it sorts before it.
        last = db().scalar("SELECT TOP 1 RECEIPTNO FROM " + header +
                               " WHERE COMPANYID = :C AND CPERIODID = :P ORDER BY LEN(RECEIPTNO) DESC, RECEIPTNO DESC",
                           periods.HSirket, periods.HDonem)
                   .toString()
                   .trimmed();
    }
    const QString next = last.isEmpty() ? QString("00001") : incrementedNumber(last);
    lastNumbers[header] = next;
    return next;
}

int Run::nextItemNo(const QString& movements, const QString& card, int cardId, const QDate& day) {
    const auto seeded = std::tuple{movements, 0, day};
    if (!itemNumbers.contains(seeded)) {
        itemNumbers[seeded] = 0;
        const sql::Result highest =
            db().select("SELECT " + card + ", MAX(ITEMNO) FROM " + movements +
                            " WHERE COMPANYID = :C AND CPERIODID = :P AND TRANSDATE = :DAY GROUP BY " + card,
                        periods.HSirket, periods.HDonem, day);
        for (const Values& row : highest.rows)
            itemNumbers[std::tuple{movements, row[0].toInt(), day}] = row[1].toInt();
    }
    return ++itemNumbers[std::tuple{movements, cardId, day}];
}

void Run::insert(const QString& table, const std::vector<Row>& rows) {
    if (rows.empty())
        return;
    const auto info = db().tableInfo(table);
    if (!info)
        throw Error(table + " tablosu bulunamadı.");
    // As a form's query stores a record: an empty number is 0 and an empty text is empty, so that sums add up.
    enum class Empty { Stays, Zero, Blank };
    const auto emptyOf = [](sql::DataType type) {
        using sql::DataType;
        switch (type) {
        case DataType::Bit:
        case DataType::TinyInt:
        case DataType::SmallInt:
        case DataType::Int:
        case DataType::BigInt:
        case DataType::Decimal:
        case DataType::Money:
        case DataType::Real:
        case DataType::Float:
            return Empty::Zero;
        case DataType::Char:
        case DataType::VarChar:
        case DataType::NChar:
        case DataType::NVarChar:
            return Empty::Blank;
        default:
            return Empty::Stays;
        }
    };
    QStringList columns;
    std::vector<Empty> empties;
    for (const sql::Column& column : info->columns) {
        if (column.identity)
            continue;
        columns << column.name.toUpper();
        empties.push_back(emptyOf(column.type));
    }
    std::vector<Values> values;
    values.reserve(rows.size());
    for (const Row& row : rows) {
        Values line;
        line.reserve(columns.size());
        for (qsizetype column = 0; column < columns.size(); ++column) {
            Value value = row.value(columns[column]);
            if (value.isNull() && empties[size_t(column)] == Empty::Zero)
                value = 0;
            else if (value.isNull() && empties[size_t(column)] == Empty::Blank)
                value = QString();
            line.push_back(std::move(value));
        }
        values.push_back(std::move(line));
    }
    writeOpening({table}, periods.HSirket, [&] { db().insertRows(table, columns, values); });
}

QString notAnOwnOpening(const QString& alias, const QString& header) {
    const QString column = alias.isEmpty() ? QString() : alias + ".";
    return QString(" AND NOT (ISNULL(%1TRANSTYPE, 0) = %2 AND %1ROOTID IN (SELECT O.TRANSFERID FROM COMTRANSIDVALUE O "
                   "WHERE O.TBLNAME = '%3' AND O.FLDNAME = '%4' AND O.TRANSTYPE = ISNULL(%1ROOT, 0) AND "
                   "O.SENDCOMPANYID = %1COMPANYID AND O.TRANSFERCOMPANYID = %1COMPANYID))")
        .arg(column)
        .arg(CarryOverType)
        .arg(header, FromPeriod);
}

bool Run::registered(const QString& table, int sourceId, int kind) {
    return db().scalar("SELECT COUNT(*) FROM COMTRANSIDVALUE WHERE TBLNAME = :TABLE AND SENDCOMPANYID = :SOURCE AND "
                       "TRANSFERCOMPANYID = :TARGET AND SENDID = :ID AND TRANSTYPE = :KIND",
                       table, periods.KSirket, periods.HSirket, sourceId, kind)
               .toInt() != 0;
}

void Run::registerCopy(const QString& table, const QString& field, int sourceId, int targetId, int kind) {
    db().execute("INSERT INTO COMTRANSIDVALUE (TBLNAME, FLDNAME, SENDCOMPANYID, SENDID, TRANSFERCOMPANYID, TRANSFERID, "
                 "TRANSTYPE) VALUES (:TABLE, :FIELD, :SOURCE, :SENDID, :TARGET, :TRANSFERID, :KIND)",
                 table, field, periods.KSirket, sourceId, periods.HSirket, targetId, kind);
}

} // namespace kavrel::carry_over
