#include "core/data/id_parameter.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "forms/base/data_form.h"
#include "forms/base/record_checks.h"
#include "platform/data/formats.h"
#include "stock/library/dialog_making.h"
#include "stock/serials/serial_dialogs.h"
#include "stock/serials/serial_numbers.h"

namespace kavrel {
namespace {

constexpr int freeSerialCode = 900105;

/// The stocks of the lines that follow free serials.
struct FreeSerialStocks : TupQuery {
    explicit FreeSerialStocks(const DataSet& lines) {
        const auto [text, values] = freeSerialStocksReading(lines);
        sql(text).openWith(values);
    }
};

const std::vector<FieldDef> lineFields{{"ITEMNO", ftInteger, 0, "Sıra No"},
                                       {"STOCKID", ftInteger, 0, "Stok Ref."},
                                       {"STOCKNO", ftString, 100, "Stok No"},
                                       {"STOCKNAME", ftString, 200, "Stok Adı"},
                                       {"QUANTITY", ftFloat, 0, "Miktar"},
                                       {"DEPOTID", ftInteger},
                                       {"WARRANTY", ftInteger},
                                       {"WARRANTYTYPE", ftInteger}};

const std::vector<FieldDef> typedSerialFields{{"ITEMNO", ftInteger, 0, "Sıra No"},
                                              {"STOCKID", ftInteger, 0, "Stok Ref."},
                                              {"STOCKSERIESID", ftInteger, 0, "Seri Ref."},
                                              {"SERIESNO", ftString, 30, "Seri No"},
                                              {"WARRANTYSTART", ftDateTime, 0, "Garanti Başlangıç"},
                                              {"WARRANTYEND", ftDateTime, 0, "Garanti Bitiş"},
                                              {"DESCRIPTION", ftString, 50, "Açıklama"},
                                              {"DEPOTID", ftInteger}};

} // namespace

/// Serial numbers that are only noted as they leave, without any check against stock.
class TfrmSerbestStokSeriCik final : public TfrmupDBForm {
public:
    TfrmSerbestStokSeriCik(int root, int rootId, DataSet& lines, const QDateTime& date) : Tarih(date) {
        loadLines(lines);
        loadSavedSerials(root, rootId);
    }

    std::unique_ptr<TupMemoryData> typedSerials() {
        auto serials = std::make_unique<TupMemoryData>(typedSerialFields);
        tmpCikilanSeri.filterBy(nullptr);
        serials->LoadFromDataSet(tmpCikilanSeri);
        return serials;
    }

private:
    const QDateTime Tarih;
    TupMemoryData& tmpFisDetay = add<TupMemoryData>("tmpFisDetay", lineFields);
    TupMemoryData& tmpCikilanSeri = add<TupMemoryData>("tmpCikilanSeri", typedSerialFields);
    TupLabel& lblSecilenStok = add<TupLabel>("lblSecilenStok");
    TupAdvGrid& dbgSeri = add<TupAdvGrid>("dbgSeri");

    void loadLines(DataSet& lines) {
        FreeSerialStocks stocks(lines);
        for (int row = 0; row < lines.rowCount(); ++row) {
            if (!stocks.Locate("STOCKID", valueIn(lines, row, "STOCKID")))
                continue;
            tmpFisDetay.Append();
            tmpFisDetay.copyRecordFrom(stocks);
            for (const QString name : {"ITEMNO", "QUANTITY", "DEPOTID"})
                tmpFisDetay[name] = valueIn(lines, row, name);
            tmpFisDetay.Post();
        }
        tmpFisDetay.First();
    }

    /// Those of a line that is gone, or has another stock now, are left behind.
    void loadSavedSerials(int root, int rootId) {
        TupQuery saved(R"(
            SELECT T.ROOTRECEIPTITEMNO AS ITEMNO, T.STOCKID, T.STOCKSERIESID, S.SERIESNO, T.WARRANTYSTART, T.WARRANTYEND,
                   LEFT(T.DESCRIPTION, 50) AS DESCRIPTION, T.DEPOTID
            FROM STOCKSERIESTRANS T JOIN STOCKSERIES S ON S.COMPANYID = T.COMPANYID AND S.STOCKSERIESID = T.STOCKSERIESID
            WHERE T.COMPANYID = :COMPANYID AND T.CPERIODID = :CPERIODID AND T.ROOT = :ROOT AND T.ROOTID = :ROOTID ORDER BY T.ID)",
                       session().CompanyId, session().CPeriodId, root, rootId);
        saved.filterBy([&] { return tmpFisDetay.findRow("ITEMNO;STOCKID", {saved["ITEMNO"], saved["STOCKID"]}) >= 0; });
        tmpCikilanSeri.LoadFromDataSet(saved);
    }

