#pragma once

#include "core/screens/screen_roles.h"
#include "core/session/clock.h"
#include "stock/library/line_rows.h"
#include "tests/support/company/company_test.h"

namespace kavrel {

/// What the form of a document says of itself: which of its datasets are the record and its lines.
struct DocumentInMemory : Component, DataScreen {
    DataSet* header = nullptr;
    DataSet* lines = nullptr;
    DataSet* masterRecord() const override { return header; }
    DataSet* lineRecords() const override { return lines; }
    void SetButtons() override {}
    void SetDataSetControls(bool, const QString&) override {}
    void GetStockBilgi(int, bool) override {}
};

/// Two stocks, two warehouses, and a document in memory as a form would own it.
class StockServicesTest : public CompanyTest {
protected:
    static constexpr int Pen = 31, Ink = 32;
    static constexpr int MainDepot = 41, Shop = 42;
    static constexpr int Sale = 101, Purchase = 201;

    StockServicesTest() {
        insert("STOCK",
               {{"STOCKID", Pen}, {"STOCKNO", "KALEM"}, {"STOCKNAME", "Tükenmez Kalem"}, {"DEPOTID", MainDepot}});
        insert("STOCK",
               {{"STOCKID", Ink}, {"STOCKNO", "BOYA"}, {"STOCKNAME", "Matbaa Boyası"}, {"DEPOTID", MainDepot}});
        insert("DEPOT", {{"DEPOTID", MainDepot}, {"DEPOTNO", "ANA"}, {"DEPOTNAME", "Ana Depo"}});
        insert("DEPOT", {{"DEPOTID", Shop}, {"DEPOTNO", "MGZ"}, {"DEPOTNAME", "Mağaza"}});
        header.append({{"TRANSDATE", day(20)}, {"CURRCODE", "TL"}});
        document.header = &header;
        document.lines = &lines;
    }

    static QDateTime day(int ofMarch) { return QDate(ServerDate().year(), 3, ofMarch).startOfDay(); }

    static Row overridden(Row defaults, const Row& changes) {
        for (const auto& change : changes) {
            std::erase_if(defaults, [&](const auto& value) { return value.first == change.first; });
            defaults.push_back(change);
        }
        return defaults;
    }

    /// A saved movement: in when positive, out when negative.
    void move(int stock, double quantity, const Row& more = {}) {
        insert("STOCKTRANS", overridden({{"STOCKID", stock},
                                         {"ITEMNO", ++movements},
                                         {"TRANSDATE", day(1)},
                                         {"DEPOTID", MainDepot},
                                         {"GRADEID", 0},
                                         {"STOCKLOTSID", 0},
                                         {"ROOT", quantity > 0 ? Purchase : Sale},
                                         {"ROOTID", 900 + movements},
                                         {quantity > 0 ? "QENTRY" : "QEXIT", std::abs(quantity)}},
                                        more));
    }

    void addLine(int stock, double quantity, const Row& more = {}) {
        lines.append(overridden(
            {{"ITEMNO", lines.RecordCount() + 1}, {"STOCKID", stock}, {"QUANTITY", quantity}, {"DEPOTID", MainDepot}},
            more));
    }

    /// The records of a dataset, with "|" between the values of the fields ("A;B").
    static QStringList contents(const DataSet& data, const QString& fields) {
        QStringList records;
        for (int row = 0; row < data.rowCount(); ++row) {
            QStringList values;
            for (const QString& field : splitNames(fields))
                values << valueIn(data, row, field).toString();
            records << values.join('|');
        }
        return records;
    }

    TupMemoryData& table(const QString& name, const QString& integers, const QString& floats = {},
                         std::vector<FieldDef> fields = {}) {
        for (const QString& field : splitNames(integers))
            fields.push_back({field, ftInteger});
        for (const QString& field : splitNames(floats))
            fields.push_back({field, ftFloat});
        return document.add<TupMemoryData>(name, fields);
    }

    DocumentInMemory document;
    TupMemoryData& header = table("qryMaster", "TRANSTYPE", {}, {{"TRANSDATE", ftDateTime}, {"CURRCODE", ftString}});
    TupMemoryData& lines =
        table("tmpDetail", "ITEMNO;STOCKID;GRADEID;DEPOTID;STOCKPRICETYPEID",
              "QUANTITY;QUANTITY2;QUANTITY3;VARUNITVALUE;PRICE;CURRPRICE;DISCOUNT1;DISCOUNT2;DISCOUNT4",
              {{"STOCKNO", ftString}, {"CURRCODE", ftString}, {"PRICEACT", ftBoolean}, {"DUEDATE", ftDateTime}});
    TupMemoryData& lots = table("tmpStockLots", {}, {}, lotRowFields());
    TupMemoryData& serials = table("tmpStockSeries", {}, {}, serialRowFields());
    int movements = 0;
};

} // namespace kavrel
