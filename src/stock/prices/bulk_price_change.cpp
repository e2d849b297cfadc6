#include "core/data/queries.h"
#include "core/lookups/value_lists.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "forms/base/data_form.h"
#include "forms/search/criteria.h"
#include "platform/ui/screen.h"
#include "stock/prices/price_types.h"

namespace kavrel {
namespace {

enum Way { ByPercentage = 0, ByAmount = 1 };
enum Direction { Increase = 0, Decrease = 1 };

/// Raises or lowers one price type of the stocks that the criteria choose, in one statement: by a percentage or an
/// amount, of the price itself or of another price type of the same stock, rounded to the chosen decimals.
class TfrmStokFiyatDegistir final : public TfrmupDBForm {
    TupMemoryData& tmpStartStock = add<TupMemoryData>("tmpStartStock").with({{"STOCKPRICETYPEID", ftInteger}});
    TupMemoryData& tmpGenel = add<TupMemoryData>("tmpGenel")
                                  .with({{"DEGISIKLIKSEKLI", ftInteger},
                                         {"YAPILACAKISLEM", ftInteger},
                                         {"ORAN", ftFloat},
                                         {"FIYAT", ftFloat},
                                         {"FORMUL", ftBoolean},
                                         {"STOCKPRICETYPEID", ftInteger},
                                         {"ROUND", ftInteger}});
    std::unique_ptr<Criteria> criteria;
    const QString TblName = "STOCK";

    void define() override {
        Caption = "Stok Fiyat Değişikliği";
        WindowSize = {900, 560};
        for (TupMemoryData* row : {&tmpStartStock, &tmpGenel}) {
            row->Open();
            row->Append();
        }
        tmpGenel["ROUND"] = 2;
        tmpGenel["DEGISIKLIKSEKLI"] = ByPercentage;
        tmpGenel["YAPILACAKISLEM"] = Increase;
        tmpGenel["FORMUL"] = false;
        criteria = criteriaEditors->make(*this, TblName);

        const ChoiceItems types = readComboValues(nullptr, "SELECT STOCKPRICETYPEID, STOCKPRICETYPENAME FROM (" +
                                                               priceTypesSql(false) + ") T ORDER BY 1");
        ChoiceItems decimals;
        for (int i = 1; i <= 10; ++i)
            decimals.push_back({i, QString("%1 Basamak").arg(i)});
        const auto shown = [this] { rgDegisiklikSekliPropertiesEditValueChanged(); };
        layout({
            Columns{Fields{Choice{"STOCKPRICETYPEID", "Değişecek Fiyat Tipi", types}
                               .on(tmpStartStock)
                               .named("edtHedefFiyatTipi"),
                           Choice{"DEGISIKLIKSEKLI",
                                  "Fiyat Değişiklik Şekli",
                                  {{ByPercentage, "Oransal"}, {ByAmount, "Rakamsal"}}}
                               .onChange(shown),
                           Choice{"YAPILACAKISLEM", "Yapılacak İşlem", {{Increase, "Zam"}, {Decrease, "İndirim"}}},
                           Choice{"ROUND", "Yuvarlama", decimals}, Check{"FORMUL", " Formülle"}.onChange(shown)}
                        .on(tmpGenel),
                    Rows{Group{"Fiyat Bilgileri", Number{"ORAN", "Oran  %"}.format("###,###.00").named("edtOran"),
                               Number{"FIYAT", "Rakam"}.format("###,###.00").named("edtFiyat")}
                             .named("gbFiyat"),
                         Group{" Formül ", Choice{"STOCKPRICETYPEID", "Fiyat Tipi", types}.named("edtKaynakFiyatTipi"),
                               Number{"ORAN", "Oran  %"}.format("###,###.00").named("edtFormulOran"),
                               Number{"FIYAT", "Rakam"}.format("###,###.00").named("edtFormulFiyat")}
                             .named("gbFormul")}
                        .on(tmpGenel)},
            criteria->layout(),
            Toolbar{Stretch{},
                    Button{"btnFiyatDegistir", "Değiştir", [this] { btnFiyatDegistirClick(); }}.icon("run").primary(),
                    closeButton(Button{"btnKapat", "Kapat", [this] { Close(); }}.icon("close"))},
        });
        criteria->offer();
        TablesAutoEdit(true);
        rgDegisiklikSekliPropertiesEditValueChanged();
    }

