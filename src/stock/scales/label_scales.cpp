// The company's label-printing scales: which products with which prices each one gets, and the files that its own
// program loads them from.
#include "core/data/keys.h"
#include "core/data/standard_columns.h"
#include "core/data/transactions.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/messages/status.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/settings/cipher.h"
#include "forms/base/data_form.h"
#include "platform/data/database.h"
#include "platform/data/memory_data.h"
#include "platform/os/paths.h"
#include "platform/os/programs.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/grid_output.h"
#include "stock/scales/label_scale_files.h"

#include <QDir>
#include <QScopeGuard>

namespace kavrel {
namespace {

using namespace scales;

enum Products { AllProducts = 1, ChangedProducts = 2 };

/// The scale type whose products go into its program's Access database rather than text files.
constexpr auto AccessScale = "DENSINET15";

class TfrmTeraziTanimlari final : public TfrmupDBForm {
    TupMemoryData& tmpTeraziTanimlari = add<TupMemoryData>("tmpTeraziTanimlari");
    TupMemoryData& tmpFiltre = add<TupMemoryData>("tmpFiltre")
                                   .with({{"GROUPCODE", ftWideString, 20},
                                          {"SPECCODE1", ftWideString, 20},
                                          {"URUNLER", ftInteger},
                                          {"BASTARIH", ftDateTime},
                                          {"BITTARIH", ftDateTime},
                                          {"TUMSTOKLAR", ftBoolean}});
    TupQuery& qryStokList = add<TupQuery>("qryStokList");
    TupQuery& qryExcelList = add<TupQuery>("qryExcelList");

    void define() override {
        Caption = "Terazi Tanımları";
        WindowSize = {1200, 700};
        loadDefinitions();
        tmpFiltre.Open();
        tmpFiltre.Append();
        tmpFiltre["URUNLER"] = AllProducts;
        tmpFiltre["TUMSTOKLAR"] = false;
        tmpFiltre["URUNLER"].OnChange += [this] { productsChanged(); };
        qryStokList.SQL = productsSql(false, " AND 1 = 0");
        qryExcelList.SQL = productsSql(true, " AND 1 = 0");
        qryExcelList.calculated("DEPARTMENTNO", ftInteger);
        qryExcelList.calculated("ROWNO", ftInteger);
        qryExcelList.OnCalcFields += [](DataSet& row) {
            row["DEPARTMENTNO"] = 1;
            row["ROWNO"] = std::max(row.RecNo(), 1);
        };
        layout({
            Grid{tmpTeraziTanimlari,
                 {Column{"TERAZINO", "Terazi No"}.choice({{"CAS", "CAS"},
                                                          {"DIGISM100", "DIGI SM100"},
                                                          {"DIGISM300", "DIGI SM300"},
                                                          {"DIGIRM60", "DIGI RM60"},
                                                          {AccessScale, "DENSI NET15"}}),
                  Column{"TERAZIADI", "Terazi Adı"}.width(24),
                  Column{"STOCKPRICETYPEID", "Fiyat Tipi"}.choice().width(18),
                  Column{"DOSYAYOLU", "Dosya Yolu"}.width(30),
                  Column{"SIFRE", "Şifre"}.kind(EditKind::Password).width(12),
                  Column{"PROGRAMYOLU", "Program Yolu"}.width(30).onButton([this] { chooseProgram(); })}}
                .named("grdTeraziTanimlari"),
            Columns{
                Fields{Choice{"GROUPCODE", "Grup Kodu", stockCodes("GROUPCODE")},
                       Choice{"SPECCODE1", "Özel Kod1", stockCodes("SPECCODE1")}},
                Fields{Radio{"URUNLER", "Ürünler", {{ChangedProducts, "Değişen Ürünler"}, {AllProducts, "Ürünler"}}, 2},
                       Check{"TUMSTOKLAR", "Tüm Stoklar"}.named("chkTUMSTOKLAR")},
                Fields{DateEdit{"BASTARIH", "Başlanıç Tarihi"}.kind(EditKind::DateTime).named("edtBASTARIH"),
                       DateEdit{"BITTARIH", "Bitiş Tarihi"}.kind(EditKind::DateTime).named("edtBITTARIH")}}
                .on(tmpFiltre),
            Inline{Button{"btnStoklariGetir", "Stokları Getir", [this] { btnStoklariGetirClick(); }}.icon("search"),
                   Button{"btnDosyaOlustur", "Dosya Oluştur", [this] { btnDosyaOlusturClick(); }}.icon("save"),
                   Button{"btnTeraziAyari", "Dosya Gönder", [this] { btnTeraziAyariClick(); }}.icon("export"),
                   Stretch{}, closeButton(Button{"btnKapat", "Kapat", [this] { btnKapatClick(); }}.icon("close"))},
            Grid{qryStokList,
                 {{"STOCKNO", "Stok No"},
                  Column{"STOCKNAME", "Stok Adı"}.width(30),
                  {"BARCODE2", "Barkod"},
                  {"PRICE", "Fiyat"},
                  {"TERAZITUSNO", "Tuş No"},
                  {"SHELFLIFE", "Raf Ömrü"},
                  Column{"BARCODETYPE", "Barkod Tipi"}.choice({{Ean8, "EAN 8"},
                                                               {Ean13, "EAN 13"},
                                                               {Plu, "PLU"},
                                                               {Weighed, "Terazi (Tartılan)"},
                                                               {Other, "Diğer"},
                                                               {Counted, "Terazi (Sayılan)"}}),
                  {"GROUPCODE", "Grup Kodu"},
                  {"SPECCODE1", "Özel Kod 1"}}}
                .readOnly()
                .named("grdStokList"),
            Grid{qryExcelList,
                 {{"ROWNO", "No."},
                  {"BARCODE2", "Scan Code"},
                  {"DEPARTMENTNO", "Department No"},
                  {"TERAZITUSNO", "PLU No"},
                  {"STOCKNAME", "PLU Name/Remark"}}}
                .readOnly()
                .hidden()
                .named("grdExcelList"),
        });
        declareLookup(tmpTeraziTanimlari, "STOCKPRICETYPEID");
        productsChanged();
    }