    void define() override {
        Caption = "Serbest Stok Seri Çıkış";
        WindowSize = {960, 500};
        layout(
            {Split{Grid{tmpFisDetay, {"STOCKNO", "STOCKNAME", "QUANTITY"}}.readOnly().fitColumns().named("dbgFisDetay"),
                   Group{"Seçilen Stok", Label{lblSecilenStok}.bold(),
                         Grid{tmpCikilanSeri,
                              {Column{"SERIESNO"}.width(20), Column{"WARRANTYSTART"}.kind(EditKind::Date),
                               Column{"WARRANTYEND"}.kind(EditKind::Date)}}
                             .fitColumns()
                             .navigator()
                             .as(dbgSeri)}},
             Buttons{OkButton{[this] { requireAllSerials(); }, "Kaydet"}, CancelButton{}}});
        tmpFisDetay.BeforeScroll += [this] { dbgSeri.view().finishRecord(); };
        tmpFisDetay.AfterScroll += [this] { showSerialsOfLine(); };
        tmpCikilanSeri.OnNewRecord += [this] { beginSerial(); };
        tmpCikilanSeri.BeforePost += [this] { checkSerial(); };
        dbgSeri.OnEnter += [this] { offerNewRow(); };
        showSerialsOfLine();
    }

    void FormCreate() override {
        TfrmupDBForm::FormCreate();
        TablesAutoEdit(true);
    }

    /// Enter in the number stores it and starts the next, as a scanner needs it.
    void FormKeyDown(KeyEvent& key) override {
        GridView& view = dbgSeri.view();
        if (!key.is("Enter") || ActiveControl() != &dbgSeri || view.FocusedColumn() != view.findColumn("SERIESNO"))
            return TfrmupDBForm::FormKeyDown(key);
        key.swallow();
        view.HideEdit(true);
        if (!tmpCikilanSeri["SERIESNO"].AsString().isEmpty())
            view.finishRecord();
        offerNewRow();
    }

    void offerNewRow() {
        if (!tmpCikilanSeri.editing())
            dbgSeri.view().beginRecord(true);
    }

    void showSerialsOfLine() {
        const Value itemNo = tmpFisDetay["ITEMNO"];
        tmpCikilanSeri.filterBy([this, itemNo] { return tmpCikilanSeri["ITEMNO"].value() == itemNo; });
        lblSecilenStok.Caption =
            tmpFisDetay["STOCKNAME"].AsString() + "\nMik : {" + formatNumber(tmpFisDetay["QUANTITY"].AsFloat()) + '}';
    }

    void beginSerial() {
        for (const QString name : {"ITEMNO", "STOCKID", "DEPOTID"})
            tmpCikilanSeri[name] = tmpFisDetay[name];
        tmpCikilanSeri["WARRANTYSTART"] = Tarih;
        tmpCikilanSeri["WARRANTYEND"] =
            saleWarrantyEnd(Tarih, tmpFisDetay["WARRANTYTYPE"].AsInteger(), tmpFisDetay["WARRANTY"].AsInteger());
    }

    void checkSerial() {
        const QString number = tmpCikilanSeri["SERIESNO"].AsString();
        const bool isEmpty = number.trimmed().isEmpty();
        if (!isEmpty && IsUniqueGridRow("ITEMNO;SERIESNO", tmpCikilanSeri))
            return;
        tmpCikilanSeri.Cancel();
        if (!isEmpty)
            MsgUyar(number + " Nolu Seri Giriş Yapılmış!");
    }

    /// Stops on the first line that has too few or too many.
    void requireAllSerials() {
        dbgSeri.view().finishRecord();
        for (DataSet& line : tmpFisDetay) {
            const double quantity = line["QUANTITY"].AsFloat();
            if (tmpCikilanSeri.RecordCount() == quantity)
                continue;
            MsgUyar(line["STOCKNO"].AsString() + " Nolu Stokta " + formatNumber(quantity) + " Adet Seri Çıkmalısınız");
            throw Abort();
        }
    }
};

bool HasFreeSerialStocks(const DataSet& lines) { return !FreeSerialStocks(lines).IsEmpty(); }

std::pair<QString, Values> freeSerialStocksReading(const DataSet& lines) {
    std::set<int> stocks;
    for (int row = 0; row < lines.rowCount(); ++row)
        stocks.insert(valueIn(lines, row, "STOCKID").toInt());
    return {"SELECT STOCKID, STOCKNO, STOCKNAME, WARRANTY, WARRANTYTYPE FROM STOCK "
            "WHERE COMPANYID = :COMPANYID AND FOLLOWSERIALFREE = 1 AND STOCKID IN " +
                idsFrom(":STOCKS"),
            {session().CompanyId, idsValue(stocks)}};
}

std::unique_ptr<TupMemoryData> SelectFreeSerialExits(int Root, int RootId, DataSet& lines, const QDateTime& Tarih) {
    const auto dialog = makeDialog<TfrmSerbestStokSeriCik>(freeSerialCode, nullptr, Root, RootId, lines, Tarih);
    return dialog->ShowModal() == mrOk ? dialog->typedSerials() : nullptr;
}

} // namespace kavrel
