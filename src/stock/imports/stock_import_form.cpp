#include "core/data/keys.h"
#include "core/data/standard_columns.h"
#include "core/data/transactions.h"
#include "core/lists/grid_layouts.h"
#include "core/lookups/value_lists.h"
#include "core/messages/dialogs.h"
#include "core/messages/status.h"
#include "core/screens/rights.h"
#include "core/screens/window_services.h"
#include "core/session/session.h"
#include "core/settings/settings.h"
#include "forms/base/data_form.h"
#include "forms/grids/saved_views.h"
#include "platform/ui/application.h"
#include "stock/imports/import_documents.h"
#include "stock/imports/spreadsheet_reader.h"
#include "stock/imports/stock_import.h"
#include "stock/prices/price_types.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

namespace kavrel {
namespace {

constexpr int ImportFormCode = 352;

std::vector<FieldDef> sheetFields() {
    std::vector<FieldDef> fields{{"BARKOD", ftWideString, 20, "Barkod"}};
    for (int i = 2; i <= 10; ++i)
        fields.push_back({QString("BARKOD%1").arg(i), ftWideString, 20, QString("Barkod %1").arg(i)});
    const std::vector<FieldDef> rest{{"STOKNO", ftWideString, 50, "Ürün No"},
                                     {"URUNADI", ftWideString, 150, "Ürün Adı"},
                                     {"URUNADI2", ftWideString, 250, "Ürün Adı 2"},
                                     {"STOCKTYPE", ftInteger, 0, "Stok Tipi"},
                                     {"STOCKTYPENAME", ftWideString, 30, "Stok Tipi Adı"},
                                     {"DESCRIPTION", ftWideString, 200, "Açıklama"},
                                     {"UNITID", ftInteger, 0, "Birim"},
                                     {"BIRIM", ftWideString, 10, "Birim Adı"}};
    fields.insert(fields.end(), rest.begin(), rest.end());
    for (int i = 1; i <= 6; ++i)
        fields.push_back({QString("FIYAT%1").arg(i), ftFloat, 0, QString("Fiyat %1").arg(i)});
    const std::vector<FieldDef> more{{"KDV", ftFloat, 0, "KDV"},
                                     {"KDVSATINALMA", ftFloat, 0, "KDV Satınalma"},
                                     {"DEPOTID", ftInteger, 0, "Depot Ref."},
                                     {"DEPOTNO", ftWideString, 20, "Depo No"},
                                     {"GROUPCODE", ftWideString, 100, "Grup Kodu"}};
    fields.insert(fields.end(), more.begin(), more.end());
    for (int i = 1; i <= 10; ++i)
        fields.push_back({QString("SPECCODE%1").arg(i), ftWideString, i <= 5 ? 100 : 20, QString("Özel %1").arg(i)});
    const std::vector<FieldDef> tail{{"SEASON", ftWideString, 30, "Sezon"},
                                     {"BRAND", ftWideString, 30, "Marka"},
                                     {"MODEL", ftWideString, 30, "Model"},
                                     {"DEPARTMAN", ftInteger, 0, "Departman"},
                                     {"DEVIR", ftFloat, 0, "Devir"},
                                     {"DDEPOTNO", ftWideString, 20, "Devir Depo No"},
                                     {"SUPPLIERSTOCKNO", ftWideString, 100, "Tedarikçi Stok No"},
                                     {"MATRIX1", ftWideString, 30, "Boyut 1"},
                                     {"MATRIX2", ftWideString, 30, "Boyut 2"},
                                     {"MATRIX3", ftWideString, 30, "Boyut 3"},
                                     {"NOTLAR", ftWideString, 10000, "Notlar"},
                                     {"MIKTAR", ftFloat, 0, "Miktar"},
                                     {"MIKTAR2", ftFloat, 0, "Miktar 2"},
                                     {"MIKTAR3", ftFloat, 0, "Miktar 3"},
                                     {"STOCKID", ftInteger, 0, "STOCKID"},
                                     {"ORIGIN", ftWideString, 30, "Menşei"},
                                     {"POSUNITID", ftWideString, 10, "Özgül Birim"},
                                     {"SPECIFICGRAVITY", ftFloat, 0, "Özgül Ağırlık"}};
    fields.insert(fields.end(), tail.begin(), tail.end());
    for (const QString n : {"2", "3"}) {
        fields.push_back({"UNITID" + n, ftInteger, 0, "Birim" + n});
        fields.push_back({"UNITID" + n + "NAME", ftWideString, 100, "Birim" + n + " Adı"});
        fields.push_back({"UNITMULT" + n, ftFloat, 0, "Birim" + n + " Çarpan"});
        fields.push_back({"UNITDIV" + n, ftFloat, 0, "Birim" + n + " Bölen"});
    }
    return fields;
}

/// 1 gives A, 26 Z, 27 AA, 52 AZ, 53 BA.
QString ExcelSutunHarfi(int column) {
    QString letters;
    for (; column > 0; column = (column - 1) / 26)
        letters.prepend(QChar('A' + (column - 1) % 26));
    return letters;
}

/// A number as a Turkish workstation types it ("1.234,5"), or with a point as the decimal sign when it has no comma
/// and is not grouped in thousands.
std::optional<double> numberOf(const QString& text) {
    static const QRegularExpression thousands(R"(^-?\d{1,3}(\.\d{3})+$)");
    bool ok = false;
    double value = 0;
    if (text.contains(',') || thousands.match(text).hasMatch())
        value = QLocale(QLocale::Turkish, QLocale::Turkey).toDouble(text, &ok);
    else
        value = QLocale::c().toDouble(text, &ok);
    return ok ? std::optional(value) : std::nullopt;
}

/// Reads a worksheet into a grid whose visible columns match the sheet's by position, lets the user correct it, and
/// writes the rows into the stock cards; then a purchase invoice or dispatch can be made of the same rows.
class TfrmStokFiyatExcelGuncelle final : public TfrmupDBForm {
    TupMemoryData& tmpStok = add<TupMemoryData>("tmpStok").with(sheetFields());
    TupMemoryData& tmpTanim = add<TupMemoryData>("tmpTanim").with([] {
        std::vector<FieldDef> fields;
        for (int i = 1; i <= 6; ++i)
            fields.push_back({QString("STOCKPRICETYPEID%1").arg(i), ftInteger, 0, QString("Fiyat Tipi %1").arg(i)});
        for (const QString name : {"MATRIXID", "MATRIXID2", "MATRIXID3"})
            fields.push_back({name, ftInteger});
        for (const QString name : {"STOKGUNCELLE", "STOKAC", "ILKSATIR"})
            fields.push_back({name, ftBoolean});
        return fields;
    }());
    TupQuery& qryGorunum = ownQuery("qryGorunum", "SELECT MASTERQUERYID, SORGUADI FROM MASTERQUERY WHERE COMPANYID = "
                                                  ":COMPANYID AND FORMNAME = :FORMNAME ORDER BY SORGUADI");
    TupAdvGrid& grdStokList = add<TupAdvGrid>("grdStokList");
    TupTextEdit& edtPath = add<TupTextEdit>("edtPath");
    TupImageComboBox &UPcomboDevirFiyat = add<TupImageComboBox>("UPcomboDevirFiyat"),
                     &cbStokField = add<TupImageComboBox>("cbStokField"),
                     &cbEkranField = add<TupImageComboBox>("cbEkranField"),
                     &cbGorunum = add<TupImageComboBox>("cbGorunum");
    bool documentsAllowed = false; ///< a send succeeded

