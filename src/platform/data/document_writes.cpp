#include "platform/data/document_writes.h"

#include "platform/sql/connection.h"

#include <QSet>

namespace kavrel {
namespace {

thread_local int openWritings = 0;

void refuse(const QString& table) {
    if (isDocumentTable(table))
        throw WriteOutsideDocumentSave(
            QString("%1 tablosuna evrakın kaydı ya da geri alınması dışında yazılamaz.").arg(table));
}

} // namespace

DocumentWriting::DocumentWriting() { ++openWritings; }

DocumentWriting::~DocumentWriting() { --openWritings; }

bool DocumentWriting::isOpen() { return openWritings > 0; }

bool isDocumentTable(const QString& table) {
    // Each document's lines are its header's table with ITEM after it.
    static const QSet<QString> headers{// the item documents
                                       "INVOICE", "DELIVERY", "ORDERS", "SALESOFFER", "PURCHOFFER", "REQUEST",
                                       "STOCKREQ", "STOCKRECEIPT", "STOCKTRANSREC", "MUSTAHSIL", "PARTYSALES",
                                       // the slips and vouchers
                                       "ACCRECEIPT", "EXPREVRECEIPT", "ACTRECEIPT", "BANKRECEIPT", "CASHRECEIPT",
                                       "CSRECEIPT", "WORKERRECEIPT", "WORKPRO", "FIXTURERECEIPT", "FIMPORT", "FEXPORT",
                                       "BANKDIRECTION",
                                       // production's deliveries and packages
                                       "PDELIVERY", "PPACKAGE"};
    QString name = table.trimmed().toUpper();
    if (const qsizetype dot = name.lastIndexOf('.'); dot >= 0)
        name = name.mid(dot + 1);
    if (name.startsWith('[') && name.endsWith(']'))
        name = name.mid(1, name.size() - 2);
    if (name.endsWith("ITEM"))
        name.chop(4);
    return headers.contains(name);
}

void guardDocumentWrites(bool on) {
    sql::checkWritesWith(on ? [] { return openWritings > 0 ? sql::WriteCheck() : sql::WriteCheck(refuse); }
                            : std::function<sql::WriteCheck()>());
}

} // namespace kavrel
