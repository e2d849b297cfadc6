#include "tests/support/books/small_firm.h"

#include "core/data/queries.h"
#include "core/data/transactions.h"
#include "core/session/session.h"
#include "tests/support/database/document_seeding.h"

#include <map>

namespace kavrel::firm {
namespace {

constexpr int Open = 2;
constexpr int FirstAccountId = 5001;
constexpr int Piece = 1, Kilogram = 2, Box = 11;

// clang-format off
const std::vector<std::pair<QString, QString>> leafAccounts{
    {"100.001", "Merkez Kasa"}, {"100.002", "Şube Kasa"}, {"102.001", "Vadesiz Hesap"}, {"108.001", "POS Hesabı"},
    {"120.001", "Akın Kırtasiye"}, {"120.002", "Bora Büro"}, {"153.001", "Ticari Mallar"},
    {"191.001", "İndirilecek KDV %1"}, {"191.010", "İndirilecek KDV %10"}, {"191.020", "İndirilecek KDV %20"},
    {"192.001", "Tecil Edilen KDV"}, {"320.001", "Cem Kağıtçılık"}, {"335.001", "Deniz Usta"},
    {"360.001", "Tevkif Edilen KDV"}, {"360.002", "Stopaj"},
    {"391.001", "Hesaplanan KDV %1"}, {"391.010", "Hesaplanan KDV %10"}, {"391.020", "Hesaplanan KDV %20"},
    {"600.001", "Mal Satışları"}, {"601.001", "İhracat"}, {"602.001", "Hizmet Gelirleri"},
    {"602.002", "Nakliye Gelirleri"}, {"610.001", "Satıştan İadeler"}, {"611.001", "Satış İskontoları"},
    {"770.001", "Kira Giderleri"},
};
// clang-format on

void seedAccounts() {
    std::vector<Row> rows;
    for (const auto& [number, name] : leafAccounts)
        rows.push_back({{"ACCID", account(number)},
                        {"ACCNO", number},
                        {"ACCNAME", name},
                        {"ACCTYPE", 1002},
                        {"CURRCODE", "TL"},
                        {"STATUS", Open}});
    insertAll("ACC", rows);
}

void seedVatAccounts() {
    const QList<int> calculated{5501, 5502, 5507, 5509, 5511, 5513}, deferred{5504, 5506};
    std::vector<Row> rows;
    for (int rate : {1, 10, 20})
        for (int kind = 5500; kind <= 5513; ++kind) {
            const bool onSales = calculated.contains(kind);
            const QString ofRate = QString(onSales ? "391.%1" : "191.%1").arg(rate, 3, 10, QChar(u'0'));
            const int id = account(deferred.contains(kind) ? "192.001" : ofRate);
            rows.push_back({{"RATE", rate},
                            {"TRANSTYPE", kind},
                            {"ACCID", id},
                            {"DIFFACCID", id},
                            {"TAKEACCID", onSales ? id : account("360.001")}});
        }
    insertAll("ACCVAT", rows);
}

void addCard(const QString& table, int id, int type, const QString& number, const QString& name, Row more = {}) {
    more.insert(
        more.end(),
        {{table + "ID", id}, {table + "TYPE", type}, {table + "NO", number}, {table + "NAME", name}, {"STATUS", Open}});
    insertAll(table, {more});
}

void addMoneyCard(const QString& table, int id, int type, const QString& number, Row more = {}) {
    more.insert(more.end(), {{"ACCID", account(number)}, {"CURRCODE", "TL"}});
    addCard(table, id, type, number, leafAccounts[account(number) - FirstAccountId].second, more);
}

void seedMoneyCards() {
    const auto taxed = [](const char* taxNumber) {
        return Row{{"TAXNO", taxNumber}, {"TAXOFFICE", "Çankaya"}, {"CITY", "Ankara"}, {"TOWN", "Çankaya"}};
    };
    addMoneyCard("ACT", Customer, 500, "120.001", taxed("1234567890"));
    addMoneyCard("ACT", OtherCustomer, 500, "120.002", taxed("2345678901"));
    addMoneyCard("ACT", Supplier, 501, "320.001", taxed("3456789012"));
    addMoneyCard("CASH", CashBox, 700, "100.001");
    addMoneyCard("CASH", OtherCashBox, 700, "100.002");
    addMoneyCard("BANK", Bank, 602, "102.001");
    addMoneyCard("BANK", PosBank, 602, "108.001", {{"BILLTYPE", 1410}, {"POSPAYMENTDAY", 30}});
    addMoneyCard("EXPREV", Rent, 801, "770.001", {{"VAT", 20}, {"VATINOUT", false}, {"UNITID", Piece}});
    addMoneyCard("EXPREV", Service, 800, "602.001", {{"VAT", 20}, {"VATINOUT", false}, {"UNITID", Piece}});
    addMoneyCard("WORKER", Worker, 0, "335.001");
}

struct Stock {
    int id;
    const char *number, *name;
    int unit, vat;
    double quantity, price, cost;
};

void addStock(const Stock& stock) {
    addCard("STOCK", stock.id, 900, stock.number, stock.name,
            {{"UNITID", stock.unit},
             {"DEPOTID", MainDepot},
             {"CURRCODE", "TL"},
             {"VATSALES", stock.vat},
             {"VATPURCHASE", stock.vat},
             {"FOLLOWSTOCK", true},
             {"STOCKPRICETYPEID", SalesPrices},
             {"PSTOCKPRICETYPEID", PurchasePrices}});

    const auto price = [&](int type, double amount) {
        return Row{
            {"STOCKID", stock.id}, {"GRADEID", 0}, {"STOCKPRICETYPEID", type}, {"CURRCODE", "TL"}, {"PRICE", amount}};
    };
    insertAll("STOCKPRICE", {price(SalesPrices, stock.price), price(PurchasePrices, stock.cost)});

    static const std::map<int, QString> accountsByKind{{3700, "153.001"}, {3701, "600.001"}, {3702, "153.001"},
                                                       {3703, "610.001"}, {3704, "601.001"}, {3705, "610.001"},
                                                       {3706, "153.001"}, {3708, "153.001"}, {3709, "600.001"}};
    std::vector<Row> accounts;
    for (const auto& [kind, number] : accountsByKind)
        accounts.push_back({{"STOCKID", stock.id}, {"TRANSTYPE", kind}, {"ACCID", account(number)}});
    insertAll("STOCKCARDACC", accounts);

    // clang-format off
    insertAll("STOCKTRANS", {{
        {"STOCKID", stock.id}, {"TRANSDATE", session().glbPeriodStart}, {"ITEMNO", 1}, {"TRANSTYPE", 3544},
        {"ROOT", 301}, {"ROOTID", stock.id}, {"ROOTRECEIPTITEMNO", 1}, {"DEPOTID", MainDepot}, {"GRADEID", 0},
        {"STOCKLOTSID", 0}, {"UNITID", stock.unit}, {"QENTRY", stock.quantity}, {"QEXIT", 0}, {"PRICE", stock.cost},
        {"TOTAL", stock.quantity * stock.cost}, {"CURRCODE", "TL"}, {"CURREXC", 1},
        {"INSERTDATE", session().glbPeriodStart}}});
    // clang-format on
}

void seedStocks() {
    addCard("DEPOT", MainDepot, 0, "MERKEZ", "Merkez Depo", {{"ISDEPOT", true}});
    addCard("DEPOT", BranchDepot, 0, "SUBE", "Şube Depo", {{"ISDEPOT", true}});
    const Row inLira{{"CURRCODE", "TL"}, {"VATINOUT", false}};
    addCard("STOCKPRICETYPE", SalesPrices, 1700, "SATIS", "Satış Fiyatı", inLira);
    addCard("STOCKPRICETYPE", PurchasePrices, 1701, "ALIS", "Alış Fiyatı", inLira);
    addStock({Pen, "KALEM", "Kurşun Kalem", Piece, 20, 100, 10, 6});
    addStock({Notebook, "DEFTER", "Çizgili Defter", Piece, 10, 50, 25, 15});
    addStock({Paper, "KAGIT", "Ambalaj Kağıdı", Kilogram, 20, 200, 40, 30});
    insertAll("STOCKUNITS", {{{"STOCKID", Pen}, {"UNITID", Box}, {"ITEMNO", 1}, {"UNITMULT", 1}, {"UNITDIV", 10}}});
}

void seedDocumentTypes() {
    std::vector<Row> rows;
    for (DataSet& kind : TupQuery("SELECT KAYNAK, ACCNAME FROM ISLEMLER WHERE KAYNAK < 900")) {
        const int root = kind["KAYNAK"].AsInteger();
        const bool sale = root < 200 || root == 303, purchase = !sale && root < 303;
        const bool withholdsOthersVat = root == 201 || root == 803;
        rows.push_back({{"ROOT", root},
                        {"DOCUMENTTYPEID", typeOf(root)},
                        {"DOCUMENTTYPE", QString::number(root)},
                        {"DESCRIPTION", kind["ACCNAME"].value()},
                        {"RECEIPTNO", QString("%1-00000").arg(root)},
                        {"DEFAULTDOCUMENTTYPE", true},
                        {"PAYMENTTYPE", 5000},
                        {"DEPOTID", MainDepot},
                        {"STOCKPRICETYPE", sale ? SalesPrices : (purchase ? PurchasePrices : 0)},
                        {"TAKEACCID", withholdsOthersVat ? account("360.001") : 0},
                        {"ACCIDSTOPPAGE", account("360.002")},
                        {"ACCIDSHIPPING", account("602.002")}});
    }
    insertAll("DOCUMENTTYPE", rows);
}

void seedRate() {
    Row row{{"CURRCODE", "USD"}, {"CURRDATE", session().glbPeriodStart}};
    for (const char* column : {"CURRBUY", "CURRSELL", "CURREFFBUY", "CURREFFSELL"})
        row.emplace_back(column, UsdRate);
    insertAll("GLBCURRTRANS", {row});
}

} // namespace

int account(const QString& number) {
    const auto found = std::ranges::find(leafAccounts, number, &std::pair<QString, QString>::first);
    if (found == leafAccounts.end())
        throw Error("The firm has no account " + number);
    return FirstAccountId + static_cast<int>(found - leafAccounts.begin());
}

void insertAll(const QString& table, const std::vector<Row>& rows) {
    if (rows.empty())
        return;
    Row presets{{"COMPANYID", session().CompanyId}, {"CPERIODID", session().CPeriodId}};
    std::erase_if(presets, [&](const auto& preset) { return !tableHasColumn(table, preset.first); });

    QStringList columns;
    std::vector<Values> values;
    for (Row row : rows) {
        row.insert(row.end(), presets.begin(), presets.end());
        Values& cells = values.emplace_back();
        for (const auto& [column, value] : row) {
            if (values.size() == 1)
                columns += column;
            cells.push_back(value);
        }
    }
    const DocumentSeeding seeding;
    db().insertRows(table, columns, values);
}

void seed() {
    inTransaction([] {
        seedAccounts();
        seedVatAccounts();
        seedMoneyCards();
        seedStocks();
        seedDocumentTypes();
        seedRate();
    });
}

void addCollectionAccount() {
    constexpr int ledgerAccount = 5900;
    insertAll("ACC", {{{"ACCID", ledgerAccount},
                       {"ACCNO", "101.002"},
                       {"ACCNAME", "Tahsildeki Çekler"},
                       {"ACCTYPE", 1002},
                       {"CURRCODE", "TL"},
                       {"STATUS", Open}}});
    insertAll("BANK", {{{"BANKID", CollectionAccount},
                        {"BANKTYPE", 602},
                        {"BANKNO", "101.002"},
                        {"BANKNAME", "Tahsildeki Çekler"},
                        {"BILLTYPE", 1406},
                        {"PARENTBILLID", Bank},
                        {"PARENTID", Bank},
                        {"ACCID", ledgerAccount},
                        {"CURRCODE", "TL"},
                        {"STATUS", Open}}});
}

} // namespace kavrel::firm
