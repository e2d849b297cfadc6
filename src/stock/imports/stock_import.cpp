#include "stock/imports/stock_import.h"

#include "core/data/keys.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/data/dataset.h"
#include "platform/sql/value.h"

#include <QHash>
#include <QSet>

namespace kavrel {
namespace {

constexpr int OpeningRoot = 301, OpeningType = 3544, ProductType = 900;
const QString emptiedDescription = "@nulldeğer";

/// The grid fields that land in text columns of the stock card, and those columns.
const std::vector<std::pair<QString, QString>> textColumns{
    {"STOKNO", "STOCKNO"},        {"URUNADI", "STOCKNAME"},
    {"URUNADI2", "STOCKNAME2"},   {"DESCRIPTION", "DESCRIPTION"},
    {"ORIGIN", "ORIGIN"},         {"SUPPLIERSTOCKNO", "SUPPLIERSTOCKNO"},
    {"GROUPCODE", "GROUPCODE"},   {"SPECCODE1", "SPECCODE1"},
    {"SPECCODE2", "SPECCODE2"},   {"SPECCODE3", "SPECCODE3"},
    {"SPECCODE4", "SPECCODE4"},   {"SPECCODE5", "SPECCODE5"},
    {"SPECCODE6", "SPECCODE6"},   {"SPECCODE7", "SPECCODE7"},
    {"SPECCODE8", "SPECCODE8"},   {"SPECCODE9", "SPECCODE9"},
    {"SPECCODE10", "SPECCODE10"}, {"SEASON", "SEASON"},
    {"BRAND", "BRAND"},           {"MODEL", "MODEL"}};

/// The code columns whose codes the company's special-code definitions must know.
const QStringList codeColumns{"GROUPCODE",  "SPECCODE1", "SPECCODE2", "SPECCODE3", "SPECCODE4",
                              "SPECCODE5",  "SPECCODE6", "SPECCODE7", "SPECCODE8", "SPECCODE9",
                              "SPECCODE10", "SEASON",    "BRAND",     "MODEL"};

/// The columns that a new stock card is written with.
const QStringList stockColumns{
    "COMPANYID",     "STOCKID",   "STOCKNO",      "STOCKNAME",       "STOCKNAME2", "UNITID",          "POSUNITID",
    "STOCKTYPE",     "VATSALES",  "VATPURCHASE",  "CURRCODE",        "ORIGIN",     "SPECIFICGRAVITY", "STATUS",
    "DESCRIPTION",   "DEPOTID",   "GROUPCODE",    "SPECCODE1",       "SPECCODE2",  "SPECCODE3",       "SPECCODE4",
    "SPECCODE5",     "SPECCODE6", "SPECCODE7",    "SPECCODE8",       "SPECCODE9",  "SPECCODE10",      "SEASON",
    "BRAND",         "MODEL",     "POSDEPARTMAN", "SUPPLIERSTOCKNO", "NOTEID",     "INSERTUSERID",    "INSERTDATE",
    "EDITUSERID",    "EDITDATE",  "MATRIX",       "MATRIXSTOCKID",   "MATRIXID",   "MATRIXUNIQID",    "MATRIXID2",
    "MATRIXUNIQID2", "MATRIXID3", "MATRIXUNIQID3"};

int BarkodTipiBul(const QString& barcode) { return barcode.size() == 8 ? 1 : barcode.size() == 13 ? 2 : 4; }

QString trimmed(const DataSet& rows, const QString& field) { return rows[field].AsString().trimmed(); }

/// A text as the database compares it: in Turkish capitals, without trailing blanks. The codes that the run finds
/// again are kept under this form, so that "adet" finds the unit "ADET" as a statement would.
QString same(const QString& text) {
    QStringView kept = text;
    while (kept.endsWith(u' '))
        kept.chop(1);
    return upperTurkish(kept);
}

class StockWriter {
public:
    StockWriter(DataSet& rows, const StockImportOptions& options) : rows(rows), options(options) {}