    /// The company's scales, in a copy that the close button writes back; the password stays enciphered at rest.
    void loadDefinitions() {
        TupQuery stored("SELECT * FROM TERAZITANIMLARI WHERE COMPANYID = :CI ORDER BY TERAZIID", session().CompanyId);
        tmpTeraziTanimlari.LoadFromDataSet(stored);
        for (DataSet& row : tmpTeraziTanimlari) {
            row.Edit();
            row["SIFRE"] = LibDecryptString(row["SIFRE"].AsString());
            row.Post();
        }
        tmpTeraziTanimlari.First();
    }

    static ChoiceItems stockCodes(const QString& field) {
        ChoiceItems items{{"", ""}};
        const TupQuery codes("SELECT CODE FROM GLBSPECDEF WHERE COMPANYID = :CI AND ROOT = 'VE_STOCK' AND "
                             "ROOTFIELD = :FIELD ORDER BY CODE",
                             session().CompanyId, field);
        for (DataRow code : codes.rows())
            items.push_back({code["CODE"].AsString(), code["CODE"].AsString()});
        return items;
    }

    void productsChanged() {
        const bool changed = tmpFiltre["URUNLER"].AsInteger() == ChangedProducts;
        get<Control>("edtBASTARIH").Enabled = changed;
        get<Control>("edtBITTARIH").Enabled = changed;
        if (!changed)
            return;
        tmpFiltre["BASTARIH"] = ServerDate().startOfDay();
        tmpFiltre["BITTARIH"] = QDateTime(ServerDate(), QTime(23, 59, 59));
    }

    /// The stocks' barcodes with their prices of the scale's price type; the conditions are parameters.
    QString productsSql(bool forWorkbook, const QString& filter) const {
        const QString kinds = forWorkbook                           ? " AND B.BARCODETYPE IN (1, 2, 3, 5)"
                              : tmpFiltre["TUMSTOKLAR"].AsBoolean() ? ""
                                                                    : " AND B.BARCODETYPE IN (4, 6)";
        return R"(
            SELECT S.STOCKID, CHAR(9) AS TAB, S.STOCKNAME, S.STOCKNO, P.PRICE, B.BARCODE AS BARCODE2, B.TERAZITUSNO,
                   S.SHELFLIFE, B.BARCODETYPE, S.GROUPCODE, S.SPECCODE1
            FROM VE_STOCKBARCODES B
            JOIN STOCK S ON S.COMPANYID = B.COMPANYID AND S.STOCKID = B.STOCKID
            JOIN VE_STOCKPRICE P ON P.COMPANYID = B.COMPANYID AND P.STOCKID = B.STOCKID
                 AND P.STOCKPRICETYPEID = :PRICETYPE
            WHERE B.COMPANYID = :CI AND S.STATUS = 2 AND ISNULL(B.BARCODE, '') <> '')" +
               filter + kinds + " ORDER BY S.STOCKNO, B.BARCODE";
    }

    QString filterSql(Values& parameters) const {
        QString filter;
        for (const char* code : {"GROUPCODE", "SPECCODE1"}) {
            if (const QString value = tmpFiltre[code].AsString(); !value.isEmpty()) {
                filter += QString(" AND S.%1 = :%1").arg(code);
                parameters.push_back(value);
            }
        }
        if (tmpFiltre["URUNLER"].AsInteger() == ChangedProducts) {
            filter += " AND S.EDITDATE BETWEEN :START AND :END";
            parameters.push_back(tmpFiltre["BASTARIH"].value());
            parameters.push_back(tmpFiltre["BITTARIH"].value());
        }
        return filter;
    }

