#include "documents/orders/order_trees.h"

#include "core/data/keys.h"
#include "core/messages/translation.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"

#include <optional>

namespace kavrel {
namespace {

/// Copies the fields that both have, except the calculated and those named.
void copySameNamed(const DataSet& from, DataSet& to, const QStringList& except = {}) {
    for (const Field* field : from.Fields())
        if (Field* same = to.FindField(field->FieldName());
            same && same->FieldKind == fkData && field->FieldKind == fkData && !except.contains(field->FieldName()))
            *same = field->value();
}

void stamp(DataSet& row, bool inserted) {
    const char* user = inserted ? "INSERTUSERID" : "EDITUSERID";
    const char* date = inserted ? "INSERTDATE" : "EDITDATE";
    if (row.has(user))
        row[user] = session().UserId;
    if (row.has(date))
        row[date] = ServerNow();
}

/// A tree whose first item is not the line's stock: its own message says all, with the line's number.
class FirstItemNotTheLine : public Error {
public:
    using Error::Error;
};

class TreeWriter {
public:
    explicit TreeWriter(const ConfiguredLines& order) : order(order) {}

    void write() {
        for (DataSet& row : order.rows) {
            writing = 0;
            try {
                writeRow(row);
            } catch (const Abort&) {
                throw;
            } catch (const FirstItemNotTheLine&) {
                throw;
            } catch (const Error& error) {
                throw Error(error.message() + "\r" + TranslateText("Sıra No : ") + row["ORDERSITEMNO"].AsString() +
                            "\r" + TranslateText("Ağaç Ref : ") + QString::number(writing));
            }
        }
    }

private:
    void writeRow(DataSet& row) {
        const int shared = row["MANYPRODUCTORDERSITEMNO"].AsInteger();
        if (sharedLine && *sharedLine != shared)
            lastTree = 0;
        sharedLine = shared;

        const int ownTree = row["PPROTREEID"].AsInteger();
        const int wanted = ownTree >= 1 ? ownTree : (lastTree >= 1 ? lastTree : -1);
        TupQuery header("SELECT * FROM PPROTREEOPENTOP WHERE COMPANYID = :COMPANYID AND PPROTREEID = :PPROTREEID",
                        session().CompanyId, wanted);
        const bool found = !header.IsEmpty();
        // A row without a tree of its own shares the one last written for its shared-tree line.
        const bool isNew = !found;
        const bool used = found && !isNew &&
                          db().scalar("SELECT COUNT(*) FROM PORDERS WHERE COMPANYID = :CI AND PPROTREEID = :ID",
                                      session().CompanyId, wanted)
                                  .toInt() > 0;
        int treeId = found ? wanted : 0;
        writing = treeId;
        if (!used)
            treeId = writeTree(header, row, isNew, wanted);
        row.Edit();
        if (treeId > 0)
            row["PPROTREEID"] = treeId;
        row["ORDERSID"] = order.header["RECEIPTID"].value();
        row.Post();
        storeRow(row);
    }