    std::vector<StockImportError> check() {
        std::vector<StockImportError> errors;
        const auto sizes = columnSizes("STOCK");
        const int unitSize = columnSizes("STOCKUNIT").value("UNITNAME"),
                  depotSize = columnSizes("DEPOT").value("DEPOTNO");
        int row = 0;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            ++row;
            const auto refuse = [&](const QString& reason) { errors.push_back({row, reason}); };
            for (const auto& [field, column] : textColumns)
                if (const int size = sizes.value(column); size > 0 && trimmed(rows, field).size() > size)
                    refuse(QString("%1 en çok %2 karakter olabilir.").arg(rows[field].DisplayLabel).arg(size));
            for (const QString field : {"BIRIM", "POSUNITID", "UNITID2NAME", "UNITID3NAME"})
                if (trimmed(rows, field).size() > unitSize)
                    refuse(QString("%1 en çok %2 karakter olabilir.").arg(rows[field].DisplayLabel).arg(unitSize));
            for (const QString field : {"DEPOTNO", "DDEPOTNO"})
                if (trimmed(rows, field).size() > depotSize)
                    refuse(QString("%1 en çok %2 karakter olabilir.").arg(rows[field].DisplayLabel).arg(depotSize));
            if (rows["DEVIR"].AsFloat() > 0 && options.openingPriceSlot == 0)
                refuse("Devir miktarı var, Devir Fiyatı seçiniz.");
            if (rows["DEVIR"].AsFloat() < 0)
                refuse("Devir miktarı eksi olamaz.");
            const QString second = secondUnitKey(2), third = secondUnitKey(3);
            if (!second.isEmpty() && second == third)
                refuse("Birim2 ve Birim3 aynı birim olamaz.");
            if (!trimmed(rows, "MATRIX1").isEmpty() && std::ranges::count(options.dimensions, 0) > 0)
                refuse("Yukarıda Boyut Tanımları Eksik");
            if (!trimmed(rows, "MATRIX1").isEmpty() && trimmed(rows, "STOKNO").isEmpty())
                refuse("Stok No Alanı Boş");
        }
        return errors;
    }

    void write(const std::function<void(int, int)>& progress) {
        load();
        nextId = GetMaxId("STOCK", "STOCKID");
        const int count = rows.RecordCount();
        int row = 0;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            ++row;
            ++nextId;
            if (progress)
                progress(row, count);
            try {
                if (const int stockId = writeRow(nextId); stockId > 0) {
                    rows.Edit();
                    rows["STOCKID"] = stockId;
                    rows.Post();
                }
            } catch (const std::exception& error) {
                throw Error(QString("Satır %1: %2").arg(row).arg(QString::fromUtf8(error.what())));
            }
        }
        flush();
    }

private:
    DataSet& rows;
    const StockImportOptions& options;
    sql::Connection& connection = db();
    const TfrmFinansLib& state = session();
    const QDateTime now = ServerNow();
    const QDate today = ServerDate();
    int nextId = 0; ///< counted up for each row, and for each matrix parent that the run makes

    struct Known {
        int unitId = 0, noteId = 0, matrixStockId = 0;
    };
    QHash<QString, int> stockByMatch, barcodeOwner, unitByName, depotByNumber, stockTypes;
    QHash<int, Known> known;
    QHash<int, int> barcodeCount, departmentVat, lastItemToday;
    QHash<int, QDateTime> openingRow; ///< the opening movement of a stock in this period, by its date
    QHash<int, int> openingItem;
    QSet<QString> prices, unitRows, specCodes; ///< keys as text
    QHash<QString, int> lastSpecItem;
    // Variants: stocks by number, matrix values by dimension and value, and the variants of each parent.
    QHash<QString, int> stockByNumber, matrixItems, variants;
    QHash<int, int> lastMatrixItem, lastVariantRow, variantCount;
    QSet<QString> accessRows;
    std::vector<Values> newStocks, newPrices, newUnits, newBarcodes, newNotes, newOpenings, newSpecs;

    static QHash<QString, int> columnSizes(const QString& table) {
        QHash<QString, int> sizes;
        for (const sql::Column& column : db().tableInfo(table)->columns)
            if (column.type == sql::DataType::NVarChar || column.type == sql::DataType::VarChar)
                sizes[column.name.toUpper()] = column.size;
        return sizes;
    }

    QString secondUnitKey(int line) const {
        const QString name = trimmed(rows, QString("UNITID%1NAME").arg(line));
        if (!name.isEmpty())
            return "N" + name;
        const int id = rows[QString("UNITID%1").arg(line)].AsInteger();
        return id != 0 ? "I" + QString::number(id) : QString();
    }

    template <class... P>
    std::vector<Values> select(const QString& text, const P&... parameters) {
        return connection.run(text, {Value(parameters)...}).results.at(0).rows;
    }

