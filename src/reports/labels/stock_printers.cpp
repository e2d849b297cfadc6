// The printers that order lines go to: by stock, by stock group, and by the group of the table's account.
#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/standard_columns.h"
#include "core/data/transactions.h"
#include "core/lists/temp_tables.h"
#include "core/lookups/lookup_fields.h"
#include "core/lookups/value_lists.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "forms/base/data_form.h"
#include "platform/data/memory_data.h"
#include "platform/ui/grid/grid_view.h"
#include "platform/ui/screen.h"

#include <QPrinterInfo>
#include <set>

namespace kavrel {
namespace {

const QString specialCodes = "SELECT CODE, CODE FROM GLBSPECDEF  WHERE ";

/// What makes a row of the list one of its own: the stock with its two group codes.
using RowKey = std::tuple<int, QString, QString>;

class TfrmStokYazicilari final : public TfrmupDBForm {
    TupQuery& qryStockPrinters = add<TupQuery>("qryStockPrinters").sql(R"(
        SELECT *
        FROM VE_STOCKPRINTERS
        WHERE COMPANYID = :COMPANYID
        AND (CPERIODID = :CPERIODID OR CPERIODID = 0)
        ORDER BY STOCKNO, GROUPCODE, ACTGROUPCODE)");
    TupMemoryData& tmpStockPrinters = add<TupMemoryData>("tmpStockPrinters");
    TupDataSource& dsStockPrinters = add<TupDataSource>("dsStockPrinters", tmpStockPrinters);

    void define() override {
        Caption = "Stok Yazıcıları";
        Icon = "print";
        WindowSize = {1100, 640};
        qryStockPrinters.describe();
        CopyFieldDefs(qryStockPrinters, tmpStockPrinters, false);
        tmpStockPrinters.Open();
        declareLookup(tmpStockPrinters, "STOCKID", {"STOCKNO", "STOCKNAME"});
        layout({
            Grid{dsStockPrinters,
                 {Column{"STOCKID", "Stok Ref."}.readOnly().width(8), Column{"STOCKNO", "Stok No"}.lookup().width(16),
                  Column{"STOCKNAME", "Stok Adı"}.lookup().width(34),
                  Column{"PRINTER", "Yazıcı"}.kind(EditKind::Combo).width(28),
                  Column{"GROUPCODE", "Grup Kodu"}.kind(EditKind::Combo).width(16),
                  Column{"ACTGROUPCODE", "Cari Grup Kodu"}.kind(EditKind::Combo).width(16)}}
                .newItemRow()
                .named("grdStockPrinters"),
            Buttons{Button{"btnEksikStoklar", "Eksik Stokları Getir", [this] { addMissingStocks(); }}.icon("add"),
                    Stretch{}, OkButton{[this] { save(); }}, CancelButton{}},
        });
        MainPopupMenu.item("miKayitCogalt", "Kayıt Çoğalt", [this] { duplicateRow(); });
        tmpStockPrinters.BeforePost += [this] { stampRow(); };
    }

    void FormCreate() override {
        TfrmupDBForm::FormCreate();
        GridView& view = *viewOf(tmpStockPrinters);
        QStringList printers = QPrinterInfo::availablePrinterNames();
        ChoiceItems printerItems;
        for (const QString& printer : printers)
            printerItems.push_back({printer, printer});
        view.column("PRINTER").Properties.setItems(printerItems);
        LoadComboValues(view.column("GROUPCODE").Properties, &tmpStockPrinters["GROUPCODE"],
                        specialCodes + CompanyCond() + " AND ROOT = 'VE_STOCK' " + " AND ROOTFIELD = 'GROUPCODE'");
        LoadComboValues(view.column("ACTGROUPCODE").Properties, &tmpStockPrinters["ACTGROUPCODE"],
                        specialCodes + CompanyCond() + " AND ROOT = 'VE_ACT' " + " AND ROOTFIELD = 'GROUPCODE'");
        load();
        TablesAutoEdit(true);
    }

    void load() {
        qryStockPrinters.open(session().CompanyId, session().CPeriodId);
        const HoldControls hold(*this);
        LoadTempTable(qryStockPrinters, tmpStockPrinters, true);
        tmpStockPrinters.First();
    }