    void FormShow() override {
        TfrmupDBForm::FormShow();
        TablesAutoEdit(true);
    }

    /// The group of the chosen way shows, with the edit of its percentage or amount.
    void rgDegisiklikSekliPropertiesEditValueChanged() {
        const bool formula = tmpGenel["FORMUL"].AsBoolean(),
                   percentage = tmpGenel["DEGISIKLIKSEKLI"].AsInteger() == ByPercentage;
        get<Control>("gbFiyat").Visible = !formula;
        get<Control>("gbFormul").Visible = formula;
        get<Control>("edtOran").Visible = get<Control>("edtFormulOran").Visible = percentage;
        get<Control>("edtFiyat").Visible = get<Control>("edtFormulFiyat").Visible = !percentage;
    }

    void btnFiyatDegistirClick() {
        tmpStartStock.CheckBrowseMode();
        tmpGenel.CheckBrowseMode();
        const int target = tmpStartStock["STOCKPRICETYPEID"].AsInteger();
        if (target == 0)
            MessageAbort("Fiyat Tipi Seçiniz");
        const bool formula = tmpGenel["FORMUL"].AsBoolean();
        const int source = tmpGenel["STOCKPRICETYPEID"].AsInteger();
        if (formula && source == 0)
            MessageAbort("Formüldeki Fiyat Tipi Seçiniz");
        const bool percentage = tmpGenel["DEGISIKLIKSEKLI"].AsInteger() == ByPercentage;
        const double given = tmpGenel[percentage ? "ORAN" : "FIYAT"].AsFloat();
        if (given == 0)
            return;
        const QString condition = criteria->condition();
        if (condition.isEmpty() && !MsgSor("Kriter Belirtmediniz. İşlem Uzun Sürebilir. Eminmisiniz?"))
            return;

        const QString sign = tmpGenel["YAPILACAKISLEM"].AsInteger() == Decrease ? " - " : " + ";
        const QString base =
            formula ? "(SELECT ISNULL(S.PRICE, 0) FROM STOCKPRICE S WHERE S.COMPANYID = P.COMPANYID AND S.STOCKID = "
                      "P.STOCKID AND S.GRADEID = 0 AND S.STOCKPRICETYPEID = :SOURCE)"
                    : "ISNULL(P.PRICE, 0)";
        const QString change = percentage ? base + " * :RATE" : ":AMOUNT";
        const int decimals = std::clamp(tmpGenel["ROUND"].AsInteger(), 1, 10);
        // A stock that lacks the source price keeps its price.
        const QString sql =
            QString("UPDATE P SET PRICE = CONVERT(DECIMAL(18, %1), %2%3%4) FROM STOCKPRICE P "
                    "WHERE P.COMPANYID = :COMPANYID AND P.GRADEID = 0 AND P.STOCKPRICETYPEID = :TARGET "
                    "AND P.STOCKID IN (SELECT STOCK.STOCKID FROM STOCK WHERE STOCK.COMPANYID = "
                    ":COMPANYID%5)%6")
                .arg(decimals)
                .arg(base, sign, change, condition.isEmpty() ? QString() : " AND (" + condition + ")",
                     formula ? " AND EXISTS (SELECT 1 FROM STOCKPRICE S WHERE S.COMPANYID = P.COMPANYID "
                               "AND S.STOCKID = P.STOCKID AND S.GRADEID = 0 AND S.STOCKPRICETYPEID = "
                               ":SOURCE)"
                             : QString());
        Values parameters;
        for (const QString& name : sql::parameterNames(sql))
            parameters.push_back(name == "SOURCE"      ? Value(source)
                                 : name == "RATE"      ? Value(given / 100)
                                 : name == "AMOUNT"    ? Value(given)
                                 : name == "COMPANYID" ? Value(session().CompanyId)
                                                       : Value(target));
        if (ExecuteTempSQL(sql, parameters) != TempSqlFailed)
            MsgUyar("Fiyat değişiklikleri başarı ile tamamlandı.");
    }
};

const RegisterForm<TfrmStokFiyatDegistir> bulkPriceChange{"TfrmStokFiyatDegistir"};

} // namespace
} // namespace kavrel