    void load() {
        const int ci = state.CompanyId;
        const bool byBarcode = options.cardField == "BARCODE";
        for (const Values& r :
             select("SELECT STOCKID, UNITID, NOTEID, MATRIXSTOCKID" +
                        (byBarcode ? QString() : ", " + options.cardField) + " FROM STOCK WHERE COMPANYID = :CI",
                    ci)) {
            known[r[0].toInt()] = {r[1].toInt(), r[2].toInt(), r[3].toInt()};
            if (!byBarcode && !r[4].toString().isEmpty() && !stockByMatch.contains(same(r[4].toString())))
                stockByMatch[same(r[4].toString())] = r[0].toInt();
        }
        for (const Values& r : select("SELECT STOCKNO, STOCKID FROM STOCK WHERE COMPANYID = :CI", ci))
            if (!r[0].toString().isEmpty() && !stockByNumber.contains(same(r[0].toString())))
                stockByNumber.insert(same(r[0].toString()), r[1].toInt());
        for (const Values& r :
             select("SELECT MATRIXID, MATRIXNO, MATRIXUNIQID, ITEMNO FROM MATRIXITEM WHERE COMPANYID = :CI", ci)) {
            matrixItems.insert(r[0].toString() + '\x1f' + same(r[1].toString()), r[2].toInt());
            lastMatrixItem[r[0].toInt()] = std::max(lastMatrixItem.value(r[0].toInt()), r[3].toInt());
        }
        for (const Values& r :
             select("SELECT STOCKID, ITEMNO, MATRIXITEMID, MATRIXITEMID2, MATRIXITEMID3, PARENTSTOCKID "
                    "FROM STOCKMATRIX WHERE COMPANYID = :CI",
                    ci)) {
            variants.insert(variantKey(r[0].toInt(), {r[2].toInt(), r[3].toInt(), r[4].toInt()}), r[5].toInt());
            lastVariantRow[r[0].toInt()] = std::max(lastVariantRow.value(r[0].toInt()), r[1].toInt());
            ++variantCount[r[0].toInt()];
        }
        for (const Values& r :
             select("SELECT STOCKID, MATRIXID, MATRIXUNIQID FROM STOCKMATRIXACCESS WHERE COMPANYID = :CI", ci))
            accessRows.insert(r[0].toString() + ':' + r[1].toString() + ':' + r[2].toString());
        for (const Values& r : select("SELECT BARCODE, STOCKID FROM STOCKBARCODES WHERE COMPANYID = :CI", ci)) {
            barcodeOwner[same(r[0].toString())] = r[1].toInt();
            ++barcodeCount[r[1].toInt()];
        }
        for (const Values& r : select("SELECT UNITNAME, UNITID FROM STOCKUNIT WHERE COMPANYID = :CI", ci))
            unitByName.insert(same(r[0].toString()), r[1].toInt());
        for (const Values& r : select("SELECT DEPOTNO, DEPOTID FROM DEPOT WHERE COMPANYID = :CI", ci))
            depotByNumber.insert(same(r[0].toString()), r[1].toInt());
        for (const Values& r : select("SELECT DESCRIPTION, UPSYSSPECTYPEID FROM UPSYSSPECTYPE WHERE GROUPID = 7"))
            stockTypes.insert(same(r[0].toString()), r[1].toInt());
        for (const Values& r : select("SELECT POSDEPARTMAN, VAT FROM STOCKDEPARTMAN WHERE COMPANYID = :CI", ci))
            departmentVat.insert(r[0].toInt(), r[1].toInt());
        for (const Values& r : select("SELECT ROOTFIELD, CODE, ITEMNO FROM GLBSPECDEF WHERE COMPANYID = :CI AND ROOT = "
                                      "'VE_STOCK'",
                                      ci)) {
            specCodes.insert(r[0].toString() + '\x1f' + same(r[1].toString()));
            lastSpecItem[r[0].toString()] = std::max(lastSpecItem.value(r[0].toString()), r[2].toInt());
        }
        for (const Values& r : select("SELECT STOCKID, STOCKPRICETYPEID FROM STOCKPRICE WHERE COMPANYID = :CI", ci))
            prices.insert(r[0].toString() + ':' + r[1].toString());
        for (const Values& r : select("SELECT STOCKID, ITEMNO FROM STOCKUNITS WHERE COMPANYID = :CI", ci))
            unitRows.insert(r[0].toString() + ':' + r[1].toString());
        for (const Values& r : select("SELECT ROOTID, TRANSDATE, ITEMNO FROM STOCKTRANS WHERE COMPANYID = :CI AND "
                                      "CPERIODID = :P AND TRANSTYPE = 3544 AND ROOT = 301",
                                      ci, state.CPeriodId)) {
            openingRow[r[0].toInt()] = r[1].toDateTime();
            openingItem[r[0].toInt()] = r[2].toInt();
        }
        for (const Values& r : select("SELECT STOCKID, MAX(ITEMNO) FROM STOCKTRANS WHERE COMPANYID = :CI AND CPERIODID "
                                      "= :P AND TRANSDATE = :D GROUP BY STOCKID",
                                      ci, state.CPeriodId, QDateTime(today, QTime())))
            lastItemToday[r[0].toInt()] = r[1].toInt();
    }

