#include "platform/data/document_writes.h"

#include "platform/sql/connection.h"

#include <QHash>
#include <QSet>

namespace kavrel {
namespace {

thread_local int openWritings = 0;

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

} // namespace

DocumentWriting::DocumentWriting() { ++openWritings; }

DocumentWriting::~DocumentWriting() { --openWritings; }

bool DocumentWriting::isOpen() { return openWritings > 0; }

QString documentLinesTableOf(const QString& header) {
    const QString name = bareName(header);
    return linesOfOwnName.value(name, name + "ITEM");
}

bool isDocumentTable(const QString& table) {
    // Each document's lines are its header's table with ITEM after it, but for those of `linesOfOwnName`.
    static const QSet<QString> headers{// the item documents
                                       "INVOICE", "DELIVERY", "ORDERS", "SALESOFFER", "PURCHOFFER", "REQUEST",
                                       "STOCKREQ", "STOCKRECEIPT", "STOCKTRANSREC", "MUSTAHSIL", "PARTYSALES",
                                       // the slips and vouchers
                                       "ACCRECEIPT", "EXPREVRECEIPT", "ACTRECEIPT", "BANKRECEIPT", "CASHRECEIPT",
                                       "CSRECEIPT", "WORKERRECEIPT", "WORKPRO", "FIXTURERECEIPT", "FIMPORT", "FEXPORT",
                                       "BANKDIRECTION",
                                       // production's deliveries and packages
                                       "PDELIVERY", "PPACKAGE",
                                       // production's receipts
                                       "PRECEIPTOT"};
    QString name = bareName(table);
    if (!linesOfOwnName.key(name).isEmpty())
        return true;
    if (name.endsWith("ITEM"))
        name.chop(4);
    return headers.contains(name);
}

void guardDocumentWrites(bool on) {
    sql::checkWritesWith(on ? [] { return openWritings > 0 ? sql::WriteCheck() : sql::WriteCheck(refuse); }
                            : std::function<sql::WriteCheck()>());
}

} // namespace kavrel
