#include "core/lookups/lookup_fields.h"
#include "core/lookups/value_lists.h"
#include "core/messages/dialogs.h"
#include "core/session/clock.h"
#include "forms/base/form_ports.h"
#include "forms/base/row_editing_form.h"
#include "stock/prices/price_sheet.h"
#include "stock/prices/price_types.h"
#include "stock/status/stock_figures.h"

namespace kavrel {

/// The prices of many stocks in one grid, a column for each chosen price type.
class TfrmStokFiyatTanim final : public RowEditingForm {
    TupMemoryData& tmpFiyatSecimi = add<TupMemoryData>("tmpFiyatSecimi").with({{"STOCKPRICETYPEID", ftInteger}});
    TupMemoryData& tmpMaster = add<TupMemoryData>("tmpMaster");
    PriceSheet sheet{tmpMaster};

    TupAdvGrid& grid = add<TupAdvGrid>("grdListe");
    TupDateEdit &edtBaslangic = add<TupDateEdit>("edtBaslangic"), &edtBitis = add<TupDateEdit>("edtBitis");
    TupImageComboBox& cbBazFiyat = add<TupImageComboBox>("cbBazFiyat");
    TupCheckBox &cbBos = add<TupCheckBox>("cbBos"), &cbSonSatinalma = add<TupCheckBox>("cbSonSatinalma");
    TupTextEdit& edtStokAdi = add<TupTextEdit>("edtStokAdi");

    void define() override {
        Caption = "Hızlı Stok Fiyat Girişi";
        WindowSize = {1300, 700};
        dsMaster.setDataSet(&tmpMaster);
        declareLookup(tmpMaster, "STOCKID", {"STOCKNO", "STOCKNAME"});
        tmpMaster["STOCKID"].OnChange += [this] { sheet.fillRow(); };

        const ChoiceItems types =
            readComboValues(nullptr, "SELECT STOCKPRICETYPEID, STOCKPRICETYPENAME FROM (" + priceTypesSql(false) +
                                         ") T WHERE BARRED = 0 ORDER BY 1");
        layout({
            Columns{
                Group{"Fiyat Seçim", Grid{tmpFiyatSecimi, {Column{"STOCKPRICETYPEID", "Fiyat Tipi"}.choice(types)}}
                                         .fitColumns()
                                         .newItemRow("Fiyat tipi eklemek için tıklayın")
                                         .height(6)
                                         .tag(1)
                                         .named("grdFiyatSecimi")},
                Group{"Satınalma Faturaları", DateEdit{edtBaslangic, "Baş.Tarihi"}, DateEdit{edtBitis, "Bitiş Tarihi"},
                      Check{cbSonSatinalma, "Son Satınalma Bilgisi Getir"},
                      Choice{cbBazFiyat, "Kar Uygulanacak Fiyat", {{"SAF", "SAF Fiyatı"}, {"SOZ", "Sözleşme Fiyatı"}}}
                          .value("SAF")
                          .onChange([this] { sheet.marginOnContract = cbBazFiyat.EditValue() == Value("SOZ"); })},
                Group{
                    "Stoklar", Edit{edtStokAdi, "Stok Adı İle Başlayanlar"}, Check{cbBos, "Boş liste oluştur"},
                    Inline{Button{"btnGetListe", "Listeyi Oluştur", [this] { ListeOlustur(); }}.icon("list").primary(),
                           Stretch{}},
                    Label{"NOT : Yapılan değişiklikler kaydet butonuna basılmadan uygulanmaz"}
                        .style(TextStyle::Warning)
                        .wrap()}},
            Grid{dsMaster, stockColumns()}.multiSelect().as(grid),
        });
        grid.view().OnEditing += [this] { YetkiKontrol(*this, BTNDuzelt, true); };
    }