    void define() override {
        Caption = "Stok Kartlarını Excelden Güncelleme";
        WindowSize = {1300, 720};
        tmpStok.Open();
        tmpTanim.Open();
        tmpTanim.Append();
        tmpTanim["ILKSATIR"] = true;
        tmpTanim["STOKGUNCELLE"] = true;
        tmpTanim["STOKAC"] = false;
        tmpTanim.Post();

        const ChoiceItems priceTypes = readComboValues(nullptr, "SELECT STOCKPRICETYPEID, STOCKPRICETYPENAME FROM (" +
                                                                    priceTypesSql(false) + ") T ORDER BY 1");
        const ChoiceItems dimensions =
            readComboValues(nullptr, "SELECT MATRIXID, MATRIXNAME FROM MATRIX WHERE COMPANYID = " +
                                         QString::number(session().CompanyId) + " ORDER BY MATRIXNAME");
        ChoiceItems slots, cardFields, sheetFieldItems;
        for (int i = 1; i <= 6; ++i)
            slots.push_back({i, QString("Fiyat %1").arg(i)});
        for (const auto& [field, caption] : importCardFields())
            cardFields.push_back({field, caption});
        for (const auto& [field, caption] : importSheetFields())
            sheetFieldItems.push_back({field, caption});
        const auto priceType = [&](int i) {
            return Choice{QString("STOCKPRICETYPEID%1").arg(i), QString("Fiyat Tipi %1").arg(i), priceTypes};
        };

        layout({
            Toolbar{
                Button{"btnExcelToScreen", "Excelden Ekrana Al", [this] { btnExcelToScreenClick(); }}.icon("import"),
                Button{"btnScreenToDorv", "Sisteme Gönder", [this] { actKavrelGonderExecute(); }}.icon("send"),
                Button{"actFaturaOlustur", "Satınalma Faturası Oluştur", [this] { actFaturaOlusturExecute(201); }}
                    .icon("invoice")
                    .tag(201),
                Button{"actIrsaliyeOlustur", "Satınalma İrsaliyesi Oluştur", [this] { actFaturaOlusturExecute(202); }}
                    .icon("truck")
                    .tag(202),
                Stretch{}, closeButton(Button{"btnKapat", "Kapat", [this] { Close(); }}.icon("close"))},
            Columns{
                Group{" Stok Fiyat Tipleri  ", Columns{Fields{priceType(1), priceType(2), priceType(3)},
                                                       Fields{priceType(4), priceType(5), priceType(6)}}}
                    .on(tmpTanim),
                Group{" Matris Boyut Tanımları  ", Choice{"MATRIXID", "1. Boyut", dimensions},
                      Choice{"MATRIXID2", "2. Boyut", dimensions}, Choice{"MATRIXID3", "3. Boyut", dimensions}}
                    .on(tmpTanim),
                Rows{Check{"STOKGUNCELLE", "Mevcut Stokları Güncelle"}, Check{"STOKAC", "Olmayan Stoklar Açılsın"},
                     Check{"ILKSATIR", "İlk Satır Başlık"}, Choice{UPcomboDevirFiyat, "Devir Fiyatı", slots}}
                    .on(tmpTanim),
            },
            Inline{Label{"Stok kartındaki"}, Choice{cbStokField, "", cardFields}.noLabel().value("STOCKNO").width(18),
                   Label{"alanı ile aşağıdaki"},
                   Choice{cbEkranField, "", sheetFieldItems}.noLabel().value("STOKNO").width(18),
                   Label{"alanı eşit olanları güncelle..."}, Stretch{}},
            Inline{Edit{edtPath, "Excel Dosya Yolu"}.value("C:\\StokList.xls").onButton([this] { btnPathClick(); }),
                   Choice{cbGorunum, "Görünüm"}.width(20).onChange([this] { cxLookupComboBox1PropertiesChange(); }),
                   Button{"btnGorunumKaydet", "Görünüm Kaydet", [this] { btnGorunumKaydetClick(); }}.icon("save"),
                   Button{"btnGorunumSil", "Görünümü Sil", [this] { btnGorunumSilClick(); }}.icon("delete")},
            Grid{tmpStok, gridColumns()}.as(grdStokList),
        });
        TablesAutoEdit(true);
        tmpTanim.Edit();
        edtPath.setEditValue(IniReadString("Path", "ImportPath", edtPath.EditValue().toString()));
        fillViews();
        KolonBasliklariniYaz();
        view().OnColumnPosChanged += [this] { KolonBasliklariniYaz(); };
        tmpStok.AfterPost += [this] { SetActions(); };
        SetActions();
    }