    /// The special type of group 7 with that description; -1 when none has it.
    int StokTipiBul(const QString& description) const { return stockTypes.value(same(description), -1); }

    int BirimIdBul(const QString& name) {
        if (const auto found = unitByName.constFind(same(name)); found != unitByName.cend())
            return *found;
        const int id = GetMaxId("STOCKUNIT", "UNITID");
        connection.execute("INSERT INTO STOCKUNIT (COMPANYID, UNITID, UNITNAME, INSERTUSERID, INSERTDATE, EDITUSERID, "
                           "EDITDATE) VALUES (:CI, :ID, :NAME, :U, :NOW, :U, :NOW)",
                           state.CompanyId, id, name, state.UserId, now);
        return unitByName[same(name)] = id;
    }

    int DepoIdBul(const QString& number) {
        if (const auto found = depotByNumber.constFind(same(number)); found != depotByNumber.cend())
            return *found;
        const int id = GetMaxId("DEPOT", "DEPOTID");
        connection.execute("INSERT INTO DEPOT (COMPANYID, DEPOTID, DEPOTTYPE, DEPOTNO, DEPOTNAME, INSERTUSERID, "
                           "INSERTDATE, EDITUSERID, EDITDATE) VALUES (:CI, :ID, 0, :NO, :NO, :U, :NOW, :U, :NOW)",
                           state.CompanyId, id, number, state.UserId, now);
        return depotByNumber[same(number)] = id;
    }

    void OzelKodEkle(const QString& column, const QString& text) {
        const QString code = text.trimmed();
        if (code.isEmpty() || specCodes.contains(column + '\x1f' + same(code)))
            return;
        specCodes.insert(column + '\x1f' + same(code));
        newSpecs.push_back({state.CompanyId, "VE_STOCK", column, ++lastSpecItem[column], code, text, state.UserId, now,
                            state.UserId, now});
    }

    int findStock() const {
        const QString value = trimmed(rows, options.sheetField);
        if (value.isEmpty())
            return 0;
        return (options.cardField == "BARCODE" ? barcodeOwner : stockByMatch).value(same(value));
    }

    /// The card's columns from the row, in the order in which later ones override earlier ones.
    QList<std::pair<QString, Value>> StokAlanlariniYaz(bool isVariant) {
        QList<std::pair<QString, Value>> card;
        const auto set = [&](const QString& column, const Value& value) {
            for (auto& [name, held] : card)
                if (name == column) {
                    held = value;
                    return;
                }
            card.append({column, value});
        };
        if (!isVariant)
            for (const auto& [field, column] :
                 {std::pair{"STOKNO", "STOCKNO"}, {"URUNADI", "STOCKNAME"}, {"URUNADI2", "STOCKNAME2"}})
                if (const QString text = trimmed(rows, field); !text.isEmpty())
                    set(column, text);
        if (const QString unit = trimmed(rows, "BIRIM"); !unit.isEmpty())
            set("UNITID", BirimIdBul(unit));
        if (rows["UNITID"].AsInteger() > 0)
            set("UNITID", rows["UNITID"].AsInteger());
        if (const QString unit = trimmed(rows, "POSUNITID"); !unit.isEmpty())
            set("POSUNITID", BirimIdBul(unit));
        set("STOCKTYPE", ProductType);
        if (const QString type = trimmed(rows, "STOCKTYPENAME"); !type.isEmpty())
            set("STOCKTYPE", StokTipiBul(type));
        else if (rows["STOCKTYPE"].AsInteger() > 0)
            set("STOCKTYPE", rows["STOCKTYPE"].AsInteger());
        if (const double vat = rows["KDV"].AsFloat(); vat > 0) {
            set("VATSALES", vat);
            set("VATPURCHASE", vat);
        }
        if (const QString origin = trimmed(rows, "ORIGIN"); !origin.isEmpty())
            set("ORIGIN", origin);
        if (rows["SPECIFICGRAVITY"].AsFloat() > 0)
            set("SPECIFICGRAVITY", rows["SPECIFICGRAVITY"].AsFloat());
        set("STATUS", 2);
        if (const QString description = trimmed(rows, "DESCRIPTION"); description == emptiedDescription)
            set("DESCRIPTION", QString(""));
        else if (!description.isEmpty())
            set("DESCRIPTION", description);
        if (const QString depot = trimmed(rows, "DEPOTNO"); !depot.isEmpty())
            set("DEPOTID", DepoIdBul(depot));
        if (rows["DEPOTID"].AsInteger() > 0)
            set("DEPOTID", rows["DEPOTID"].AsInteger());
        for (const QString& column : codeColumns)
            if (const QString code = trimmed(rows, column); !code.isEmpty()) {
                set(column, code);
                OzelKodEkle(column, rows[column].AsString());
            }
        if (const int department = rows["DEPARTMAN"].AsInteger(); department > 0) {
            set("POSDEPARTMAN", department);
            set("VATSALES", departmentVat.value(department));
            set("VATPURCHASE", departmentVat.value(department));
        }
        if (rows["KDVSATINALMA"].AsFloat() > 0)
            set("VATPURCHASE", rows["KDVSATINALMA"].AsFloat());
        if (const QString supplierNo = trimmed(rows, "SUPPLIERSTOCKNO"); !supplierNo.isEmpty())
            set("SUPPLIERSTOCKNO", supplierNo);
        return card;
    }

