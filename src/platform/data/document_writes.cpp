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
    // Each item document's lines are its header's table with ITEM after it.
    static const QSet<QString> itemDocuments{"INVOICE",       "DELIVERY",  "ORDERS",    "SALESOFFER",
                                             "PURCHOFFER",    "REQUEST",   "STOCKREQ",  "STOCKRECEIPT",
                                             "STOCKTRANSREC", "MUSTAHSIL", "PARTYSALES"};
    // The slips' headers and lines.
    static const QSet<QString> slips{"EXPREVRECEIPT",    "EXPREVRECEIPTITEM",  "CSRECEIPT",  "CSRECEIPTITEM",
                                     "WORKERRECEIPT",    "WORKERRECEIPTITEM",  "WORKPRO",    "WORKPROITEM",
                                     "FIXTURERECEIPT",   "FIXTURERECEIPTITEM", "FEXPORT",    "FEXPORTITEM",
                                     "FIMPORT",          "CASHRECEIPT",        "ACTRECEIPT", "BANKRECEIPT",
                                     "BANKDIRECTIONITEM"};
    QString name = table.trimmed().toUpper();
    if (const qsizetype dot = name.lastIndexOf('.'); dot >= 0)
        name = name.mid(dot + 1);
    if (name.startsWith('[') && name.endsWith(']'))
        name = name.mid(1, name.size() - 2);
    if (slips.contains(name))
        return true;
    if (name.endsWith("ITEM"))
        name.chop(4);
    return itemDocuments.contains(name);
}

void guardDocumentWrites(bool on) {
    sql::checkWritesWith(on ? [] { return openWritings > 0 ? sql::WriteCheck() : sql::WriteCheck(refuse); }
                            : std::function<sql::WriteCheck()>());
}

} // namespace kavrel