    void btnStoklariGetirClick() {
        // The filter stays a record being entered: its values are read as they stand.
        commit();
        tmpTeraziTanimlari.CheckBrowseMode();
        if (tmpTeraziTanimlari.IsEmpty())
            MessageAbort("Önce bir terazi tanımlayınız.");
        Values parameters{tmpTeraziTanimlari["STOCKPRICETYPEID"].AsInteger(), session().CompanyId};
        const QString filter = filterSql(parameters);
        qryStokList.Close();
        qryStokList.SQL = productsSql(false, filter);
        qryStokList.openWith(parameters);
        qryExcelList.Close();
        if (tmpFiltre["TUMSTOKLAR"].AsBoolean()) {
            qryExcelList.SQL = productsSql(true, filter);
            qryExcelList.openWith(parameters);
        }
    }

    std::vector<ScaleProduct> products() const {
        std::vector<ScaleProduct> list;
        for (DataRow row : qryStokList.rows())
            list.push_back({.stockId = row["STOCKID"].AsInteger(),
                            .stockName = row["STOCKNAME"].AsString(),
                            .price = row["PRICE"].AsFloat(),
                            .storedBarcode = row["BARCODE2"].AsString(),
                            .keyNumber = row["TERAZITUSNO"].AsInteger(),
                            .shelfLife = row["SHELFLIFE"].AsInteger(),
                            .barcodeType = row["BARCODETYPE"].AsInteger()});
        return list;
    }

    void btnDosyaOlusturClick() {
        if (!qryStokList.Active() || qryStokList.SQL.contains("1 = 0"))
            btnStoklariGetirClick();
        if (qryStokList.IsEmpty())
            return;
        const QString folder = tmpTeraziTanimlari["DOSYAYOLU"].AsString().trimmed();
        if (folder.isEmpty())
            MessageAbort("Terazinin Dosya Yolu boş.");
        if (tmpFiltre["TUMSTOKLAR"].AsBoolean())
            ExportGridToExcel(QDir(nativePath(folder)).filePath("ScanCode.xls"),
                              get<TupAdvGrid>("grdExcelList").view());
        // The Access database of that scale's program is written by its own tools, not by this one.
        if (tmpTeraziTanimlari["TERAZINO"].AsString() == AccessScale)
            raiseMissingFeature("DENSI NET15 Access veritabanına aktarım");
        ShowBusyStatus("Ürünler Aktarılıyor.");
        const auto hide = qScopeGuard(HideBusyStatus);
        writeScaleFiles(folder, products());
    }

    void btnTeraziAyariClick() {
        const QString program = tmpTeraziTanimlari["PROGRAMYOLU"].AsString().trimmed();
        if (program.isEmpty() || !openWithDesktop(program))
            MessageAbort("Terazi programı açılamadı: " + program);
    }

    void chooseProgram() {
        const QString chosen =
            dialogs().chooseFile({FileRequest::Open, "Program Yolu", {}, tmpTeraziTanimlari["PROGRAMYOLU"].AsString()});
        if (chosen.isEmpty())
            return;
        tmpTeraziTanimlari.Edit();
        tmpTeraziTanimlari["PROGRAMYOLU"] = chosen;
    }

    /// The close button, and Esc with it, stores the scales.
    void btnKapatClick() {
        tmpTeraziTanimlari.CheckBrowseMode();
        inTransaction([this] {
            db().execute("DELETE FROM TERAZITANIMLARI WHERE COMPANYID = :CI", session().CompanyId);
            TupQuery stored("SELECT * FROM TERAZITANIMLARI WHERE 1 = 0");
            for (DataRow row : tmpTeraziTanimlari.rows()) {
                stored.Append();
                for (Field* field : stored.Fields())
                    if (tmpTeraziTanimlari.has(field->FieldName()))
                        (*field) = row[field->FieldName()].value();
                stored["COMPANYID"] = session().CompanyId;
                stored["SIFRE"] = LibEncryptString(row["SIFRE"].AsString());
                if (stored["TERAZIID"].AsInteger() == 0)
                    stored["TERAZIID"] = GetMaxId("TERAZITANIMLARI", "TERAZIID");
                DNTableBeforePostEvent(stored);
                stored.Post();
            }
        });
        Close();
    }
};

const RegisterForm<TfrmTeraziTanimlari> registration{"TfrmTeraziTanimlari"};

} // namespace
} // namespace kavrel
