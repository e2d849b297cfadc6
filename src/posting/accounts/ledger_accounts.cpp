#include "posting/accounts/ledger_accounts.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/systemlib/document_kinds.h"

namespace kavrel {
namespace {

/// The account of the card's group code for the document's kind and type.
int groupAccount(const QString& cardTable, const QString& key, int cardId, const QString& column,
                 const TRootRecord& document, const QString& scope) {
    const DataSet* header = document.TableMaster;
    if (!header || !header->has("RECEIPTTYPE") || !tableHasColumn(cardTable, "ACCGROUPCODE") ||
        !tableHasColumn(cardTable, key))
        return 0;
    return db()
        .scalar(QString(R"(SELECT %1 FROM ACCGROUPCODES WHERE %2 AND ROOTID = :ROOT AND DOCUMENTTYPEID = :TYPE
                           AND ACCGROUPCODE = (SELECT TOP 1 ACCGROUPCODE FROM %3 WHERE %4 AND %5 = :ID))")
                    .arg(checkedName(column), scope, cardTable, CompanyCond(), key),
                document.Root, QString::number((*header)["RECEIPTTYPE"].AsInteger()), cardId)
        .toInt();
}

int stockSlipAccountKind(int root) {
    return root == kind::StockEntry ? StockPurchase : root == kind::StockExit ? StockSales : 0;
}

} // namespace

int GetAccID(const QString& ACCIDFieldNAme, const QString& TableName, int ID, const TRootRecord& ROOT) {
    const QString key = checkedName(TableName) + "ID";
    const int own = db().scalar(QString("SELECT %1 FROM %2 WHERE %3 AND %4 = :ID")
                                    .arg(checkedName(ACCIDFieldNAme), TableName, CompanyCond(), key),
                                ID)
                        .toInt();
    return own != 0 ? own : groupAccount(TableName, key, ID, "ACCID", ROOT, CompanyCond());
}

int GetAccIdTransType(const QString& TableName, const QString& WhereField, int CARDID, int TransType,
                      const TRootRecord& ROOT, const QString& AccIdField) {
    const bool ofVat = TableName == "ACCVAT", ofCostCentre = TableName == "ACCCOSTCENTER";
    const int accountKind = TransType != 0 || ofCostCentre ? TransType : stockSlipAccountKind(ROOT.Root);
    const QString select = QString("SELECT %1 FROM %2 WHERE %3 AND %4 = :ID")
                               .arg(ofVat && ROOT.FiyatFarki ? "DIFFACCID" : "ACCID", checkedName(TableName),
                                    ofCostCentre || TableName == "STOCKCARDACC" ? CompanyCond() : CompanyPeriodCond(),
                                    checkedName(WhereField));
    const int own = (accountKind > 0 ? db().scalar(select + " AND TRANSTYPE = :KIND", CARDID, accountKind)
                                     : db().scalar(select, CARDID))
                        .toInt();
    if (own != 0 || ofVat || ofCostCentre || accountKind == StockSalesDiscount || accountKind == StockPurchaseDiscount)
        return own;
    const QString cardTable = ROOT.DetayCard.isEmpty() ? WhereField.chopped(2) : checkedName(ROOT.DetayCard);
    return groupAccount(cardTable, WhereField, CARDID, AccIdField, ROOT, CompanyPeriodCond());
}

} // namespace kavrel