    static std::vector<Column> gridColumns() {
        std::vector<Column> columns;
        for (const FieldDef& field : sheetFields()) {
            Column column{field.name, field.caption};
            if (field.type == ftFloat)
                column.format("#,##0.####");
            if (field.name == "STOCKID")
                column.readOnly();
            columns.push_back(column.width(field.type == ftWideString ? std::clamp(field.size, 8, 16) : 9));
        }
        return columns;
    }

    GridView& GetStokListGrid() { return grdStokList.view(); }
    GridView& view() { return GetStokListGrid(); }

    void FormClose(TCloseAction& action) override {
        IniWriteString("Path", "ImportPath", edtPath.EditValue().toString());
        TfrmupDBForm::FormClose(action);
    }

    void SetActions() {
        get<Control>("btnScreenToDorv").Enabled = !tmpStok.IsEmpty();
        get<Control>("actFaturaOlustur").Enabled = documentsAllowed && !tmpStok.IsEmpty();
        get<Control>("actIrsaliyeOlustur").Enabled = get<Control>("actFaturaOlustur").Enabled();
    }

    /// Each visible column shows the letters of the sheet's column that fills it.
    void KolonBasliklariniYaz() {
        int position = 0;
        for (GridColumn* column : view().visibleColumns())
            column->Caption = tmpStok[column->FieldName()].DisplayLabel + "\n (" + ExcelSutunHarfi(++position) + ") ";
    }