    static std::vector<Column> stockColumns() {
        const auto figure = [](const QString& field, const QString& caption) {
            return Column{field, caption}.readOnly().format(priceFormat);
        };
        const auto highlight = [](GridColumn& column) { column.Color = QColor(0xFF, 0xF6, 0xDC); };
        std::vector<Column> columns{Column{"STOCKID", "Stok Ref."}.hidden(),
                                    Column{"STOCKNO", "Stok No"}.lookup().width(14),
                                    Column{"STOCKNAME", "Stok Adı"}.lookup().width(28),
                                    Column{"ADVRATE", "Kar %"}.format(amountFormat),
                                    figure("SONALISFIYATI", "SAF Kdvsiz").with(highlight),
                                    figure("SONALISFIYATIKDV", "SAF Kdv"),
                                    figure("SONALISFIYATIKDVORAN", "SAV Kdv%"),
                                    figure("SONALISFIYATICALC", "SAF"),
                                    figure("CONTPRICE", "Söz.Fiyatı"),
                                    figure("CONTPRICECALC", "Söz.Net Fiyat").with(highlight),
                                    Column{"BARCODE", "Barkod"}.readOnly(),
                                    Column{"STOCKTYPENAME", "Stok Tipi"}.readOnly(),
                                    Column{"ACTID", "Son Alınan Cari Ref."}.readOnly().hidden(),
                                    Column{"ACTNO", "Son Alınan Cari No"}.readOnly(),
                                    Column{"ACTNAME", "Son Alınan Cari Adı"}.readOnly(),
                                    Column{"GROUPCODE", "Grup Kodu"}.readOnly().hidden()};
        for (int n = 1; n <= 6; ++n)
            columns.push_back(figure(QString("CONTDISC%1").arg(n), QString("Söz.İsk%1").arg(n)));
        for (int n = 1; n <= 5; ++n)
            columns.push_back(Column{QString("SPECCODE%1").arg(n), QString("Özel Kod %1").arg(n)}.readOnly().hidden());
        return columns;
    }

    void SetButtons() override {
        RowEditingForm::SetButtons();
        BTNKaydet.Enabled = true;
        BTNYeni.Enabled = BTNYeni.Enabled && !sheet.types().isEmpty();
    }

    QList<int> chosenTypes() {
        QList<int> types;
        tmpFiyatSecimi.forEach([&] {
            if (const int type = tmpFiyatSecimi["STOCKPRICETYPEID"].AsInteger(); type > 0 && !types.contains(type))
                types << type;
        });
        if (types.isEmpty())
            MessageAbort("Fiyat Seçimi Bölümünden Fiyat Tipi Ekleyiniz");
        return types;
    }

    void ListeOlustur() {
        const QList<int> types = chosenTypes();
        const QDate from = edtBaslangic.EditValue().toDate();
        if (from.isValid() && edtBitis.EditValue().isNull())
            edtBitis.setEditValue(ServerDate());
        const BusyCursor busy;
        for (int type : sheet.types())
            grid.view().removeColumn(grid.view().column(PriceSheet::fieldOf(type)));
        sheet.load(types, {.empty = cbBos.Checked(),
                           .withLastPurchase = cbSonSatinalma.Checked(),
                           .namePrefix = edtStokAdi.Text(),
                           .from = from,
                           .to = edtBitis.EditValue().isNull() ? ServerDate() : edtBitis.EditValue().toDate()});
        for (int type : types)
            addPriceColumn(type);
        SetButtons();
        grid.SetFocus();
    }

    void addPriceColumn(int type) {
        const QString caption = viewOf(tmpFiyatSecimi)->column("STOCKPRICETYPEID").displayText(type);
        Column{PriceSheet::fieldOf(type), caption}
            .format(priceFormat)
            .width(12)
            .build(grid.view())
            .setIndex(grid.view().column("ADVRATE").Index());
    }

    void BTNKaydetClick() override {
        YetkiKontrol(*this, BTNDuzelt, true);
        tmpMaster.CheckBrowseMode();
        for (int type : chosenTypes()) {
            if (!sheet.types().contains(type)) {
                sheet.addType(type);
                addPriceColumn(type);
            }
        }
        if (!MsgSor("Değişiklikler Kayıt Edilsin mi?"))
            MessageAbort("Değişiklikler iptal edildi. Herhangi bir değişiklik yapılmadı.");
        try {
            sheet.save();
        } catch (const Error& error) {
            MessageAbort(" Hata Oluştu. Tekrar deneyiniz.\rHata : " + error.message(), mtError);
        }
        MsgUyar("İşlem Başarı ile tamamlandı.", mtInformation);
    }

    /// Takes the row off the sheet; the stock stays.
    void BTNSilClick() override { Sil(tmpMaster); }

    void BTNYazClick() override {
        if (tmpMaster.IsEmpty())
            return;
        YetkiKontrol(*this, BTNYaz, true);
        recordPrinter->chooseAndPrint({.formCode = Tag, .MasterDataSet = &tmpMaster, .EkranTipi = "K"});
    }
};

const RegisterForm<TfrmStokFiyatTanim> quickPriceEntry{"TfrmStokFiyatTanim"};

} // namespace kavrel
