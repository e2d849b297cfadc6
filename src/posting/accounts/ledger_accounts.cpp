#include "posting/accounts/ledger_accounts.h"

#include "core/data/conditions.h"
#include "core/data/kept_select.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/session/session.h"

#include <array>

namespace kavrel {
namespace {

/// The group codes of stocks, of current accounts and of income and expense cards are kept apart (`ROOT` 1, 2 and 3 of
/// ACCGROUPCODES), and one code may name a group of each: a card takes the account of its own family's group.
QString ofCardsFamily(const QString& cardTable, const QString& alias) {
    static const std::map<QString, int> families{{"STOCK", 1}, {"ACT", 2}, {"EXPREV", 3}};
    const auto family = families.find(cardTable.toUpper());
    return family == families.end() ? QString() : QString(" AND %1ROOT = %2").arg(alias).arg(family->second);
}

/// The account of the card's group code for the document's kind and type.
int groupAccount(const QString& cardTable, const QString& key, int cardId, const QString& column,
                 const TRootRecord& document, const QString& scope) {
    const DataSet* header = document.TableMaster;
    if (!header || !header->has("RECEIPTTYPE") || !tableHasColumn(cardTable, "ACCGROUPCODE") ||
        !tableHasColumn(cardTable, key))
        return 0;
    return db()
        .scalar(QString(R"(SELECT %1 FROM ACCGROUPCODES WHERE %2 AND ROOTID = :ROOT AND DOCUMENTTYPEID = :TYPE%6
                           AND ACCGROUPCODE = (SELECT TOP 1 ACCGROUPCODE FROM %3 WHERE %4 AND %5 = :ID))")
                    .arg(checkedName(column), scope, cardTable, CompanyCond(), key, ofCardsFamily(cardTable, "")),
                document.Root, QString::number((*header)["RECEIPTTYPE"].AsInteger()), cardId)
        .toInt();
}

int stockSlipAccountKind(int root) {
    return root == kind::StockEntry ? StockPurchase : root == kind::StockExit ? StockSales : 0;
}

/// How `GetAccIdTransType` reads an account table.
struct KindLookup {
    KindLookup(const QString& TableName, const QString& WhereField, int TransType, const TRootRecord& ROOT)
        : ofVat(TableName == "ACCVAT"), ofCostCentre(TableName == "ACCCOSTCENTER"),
          accountKind(TransType != 0 || ofCostCentre ? TransType : stockSlipAccountKind(ROOT.Root)),
          column(ofVat && ROOT.FiyatFarki ? "DIFFACCID" : "ACCID"),
          companyWide(ofCostCentre || TableName == "STOCKCARDACC"),
          cardTable(ROOT.DetayCard.isEmpty() ? WhereField.chopped(2) : checkedName(ROOT.DetayCard)) {}

    /// A card without its own account takes that of its group code.
    bool fallsBack() const {
        return !ofVat && !ofCostCentre && accountKind != StockSalesDiscount && accountKind != StockPurchaseDiscount;
    }

    const bool ofVat, ofCostCentre;
    const int accountKind;
    const QString column;
    const bool companyWide;
    const QString cardTable;
};

/// The key of the table, for the first of several rows, as a scalar read finds it.
QString inKeyOrder(const QString& table, const QString& alias) {
    const auto info = db().tableInfo(table);
    QStringList columns;
    for (const QString& column : info ? info->primaryKey : QStringList())
        columns << alias + '.' + checkedName(column);
    return columns.isEmpty() ? QString() : " ORDER BY " + columns.join(", ");
}

/// The accounts of the VAT rates change rarely: they are kept until the rows of ACCVAT change.
int keptVatAccount(const QString& select, int rate, int accountKind) {
    const bool ofKind = accountKind > 0;
    const QString statement = ofKind ? select + " AND TRANSTYPE = :KIND" : select;
    thread_local std::map<QString, KeptSelect> kept;
    if (kept.size() >= 100)
        kept.clear();
    KeptSelect& accounts = kept.try_emplace(statement, QStringList{"ACCVAT"}, statement).first->second;
    const sql::Result& rows = accounts.rows(ofKind ? Values{rate, accountKind} : Values{rate});
    return rows.rows.empty() || rows.rows.front().empty() ? 0 : rows.rows.front().front().toInt();
}

/// The text of `cardAccountsQuestion` and the names of its parameters, with what decides them: the tables and
/// columns asked for, the kind, the session's company and period, and the definitions of the tables whose keys order
/// the rows. A save asks the same question of its lines' stocks each time, so the text is kept while all of these
/// stay; a table's definition is a new one whenever it is read again.
struct AccountsText {
    QString tableName, whereField, accIdField, column, cardTable;
    bool ofKind = false, companyWide = false, mayGroup = false;
    int companyId = 0, periodId = 0;
    std::shared_ptr<const sql::TableInfo> table, card, groups;

