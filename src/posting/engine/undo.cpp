#include "posting/engine/undo.h"

#include "core/data/conditions.h"
#include "core/data/transactions.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "core/systemlib/root_record.h"
#include "forms/base/form_ports.h"
#include "posting/vouchers/document_vouchers.h"

namespace kavrel {
namespace {

const QStringList movementTables{"ACTTRANS",    "CASHTRANS",      "BANKTRANS",        "EXPREVTRANS",
                                 "WORKERTRANS", "STOCKTRANS",     "TSTOCKTRANS",      "BSTOCKTRANS",
                                 "CSTRANS",     "STOCKLOTSTRANS", "STOCKSERIESTRANS", "COSTTRANS"};

void deleteMovements(const QString& table, int root, int rootId) {
    // A cheque's movements outlive the period.
    const QString scope = table == "CSTRANS" ? CompanyCond() : CompanyPeriodCond();
    const QString rows = " FROM " + table + " WHERE" + scope + " AND ROOT = :ROOT AND ROOTID = :ROOTID";
    // Most of these tables have nothing of the document, and even an empty DELETE runs the balance triggers.
    if (!db().scalar("SELECT TOP 1 1" + rows, root, rootId).isNull())
        db().execute("DELETE" + rows, root, rootId);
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
            for (auto table = Tablolar.begin(); table != unknown; ++table)
                deleteMovements(table->toUpper(), VRoot, VRootId);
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