    void stampRow() {
        DNTableBeforePostEvent(tmpStockPrinters);
        if (tmpStockPrinters["STOCKID"].IsNull())
            tmpStockPrinters["STOCKID"] = 0; // a row of groups alone serves every stock of them
        for (const char* code : {"GROUPCODE", "ACTGROUPCODE"})
            tmpStockPrinters[code] = tmpStockPrinters[code].AsString().trimmed();
    }

    RowKey keyOf(const DataSet& row) const {
        return {row["STOCKID"].AsInteger(), row["GROUPCODE"].AsString().trimmed(),
                row["ACTGROUPCODE"].AsString().trimmed()};
    }

    void addMissingStocks() {
        tmpStockPrinters.CheckBrowseMode();
        std::set<int> listed;
        for (DataSet& row : tmpStockPrinters)
            listed.insert(row["STOCKID"].AsInteger());
        const TupQuery stocks("SELECT * FROM STOCK WHERE " + CompanyCond() +
                              " AND (SPECCODE4 = 'ADİSYON' OR SPECCODE4 = 'ADISYON') ORDER BY STOCKNO");
        const HoldControls hold(*this);
        for (const DataRow& stock : stocks.rows()) {
            if (!listed.insert(stock["STOCKID"].AsInteger()).second)
                continue;
            tmpStockPrinters.Append();
            tmpStockPrinters["STOCKID"] = stock["STOCKID"].AsInteger();
            tmpStockPrinters["STOCKNO"] = stock["STOCKNO"].AsString();
            tmpStockPrinters["STOCKNAME"] = stock["STOCKNAME"].AsString();
            tmpStockPrinters.Post();
        }
    }

    void duplicateRow() {
        tmpStockPrinters.CheckBrowseMode();
        if (tmpStockPrinters.IsEmpty())
            return;
        TupMemoryData copy;
        CopyFieldDefs(tmpStockPrinters, copy, false);
        copy.Open();
        copy.Append();
        KarsilikliAlanYaz(tmpStockPrinters, copy);
        copy.Post();
        tmpStockPrinters.Append();
        KarsilikliAlanYaz(copy, tmpStockPrinters);
    }

    /// The period's rows are replaced by the list, in one transaction; a row twice over is refused before anything
    /// is written.
    void save() {
        commit();
        tmpStockPrinters.CheckBrowseMode();
        std::set<RowKey> seen;
        for (DataSet& row : tmpStockPrinters) {
            if (row["PRINTER"].AsString().trimmed().isEmpty())
                refuseAt(row["PRINTER"], "Yazıcı boş olamaz: " + row["STOCKNO"].AsString());
            if (!seen.insert(keyOf(row)).second)
                refuseAt(row["STOCKNO"],
                         "Aynı stok ve grup kodları ile birden fazla satır var: " + row["STOCKNO"].AsString() + " " +
                             row["GROUPCODE"].AsString() + " " + row["ACTGROUPCODE"].AsString());
        }
        Transaction save{db()};
        db().execute("DELETE STOCKPRINTERS WHERE " + CompanyPeriodCond());
        for (DataSet& row : tmpStockPrinters) {
            db().execute(R"(INSERT INTO STOCKPRINTERS (COMPANYID, CPERIODID, STOCKID, GROUPCODE, ACTGROUPCODE, PRINTER,
                                INSERTUSERID, INSERTDATE, EDITUSERID, EDITDATE)
                            VALUES (:COMPANYID, :CPERIODID, :STOCKID, :GROUPCODE, :ACTGROUPCODE, :PRINTER,
                                :INSERTUSERID, :INSERTDATE, :EDITUSERID, :EDITDATE))",
                         session().CompanyId, session().CPeriodId, row["STOCKID"].AsInteger(),
                         row["GROUPCODE"].AsString().trimmed(), row["ACTGROUPCODE"].AsString().trimmed(),
                         row["PRINTER"].AsString().trimmed(), row["INSERTUSERID"].value(), row["INSERTDATE"].value(),
                         row["EDITUSERID"].value(), row["EDITDATE"].value());
        }
        save.commit();
        ModalResult = mrOk;
        Close();
    }
};

const RegisterForm<TfrmStokYazicilari> registration{"TfrmStokYazicilari"};

} // namespace
} // namespace kavrel