    void btnPathClick() {
        if (const QString chosen = SelectOpenFile(edtPath.EditValue().toString(), OpenFilter::Excel); !chosen.isEmpty())
            edtPath.setEditValue(chosen);
    }

    void btnExcelToScreenClick() {
        ShowBusyStatus("Veriler Excelden Aktarılıyor");
        const auto hiding = qScopeGuard([] { HideBusyStatus(); });
        ExcelToScreen();
    }

    void ExcelToScreen() {
        const QString path = edtPath.EditValue().toString().trimmed();
        if (path.isEmpty())
            MessageAbort("Dosya Yolunu Belirtiniz.");
        if (!QFileInfo(path).isFile())
            MessageAbort("Dosya Yok.");
        const SheetCells cells = readSpreadsheet(path);
        KolonBasliklariniYaz();
        const std::vector<GridColumn*> columns = view().visibleColumns();
        const int fieldCount = static_cast<int>(tmpStok.Fields().size());

        const Quiet quiet(tmpStok);
        tmpStok.EmptyTable();
        const auto SatirMetni = [&](size_t row) {
            QString text;
            for (int c = 0; c < fieldCount && c < cells[row].size(); ++c)
                text += cells[row][c];
            return text;
        };
        for (size_t row = tmpTanim["ILKSATIR"].AsBoolean() ? 1 : 0; row < cells.size() && !SatirMetni(row).isEmpty();
             ++row) {
            tmpStok.Append();
            for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
                const QString text = cells[row].value(c);
                if (text.isEmpty())
                    continue;
                Field& field = tmpStok[columns[c]->FieldName()];
                const auto refuse = [&] {
                    tmpStok.Cancel();
                    MessageAbort(QString("Satır %1, %2 sütunu (%3): \"%4\" sayıya çevrilemedi.")
                                     .arg(row + 1)
                                     .arg(ExcelSutunHarfi(c + 1), field.DisplayLabel, text));
                };
                if (field.DataType == ftWideString)
                    field = text.trimmed();
                else if (field.DataType == ftInteger) {
                    const std::optional<double> number = numberOf(text.trimmed());
                    if (!number || *number != std::round(*number))
                        refuse();
                    field = static_cast<int>(*number);
                } else if (field.DataType == ftFloat) {
                    const std::optional<double> number = numberOf(text.trimmed());
                    if (!number)
                        refuse();
                    field = *number;
                }
            }
            tmpStok.Post();
            if ((row + 1) % 500 == 0) {
                SetStatusBarText(QString("Veriler İşleniyor.. %1").arg(tmpStok.RecordCount()));
                QApplication::processEvents();
            }
        }
        tmpStok.First();
    }

