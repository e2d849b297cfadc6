#include "tools/sample/company/cards.h"

#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/data/queries.h"
#include "core/data/standard_columns.h"
#include "core/data/transactions.h"
#include "core/documents/document_kinds.h"
#include "core/session/session.h"
#include "forms/base/record_names.h"
#include "tools/sample/company/sample_company.h"

namespace kavrel::sample {
namespace {

using Cells = std::vector<std::pair<QString, Value>>;

enum CardType {
    Customer = 500,
    Supplier = 501,
    BankItself = 600,
    BankBranch = 601,
    BankAccount = 602,
    Cash = 700,
    TradeGoods = 910,
    EitherSide = 1002
};
constexpr int DepositAccount = 1400;
/// `ROOT` of the rows of ACCGROUPCODES that are about stocks.
constexpr int GroupsOfStocks = 1;

// clang-format off
constexpr Account customerList[] = {
    {"M-001", "Akın Kırtasiye Ltd. Şti.", "1111111114", "Kızılbey", "Menekşe Sokak No 4", "Çankaya", "Ankara"},
    {"M-002", "Bozkır Eğitim Kurumları A.Ş.", "2222222224", "Meram", "Okul Caddesi No 27", "Meram", "Konya"},
    {"M-003", "Çamlıca Hukuk Bürosu", "3333333339", "Üsküdar", "Erguvan Sokak No 9", "Üsküdar", "İstanbul"},
    {"M-004", "Dağyolu Nakliyat A.Ş.", "4444444444", "Konak", "Liman Caddesi No 112", "Konak", "İzmir"},
    {"M-005", "Ergüneş Sağlık Hizmetleri", "5555555553", "Nilüfer", "Ihlamur Bulvarı No 61", "Nilüfer", "Bursa"},
};

constexpr Account supplierList[] = {
    {"S-001", "Gökçay Kağıt Sanayi A.Ş.", "6666666667", "Tepecik", "Sanayi Caddesi No 40", "İzmit", "Kocaeli"},
    {"S-002", "Işıkdere Büro Gereçleri A.Ş.", "7777777770", "İkitelli", "Toptancılar Sitesi No 7", "Bağcılar", "İstanbul"},
};

constexpr Stock stockList[] = {
    {"KG-A4", "Fotokopi Kağıdı A4 80 g", "ADET", 20, 118, 165},
    {"KG-DEFTER", "Spiralli Defter 96 Yaprak", "ADET", 10, 31.4, 48.5},
    {"KG-ZARF", "Torba Zarf, 100'lü", "ADET", 20, 142, 199.9},
    {"KG-AMBALAJ", "Ambalaj Kağıdı", "KG", 20, 36, 52.75},
    {"BR-KALEM", "Tükenmez Kalem, Mavi", "ADET", 10, 6.2, 11.25},
    {"BR-KLASOR", "Geniş Klasör", "ADET", 20, 44, 69.5},
    {"BR-ZIMBA", "Zımba Makinesi", "ADET", 20, 96, 149},
    {"BR-HESAP", "Masaüstü Hesap Makinesi", "ADET", 20, 210, 325},
};

constexpr std::pair<const char*, const char*> ledgerAccounts[] = {
    {"100.01", "Merkez Kasa"}, {"101.01", "Müşteri Çekleri"}, {"102.01", "Vadesiz TL Hesabı"}, {CustomersAccount, "Yurtiçi Alıcılar"},
    {"153.01", "Büro Malzemeleri"}, {"320.01", "Yurtiçi Satıcılar"}, {"600.01", "Büro Malzemesi Satışları"},
    {"610.01", "Satıştan İadeler"}, {CapitalAccount, "Ödenmiş Sermaye"},
};

constexpr std::pair<int, const char*> accountsOfGoods[] = {
    {kind::SalesInvoice, "600.01"}, {kind::SalesReturn, "610.01"},
    {kind::PurchaseInvoice, "153.01"}, {kind::PurchaseReturn, "153.01"},
};

constexpr std::pair<int, const char*> numberSeries[] = {
    {102, "SI"}, {201, "AF"}, {202, "AI"}, {403, "KO"}, {404, "BO"}, {406, "KT"}, {407, "BT"},
};
// clang-format on

void addRow(const QString& table, const Cells& cells) {
    TupQuery row("SELECT * FROM " + table + " WHERE 0 = 1");
    row.Append();
    for (const auto& [column, value] : cells)
        row[column] = value;
    DNTableBeforePostEvent(row);
    row.Post();
}

int addCard(const QString& table, const QString& number, const QString& name, Cells cells) {
    const int id = GetMaxId(table, table + "ID");
    cells.insert(cells.end(),
                 {{table + "ID", id}, {table + "NO", number}, {table + "NAME", name}, {"STATUS", StatusOpen}});
    addRow(table, cells);
    return id;
}

Value idOf(const QString& table, const QString& number) {
    return db().scalar(QString("SELECT %1ID FROM %1 WHERE %2 AND %1NO = :NO").arg(table, CompanyCond()), number);
}

void addLedger() {
    for (const auto& [number, name] : ledgerAccounts)
        addCard("ACC", number, name, {{"ACCTYPE", EitherSide}, {"CURRCODE", "TL"}});

    addRow("GLBSPECDEF", {{"ROOT", "VE_STOCK"}, {"ROOTFIELD", "ACCGROUPCODE"}, {"ITEMNO", 1}, {"CODE", GoodsGroup}});
    for (int item = 1; const auto& [root, account] : accountsOfGoods) {
        const Value type =
            db().scalar("SELECT DOCUMENTTYPEID FROM DOCUMENTTYPE WHERE" + CompanyCond() + " AND ROOT = :ROOT", root);
        addRow("ACCGROUPCODES", {{"ROOT", GroupsOfStocks},
                                 {"ITEMNO", item++},
                                 {"ACCGROUPCODE", GoodsGroup},
                                 {"ROOTID", root},
                                 {"DOCUMENTTYPEID", type.toString()},
                                 {"ACCID", idOf("ACC", account)}});
    }
}

void addAccounts(std::span<const Account> accounts, CardType type, const QString& ledgerAccount) {
    for (const Account& account : accounts)
        addCard("ACT", account.number, account.name,
                {{"ACTTYPE", type},
                 {"TAXNO", account.taxNumber},
                 {"TAXOFFICE", account.taxOffice},
                 {"ADDRESS1", account.street},
                 {"TOWN", account.town},
                 {"CITY", account.city},
                 {"COUNTRY", "Türkiye"},
                 {"PAYMENTDAY", 30},
                 {"CURRCODE", "TL"},
                 {"ACCID", idOf("ACC", ledgerAccount)}});
}

void addBankAccount() {
    const int bank = addCard("BANK", "BNK", "Örnek Bankası", {{"BANKTYPE", BankItself}, {"CURRCODE", "TL"}});
    const int branch = addCard("BANK", "SB-01", "Ulus Şubesi",
                               {{"BANKTYPE", BankBranch},
                                {"CURRCODE", "TL"},
                                {"PARENTID", bank},
                                {"PARENTBANK", bank},
                                {"BRANCHCODE", "101"}});
    addCard("BANK", Bank, "Vadesiz TL Hesabı",
            {{"BANKTYPE", BankAccount},
             {"CURRCODE", "TL"},
             {"PARENTID", branch},
             {"PARENTBANK", bank},
             {"PARENTBRANCH", branch},
             {"BILLTYPE", DepositAccount},
             {"BILLNO", "1000234"},
             {"ACCID", idOf("ACC", "102.01")}});
}

void addMoneyCards() {
    addAccounts(customers(), Customer, CustomersAccount);
    addAccounts(suppliers(), Supplier, "320.01");
    addCard("CASH", CashBox, "Merkez Kasa", {{"CASHTYPE", Cash}, {"CURRCODE", "TL"}, {"ACCID", idOf("ACC", "100.01")}});
    addCard("CASH", ChequePortfolio, "Çek Portföyü",
            {{"CASHTYPE", Cash}, {"CURRCODE", "TL"}, {"ACCID", idOf("ACC", "101.01")}});
    addBankAccount();
}

void addStock(const Stock& stock) {
    const Value salesPrices = idOf("STOCKPRICETYPE", "SATIS"), purchasePrices = idOf("STOCKPRICETYPE", "ALIS");
    const Value unit =
        db().scalar("SELECT UNITID FROM STOCKUNIT WHERE" + CompanyCond() + " AND UNITNAME = :N", stock.unit);
    const int id = addCard("STOCK", stock.number, stock.name,
                           {{"STOCKTYPE", TradeGoods},
                            {"UNITID", unit},
                            {"DEPOTID", idOf("DEPOT", "MERKEZ")},
                            {"CURRCODE", "TL"},
                            {"VATSALES", stock.vat},
                            {"VATPURCHASE", stock.vat},
                            {"FOLLOWSTOCK", true},
                            {"ACCGROUPCODE", GoodsGroup},
                            {"STOCKPRICETYPEID", salesPrices},
                            {"PSTOCKPRICETYPEID", purchasePrices}});
    for (const auto& [type, price] : {std::pair(salesPrices, stock.price), std::pair(purchasePrices, stock.cost)})
        addRow("STOCKPRICE",
               {{"STOCKID", id}, {"GRADEID", 0}, {"STOCKPRICETYPEID", type}, {"CURRCODE", "TL"}, {"PRICE", price}});
}

void startNumberSeries() {
    const auto start = [](int root, const QString& last) {
        db().execute("UPDATE DOCUMENTTYPE SET RECEIPTNO = :LAST WHERE" + CompanyCond() + " AND ROOT = :ROOT", last,
                     root);
    };
    start(kind::SalesInvoice, salesInvoiceNumber(0));
    for (const auto& [root, prefix] : numberSeries)
        start(root, prefix + QString("-00000"));
}

} // namespace

std::span<const Account> customers() { return customerList; }

std::span<const Account> suppliers() { return supplierList; }

std::span<const Stock> stocks() { return stockList; }

QString salesInvoiceNumber(int count) {
    return QString("ORN%1%2").arg(QDate::currentDate().year()).arg(count, 9, 10, QChar(u'0'));
}

void addCards() {
    inTransaction([] {
        addLedger();
        addMoneyCards();
        addCard("DEPOT", "MAGAZA", "Mağaza", {{"ISDEPOT", true}});
        std::ranges::for_each(stocks(), addStock);
        startNumberSeries();
    });
}

} // namespace kavrel::sample
