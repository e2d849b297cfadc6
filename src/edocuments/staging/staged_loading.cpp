// The staging rows of the current company grouped into documents, slips and the cards they still need.
#include "core/session/session.h"
#include "edocuments/staging/staged_tables.h"
#include "platform/data/query.h"

#include <QHash>

namespace kavrel {
namespace {

constexpr int AccountCard = 401;

/// Card ids by number in the company's cards, each number asked once a loading.
class CardNumbers {
public:
    struct Card {
        int id = 0;
        QString number, name;
    };

    /// `kind` is a card table with `kind`ID, `kind`NO and `kind`NAME.
    Card byNumber(const QString& kind, const QString& number) {
        if (number.trimmed().isEmpty())
            return {};
        const QString key = kind + '\n' + number.trimmed();
        if (const auto found = known.constFind(key); found != known.cend())
            return *found;
        return known[key] = read(kind, kind + "NO = :VALUE", number.trimmed());
    }

    Card byId(const QString& kind, int id) {
        if (id <= 0)
            return {};
        const QString key = kind + "\nid" + QString::number(id);
        if (const auto found = known.constFind(key); found != known.cend())
            return *found;
        return known[key] = read(kind, kind + "ID = :VALUE", id);
    }

    /// An id the sender knew, else the card of its number.
    Card resolve(const QString& kind, int id, const QString& number) {
        if (id > 0) {
            Card card = byId(kind, id);
            card.id = id;
            return card;
        }
        return byNumber(kind, number);
    }

private:
    QHash<QString, Card> known;