    StockImportOptions options() const {
        StockImportOptions chosen;
        for (int i = 0; i < 6; ++i)
            chosen.priceTypes[i] = tmpTanim[QString("STOCKPRICETYPEID%1").arg(i + 1)].AsInteger();
        chosen.dimensions = {tmpTanim["MATRIXID"].AsInteger(), tmpTanim["MATRIXID2"].AsInteger(),
                             tmpTanim["MATRIXID3"].AsInteger()};
        chosen.updateExisting = tmpTanim["STOKGUNCELLE"].AsBoolean();
        chosen.createMissing = tmpTanim["STOKAC"].AsBoolean();
        chosen.openingPriceSlot = UPcomboDevirFiyat.EditValue().toInt();
        chosen.cardField = cbStokField.EditValue().toString();
        chosen.sheetField = cbEkranField.EditValue().toString();
        return chosen;
    }

    void actKavrelGonderExecute() {
        if (tmpStok.IsEmpty())
            return;
        tmpTanim.CheckBrowseMode();
        tmpStok.CheckBrowseMode();
        const StockImportOptions chosen = options();
        if (chosen.cardField.isEmpty() || chosen.sheetField.isEmpty()) {
            (chosen.cardField.isEmpty() ? static_cast<Control&>(cbStokField) : cbEkranField).SetFocus();
            MessageAbort("Eksik Bilgi Var.");
        }
        documentsAllowed = false;
        SetActions();
        std::vector<StockImportError> refused;
        try {
            const Quiet quiet(tmpStok);
            ProgressShow("Verilere Sisteme Aktarılıyor", tmpStok.RecordCount());
            const auto closing = qScopeGuard([] { ProgressClose(); });
            inTransaction([&] {
                refused = ScreenToDatabase(chosen);
                if (refused.empty())
                    fillMissingPrices();
            });
        } catch (const Abort&) {
            throw;
        } catch (const std::exception& error) {
            MsgUyar("İşlem Sırasında Hata oluştu. Tekrar deneyiniz. \r\nHata : \r\n" + QString::fromUtf8(error.what()));
            return;
        }
        if (!refused.empty())
            return showRefusals(refused);
        documentsAllowed = true;
        SetActions();
        MsgUyar("Gönderim Tamamlandı.");
    }

    std::vector<StockImportError> ScreenToDatabase(const StockImportOptions& chosen) {
        return writeImportedStocks(tmpStok, chosen, [](int row, int count) {
            if (row % 100 == 0 || row == count) {
                ProgressStep(QString("İşlem Yapılıyor %1/%2").arg(row).arg(count), row);
                QApplication::processEvents();
            }
        });
    }

    /// Nothing was written; the user corrects the rows named and sends again.
    void showRefusals(const std::vector<StockImportError>& refused) {
        constexpr size_t shown = 30;
        QStringList lines;
        for (size_t i = 0; i < refused.size() && i < shown; ++i)
            lines << QString("Satır %1: %2").arg(refused[i].row).arg(refused[i].reason);
        if (refused.size() > shown)
            lines << QString("... ve %1 hata daha.").arg(refused.size() - shown);
        tmpStok.First();
        tmpStok.MoveBy(refused.front().row - 1);
        MsgUyar(QString("Hatalı satırlar var, hiçbir satır yazılmadı.\r\n\r\n") + lines.join("\r\n"), mtWarning);
    }

