#include "platform/data/document_writes.h"

#include "platform/data/database.h"
#include "platform/sql/connection.h"

#include <QHash>
#include <QScopedValueRollback>
#include <QSet>

namespace kavrel {
namespace {

thread_local int openWritings = 0;
/// The documents' tables of the maintenance open on the thread, by their bare names; null outside one.
thread_local const QSet<QString>* maintainedTables = nullptr;

/// The documents whose lines are not their header's table with ITEM after it, by their header.
const QHash<QString, QString> linesOfOwnName{{"PRECEIPTOT", "PRECEIPTOM"}};

QString bareName(const QString& table) {
    QString name = table.trimmed().toUpper();
    if (const qsizetype dot = name.lastIndexOf('.'); dot >= 0)
        name = name.mid(dot + 1);
    if (name.startsWith('[') && name.endsWith(']'))
        name = name.mid(1, name.size() - 2);
    return name;
}

void refuse(const QString& table) {
    if (isDocumentTable(table))
        throw WriteOutsideDocumentSave(
            QString("%1 tablosuna evrakın kaydı ya da geri alınması dışında yazılamaz.").arg(table));
}

/// The headers of the documents that the save writes; each one's lines are its name with ITEM after it, but for those
/// of `linesOfOwnName`.
const QStringList& documentHeaders() {
    static const QStringList headers{// the item documents
                                     "INVOICE", "DELIVERY", "ORDERS", "SALESOFFER", "PURCHOFFER", "REQUEST", "STOCKREQ",
                                     "STOCKRECEIPT", "STOCKTRANSREC", "MUSTAHSIL", "PARTYSALES",
                                     // the slips and vouchers
                                     "ACCRECEIPT", "EXPREVRECEIPT", "ACTRECEIPT", "BANKRECEIPT", "CASHRECEIPT",
                                     "CSRECEIPT", "WORKERRECEIPT", "WORKPRO", "FIXTURERECEIPT", "FIMPORT", "FEXPORT",
                                     "BANKDIRECTION",
                                     // production's deliveries and packages
                                     "PDELIVERY", "PPACKAGE",
                                     // production's receipts
                                     "PRECEIPTOT"};
    return headers;
}

} // namespace

DocumentWriting::DocumentWriting() { ++openWritings; }

DocumentWriting::~DocumentWriting() { --openWritings; }

bool DocumentWriting::isOpen() { return openWritings > 0; }

QString documentLinesTableOf(const QString& header) {
    const QString name = bareName(header);
    return linesOfOwnName.value(name, name + "ITEM");
}

bool isDocumentTable(const QString& table) {
    static const QSet<QString> headers(documentHeaders().begin(), documentHeaders().end());
    QString name = bareName(table);
    if (!linesOfOwnName.key(name).isEmpty())
        return true;
    if (name.endsWith("ITEM"))
        name.chop(4);
    return headers.contains(name);
}

QStringList documentTables() {
    QStringList tables;
    for (const QString& header : documentHeaders())
        tables << header << documentLinesTableOf(header);
    return tables;
}

void maintainDocuments(const DocumentMaintenance& maintenance, sql::Connection& connection,
                       const std::function<void()>& write) {
    if (connection.transactionCount() == 0)
        throw Error("Evraklar ancak bir işlemin içinde düzenlenebilir.");
    if (maintenance.company > 0)
        // The lock of the company's books, by the name that the save takes it by.
        connection.lockUntilCommit(QString::number(maintenance.company) + "/BOOKS");
    QSet<QString> tables;
    for (const QString& table : maintenance.tables)
        tables.insert(bareName(table));
    // A maintenance inside another writes the tables of both.
    if (maintainedTables)
        tables.unite(*maintainedTables);
    const QScopedValueRollback open(maintainedTables, static_cast<const QSet<QString>*>(&tables));
    write();
}

void maintainDocuments(const DocumentMaintenance& maintenance, const std::function<void()>& write) {
    maintainDocuments(maintenance, db(), write);
}

void guardDocumentWrites(bool on) {
    sql::checkWritesWith(on ? [] {
        if (openWritings > 0)
            return sql::WriteCheck();
        if (!maintainedTables)
            return sql::WriteCheck(refuse);
        // A write held back keeps the tables of the moment that it was handed over.
        return sql::WriteCheck([tables = *maintainedTables](const QString& table) {
            if (!tables.contains(bareName(table)))
                refuse(table);
        });
    }
                            : std::function<sql::WriteCheck()>());
}

} // namespace kavrel