    static QString variantKey(int parentId, const std::array<int, 3>& items) {
        return QString("%1:%2:%3:%4").arg(parentId).arg(items[0]).arg(items[1]).arg(items[2]);
    }

    /// The company's value of a matrix dimension, made when it is missing.
    int MatrisElemaniBul(const QString& value, int dimension) {
        const QString key = QString::number(dimension) + '\x1f' + same(value);
        if (const auto found = matrixItems.constFind(key); found != matrixItems.cend())
            return *found;
        const int id = GetMaxId("MATRIXITEM", "MATRIXUNIQID");
        connection.execute(
            "INSERT INTO MATRIXITEM (COMPANYID, MATRIXID, ITEMNO, MATRIXNO, MATRIXUNIQID, INSERTUSERID, "
            "INSERTDATE, EDITUSERID, EDITDATE) VALUES (:CI, :DIM, :ITEMNO, :NO, :ID, :U, :NOW, :U, :NOW)",
            state.CompanyId, dimension, ++lastMatrixItem[dimension], value, id, state.UserId, now);
        return matrixItems[key] = id;
    }

    /// Returns the stock that the row wrote, or 0 when the options skip it.
    int writeRow(int newId) {
        int stockId = 0;
        bool isNew = false;
        QList<std::pair<QString, Value>> card;
        if (!trimmed(rows, "MATRIX1").isEmpty()) {
            if (!MatrisStokYaz(newId, stockId, isNew, card))
                return 0;
        } else {
            stockId = findStock();
            isNew = stockId == 0;
            if (isNew ? !options.createMissing : !options.updateExisting)
                return 0;
            if (isNew)
                stockId = newId;
            card = StokAlanlariniYaz(!isNew && known.value(stockId).matrixStockId > 0);
        }
        const int noteId = NotEkle(stockId, isNew);
        if (noteId > 0)
            card.append({"NOTEID", noteId});

        int unitId = known.value(stockId).unitId;
        for (const auto& [column, value] : card)
            if (column == "UNITID")
                unitId = value.toInt();
        if (isNew)
            insertStock(stockId, card);
        else
            updateStock(stockId, card);
        known[stockId].unitId = unitId;
        if (noteId > 0)
            known[stockId].noteId = noteId;

        writePrices(stockId);
        writeUnits(stockId);
        for (int i = 1; i <= 10; ++i)
            BarkodEkle(stockId, unitId, trimmed(rows, i == 1 ? QString("BARKOD") : QString("BARKOD%1").arg(i)));
        if (rows["DEVIR"].AsFloat() > 0)
            DevirYaz(stockId, unitId);
        return stockId;
    }