    void actFaturaOlusturExecute(int formCode) {
        if (tmpStok.IsEmpty())
            return;
        const BusyCursor busy;
        if (!GetYetki(formCode, RightRun))
            MessageAbort("Erişim Yetkiniz Yok. Sistem Yöneticinizle Görüşünüz.");
        QSet<int> purchaseTypes;
        for (DataSet& type : TupQuery("SELECT STOCKPRICETYPEID FROM VE_STOCKPRICETYPE WHERE COMPANYID = :CI AND "
                                      "STOCKPRICETYPETYPE = 1701",
                                      session().CompanyId))
            purchaseTypes.insert(type["STOCKPRICETYPEID"].AsInteger());
        QHash<QString, int> units, depots;
        for (DataSet& unit :
             TupQuery("SELECT UNITID, UNITNAME FROM STOCKUNIT WHERE COMPANYID = :CI", session().CompanyId))
            units.insert(unit["UNITNAME"].AsString().toUpper(), unit["UNITID"].AsInteger());
        for (DataSet& depot : TupQuery("SELECT DEPOTID, DEPOTNO FROM DEPOT WHERE COMPANYID = :CI", session().CompanyId))
            depots.insert(depot["DEPOTNO"].AsString().toUpper(), depot["DEPOTID"].AsInteger());

        std::vector<ImportedLine> lines;
        for (DataSet& row : tmpStok) {
            ImportedLine line{.stockId = row["STOCKID"].AsInteger(),
                              .vat = row["KDV"].AsFloat(),
                              .quantity = row["MIKTAR"].AsFloat(),
                              .quantity2 = row["MIKTAR2"].AsFloat(),
                              .quantity3 = row["MIKTAR3"].AsFloat(),
                              .vatGiven = !row["KDV"].IsNull(),
                              .description = row["DESCRIPTION"].AsString(),
                              .groupCode = row["GROUPCODE"].AsString(),
                              .specCode1 = row["SPECCODE1"].AsString(),
                              .specCode2 = row["SPECCODE2"].AsString()};
            if (const QString unit = row["BIRIM"].AsString(); !unit.isEmpty())
                line.unitId = units.value(unit.toUpper());
            for (int slot = 1; slot <= 6 && !line.priced; ++slot)
                if (const int type = tmpTanim[QString("STOCKPRICETYPEID%1").arg(slot)].AsInteger();
                    purchaseTypes.contains(type)) {
                    line.priced = true;
                    line.priceTypeId = type;
                    line.price = row[QString("FIYAT%1").arg(slot)].AsFloat();
                }
            line.depotId = row["DEPOTID"].AsInteger() > 0 ? row["DEPOTID"].AsInteger()
                                                          : depots.value(row["DDEPOTNO"].AsString().toUpper());
            lines.push_back(line);
        }
        importedPurchaseDocument->show(this, formCode, lines);
    }

    // Saved views: shared by all users of the company, each a grid layout under the view's name.

    void fillViews() {
        qryGorunum.open(session().CompanyId, QString::number(ImportFormCode));
        ChoiceItems views;
        for (DataSet& row : qryGorunum)
            views.push_back({row["MASTERQUERYID"].AsInteger(), row["SORGUADI"].AsString()});
        cbGorunum.Properties.setItems(views);
    }

    void btnGorunumKaydetClick() {
        const std::optional<QString> name = ShowInputBox("Görünümü Kaydet", "Görünüm Adı:");
        if (!name || name->trimmed().isEmpty())
            return;
        const int id = GetMaxId("MASTERQUERY", "MASTERQUERYID");
        TupQuery row("SELECT * FROM MASTERQUERY WHERE 0 = 1");
        row.Append();
        row["MASTERQUERYID"] = id;
        row["USERID"] = session().UserId;
        row["FORMNAME"] = QString::number(ImportFormCode);
        row["SORGUADI"] = name->trimmed();
        DNTableBeforePostEvent(row);
        row.Post();
        view().Name = "grdStokList" + QString::number(id);
        GridViewToSaveTable(view());
        KolonBasliklariniYaz();
        fillViews();
        cbGorunum.setEditValue(id);
    }

    void cxLookupComboBox1PropertiesChange() {
        if (cbGorunum.EditValue().isNull())
            return;
        view().Name = "grdStokList" + cbGorunum.EditValue().toString();
        SetViewGrid(view(), ImportFormCode);
        KolonBasliklariniYaz();
    }

    void btnGorunumSilClick() {
        if (cbGorunum.EditValue().isNull())
            return;
        db().execute("DELETE FROM MASTERQUERY WHERE COMPANYID = :CI AND MASTERQUERYID = :ID", session().CompanyId,
                     cbGorunum.EditValue().toInt());
        fillViews();
        cbGorunum.setEditValue(Value());
        MsgUyar("İşlem Başarı İle Tamamlandı");
    }
};

const RegisterForm<TfrmStokFiyatExcelGuncelle> stockImport{"TfrmStokFiyatExcelGuncelle"};

} // namespace
} // namespace kavrel
