// The barcoded stocks with their names and prices, for the hand terminals that count the stock.
#include "core/lookups/value_lists.h"
#include "core/messages/status.h"
#include "core/session/session.h"
#include "core/settings/settings.h"
#include "forms/base/data_form.h"
#include "platform/data/query.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/os/programs.h"
#include "platform/ui/screen.h"
#include "pos/files/record_fields.h"
#include "pos/files/register_files.h"
#include "pos/library/pos_library.h"
#include "pos/terminals/stock_count_records.h"
#include "stock/prices/price_types.h"

namespace kavrel::pos {

QString stockCountRecord(const QString& barcode, const QString& name, double price) {
    return A(barcode, 13) + " " + A(name, 12) + " " + R(FormatPriceDot(price), 10);
}

namespace {

/// The product files that the terminals' transfer program loads, and that program.
class TfrmPosFormula7400 final : public TfrmupDBForm {
    TupQuery& qryUrunler = add<TupQuery>("qryUrunler")
                               .sql("SELECT B.BARCODE,\nA.STOCKNAME, \nC.PRICE\nFROM VE_STOCK A LEFT OUTER JOIN "
                                    "VE_STOCKBARCODES B\n     ON A.COMPANYID = B.COMPANYID AND A.STOCKID = B.STOCKID, "
                                    "\nVE_STOCKPRICE C\nWHERE A.COMPANYID = :QCI\nAND B.BARCODETYPE IN (1,2)\nAND "
                                    "C.STOCKPRICETYPEID = :QPT\nAND A.COMPANYID = C.COMPANYID \nAND A.STOCKID = "
                                    "C.STOCKID\nAND A.STATUS = 2\nORDER BY 1");
    TupImageComboBox& cmbFiyatTipi = add<TupImageComboBox>("cmbFiyatTipi");
    QString basePath;

    void define() override {
        Caption = "DATALOGIC";
        WindowSize = {760, 560};
        const ChoiceItems types = readComboValues(nullptr, "SELECT STOCKPRICETYPEID, STOCKPRICETYPENAME FROM (" +
                                                               priceTypesSql(false) + ") T ORDER BY 1");
        layout({
            Toolbar{Button{"btnDosyaOlustur", "Dosyayı Oluştur", [this] { btnDosyaOlusturClick(); }}.icon("save"),
                    Button{"btnDosyaGonder", "Dosya Gönder", [this] { btnDosyaGonderClick(); }}.icon("send"), Stretch{},
                    closeButton(Button{"btnKapat", "Kapat", [this] { Close(); }}.icon("close"))},
            Fields{Choice{cmbFiyatTipi, "Stok Fiyat Tipi    ", types}.width(30).onChange([this] { openList(); })},
            Group{"Ürün Listesi",
                  Grid{qryUrunler,
                       {Column{"BARCODE", "Barcode"}.width(16), Column{"STOCKNAME", "Stok Adı"}.width(40),
                        Column{"PRICE", "Fiyatı"}.format("#,##0.00")}}
                      .named("grdUrunler")
                      .readOnly()},
        });
    }

    void FormShow() override {
        TfrmupDBForm::FormShow();
        cmbFiyatTipi.setEditValue(GetDefaultFiyatTipi());
        openList();
    }

    void openList() {
        qryUrunler.Close();
        qryUrunler.ParamByName("QCI") = session().CompanyId;
        qryUrunler.ParamByName("QPT") = cmbFiyatTipi.EditValue().toInt();
        qryUrunler.Open();
    }

    void btnDosyaOlusturClick() {
        if (!qryUrunler.Active())
            openList();
        if (qryUrunler.IsEmpty())
            return;
        QString program = GetAppDir();
        if (!program.endsWith(u'/') && !program.endsWith(u'\\'))
            program += u'\\';
        basePath = program.left(std::max<qsizetype>(0, program.size() - 8));
        const QString folder = basePath + "Sayim\\";
        ensureFolder(nativePath(folder));
        for (const char* name : {"KAYNAK.TXT", "STOK.DAT"}) {
            ShowBusyStatus("Ürünler Aktarılıyor.");
            const auto hide = qScopeGuard([] { HideBusyStatus(); });
            RecordFile file(folder + name);
            for (qryUrunler.First(); !qryUrunler.Eof(); qryUrunler.Next())
                file.line(stockCountRecord(qryUrunler["BARCODE"].AsString(), qryUrunler["STOCKNAME"].AsString(),
                                           qryUrunler["PRICE"].AsFloat()));
            file.close();
        }
    }

    /// The transfer program of the terminals' installation, which loads the files onto a terminal.
    void btnDosyaGonderClick() {
        startProgram({.program = IniReadString("Pos", "StockCountTransferProgram", basePath + "Sayim\\WinDTP.exe")});
    }
};

const RegisterForm<TfrmPosFormula7400> stockCountExport{"TfrmPosFormula7400"};

} // namespace
} // namespace kavrel::pos