    /// A variant row: its stock under the parent of its number with its three matrix values, the parent made when
    /// missing, and the links between them. False when the options skip the row.
    bool MatrisStokYaz(int newId, int& stockId, bool& isNew, QList<std::pair<QString, Value>>& card) {
        std::array<int, 3> items{};
        QStringList values;
        for (int i = 0; i < 3; ++i) {
            values << trimmed(rows, QString("MATRIX%1").arg(i + 1));
            items[i] = MatrisElemaniBul(values[i], options.dimensions[i]);
        }
        const QString parentNo = trimmed(rows, "STOKNO");
        int parentId = stockByNumber.value(same(parentNo));
        stockId = parentId > 0 ? variants.value(variantKey(parentId, items)) : 0;
        isNew = stockId == 0;
        if (isNew ? !options.createMissing : !options.updateExisting)
            return false;
        if (isNew)
            stockId = newId;

        QList<std::pair<QString, Value>> dimensions;
        for (int i = 0; i < 3; ++i) {
            const QString n = i == 0 ? QString() : QString::number(i + 1);
            dimensions.append({"MATRIXID" + n, options.dimensions[i]});
            dimensions.append({"MATRIXUNIQID" + n, items[i]});
        }
        QList<std::pair<QString, Value>> parent = StokAlanlariniYaz(false);
        if (parentId == 0) {
            parentId = ++nextId;
            parent.append({"MATRIX", true});
            parent += dimensions;
            insertStock(parentId, parent);
            stockByNumber.insert(same(parentNo), parentId);
        } else {
            updateStock(parentId, parent);
        }
        for (int i = 0; i < 3; ++i)
            if (const QString key = QString("%1:%2:%3").arg(parentId).arg(options.dimensions[i]).arg(items[i]);
                !accessRows.contains(key)) {
                accessRows.insert(key);
                connection.execute("INSERT INTO STOCKMATRIXACCESS (COMPANYID, STOCKID, MATRIXID, MATRIXUNIQID, "
                                   "INSERTUSERID, INSERTDATE, EDITUSERID, EDITDATE) VALUES (:CI, :S, :M, :U, :USER, "
                                   ":NOW, :USER, :NOW)",
                                   state.CompanyId, parentId, options.dimensions[i], items[i], state.UserId, now);
            }

        card = StokAlanlariniYaz(true);
        card += dimensions;
        card.append({"MATRIXSTOCKID", parentId});
        if (isNew) {
            card.append({"STOCKNO", parentNo + "-" + QString::number(++variantCount[parentId])});
            card.append({"STOCKNAME", trimmed(rows, "URUNADI") + "-" + values.join('-')});
        }
        if (const QString key = variantKey(parentId, items); !variants.contains(key)) {
            variants.insert(key, stockId);
            connection.execute("INSERT INTO STOCKMATRIX (COMPANYID, STOCKID, ITEMNO, MATRIXITEMID, MATRIXITEMID2, "
                               "MATRIXITEMID3, PARENTSTOCKID) VALUES (:CI, :PARENT, :ITEMNO, :I1, :I2, :I3, :VARIANT)",
                               state.CompanyId, parentId, ++lastVariantRow[parentId], items[0], items[1], items[2],
                               stockId);
        }
        return true;
    }

    void insertStock(int stockId, const QList<std::pair<QString, Value>>& card) {
        Values row(stockColumns.size());
        row[stockColumns.indexOf("COMPANYID")] = state.CompanyId;
        row[stockColumns.indexOf("STOCKID")] = stockId;
        row[stockColumns.indexOf("CURRCODE")] = state.SystemDoviz;
        for (const auto& [column, value] : card)
            row[stockColumns.indexOf(column)] = value;
        for (const QString column : {"INSERTUSERID", "EDITUSERID"})
            row[stockColumns.indexOf(column)] = state.UserId;
        for (const QString column : {"INSERTDATE", "EDITDATE"})
            row[stockColumns.indexOf(column)] = now;
        newStocks.push_back(row);
        if (options.cardField != "BARCODE")
            if (const Value matched = row[stockColumns.indexOf(options.cardField)]; !matched.toString().isEmpty())
                stockByMatch.insert(same(matched.toString()), stockId);
        known[stockId] = {};
    }

    void updateStock(int stockId, const QList<std::pair<QString, Value>>& card) {
        QStringList assignments{"CURRCODE = ISNULL(NULLIF(CURRCODE, ''), :CURRENCY)", "EDITUSERID = :USERID",
                                "EDITDATE = :NOW"};
        Values values{state.SystemDoviz, state.UserId, now};
        for (const auto& [column, value] : card) {
            assignments << column + " = :" + column;
            values.push_back(value);
        }
        values.push_back(state.CompanyId);
        values.push_back(stockId);
        connection.run("UPDATE STOCK SET " + assignments.join(", ") + " WHERE COMPANYID = :CI AND STOCKID = :ID",
                       values);
    }