    static Card read(const QString& kind, const QString& condition, const Value& value) {
        const TupQuery found("SELECT TOP 1 " + kind + "ID AS ID, " + kind + "NO AS NO, " + kind + "NAME AS NAME FROM " +
                                 kind + " WHERE COMPANYID = :COMPANYID AND " + condition,
                             session().CompanyId, value);
        if (found.IsEmpty())
            return {};
        return {found["ID"].AsInteger(), found["NO"].AsString(), found["NAME"].AsString()};
    }
};

int depotOf(int id, const QString& number, CardNumbers& cards) {
    return id > 0 ? id : cards.byNumber("DEPOT", number).id;
}

int employeeOf(const QString& number, CardNumbers& cards) { return cards.byNumber("EMPLOYEE", number).id; }

QDateTime dueOr(const DataSet& row, const char* field) {
    return row[field].IsNull() ? row["TRANSDATE"].AsDateTime() : row[field].AsDateTime();
}

/// KartEkle: a card of kind `VRoot` and number `VKartNo` is created by the transfer, once.
void KartEkle(TupMemoryData& cards, int VRoot, const QString& VKartNo) {
    const QString number = VKartNo.trimmed();
    if (number.isEmpty() || cards.findRow("ROOT;CARDNO", {VRoot, number}) >= 0)
        return;
    cards.append({{"ROOT", VRoot}, {"CARDNO", number}, {"CARDNAME", number}, {"SEC_", true}, {"AKTARIM_", false}});
}

void addToDocument(StagedTables& tables, const DataSet& row, CardNumbers& cards) {
    DataSet& documents = tables.documents;
    const int root = row["ROOT"].AsInteger();
    const int receipt = row["RECEIPTID"].AsInteger();
    if (documents.Locate("ROOT;GELENBASLIKID", {root, receipt})) {
        documents.Edit();
        documents["GELENBRUTTOPLAM"] = documents["GELENBRUTTOPLAM"].AsFloat() + row["TOTAL"].AsFloat();
        documents.Post();
    } else {
        const auto account = cards.resolve("ACT", row["ACTID"].AsInteger(), row["ACTCARDNO"].AsString());
        if (account.id == 0)
            KartEkle(tables.cards, AccountCard, row["ACTCARDNO"].AsString());
        const int sender = row["USERID"].AsInteger();
        const bool request = root == MaterialRequest || root == CountSlip;
        documents.append({
            {"ID", row["ID"].value()},
            {"ROOT", root},
            {"GELENBASLIKID", receipt},
            {"ROOTID", receipt},
            {"SEC_", true},
            {"AKTARIM_", row["AKTARIM"].AsBoolean()},
            {"RECEIPTTYPE", row["RECEIPTTYPE"].value()},
            {"DOCUMENTNO", row["DOCUMENTNO"].value()},
            {"RECEIPTNO", request ? row["RECEIPTNO"].value() : row["DOCUMENTNO"].value()},
            {"TRANSDATE", row["TRANSDATE"].value()},
            {"ACTID", account.id},
            {"ACTNO", account.id > 0 ? account.number : row["ACTCARDNO"].AsString()},
            {"ACTNAME", account.name},
            {"CASHID", row["CASHID"].value()},
            {"PAYMENTTYPE", row["PAYMENTTYPE"].AsInteger() == PaymentClosed ? PaymentClosed : PaymentOpen},
            {"DISCOUNT1", row["BDISCOUNT1"].value()},
            {"DISCOUNT2", row["BDISCOUNT2"].value()},
            {"DISCOUNTTOTAL1", row["DISCOUNTTOTAL1"].value()},
            {"DISCOUNTTOTAL2", row["DISCOUNTTOTAL2"].value()},
            {"GELENBRUTTOPLAM", row["TOTAL"].AsFloat()},
            {"DUEDATE", root < 302 ? Value(dueOr(row, "DUEDATE")) : Value()},
            {"EMPLOYEEID", sender > 0 ? sender : employeeOf(row["EMPLOYEECARDNO"].AsString(), cards)},
            {"DESCRIPTION", row["DESCRIPTION"].value()},
            {"ODEMESEKLI", 0},
        });
    }
    const auto stock = cards.resolve("STOCK", row["STOCKID"].AsInteger(), row["STOCKCARDNO"].AsString());
    const double quantity = row["QUANTITY"].AsFloat(), price = row["PRICE"].AsFloat();
    const double total = price * quantity, vat = total * row["VAT"].AsFloat() / 100;
    tables.lines.append(
        {{"ROOT", root},
         {"GELENBASLIKID", receipt},
         {"STOCKID", stock.id},
         {"STOCKNO", stock.id > 0 ? stock.number : row["STOCKCARDNO"].AsString()},
         {"STOCKNAME", stock.name},
         {"DEPOTIDEXIT", depotOf(row["DEPOTIDEXIT"].AsInteger(), row["DEXITCARDNO"].AsString(), cards)},
         {"DEPOTIDENTRY", depotOf(row["DEPOTIDENTRY"].AsInteger(), row["DENTRYCARDNO"].AsString(), cards)},
         {"VAT", row["VAT"].value()},
         {"VATINOUT", row["VATINOUT"].AsBoolean()},
         {"QUANTITY", quantity},
         {"CURRPRICE", price},
         {"GELENTOPLAMTUTAR", total},
         {"GELENKDVTUTAR", vat},
         {"GELENARATUTAR", total},
         {"GENELBRUTTUTAR", total},
         {"DISCOUNT1", row["DISCOUNT1"].value()},
         {"DISCOUNT2", row["DISCOUNT2"].value()},
         {"DISCOUNT3", row["DISCOUNT3"].value()}});
    // The header shows what its lines add up to, before the entry form works out its own totals.
    documents.Edit();
    documents["GELENARATOPLAM"] = documents["GELENARATOPLAM"].AsFloat() + total;
    documents["GELENKDVTUTAR"] = documents["GELENKDVTUTAR"].AsFloat() + vat;
    documents["GELENGENELTOPLAM"] = documents["GELENARATOPLAM"].AsFloat() + documents["GELENKDVTUTAR"].AsFloat();
    documents.Post();
}

void addSlip(StagedTables& tables, const DataSet& row, CardNumbers& cards) {
    const auto account = cards.resolve("ACT", row["ACTID"].AsInteger(), row["ACTCARDNO"].AsString());
    const auto bank = cards.resolve("BANK", row["BANKID"].AsInteger(), row["BANKCARDNO"].AsString());
    const auto cash = cards.resolve("CASH", row["CASHID"].AsInteger(), row["CASHCARDNO"].AsString());
    tables.slips.append({{"ID", row["ID"].value()},
                         {"ROOT", row["ROOT"].value()},
                         {"ROOTID", row["RECEIPTID"].value()},
                         {"RECEIPTTYPE", row["RECEIPTTYPE"].value()},
                         {"SEC_", true},
                         {"AKTARIM_", row["AKTARIM"].AsBoolean()},
                         {"ACTID", account.id},
                         {"ACTNO", account.id > 0 ? account.number : row["ACTCARDNO"].AsString()},
                         {"ACTNAME", account.name},
                         {"CURRTOTAL", row["TOTAL"].value()},
                         {"BANKID", bank.id},
                         {"BANKNO", bank.id > 0 ? bank.number : row["BANKCARDNO"].AsString()},
                         {"BANKNAME", bank.name},
                         {"CASHID", cash.id},
                         {"CASHNO", cash.id > 0 ? cash.number : row["CASHCARDNO"].AsString()},
                         {"CASHNAME", cash.name},
                         {"TRANSDATE", row["TRANSDATE"].value()},
                         {"DOCUMENTNO", row["RECEIPTNO"].value()},
                         {"BANKCHEQUENO", row["BANKCHEQUENO"].value()},
                         {"DUEDATE", dueOr(row, "DUEDATE")},
                         {"CSBANKNAME", row["CSBANKNAME"].value()},
                         {"BANKBRANCH", row["BANKBRANCH"].value()},
                         {"BANKCITY", row["BANKCITY"].value()},
                         {"BANKBILLNO", row["BANKBILLNO"].value()},
                         {"EMPLOYEEID", employeeOf(row["EMPLOYEECARDNO"].AsString(), cards)}});
}

} // namespace

bool isStagedDocument(int root) {
    static const QList<int> roots{101, 102, 103, 104, 201, 202, 302, 303, 304, MaterialRequest, CountSlip};
    return roots.contains(root);
}

bool isStagedSlip(int root) {
    static const QList<int> roots{403, CashCollection, BankCollection, 503, 511, 605, 606};
    return roots.contains(root);
}

void TablodanAktar(StagedTables& tables) {
    // Only the current company's rows: another company's documents do not belong in these books.
    TupQuery staged("SELECT * FROM IMPORTDATA WHERE COMPANYID = :COMPANYID ORDER BY ID", session().CompanyId);
    const TupQuery cards("SELECT * FROM IMPORTDATACARD WHERE COMPANYID = :COMPANYID AND ROOT > 0 ORDER BY ROOT, ID",
                         session().CompanyId);
    for (TupMemoryData* table : {&tables.documents, &tables.lines, &tables.cards, &tables.slips})
        table->EmptyTable();
    for (const DataRow card : cards.rows()) {
        tables.cards.Append();
        for (const Field* field : cards.Fields())
            if (Field* into = tables.cards.FindField(field->FieldName()))
                *into = card[*field].value();
        tables.cards["SEC_"] = true;
        tables.cards["AKTARIM_"] = false;
        tables.cards.Post();
    }
    CardNumbers numbers;
    for (DataSet& row : staged) {
        const int root = row["ROOT"].AsInteger();
        if (isStagedDocument(root))
            addToDocument(tables, row, numbers);
        else if (isStagedSlip(root))
            addSlip(tables, row, numbers);
    }
    for (TupMemoryData* table : {&tables.documents, &tables.slips, &tables.cards})
        table->First();
}

} // namespace kavrel
