#include "stock/library/variant_cards.h"

#include "core/data/keys.h"
#include "core/data/number_series.h"
#include "core/data/standard_columns.h"
#include "core/data/transactions.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "forms/base/record_names.h"
#include "platform/ui/screen.h"
#include "stock/library/barcodes.h"

namespace kavrel {
namespace {

const QStringList inheritedFields =
    splitNames("STOCKNAME2;DESCRIPTION;CURRCODE;GROUPCODE;SPECCODE1;SPECCODE2;SPECCODE3;SPECCODE4;SPECCODE5;SPECCODE6;"
               "SPECCODE7;SPECCODE8;SPECCODE9;SPECCODE10;UNITID;DEPOTID;FOLLOWLOT;FOLLOWSERIAL;ACCGROUPCODE;STOCKTYPE;"
               "VATSALES;VATPURCHASE;QUANTITYMIN;QUANTITYMAX;WEBSTOCK");

/// The rows that one stock has in a table.
struct StockRows : TupQuery {
    StockRows(const QString& table, int stockId, const QString& more = {})
        : TupQuery("SELECT * FROM " + table + " WHERE COMPANYID = :COMPANYID AND STOCKID = :STOCKID " + more,
                   session().CompanyId, stockId),
          stockId(stockId) {}

    void post() {
        (*this)["STOCKID"] = stockId;
        DNTableBeforePostEvent(*this);
        Post();
    }

    int nextItemNo() {
        int highest = 0;
        forEach([&] { highest = std::max(highest, (*this)["ITEMNO"].AsInteger()); });
        return highest + 1;
    }

    int stockId;
};

class VariantWriter {
public:
    VariantWriter(const DataSet& mainStock, bool overwritePrices)
        : mainStock(mainStock), overwritePrices(overwritePrices) {}

    /// Answers the id of the variant's card.
    int write(const DataSet& variant) {
        const int stockId = writeCard(variant);
        copyPrices(stockId);
        if (mainStock["FOLLOWBARCODE"].AsBoolean())
            giveBarcode(stockId);
        copyUnits(stockId);
        copyAccounts(stockId);
        return stockId;
    }

    bool barcodeCounterIsMissing = false;

private:
    int writeCard(const DataSet& variant) {
        StockRows card("STOCK", variant["PARENTSTOCKID"].AsInteger());
        if (card.IsEmpty())
            card.stockId = GetMaxId("STOCK", "STOCKID");
        card.Edit();
        for (const QString& name : inheritedFields)
            card[name] = mainStock[name].value();

        QString name = mainStock["STOCKNAME"].AsString();
        for (const QString dimension : {"", "2", "3"}) {
            const int value = variant["MATRIXITEMID" + dimension].AsInteger();
            card["MATRIXUNIQID" + dimension] = value;
            name += " - " + matrixValueName(value);
        }
        card["MATRIXSTOCKID"] = mainId;
        card["STOCKNO"] = mainStock["STOCKNO"].AsString() + " - " + QString::number(variant.RecNo());
        card["STOCKNAME"] = name;
        card["STATUS"] = StatusOpen;
        card.post();
        return card.stockId;
    }

    static QString matrixValueName(int value) {
        return db()
            .scalar("SELECT MATRIXNO FROM MATRIXITEM WHERE COMPANYID = :COMPANYID AND MATRIXUNIQID = :VALUE",
                    session().CompanyId, value)
            .toString();
    }

    void copyPrices(int stockId) {
        StockRows prices("STOCKPRICE", stockId, "AND GRADEID = 0");
        for (DataSet& price : mainPrices) {
            const bool isThere = prices.Locate("STOCKPRICETYPEID", price["STOCKPRICETYPEID"].value());
            if (isThere && !overwritePrices)
                continue;
            isThere ? prices.Edit() : prices.Append();
            prices.copyRecordFrom(price);
            prices.post();
        }
    }

    void giveBarcode(int stockId) {
        StockRows barcodes("STOCKBARCODES", stockId);
        if (barcodes.Locate("AUTOGENERATE", true))
            return;
        const QString number = KartNoDuzenle("BARKODBASLANGICNO");
        if (number.isEmpty()) {
            barcodeCounterIsMissing = true;
            return;
        }
        const QString barcode = withCheckDigit(number);
        const int itemNo = barcodes.nextItemNo();
        barcodes.Append();
        barcodes["ITEMNO"] = itemNo;
        barcodes["AUTOGENERATE"] = true;
        barcodes["UNITID"] = mainStock["UNITID"].AsInteger();
        barcodes["BARCODE"] = barcode;
        barcodes["BARCODETYPE"] = barcodeTypeOf(barcode);
        barcodes.post();
    }

    void copyUnits(int stockId) {
        StockRows units("STOCKUNITS", stockId);
        for (DataSet& unit : mainUnits) {
            if (units.Locate("UNITID", unit["UNITID"].value()))
                continue;
            const int itemNo = units.nextItemNo();
            units.Append();
            units.copyRecordFrom(unit);
            units["ITEMNO"] = itemNo;
            units.post();
        }
    }

    void copyAccounts(int stockId) {
        StockRows accounts("STOCKCARDACC", stockId);
        while (!accounts.IsEmpty())
            accounts.Delete();
        for (DataSet& account : mainAccounts) {
            accounts.Append();
            accounts.copyRecordFrom(account);
            accounts.post();
        }
    }

    const DataSet& mainStock;
    const bool overwritePrices;
    const int mainId = mainStock["STOCKID"].AsInteger();
    StockRows mainPrices{"STOCKPRICE", mainId, "AND GRADEID = 0"};
    StockRows mainUnits{"STOCKUNITS", mainId, "ORDER BY ITEMNO"};
    StockRows mainAccounts{"STOCKCARDACC", mainId};
};

} // namespace

void MatrixStoklariGuncelle(DataSet& Matrisler, DataSet& AnaStok, bool FiyatGuncelle) {
    VariantWriter writer(AnaStok, FiyatGuncelle);
    inTransaction([&] {
        for (DataSet& variant : Matrisler) {
            const int stockId = writer.write(variant);
            variant.Edit();
            variant["PARENTSTOCKID"] = stockId;
            variant.Post();
        }
    });
    // The cards are whole but for their barcodes, which a later save adds.
    if (writer.barcodeCounterIsMissing)
        MsgUyar("Stok Ayarlar Bölümünde Son Barkod No tanımlanmamış.");
}

} // namespace kavrel
