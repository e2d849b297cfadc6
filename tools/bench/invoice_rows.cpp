#include "tools/bench/invoice_rows.h"

#include "platform/sql/server/link.h"
#include "tools/bench/bench.h"

#include <future>

namespace kavrel::bench {
namespace {

/// The rows that one invoice has in one table.
struct Rows {
    QString name;
    QString condition;
    QStringList columns;

    QString table() const { return "dbo." + sql::quotedIdentifier(name); }
    QString source() const { return " FROM " + table() + " WHERE " + condition; }
};

std::vector<Rows> rowsOf(sql::Link& server, int invoiceId) {
    const QString own = QString(R"("RECEIPTID" = %1)").arg(invoiceId);
    const QString posted = QString(R"("ROOT" = 101 AND "ROOTID" = %1)").arg(invoiceId);
    const QString ofVoucher =
        R"("RECEIPTID" = )" +
        server.read(R"(SELECT min("RECEIPTID") FROM dbo."ACCRECEIPTITEM" WHERE )" + posted.toUtf8()).text(0);
    std::vector<Rows> all{{"INVOICE", own},
                          {"INVOICEITEM", own},
                          {"STOCKTRANS", posted},
                          {"ACTTRANS", posted},
                          {"ACCRECEIPT", ofVoucher},
                          {"ACCRECEIPTITEM", ofVoucher},
                          {"ACCRECEIPTITEMTRANS", ofVoucher}};
    for (Rows& rows : all)
        rows.columns = server
                           .read("SELECT string_agg(quote_ident(attname), ' ' ORDER BY attnum) FROM pg_attribute "
                                 "WHERE attrelid = $1::regclass AND attnum > 0 AND NOT attisdropped "
                                 "AND attgenerated = '' AND attidentity = ''",
                                 {rows.table()})
                           .text(0)
                           .split(u' ');
    return all;
}

struct Insert {
    QByteArray statement;
    sql::Arguments values;
};

void addInserts(sql::Link& server, const Rows& rows, std::vector<Insert>& inserts) {
    QStringList places;
    for (int place = 1; place <= rows.columns.size(); ++place)
        places += u'$' + QString::number(place);
    const QString columns = rows.columns.join(u',');
    const QString statement = QString("INSERT INTO %1 (%2) VALUES (%3)").arg(rows.table(), columns, places.join(u','));
    const sql::Rows found = server.read(("SELECT " + columns + rows.source()).toUtf8());
    for (int row = 0; row < found.count(); ++row) {
        Insert& insert = inserts.emplace_back(Insert{statement.toUtf8()});
        for (int column = 0; column < found.width(); ++column)
            insert.values.emplace_back(found.cell(row, column), 0);
    }
}

/// What the copy number `n` has in place of the original's value.
QString copiedValue(const Rows& rows, const QString& column, int copies, int firstStock, int stocks) {
    const QString name = QString(column).remove(u'"');
    if (name == "RECEIPTID" || name == "ROOTID")
        return "1000000 + n";
    if (name == "RECEIPTNO" || name == "ROOTNO")
        return "'G' || n";
    if (name == "TRANSDATE")
        return QString("%1 - (366 - n * 365 / %2) * interval '1 day'").arg(column).arg(copies);
    if (name == "STOCKID")
        return QString("CASE WHEN %1 > 0 THEN %2 + (%1 + n * 10) % %3 END").arg(column).arg(firstStock).arg(stocks);
    if (name == "ITEMNO" && (rows.name == "STOCKTRANS" || rows.name == "ACTTRANS"))
        return "1 + n % 30000";
    return column;
}

/// Indexes are built much faster than they are kept up.
void withoutIndexes(sql::Link& server, const QString& table, const QString& statement) {
    const sql::Rows indexes = server.read("SELECT indexrelid::regclass, pg_get_indexdef(indexrelid) FROM pg_index "
                                          "WHERE indrelid = $1::regclass AND NOT indisunique",
                                          {table});
    for (int row = 0; row < indexes.count(); ++row)
        server.script("DROP INDEX " + indexes.text(row, 0));
    server.script(statement);
    for (int row = 0; row < indexes.count(); ++row)
        server.script(indexes.text(row, 1));
}

} // namespace

struct FloorOf::Work {
    explicit Work(const sql::Address& address, int invoiceId) : server(address), tables(rowsOf(server, invoiceId)) {
        for (const Rows& rows : tables)
            addInserts(server, rows, inserts);
    }

    sql::Link server;
    const std::vector<Rows> tables;
    std::vector<Insert> inserts;
    std::vector<double> times, processor;
};

FloorOf::FloorOf(const sql::Address& address, int invoiceId) : work(std::make_unique<Work>(address, invoiceId)) {
    // The link prepares a statement when it meets it again.
    insertOnce();
    insertOnce();
    work->times.clear();
    work->processor.clear();
}

FloorOf::~FloorOf() = default;

void FloorOf::insertOnce() {
    sql::Link& server = work->server;
    for (auto rows = work->tables.rbegin(); rows != work->tables.rend(); ++rows)
        server.script("DELETE" + rows->source());
    const double ran = processorMilliseconds(server.processId());
    work->times.push_back(millisecondsOf([&] {
        server.atomically([&] {
            for (const Insert& insert : work->inserts)
                server.write(insert.statement, insert.values);
        });
    }));
    work->processor.push_back(processorMilliseconds(server.processId()) - ran);
}

Floor FloorOf::figure() const {
    return {.milliseconds = median(work->times), .processorMilliseconds = median(work->processor)};
}

void copyIntoHistory(const sql::Address& address, int invoiceId, int copies, int firstStock, int stocks) {
    sql::Link server(address);
    const auto copy = [&](const Rows& rows) {
        QStringList values;
        for (const QString& column : rows.columns)
            values += copiedValue(rows, column, copies, firstStock, stocks);
        sql::Link own(address);
        own.script("SET maintenance_work_mem = '256MB'; SET work_mem = '256MB'");
        // An open voucher's header moves no balance, and its trigger would compare each new row with all others.
        if (rows.name == "ACCRECEIPT")
            own.script("SET session_replication_role = replica");
        withoutIndexes(
            own, rows.table(),
            QString("INSERT INTO %1 (%2) SELECT %3 FROM generate_series(1, %4) n, (SELECT *%5) original")
                .arg(rows.table(), rows.columns.join(u','), values.join(u','), QString::number(copies), rows.source()));
        own.script("VACUUM ANALYZE " + rows.table());
    };
    // The triggers of a voucher's rows read its header, so those tables go in turn.
    const std::vector<Rows> tables = rowsOf(server, invoiceId);
    std::vector<std::future<void>> running;
    for (const Rows& rows : tables)
        if (rows.name.startsWith("ACCRECEIPT"))
            copy(rows);
        else
            running.push_back(std::async(std::launch::async, copy, rows));
    for (auto& each : running)
        each.get();
    server.script("CHECKPOINT");
}

} // namespace kavrel::bench