    bool byGroup = false;
    QString select;
    QStringList parameters;
};

AccountsText accountsTextOf(const QString& TableName, const QString& WhereField, const QString& AccIdField,
                            const KindLookup& lookup, bool mayGroup) {
    const QString table = checkedName(TableName), key = checkedName(WhereField);
    const QString own =
        QString("SELECT TOP 1 T.%1 FROM %2 T WHERE %3 AND T.%4 = C.ID%5%6")
            .arg(lookup.column, table, lookup.companyWide ? AliasCompanyCond("T") : AliasCompanyPeriodCond("T"), key,
                 lookup.accountKind > 0 ? " AND T.TRANSTYPE = :KIND" : "", inKeyOrder(table, "T"));

    // The same reading of the group code as `groupAccount`'s, for every card at once.
    const bool byGroup =
        mayGroup && tableHasColumn(lookup.cardTable, "ACCGROUPCODE") && tableHasColumn(lookup.cardTable, key);
    const QString ofGroup = byGroup ? QString(R"(SELECT TOP 1 G.%1 FROM ACCGROUPCODES G WHERE %2 AND G.ROOTID = :ROOT
                             AND G.DOCUMENTTYPEID = :TYPE%8 AND G.ACCGROUPCODE = (
                                 SELECT TOP 1 S.ACCGROUPCODE FROM %3 S WHERE %4 AND S.%5 = C.ID%6)%7)")
                                          .arg(checkedName(AccIdField), AliasCompanyPeriodCond("G"), lookup.cardTable,
                                               AliasCompanyCond("S"), key, inKeyOrder(lookup.cardTable, "S"),
                                               inKeyOrder("ACCGROUPCODES", "G"), ofCardsFamily(lookup.cardTable, "G."))
                                    : "SELECT 0";
    const QString select = QString("SELECT C.ID, ISNULL((%1), 0), ISNULL((%2), 0) "
                                   "FROM (SELECT DISTINCT CAST(value AS INT) AS ID FROM STRING_SPLIT(:IDS, ',')) C")
                               .arg(own, ofGroup);
    return {.byGroup = byGroup, .select = select, .parameters = sql::parameterNames(select)};
}

const AccountsText& accountsText(const QString& TableName, const QString& WhereField, const QString& AccIdField,
                                 const KindLookup& lookup, bool mayGroup) {
    thread_local std::array<AccountsText, 8> kept;
    thread_local size_t next = 0;
    const std::shared_ptr<const sql::TableInfo> table = db().tableInfo(TableName);
    const std::shared_ptr<const sql::TableInfo> card = mayGroup ? db().tableInfo(lookup.cardTable) : nullptr;
    const auto asked = [&](const AccountsText& text) {
        return !text.select.isEmpty() && text.table && text.table == table && text.card == card &&
               text.mayGroup == mayGroup && text.ofKind == (lookup.accountKind > 0) &&
               text.companyWide == lookup.companyWide && text.companyId == session().CompanyId &&
               text.periodId == session().CPeriodId && text.tableName == TableName && text.whereField == WhereField &&
               text.accIdField == AccIdField && text.column == lookup.column && text.cardTable == lookup.cardTable;
    };
    for (const AccountsText& text : kept)
        if (asked(text) && (!text.byGroup || db().tableInfo("ACCGROUPCODES") == text.groups))
            return text;

    AccountsText& made = kept[next];
    next = (next + 1) % kept.size();
    made = accountsTextOf(TableName, WhereField, AccIdField, lookup, mayGroup);
    made.tableName = TableName;
    made.whereField = WhereField;
    made.accIdField = AccIdField;
    made.column = lookup.column;
    made.cardTable = lookup.cardTable;
    made.ofKind = lookup.accountKind > 0;
    made.companyWide = lookup.companyWide;
    made.mayGroup = mayGroup;
    made.companyId = session().CompanyId;
    made.periodId = session().CPeriodId;
    made.table = table;
    made.card = card;
    made.groups = made.byGroup ? db().tableInfo("ACCGROUPCODES") : nullptr;
    return made;
}

} // namespace

sql::Connection::Batch cardAccountQuestion(const QString& ACCIDFieldNAme, const QString& TableName, int ID) {
    return {QString("SELECT %1 FROM %2 WHERE %3 AND %4 = :ID")
                .arg(checkedName(ACCIDFieldNAme), TableName, CompanyCond(), checkedName(TableName) + "ID"),
            {ID}};
}

int GetAccID(const QString& ACCIDFieldNAme, const QString& TableName, int ID, const TRootRecord& ROOT) {
    const auto [text, parameters] = cardAccountQuestion(ACCIDFieldNAme, TableName, ID);
    const sql::Outcome outcome = db().run(text, parameters);
    const int own = outcome.results.empty() || outcome.results.front().rows.empty()
                        ? 0
                        : outcome.results.front().rows.front().front().toInt();
    return own != 0 ? own : groupAccount(TableName, checkedName(TableName) + "ID", ID, "ACCID", ROOT, CompanyCond());
}

int GetAccIdTransType(const QString& TableName, const QString& WhereField, int CARDID, int TransType,
                      const TRootRecord& ROOT, const QString& AccIdField) {
    const KindLookup lookup(TableName, WhereField, TransType, ROOT);
    const QString select = QString("SELECT %1 FROM %2 WHERE %3 AND %4 = :ID")
                               .arg(lookup.column, checkedName(TableName),
                                    lookup.companyWide ? CompanyCond() : CompanyPeriodCond(), checkedName(WhereField));
    const int own = lookup.ofVat ? keptVatAccount(select, CARDID, lookup.accountKind)
                                 : (lookup.accountKind > 0
                                        ? db().scalar(select + " AND TRANSTYPE = :KIND", CARDID, lookup.accountKind)
                                        : db().scalar(select, CARDID))
                                       .toInt();
    if (own != 0 || !lookup.fallsBack())
        return own;
    return groupAccount(lookup.cardTable, WhereField, CARDID, AccIdField, ROOT, CompanyPeriodCond());
}

sql::Connection::Batch cardAccountsQuestion(const QString& TableName, const QString& WhereField,
                                            const std::vector<int>& CARDIDs, int TransType, const TRootRecord& ROOT,
                                            const QString& AccIdField) {
    const KindLookup lookup(TableName, WhereField, TransType, ROOT);
    const DataSet* header = ROOT.TableMaster;
    const bool mayGroup = lookup.fallsBack() && header && header->has("RECEIPTTYPE");
    const AccountsText& text = accountsText(TableName, WhereField, AccIdField, lookup, mayGroup);

    QStringList ids;
    for (const int id : CARDIDs)
        ids << QString::number(id);
    const std::map<QString, Value> named{
        {"IDS", ids.join(u',')},
        {"KIND", lookup.accountKind},
        {"ROOT", ROOT.Root},
        {"TYPE", text.byGroup ? QString::number((*header)["RECEIPTTYPE"].AsInteger()) : QString()}};
    Values parameters;
    for (const QString& name : text.parameters)
        parameters.push_back(named.at(name));
    return {text.select, parameters};
}

std::map<int, int> GetAccIdsTransType(const QString& TableName, const QString& WhereField,
                                      const std::vector<int>& CARDIDs, int TransType, const TRootRecord& ROOT,
                                      const QString& AccIdField) {
    if (CARDIDs.empty())
        return {};
    return cardAccountsOf(cardAccountsQuestion(TableName, WhereField, CARDIDs, TransType, ROOT, AccIdField));
}

std::map<int, int> cardAccountsOf(const sql::Connection::Batch& question) {
    std::map<int, int> accounts;
    const sql::Outcome outcome = db().run(question.first, question.second);
    for (const Values& row : outcome.results.at(0).rows)
        accounts[row[0].toInt()] = row[1].toInt() != 0 ? row[1].toInt() : row[2].toInt();
    return accounts;
}

} // namespace kavrel
