// The POS server database of ENPOS registers: their register row, their messages, and the tables they load.
#include "pos/enpos/enpos_exchange.h"

#include "core/messages/dialogs.h"
#include "core/messages/status.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/os/error.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/os/programs.h"
#include "pos/files/register_files.h"
#include "pos/library/pos_library.h"
#include "pos/registers/stored_secret.h"
#include "pos/server/pos_server.h"

#include <QLocale>
#include <QScopeGuard>
#include <map>
#include <set>

namespace kavrel::pos {
namespace {

QString serverStockCode(int stockId) { return "S_" + QString::number(stockId); }

/// Register numbers are numbers on the server; one that is not stops the step.
int numericRegister(const QString& registerNo) {
    bool ok = false;
    const int number = registerNo.trimmed().toInt(&ok);
    if (!ok)
        throw Error(registerNo + " Nolu Yazar Kasanın numarası sayı değil.");
    return number;
}

bool weighedUnit(const QString& unitName) {
    static const QStringList weighed{"KG", "KİLO", "KILO", "KILOGRAM", "KİLOGRAM"};
    return weighed.contains(QLocale(QLocale::Turkish).toUpper(unitName.trimmed()));
}

/// The stocks of a product run, with their main unit and the first of their barcodes.
struct Stock {
    int id = 0, unitId = 0, department = 0, storehouseId = 0, firstBarcodeType = 0, status = 0;
    Value groupNo;
    QString name, unitName, typeName, specCode4;
    QDateTime editDate;
};

struct Barcode {
    int stockId = 0, unitId = 0, type = 0;
    QString barcode;
    double price = 0;
    QDateTime editDate;
};

std::vector<Stock> stocksOf(bool activeOnly, const QDateTime& from, const QDateTime& to) {
    const sql::Result rows = db().select(
        "SELECT S.STOCKID, S.STOCKNAME, S.STOCKNAME2, S.UNITID, U.UNITNAME, S.POSDEPARTMAN, S.STOREHOUSEID, "
        "(SELECT MIN(G.ITEMNO) FROM GLBSPECDEF G WHERE G.COMPANYID = S.COMPANYID AND G.ROOT = 'VE_STOCK' AND "
        "G.ROOTFIELD = 'GROUPCODE' AND G.CODE = S.GROUPCODE) AS GRUPNO, "
        "(SELECT TOP 1 B.BARCODETYPE FROM STOCKBARCODES B WHERE B.COMPANYID = S.COMPANYID AND B.STOCKID = S.STOCKID "
        "ORDER BY B.ITEMNO, B.BARCODE) AS ILKTIP, S.STATUS, S.SPECCODE4, S.EDITDATE, T.DESCRIPTION AS STOCKTYPENAME "
        "FROM STOCK S LEFT JOIN STOCKUNIT U ON U.UNITID = S.UNITID "
        "LEFT JOIN UPSYSSPECTYPE T ON T.UPSYSSPECTYPEID = S.STOCKTYPE "
        "WHERE S.COMPANYID = :CI AND (:FROM IS NULL OR S.EDITDATE >= :FROM) AND (S.EDITDATE <= :TO" +
            QString(activeOnly ? " OR S.EDITDATE IS NULL)" : ")") + QString(activeOnly ? " AND S.STATUS = 2" : "") +
            " ORDER BY S.STOCKID",
        session().CompanyId, from, to);
    std::vector<Stock> stocks;
    for (const Values& row : rows.rows) {
        Stock stock{.id = row[0].toInt(),
                    .unitId = row[3].toInt(),
                    .department = row[5].toInt(),
                    .storehouseId = row[6].toInt(),
                    .firstBarcodeType = row[8].toInt(),
                    .status = row[9].toInt(),
                    .groupNo = row[7],
                    .name = row[2].toString().isEmpty() ? row[1].toString() : row[2].toString(),
                    .unitName = row[4].toString(),
                    .typeName = row[12].toString(),
                    .specCode4 = row[10].toString(),
                    .editDate = row[11].toDateTime()};
        stocks.push_back(stock);
    }
    return stocks;
}

std::multimap<int, Barcode> barcodesOf(const std::vector<Stock>& stocks) {
    std::multimap<int, Barcode> barcodes;
    if (stocks.empty())
        return barcodes;
    const sql::Result rows = db().select("SELECT STOCKID, UNITID, BARCODETYPE, BARCODE, PRICE, EDITDATE FROM "
                                         "STOCKBARCODES WHERE COMPANYID = :CI ORDER BY STOCKID, ITEMNO, BARCODE",
                                         session().CompanyId);
    std::set<int> taken;
    for (const Stock& stock : stocks)
        taken.insert(stock.id);
    for (const Values& row : rows.rows)
        if (taken.contains(row[0].toInt()))
            barcodes.emplace(row[0].toInt(), Barcode{row[0].toInt(), row[1].toInt(), row[2].toInt(), row[3].toString(),
                                                     row[4].toDouble(), row[5].toDateTime()});
    return barcodes;
}

/// The stock prices of the company: stock and price type to price.
std::map<std::pair<int, int>, double> stockPrices() {
    std::map<std::pair<int, int>, double> prices;
    const sql::Result rows = db().select("SELECT STOCKID, STOCKPRICETYPEID, PRICE FROM STOCKPRICE WHERE COMPANYID = "
                                         ":CI ORDER BY STOCKID, STOCKPRICETYPEID, GRADEID DESC",
                                         session().CompanyId);
    for (const Values& row : rows.rows)
        prices[{row[0].toInt(), row[1].toInt()}] = row[2].toDouble(); // grade 0 last, so it holds
    return prices;
}

/// The contract prices valid now, by stock.
std::map<int, double> contractPrices() {
    std::map<int, double> prices;
    const sql::Result rows = db().select(
        "SELECT I.STOCKID, I.CURRPRICE FROM ACTSTOCKPRICEITEM I JOIN ACTSTOCKPRICE H ON H.COMPANYID = I.COMPANYID AND "
        "H.ACTSTOCKPRICEID = I.ACTSTOCKPRICEID WHERE I.COMPANYID = :CI AND GETDATE() BETWEEN H.BEGINDATE AND "
        "H.FINISHDATE AND ISNULL(I.CURRPRICE, 0) <> 0 ORDER BY I.ACTSTOCKPRICEID, I.ITEMNO",
        session().CompanyId);
    for (const Values& row : rows.rows)
        prices.emplace(row[0].toInt(), row[1].toDouble());
    return prices;
}

} // namespace

EnposExchange& enposExchange() {
    static EnposExchange exchange;
    return exchange;
}

sql::Connection& EnposExchange::server() {
    if (!connection.isOpen())
        throw Error("ENPOS sunucu veritabanına bağlanılamadı.");
    return connection;
}

bool EnposExchange::Baglan(const QString& registerNo) {
    try {
        connection.close();
        const Register kasa = readRegister(registerNo);
        connection.open(toAddress({kasa.sqlServer, kasa.sqlDatabase, kasa.sqlUser, kasa.sqlPassword}));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void EnposExchange::YazarKasaTanimKontrol(const QString& registerNo) {
    const Register kasa = readRegister(registerNo);
    const int number = numericRegister(registerNo);
    const Value first = server().scalar("SELECT TOP 1 SERVERCASHREGISTERID FROM SERVER_CASHREGISTER WHERE "
                                        "CASHREGISTERNO = :NO ORDER BY SERVERCASHREGISTERID",
                                        number);
    const QString subCode = kasa.serialNo.mid(2, 100);
    if (first.isNull()) {
        server().execute("INSERT INTO SERVER_CASHREGISTER (CASHREGISTERNO, AFFILIATECASHREGISTERNO, REGISTERCODE, "
                         "SUBCODE, TYPE, SERVERCOMPANYID, SERVERAFFILIATEID, STATUS, ISDELETED, ISPASSIVE) VALUES "
                         "(:NO, :NO, :CODE, :SUB, 1, 1, 1, 1, 0, 0)",
                         number, kasa.serialNo, subCode);
        return;
    }
    server().execute("UPDATE SERVER_CASHREGISTER SET CASHREGISTERNO = :NO, AFFILIATECASHREGISTERNO = :NO, "
                     "REGISTERCODE = :CODE, SUBCODE = :SUB, TYPE = 1, SERVERCOMPANYID = 1, SERVERAFFILIATEID = 1, "
                     "STATUS = 1, ISDELETED = 0, ISPASSIVE = 0 WHERE SERVERCASHREGISTERID = :ID",
                     number, kasa.serialNo, subCode, first);
}

QString EnposExchange::GetMesajDosyasiDurumu(const QString& registerNo) {
    if (!Baglan(registerNo))
        throw Error(registerNo + " Nolu Yazar Kasanın sunucu veritabanına bağlanılamadı.");
    const sql::Result newest = server().select(
        "SELECT TOP 1 M.STATUS, R.RESPONSE FROM SERVER_MESSAGE M JOIN SERVER_CASHREGISTER C ON "
        "C.SERVERCASHREGISTERID = M.SERVERCASHREGISTERID LEFT JOIN SERVER_RESPONSE R ON R.SERVERMESSAGEID = "
        "M.SERVERMESSAGEID WHERE C.CASHREGISTERNO = :NO ORDER BY M.SERVERMESSAGEID DESC",
        numericRegister(registerNo));
    if (newest.rows.empty())
        return "3";
    switch (newest.rows[0][0].toInt()) {
    case 1:
        return "1.Mesaj Dosyası Oluşturulmuş";
    case 2:
        return "2.Mesajı Kasa Aldı";
    case 3:
        return "3.İşlem Başarılı";
    case 4:
        return "4." + newest.rows[0][1].toString();
    case 5:
        return "5.Kasa Tarafınfan İşlenmesi Bekleniyor";
    default:
        return {};
    }
}

void EnposExchange::MesajDosyasiOlustur(const QString& registerNo, int code) {
    const Value target = server().scalar("SELECT TOP 1 SERVERCASHREGISTERID FROM SERVER_CASHREGISTER WHERE "
                                         "CASHREGISTERNO = :NO AND ISNULL(ISDELETED, 0) = 0 ORDER BY "
                                         "SERVERCASHREGISTERID",
                                         numericRegister(registerNo));
    if (target.isNull())
        throw Error(registerNo + " Nolu Yazar Kasa sunucunun kasa listesinde yok.");
    server().execute("INSERT INTO SERVER_MESSAGE (SERVERCASHREGISTERID, INFO, CODE, STATUS, ISDELETED, DATECREATED) "
                     "VALUES (:ID, '', :CODE, 1, 0, GETDATE())",
                     target, code);
}

void EnposExchange::refill(const QString& table, const QStringList& columns, const std::vector<Values>& rows) {
    server().execute("TRUNCATE TABLE " + table);
    if (!rows.empty())
        server().insertRows(table, columns, rows);
}

bool EnposExchange::SendUrunList(const QString& kind, const QString& registerNo, const QDateTime& from,
                                 const QDateTime& to) {
    const Register kasa = readRegister(registerNo);
    const Branch branch = readBranch(kasa.branchId);
    if (kind == KindWholesale && branch.wholesalePriceTypeId == 0) {
        MsgUyar("Şube:" + branch.number + " Toptan Fiyat Tipi Seçilmemiş");
        return false;
    }
    const bool full = kind == KindNormal;
    const QDateTime now = ServerNow();
    ShowBusyStatus("Ürün Listesi Aktarılıyor.");
    const auto hide = qScopeGuard([] { HideBusyStatus(); });
    if (full) {
        std::vector<Values> sections, groups, units;
        for (const Values& row : db().select("SELECT STOREHOUSEID, STOREHOUSENAME, EDITDATE FROM STOREHOUSE WHERE "
                                             "COMPANYID = :CI ORDER BY STOREHOUSEID",
                                             session().CompanyId)
                                     .rows)
            sections.push_back(row);
        refill("POS_REYON", {"Reyon_No", "Reyon_Kodu", "Kayit_Tarihi"}, sections);
        for (const Values& row : db().select("SELECT ITEMNO, CODE FROM GLBSPECDEF WHERE COMPANYID = :CI AND ROOT = "
                                             "'VE_STOCK' AND ROOTFIELD = 'GROUPCODE' ORDER BY ITEMNO",
                                             session().CompanyId)
                                     .rows)
            groups.push_back({row[0], row[1].toString().left(50), "", "", now});
        refill("POS_URUNGRUP", {"Grup_No", "Grup_Kodu", "Mesaj_1", "Mesaj_2", "Kayit_Tarihi"}, groups);
        for (const Values& row : db().select("SELECT UNITID, UNITNAME FROM STOCKUNIT ORDER BY UNITID").rows)
            units.push_back({row[0], row[1].toString().left(10), now});
        refill("POS_BIRIM", {"Birim_No", "Birim", "Kayit_Tarihi"}, units);
    }

    const std::vector<Stock> stocks = stocksOf(full, from, to);
    const std::multimap<int, Barcode> barcodes = barcodesOf(stocks);
    const auto prices = stockPrices();
    const auto contracts = full ? contractPrices() : std::map<int, double>{};
    std::vector<std::pair<int, int>> instalments; // price number and price type
    for (const Values& row : db().select("SELECT TAKSITNO, STOCKPRICETYPEID FROM POSTAKSITTUS WHERE COMPANYID = :CI "
                                         "AND SUBEID = :SUBE ORDER BY TAKSITNO",
                                         session().CompanyId, kasa.branchId)
                                 .rows)
        instalments.emplace_back(row[0].toInt(), row[1].toInt());
    const auto priceOf = [&](int stockId, int type) {
        const auto found = prices.find({stockId, type});
        return found == prices.end() ? 0.0 : found->second;
    };

    std::vector<Values> products, barcodeRows, priceRows;
    for (const Stock& stock : stocks) {
        const QString code = serverStockCode(stock.id);
        const int weighed = weighedUnit(stock.unitName) ? 1 : 0;
        const int selection = stock.firstBarcodeType == 3 ? 1 : 0;
        const QString name = stock.name.left(20) + " ";
        if (full)
            products.push_back({stock.id,
                                code,
                                name,
                                stock.department,
                                stock.unitName,
                                weighed,
                                1,
                                stock.department,
                                Value(),
                                Value(),
                                false,
                                false,
                                1,
                                stock.storehouseId,
                                stock.groupNo,
                                Value(),
                                Value(),
                                0,
                                stock.unitId,
                                selection,
                                Value(),
                                Value(),
                                stock.editDate});
        else
            products.push_back({code,
                                stock.id,
                                name,
                                stock.department,
                                stock.unitName,
                                weighed,
                                1,
                                stock.department,
                                stock.status != 2,
                                Value(),
                                Value(),
                                false,
                                stock.storehouseId,
                                stock.groupNo,
                                Value(),
                                Value(),
                                0,
                                stock.unitId,
                                Value(),
                                Value(),
                                selection,
                                1,
                                1,
                                stock.editDate});
        const auto [begin, end] = barcodes.equal_range(stock.id);
        for (auto it = begin; it != end; ++it) {
            const Barcode& barcode = it->second;
            const int unit = full && barcode.unitId == 0 ? stock.unitId : barcode.unitId;
            if (full)
                barcodeRows.push_back({barcode.barcode, code, barcode.type == 4 ? 1 : 0, unit, 0, barcode.editDate});
            else
                barcodeRows.push_back({barcode.barcode, code, barcode.type == 4 ? 1 : 0, unit, stock.status != 2, 0, 1,
                                       barcode.editDate});
        }
        // Prices: one row a barcode at number 1, and one an instalment key of the branch.
        struct Price {
            int number, unit;
            double retail, wholesale;
        };
        std::vector<Price> rows;
        const auto addOne = [&](const Barcode* barcode) {
            const int unit = barcode && barcode->unitId != 0 ? barcode->unitId : stock.unitId;
            const bool own = barcode && barcode->price > 0;
            rows.push_back({1, unit, own ? barcode->price : priceOf(stock.id, branch.priceTypeId),
                            own ? barcode->price : priceOf(stock.id, branch.wholesalePriceTypeId)});
        };
        if (begin == end)
            addOne(nullptr);
        for (auto it = begin; it != end; ++it)
            addOne(&it->second);
        for (const auto& [number, type] : instalments)
            rows.push_back({number, stock.unitId, priceOf(stock.id, type), priceOf(stock.id, type)});
        for (Price& price : rows) {
            if (full) {
                if (const auto contract = contracts.find(stock.id); contract != contracts.end())
                    price.retail = price.wholesale = contract->second;
                if (stock.firstBarcodeType == 3) {
                    price.retail = price.retail == 0 ? 1 : price.retail;
                    price.wholesale = price.wholesale == 0 ? 1 : price.wholesale;
                }
                if (price.retail + price.wholesale <= 0)
                    continue;
            }
            priceRows.push_back({code, 1, price.number, price.retail, price.wholesale, stock.editDate, price.unit});
        }
        if (!full) {
            ProductRow shown{.stockId = stock.id,
                             .weighed = QString::number(weighed),
                             .status = stock.status,
                             .editDate = stock.editDate,
                             .price = priceOf(stock.id, branch.priceTypeId),
                             .stockTypeName = stock.typeName,
                             .stockNo = code,
                             .stockName = stock.name,
                             .unitName = stock.unitName,
                             .department = stock.department,
                             .plu = stock.id,
                             .specCode4 = stock.specCode4};
            changedProducts.push_back({branch.id, branch.number, shown});
        }
    }
    std::stable_sort(priceRows.begin(), priceRows.end(), [](const Values& a, const Values& b) {
        return std::pair(a[0].toString(), a[2].toInt()) < std::pair(b[0].toString(), b[2].toInt());
    });
    const QStringList priceColumns{"Stok_Kodu",    "Sube_No",      "Fiyat_No", "Fiyat",
                                   "Toptan_Fiyat", "Kayit_Tarihi", "Birim_No"};
    if (full) {
        refill(
            "POS_URUN",
            {"PLUNO",       "Stok_Kodu",   "Urun_Adi", "Dep_No",   "Birim",    "Tart",        "Fiyat_No",
             "Toptan_Dep",  "Resim",       "Doviz_No", "Promosuz", "Puansiz",  "Gecerlilik",  "Reyon_No",
             "Grup_No",     "Uretici_No",  "Ind_Flag", "Ind_Oran", "Birim_No", "Secim_Flags", "SerbestFiyatMaksIndOran",
             "MaksIndOran", "Kayit_Tarihi"},
            products);
        refill("POS_BARKOD", {"Barkod", "Stok_Kodu", "Tart", "Birim_No", "Secim_Flags", "Kayit_Tarihi"}, barcodeRows);
        refill("POS_URUNFIYAT", priceColumns, priceRows);
    } else {
        refill("POS_TEKURUN",
               {"Stok_Kodu",
                "PLUNO",
                "Urun_Adi",
                "Dep_No",
                "Birim",
                "Tart",
                "Fiyat_No",
                "Toptan_Dep",
                "Pasif",
                "Resim",
                "Doviz_No",
                "Promosuz",
                "Reyon_No",
                "Grup_No",
                "Uretici_No",
                "Ind_Flag",
                "Ind_Oran",
                "Birim_No",
                "SerbestFiyatMaksIndOran",
                "MaksIndOran",
                "Secim_Flags",
                "Gecerlilik",
                "SERVERCOMPANYID",
                "Kayit_Tarihi"},
               products);
        refill("POS_TEKBARKOD",
               {"Barkod", "Stok_Kodu", "Tart", "Birim_No", "Pasif", "Secim_Flags", "SERVERCOMPANYID", "Kayit_Tarihi"},
               barcodeRows);
        refill("POS_TEKURUNFIYAT", priceColumns, priceRows);
    }
    return true;
}

void EnposExchange::SendCariList() {
    ShowBusyStatus("Cari Listesi Aktarılıyor.");
    const auto hide = qScopeGuard([] { HideBusyStatus(); });
    std::vector<Values> customers, cards;
    for (const Values& row :
         db().select("SELECT ACTNO, TAXNO, ACTNAME, ADDRESS1, CITY, TOWN, GSM, TAXOFFICE, TCNO, SALESDISCRATE, "
                     "EDITDATE, EFATURA FROM ACT WHERE COMPANYID = :CI AND MYACT = 1 ORDER BY ACTNO",
                     session().CompanyId)
             .rows) {
        customers.push_back({row[0], !row[1].toString().trimmed().isEmpty(), row[2], "", row[3], row[4], row[5], row[6],
                             row[7], row[1], row[8], row[9], 1, row[10], row[11].toBool() ? 1 : 0});
        cards.push_back({row[0], row[0], row[10]});
    }
    refill("POS_CARI",
           {"Musteri_Kodu", "Firma", "Musteri_Adi", "Musteri_Soyad", "Adres", "Il", "Ilce", "TelNo", "VDaire", "VNo",
            "TcNo", "Oran", "Fiyat_No", "Kayit_Tarihi", "Secim_Flags"},
           customers);
    refill("POS_MUSTERIKART", {"Musteri_Kart_No", "Musteri_Kodu", "Kayit_Tarihi"}, cards);
}

void EnposExchange::SendEFaturaCari() {
    ShowBusyStatus("GIB EFatura Müşteri Listesi Aktarılıyor.");
    const auto hide = qScopeGuard([] { HideBusyStatus(); });
    std::vector<Values> users;
    for (const Values& row : db().select("SELECT VKN_TCKNO, NAME, ETIKET FROM EINVOICEACTLIST ORDER BY ID").rows)
        users.push_back(row);
    refill("POS_CARI_EFAT", {"Vergi_No", "Ad_Soyad", "Alias"}, users);
}

void EnposExchange::SendKasiyer(const QString& registerNo) {
    const int number = numericRegister(registerNo);
    ShowBusyStatus("Kasiyer Listesi Aktarılıyor.");
    const auto hide = qScopeGuard([] { HideBusyStatus(); });
    const QDateTime now = ServerNow();
    std::vector<Values> cashiers, sessions;
    for (const Values& row : db().select("SELECT KASIYERKODU, KASIYERADI, SIFRE FROM KASIYER WHERE COMPANYID = :CI "
                                         "AND ISNULL(SATICI, 0) = 0 ORDER BY KASIYERID",
                                         session().CompanyId)
                                 .rows) {
        bool numeric = false;
        const int code = row[0].toString().trimmed().toInt(&numeric);
        if (!numeric)
            throw Error("Kasiyer Kodu sayı olmalı: " + row[0].toString());
        cashiers.push_back({code, row[1], decipheredSecret(row[2].toString()), 3, false, 0, 0, true, now});
        sessions.push_back({code, number, now, 1});
    }
    refill("POS_KASIYER",
           {"Kasiyer_No", "Ad", "Sifre", "Anahtar", "AnahtarGirisZorunlu", "MaksIndOran", "Yetki_Grup_No", "Yetkili",
            "Kayit_Tarihi"},
           cashiers);
    server().execute("DELETE FROM POS_KASIYEROTURUM WHERE Kasa_No = :NO", number);
    if (!sessions.empty())
        server().insertRows("POS_KASIYEROTURUM", {"Kasiyer_No", "Kasa_No", "Kayit_Tarihi", "SERVERCOMPANYID"},
                            sessions);
    const QString setter = session().RootPath + "Program\\EnPos\\EnPosCashierPassSetter.exe";
    if (!findProgram(setter).isEmpty())
        runProgram({setter});
}

} // namespace kavrel::pos