    void writePrices(int stockId) {
        for (int slot = 0; slot < 6; ++slot) {
            const int type = options.priceTypes[slot];
            if (type == 0)
                continue;
            const double price = rows[QString("FIYAT%1").arg(slot + 1)].AsFloat();
            const QString key = QString::number(stockId) + ':' + QString::number(type);
            if (prices.contains(key)) {
                // The first row of the type, which is the stock's own price; the grades keep theirs.
                connection.execute("UPDATE P SET PRICE = :PRICE FROM STOCKPRICE P WHERE P.COMPANYID = :CI AND "
                                   "P.STOCKID = :ID AND P.STOCKPRICETYPEID = :TYPE AND P.GRADEID = (SELECT "
                                   "MIN(F.GRADEID) FROM STOCKPRICE F WHERE F.COMPANYID = P.COMPANYID AND F.STOCKID = "
                                   "P.STOCKID AND F.STOCKPRICETYPEID = P.STOCKPRICETYPEID)",
                                   price, state.CompanyId, stockId, type);
            } else {
                prices.insert(key);
                newPrices.push_back({state.CompanyId, stockId, 0, type, price});
            }
        }
    }

    void writeUnits(int stockId) {
        for (int line = 1; line <= 2; ++line) {
            const QString n = QString::number(line + 1);
            const QString name = trimmed(rows, "UNITID" + n + "NAME");
            const int unitId = name.isEmpty() ? rows["UNITID" + n].AsInteger() : BirimIdBul(name);
            if (unitId == 0)
                continue;
            const double divisor = rows["UNITDIV" + n].AsFloat(), multiplier = rows["UNITMULT" + n].AsFloat();
            const QString key = QString::number(stockId) + ':' + QString::number(line);
            if (unitRows.contains(key)) {
                connection.execute("UPDATE STOCKUNITS SET UNITID = :UNIT, UNITDIV = :DIV, UNITMULT = :MULT WHERE "
                                   "COMPANYID = :CI AND STOCKID = :ID AND ITEMNO = :LINE",
                                   unitId, divisor, multiplier, state.CompanyId, stockId, line);
            } else {
                unitRows.insert(key);
                newUnits.push_back({state.CompanyId, stockId, unitId, line, multiplier, divisor, state.UserId, now,
                                    state.UserId, now});
            }
        }
    }

    void BarkodEkle(int stockId, int unitId, const QString& barcode) {
        if (barcode.isEmpty())
            return;
        const int owner = barcodeOwner.value(same(barcode));
        if (owner != 0 && owner != stockId)
            return; // another stock's barcode stays its own
        const int itemNo = barcodeCount.value(stockId) + 1;
        if (owner == stockId) {
            connection.execute("UPDATE STOCKBARCODES SET ITEMNO = :ITEMNO, UNITID = :UNIT, BARCODETYPE = :TYPE WHERE "
                               "COMPANYID = :CI AND BARCODE = :BARCODE",
                               itemNo, unitId, BarkodTipiBul(barcode), state.CompanyId, barcode);
            return;
        }
        barcodeOwner[same(barcode)] = stockId;
        ++barcodeCount[stockId];
        newBarcodes.push_back({state.CompanyId, stockId, unitId, itemNo, BarkodTipiBul(barcode), barcode});
    }

    int NotEkle(int stockId, bool isNew) {
        const QString text = trimmed(rows, "NOTLAR");
        if (text.isEmpty())
            return 0;
        const int noteId = GetMaxId("NOTES", "NOTESID");
        if (const int former = known.value(stockId).noteId; !isNew && former > 0)
            connection.execute("DELETE FROM NOTES WHERE COMPANYID = :CI AND CPERIODID = :P AND NOTESID = :ID",
                               state.CompanyId, state.CPeriodId, former);
        newNotes.push_back({state.CompanyId, state.CPeriodId, noteId, text, state.UserId, now, state.UserId, now});
        return noteId;
    }

