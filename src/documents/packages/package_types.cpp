// Package types: a box, pallet or sack with its measures, and the stocks that go into it or are used up making it.
#include "core/numbers/currency.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "documents/prices/line_amounts.h"
#include "forms/slips/slip_form.h"
#include "platform/ui/screen.h"
#include "stock/library/stock_facts.h"
#include "stock/prices/price_list.h"

namespace kavrel {
namespace {

const ChoiceItems packageTypes{{1, "Paket"},        {2, "Palet"},        {3, "Çuval"}, {4, "Kutu"},
                               {5, "Plastik Kutu"}, {6, "Paletli Kutu"}, {7, "Poşet"}};

} // namespace

class TfrmStockPackage final : public TfrmupFisForm {
    bool changing_ = false; ///< a change of the line is being followed up

    void define() override {
        Caption = "Stok Paket Tanımları";
        master({.table = "VE_STOCKPACKAGE", .key = "STOCKPACKAGEID", .lines = "VE_STOCKPACKAGESTOCK"});
        qryDetail.sql("SELECT * FROM VE_STOCKPACKAGESTOCK WHERE COMPANYID = :COMPANYID AND "
                      "STOCKPACKAGEID = :STOCKPACKAGEID");
        group("Paket", Choice{"STOCKPACKAGETYPE", "Stok Paket Tipi", packageTypes}.required(),
              Edit{"PACKAGENAME", "Paket Adı"}.required().width(30),
              Number{"TOTAL", "Tutar"}.format("#,##0.00").readOnly());
        group("Ölçüler", Inline{Number{"WIDTH", "En (mm)"}, Number{"LENGTH", "Boy (mm)"}},
              Inline{Number{"HEIGHT", "Yükseklik (mm)"}, Number{"CUBICMETER", "Metre Küp"}.format("###,##0.00#######")},
              Inline{Number{"WEIGHT", "Brüt Ağırlık"}, Number{"NETWEIGHT", "Net Ağırlık"}});
        list({Column{"STOCKPACKAGEID", "Paket Ref."}, Column{"STOCKPACKAGETYPE"}.choice(packageTypes),
              Column{"PACKAGENAME"}.width(30), Column{"CUBICMETER"}.format("###,##0.00#######"),
              Column{"TOTAL"}.format("#,##0.00")});
        for (const char* unit : {"UNITID", "UNITID2", "UNITID3"})
            tmpDetail.calculated(unit, ftInteger).LookupKeyFields = "UNITID";
        tmpDetail.OnCalcFields += [this](DataSet& line) { showUnits(line); };
        lines({Column{"STOCKNO", "Stok No"}.lookup().width(14),
               Column{"STOCKNAME", "Stok Adı"}.lookup().width(28),
               Column{"GRADENAME", "Nitelik"}.lookup(),
               Column{"PACKAGESTOCK", "Paket İçi Stok"}.choice({{true, "Paket İçi Stok"}, {false, "Sarf Malzeme"}}),
               {"QUANTITY", "Miktar", Footer::Sum},
               Column{"UNITID", "Birim"}.choice().readOnly(),
               Column{"QUANTITY2", "Miktar 2"}.hidden(),
               Column{"UNITID2", "Birim 2"}.choice().readOnly().hidden(),
               Column{"QUANTITY3", "Miktar 3"}.hidden(),
               Column{"UNITID3", "Birim 3"}.choice().readOnly().hidden(),
               Column{"DEPOTID", "Depo"}.choice(),
               Column{"STOCKPRICETYPEID", "Fiyat Tipi"}.choice(),
               {"PRICE", "Fiyat"},
               {"TOTAL", "Tutar", Footer::Sum},
               Column{"CURRCODE", "Döviz"}.choice(),
               Column{"CURRDATE", "Döviz Tarih"}.hidden(),
               Column{"CURREXC", "Döviz Kuru"}.hidden(),
               Column{"CURRPRICE", "Döviz Fiyat"}.hidden(),
               Column{"CURRTOTAL", "Döviz Tutar", Footer::Sum}.hidden()});
        totals(Label{"Fiyat Girişlerinde KDV Dahil Fiyatı Giriniz"});
        for (const char* measure : {"WIDTH", "LENGTH", "HEIGHT"})
            qryMaster[measure].OnChange += [this](Field&) { measureVolume(); };
        tmpDetail.OnFieldChange += [this](Field& field) { lineChanged(field); };
    }