    /// The tree's header and items, made anew from the configured items of the row's line.
    int writeTree(TupQuery& header, DataSet& row, bool isNew, int wanted) {
        const int line = row["ORDERSITEMNO"].AsInteger();
        TupMemoryData& items = order.items;
        const int first = items.findRow("ORDERSITEMNO", {line});
        if (first < 0)
            return isNew ? 0 : wanted;
        if (!order.lines.Locate("ITEMNO", line))
            return isNew ? 0 : wanted;
        items.moveTo(first);
        if (isNew) {
            header.Close();
            header.ParamByName("PPROTREEID") = -1;
            header.Open();
            header.Append();
        } else {
            header.Edit();
        }
        copySameNamed(items, header, {"PPROTREEID", "COMPANYID", "DESCRIPTION", "STATUS"});
        const int treeId = isNew ? GetMaxId("PPROTREEOPENTOP", "PPROTREEID") : wanted;
        writing = treeId;
        header["COMPANYID"] = session().CompanyId;
        header["PPROTREEID"] = treeId;
        header["STOCKID"] = order.lines["STOCKID"].value();
        if (order.lines["GRADEID"].AsInteger() != 0)
            header["GRADEID"] = order.lines["GRADEID"].value();
        header["DESCRIPTION"] =
            "Sip.No : " + order.header["RECEIPTNO"].AsString() + "(" + order.header["RECEIPTID"].AsString() + ")";
        header["TREETYPE"] = 1;
        header["STATUS"] = 2;
        header["ACTID"] = order.header["ACTID"].value();
        stamp(header, isNew);
        header.Post();
        lastTree = treeId;

        for (const char* table : {"PPROTREEOPEN", "PPROTREEOPENWS"})
            db().execute(QString("DELETE FROM %1 WHERE COMPANYID = :CI AND PPROTREEID = :ID").arg(table),
                         session().CompanyId, treeId);
        TupQuery treeItems("SELECT * FROM PPROTREEOPEN WHERE 1 = 0");
        treeItems.Open();
        bool firstItem = true;
        for (int item = 0; item < items.rowCount(); ++item) {
            if (items.valueAt(item, items["ORDERSITEMNO"]).toInt() != line)
                continue;
            items.moveTo(item);
            if (firstItem && items["STOCKID"].AsInteger() != header["STOCKID"].AsInteger())
                throw FirstItemNotTheLine("Ürün Ağacının Başlık Stoğu ile Detayın ilk stoğu farklı. satır No :" +
                                          row["ORDERSITEMNO"].AsString());
            firstItem = false;
            treeItems.Append();
            copySameNamed(items, treeItems, {"PPROTREEID", "COMPANYID"});
            treeItems["PPROTREEID"] = treeId;
            treeItems["COMPANYID"] = session().CompanyId;
            copyOperations(treeId);
            stamp(treeItems, true);
            treeItems.Post();
        }
        return treeId;
    }

    /// The workstations of an item: the configurator's, or those of the material's own tree.
    void copyOperations(int treeId) {
        const DataSet& item = order.items;
        const bool ownTree = item["PPROTREEIDMAT"].AsInteger() >= 1;
        const TupQuery source(ownTree ? QString("SELECT * FROM PPROTREEOPENWS WHERE COMPANYID = :CI AND PPROTREEID = "
                                                ":A AND ITEMID = :B")
                                      : QString("SELECT * FROM PPROCONFWS WHERE COMPANYID = :CI AND PPROCONFID = :A "
                                                "AND ITEMID = :B"),
                              session().CompanyId,
                              ownTree ? item["PPROTREEIDMAT"].AsInteger() : item["PPROCONFID"].AsInteger(),
                              ownTree ? item["PPROTREEIDMATITEMID"].AsInteger() : item["ITEMID"].AsInteger());
        TupQuery operations("SELECT * FROM PPROTREEOPENWS WHERE 1 = 0");
        operations.Open();
        for (DataRow operation : source.rows()) {
            operations.Append();
            for (const Field* field : source.Fields())
                if (Field* same = operations.FindField(field->FieldName()))
                    *same = operation[*field].value();
            operations["COMPANYID"] = session().CompanyId;
            operations["PPROTREEID"] = treeId;
            operations["ITEMID"] = item["ITEMID"].value();
            stamp(operations, true);
            operations.Post();
        }
    }

    void storeRow(const DataSet& row) {
        TupQuery stored("SELECT * FROM PPROCONFITEMORD WHERE COMPANYID = :CI AND ORDERSID = :ID AND ORDERSITEMNO = "
                        ":ITEM",
                        session().CompanyId, row["ORDERSID"].AsInteger(), row["ORDERSITEMNO"].AsInteger());
        stored.IsEmpty() ? stored.Append() : stored.Edit();
        copySameNamed(row, stored);
        stored["COMPANYID"] = session().CompanyId;
        stored.Post();
    }

    const ConfiguredLines& order;
    std::optional<int> sharedLine; ///< the shared-tree line of the row last written
    int lastTree = 0;              ///< the tree last written for it
    int writing = 0;               ///< the tree being written, for the message of an error
};

} // namespace

void writeConfiguredTrees(const ConfiguredLines& order) { TreeWriter(order).write(); }

} // namespace kavrel