    void DevirYaz(int stockId, int stockUnit) {
        const double quantity = rows["DEVIR"].AsFloat();
        const double price = rows[QString("FIYAT%1").arg(options.openingPriceSlot)].AsFloat();
        const QString depotNo = trimmed(rows, "DDEPOTNO");
        const Value depot = depotNo.isEmpty() ? Value() : Value(DepoIdBul(depotNo));
        const QString unitName = trimmed(rows, "BIRIM");
        const int unit = unitName.isEmpty() ? rows["UNITID"].AsInteger() : BirimIdBul(unitName);
        rows.Edit();
        if (!unitName.isEmpty())
            rows["UNITID"] = unit;
        if (const QString type = trimmed(rows, "STOCKTYPENAME"); !type.isEmpty())
            rows["STOCKTYPE"] = StokTipiBul(type);
        rows.Post();
        Q_UNUSED(stockUnit);

        if (openingRow.contains(stockId)) {
            connection.execute(R"(
                UPDATE STOCKTRANS SET DESCRIPTION = 'Devir - Excel', DEPOTID = :DEPOT, QENTRY = :Q, UNITID = :UNIT,
                       PRICE = :PRICE, CURRPRICE = :PRICE, TOTAL = :TOTAL, CURREXC = 1, CURRTOTAL = :TOTAL,
                       CURRCODE = :CURRENCY, EDITUSERID = :USERID, EDITDATE = :NOW
                WHERE COMPANYID = :CI AND CPERIODID = :P AND STOCKID = :ID AND TRANSDATE = :D AND ITEMNO = :ITEMNO)",
                               depot, quantity, unit, price, quantity * price, state.SystemDoviz, state.UserId, now,
                               state.CompanyId, state.CPeriodId, stockId, openingRow.value(stockId),
                               openingItem.value(stockId));
            return;
        }
        const int itemNo = ++lastItemToday[stockId];
        openingRow[stockId] = QDateTime(today, QTime());
        openingItem[stockId] = itemNo;
        newOpenings.push_back({state.CompanyId,
                               state.CPeriodId,
                               stockId,
                               QDateTime(today, QTime()),
                               itemNo,
                               OpeningType,
                               "Devir - Excel",
                               depot,
                               quantity,
                               unit,
                               OpeningRoot,
                               stockId,
                               price,
                               price,
                               quantity * price,
                               1,
                               quantity * price,
                               state.SystemDoviz,
                               state.SUBEID,
                               state.UserId,
                               now,
                               state.UserId,
                               now});
    }

    void flush() {
        connection.insertRows("STOCK", stockColumns, newStocks);
        connection.insertRows("STOCKPRICE", {"COMPANYID", "STOCKID", "GRADEID", "STOCKPRICETYPEID", "PRICE"},
                              newPrices);
        connection.insertRows("STOCKUNITS",
                              {"COMPANYID", "STOCKID", "UNITID", "ITEMNO", "UNITMULT", "UNITDIV", "INSERTUSERID",
                               "INSERTDATE", "EDITUSERID", "EDITDATE"},
                              newUnits);
        connection.insertRows("STOCKBARCODES", {"COMPANYID", "STOCKID", "UNITID", "ITEMNO", "BARCODETYPE", "BARCODE"},
                              newBarcodes);
        connection.insertRows(
            "NOTES",
            {"COMPANYID", "CPERIODID", "NOTESID", "NOTES", "INSERTUSERID", "INSERTDATE", "EDITUSERID", "EDITDATE"},
            newNotes);
        connection.insertRows("STOCKTRANS",
                              {"COMPANYID",   "CPERIODID",    "STOCKID",    "TRANSDATE",  "ITEMNO",    "TRANSTYPE",
                               "DESCRIPTION", "DEPOTID",      "QENTRY",     "UNITID",     "ROOT",      "ROOTID",
                               "PRICE",       "CURRPRICE",    "TOTAL",      "CURREXC",    "CURRTOTAL", "CURRCODE",
                               "SID",         "INSERTUSERID", "INSERTDATE", "EDITUSERID", "EDITDATE"},
                              newOpenings);
        connection.insertRows("GLBSPECDEF",
                              {"COMPANYID", "ROOT", "ROOTFIELD", "ITEMNO", "CODE", "DESCRIPTION", "INSERTUSERID",
                               "INSERTDATE", "EDITUSERID", "EDITDATE"},
                              newSpecs);
    }
};

} // namespace

std::vector<StockImportError> writeImportedStocks(DataSet& rows, const StockImportOptions& options,
                                                  const std::function<void(int, int)>& progress) {
    StockWriter writer(rows, options);
    std::vector<StockImportError> errors = writer.check();
    if (errors.empty())
        writer.write(progress);
    return errors;
}

const std::vector<std::pair<QString, QString>>& importCardFields() {
    static const std::vector<std::pair<QString, QString>> fields{
        {"STOCKNO", "Stok No"},      {"STOCKNAME", "Stok Adı"}, {"STOCKNAME2", "Stok Adı 2"},
        {"DESCRIPTION", "Açıklama"}, {"BARCODE", "Barkod"},     {"SUPPLIERSTOCKNO", "Tedarikçi Stok No"}};
    return fields;
}

const std::vector<std::pair<QString, QString>>& importSheetFields() {
    static const std::vector<std::pair<QString, QString>> fields{{"STOKNO", "Ürün No"},
                                                                 {"URUNADI", "Ürün Adı"},
                                                                 {"URUNADI2", "Ürün Adı 2"},
                                                                 {"BARKOD", "Barkod"},
                                                                 {"SUPPLIERSTOCKNO", "Tedarikçi Stok No"}};
    return fields;
}

} // namespace kavrel
