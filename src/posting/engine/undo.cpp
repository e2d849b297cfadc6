#include "posting/engine/undo.h"

#include "core/data/conditions.h"
#include "core/data/transactions.h"
#include "core/documents/root_record.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "forms/base/form_ports.h"
#include "posting/vouchers/document_vouchers.h"

namespace kavrel {
namespace {

const QStringList movementTables{"ACTTRANS",    "CASHTRANS",      "BANKTRANS",        "EXPREVTRANS",
                                 "WORKERTRANS", "STOCKTRANS",     "TSTOCKTRANS",      "BSTOCKTRANS",
                                 "CSTRANS",     "STOCKLOTSTRANS", "STOCKSERIESTRANS", "COSTTRANS"};

QString rowsOfDocument(const QString& table) {
    // A cheque's movements outlive the period.
    const QString scope = table == "CSTRANS" ? CompanyCond() : CompanyPeriodCond();
    return " FROM " + table + " WHERE" + scope + " AND ROOT = :ROOT AND ROOTID = :ROOTID";
}

/// Deletes the document's movements from those of `tables` that have any. Most have none, and even an empty DELETE
/// runs the balance triggers, so one statement first asks which of them have rows of it.
void deleteMovements(const QStringList& tables, int root, int rootId) {
    if (tables.isEmpty())
        return;
    QStringList asks;
    for (qsizetype index = 0; index < tables.size(); ++index)
        asks << QString("SELECT %1 N WHERE EXISTS (SELECT 1%2)").arg(index).arg(rowsOfDocument(tables[index]));
    std::vector<bool> hasRows(static_cast<size_t>(tables.size()));
    for (const Values& row : db().select(asks.join(" UNION ALL "), root, rootId).rows)
        hasRows[static_cast<size_t>(row.at(0).toInt())] = true;
    for (qsizetype index = 0; index < tables.size(); ++index)
        if (hasRows[static_cast<size_t>(index)])
            db().execute("DELETE" + rowsOfDocument(tables[index]), root, rootId);
}

class EngineUndo final : public PostingUndo {
    void EntegreGeriAl(int root, int rootId, const QStringList& tables) override {
        kavrel::EntegreGeriAl(root, rootId, tables);
    }

    void deleteVoucher(const TRootRecord& document, int rootId, TupQuery& master) override {
        deleteVoucherRows({.Root = document.Root, .RootId = rootId, .TableMaster = &master});
    }
};

[[maybe_unused]] const auto& connected = postingUndo.connect<EngineUndo>();

} // namespace

void EntegreGeriAl(int VRoot, int VRootId, const QStringList& Tablolar) {
    const auto unknown = std::ranges::find_if(
        Tablolar, [](const QString& table) { return !movementTables.contains(table, Qt::CaseInsensitive); });
    // Screens that are no documents have no kind, and the rows without one belong to none of them.
    if (VRoot != 0)
        inTransaction([&] {
            lockBooks();
            QStringList known;
            for (auto table = Tablolar.begin(); table != unknown; ++table)
                known << table->toUpper();
            deleteMovements(known, VRoot, VRootId);
        });
    if (unknown != Tablolar.end())
        MsgUyar(*unknown + "Dosyasının Entegresi Geri Alınmıyor");
}

void SqlKartUpdate(const QString& TableName, int KartId) {
    const QString call = "EXEC dbo." + checkedName("SP_UPDATE" + TableName + "ALL");
    inTransaction([&] {
        lockBooks();
        if (TableName == "ACC")
            db().execute(call + " :CI, :CPI, :ID", session().CompanyId, session().CPeriodId, KartId);
        else
            db().execute(call + " :CI, :ID" + (TableName == "STOCK" ? ", 1" : ""), session().CompanyId, KartId);
    });
}

} // namespace kavrel