    /// Millimetres cubed make cubic metres.
    void measureVolume() {
        if (OnLoadTmp || !qryMaster.editing())
            return;
        qryMaster["CUBICMETER"] =
            qryMaster["WIDTH"].AsFloat() * qryMaster["LENGTH"].AsFloat() * qryMaster["HEIGHT"].AsFloat() / 1e9;
    }

    void showUnits(DataSet& line) {
        const int stock = line["STOCKID"].AsInteger();
        if (stock <= 0)
            return;
        line["UNITID"] = StokBilgi(stock)["UNITID"].value();
        const auto units = db().select("SELECT UNITID FROM STOCKUNITS WHERE COMPANYID = :COMPANYID AND STOCKID = "
                                       ":STOCKID ORDER BY ITEMNO",
                                       session().CompanyId, stock);
        line["UNITID2"] = units.rows.empty() ? Value() : units.rows[0][0];
        line["UNITID3"] = units.rows.size() == 2 ? units.rows[1][0] : Value();
    }

    void tmpDetailAfterInsert() override {
        TfrmupFisForm::tmpDetailAfterInsert();
        if (!OnLoadTmp)
            tmpDetail["CURRDATE"] = ServerDate().startOfDay();
    }

    void lineChanged(Field& field) {
        if (OnLoadTmp || changing_ || !tmpDetail.editing())
            return;
        const Override following(changing_, true);
        const QString name = field.FieldName();
        if (name == "STOCKID") {
            const DataSet& stock = StokBilgi(field.AsInteger());
            if (tmpDetail["QUANTITY"].AsFloat() == 0)
                tmpDetail["QUANTITY"] = 1;
            tmpDetail["DEPOTID"] = stock["DEPOTID"].value();
            tmpDetail["STOCKPRICETYPEID"] = stock["PSTOCKPRICETYPEID"].value();
            takeListPrice();
        } else if (name == "CURRCODE" || name == "CURRDATE") {
            if (!tmpDetail["CURRCODE"].AsString().isEmpty())
                tmpDetail["CURREXC"] =
                    DovizKur(tmpDetail["CURRDATE"].value(), tmpDetail["CURRCODE"].value(), "CURRBUY");
        } else if (name == "STOCKPRICETYPEID") {
            takeListPrice();
        } else if (name.startsWith("QUANTITY")) {
            ConvertLineUnits(tmpDetail, name);
        }
        RecalcLineAmounts(field);
    }

    /// A price type above 0 brings the stock's price of that type and grade.
    void takeListPrice() {
        const int type = tmpDetail["STOCKPRICETYPEID"].AsInteger();
        if (type <= 0)
            return;
        const std::optional<ListPrice> found =
            listPrice(tmpDetail["STOCKID"].AsInteger(), tmpDetail["GRADEID"].AsInteger(), type);
        if (!found)
            return;
        tmpDetail["CURRCODE"] = found->CURRCODE;
        tmpDetail["PRICE"] = found->PRICE;
        RecalcLineAmounts(tmpDetail["PRICE"]);
    }

    void sumLines() {
        if (OnLoadTmp || !qryMaster.editing())
            return;
        qryMaster["TOTAL"] = tmpDetail.sum("TOTAL");
    }

    void tmpDetailAfterPost() override {
        TfrmupFisForm::tmpDetailAfterPost();
        sumLines();
    }

    void tmpDetailAfterDelete() override {
        TfrmupFisForm::tmpDetailAfterDelete();
        sumLines();
    }
};

const RegisterForm<TfrmStockPackage> packageTypesForm{"TfrmStockPackage"};

} // namespace kavrel
