// The loyalty-points and promotion rules of the company and period, which the point-of-sale program reads. The detail
// page is a wizard: "Geri" and "İleri" step through the pages that fit the rule's type.

#include "core/data/standard_columns.h"
#include "core/lookups/lookup_fields.h"
#include "core/lookups/value_lists.h"
#include "core/session/session.h"
#include "forms/cards/card_form.h"
#include "platform/data/database.h"
#include "platform/data/memory_data.h"
#include "platform/sql/types.h"

namespace kavrel {
namespace {

/// The rows of a query; a range-for over the query's own result would outlive it.
std::vector<Values> selectRows(const QString& text, const Values& parameters) {
    return db().run(text, parameters).results.at(0).rows;
}

constexpr int Points = 2, Promotion = 3;
constexpr int PercentDiscount = 1, AmountDiscount = 2;
const QStringList weekdays{"Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma", "Cumartesi", "Pazar"};

/// The codes of a grid column, each shown as itself.
ChoiceItems KodListesiDoldur(const QString& root, const QString& field) {
    return readComboValues(nullptr, "SELECT CODE, CODE DESCRIPTION FROM GLBSPECDEF  WHERE COMPANYID = " +
                                        QString::number(session().CompanyId) + " AND ROOT = '" + root + "' " +
                                        " AND ROOTFIELD = " + sql::quotedText(field) + " ORDER BY CODE");
}

std::vector<Column> stockSelection() {
    std::vector<Column> columns{Column{"ITEMNO", "Sıra No"}.readOnly().width(7),
                                Column{"STOCKNO", "Stok No"}.lookup().width(14),
                                Column{"STOCKNAME", "Stok Adı"}.lookup().width(24),
                                Column{"GROUPCODE", "Grup Kodu"}.choice(KodListesiDoldur("VE_STOCK", "GROUPCODE"))};
    for (int i = 1; i <= 10; ++i)
        columns.push_back(Column{QString("SPECCODE%1").arg(i), QString("Özel %1").arg(i)}.choice(
            KodListesiDoldur("VE_STOCK", QString("SPECCODE%1").arg(i))));
    return columns;
}

class TfrmPuanPromosyonTanim final : public TfrmUpKartForm {
    TupMemoryData& tmpSource = detail("StockSource", R"(
        SELECT * FROM VE_PUANPROMOSYONSTOCKSOURCE WHERE COMPANYID = :COMPANYID AND CPERIODID = :CPERIODID
          AND RECEIPTID = :RECEIPTID ORDER BY ITEMNO)");
    TupMemoryData& tmpTarget = detail("StockTarget", R"(
        SELECT * FROM VE_PUANPROMOSYONSTOCKTARGET WHERE COMPANYID = :COMPANYID AND CPERIODID = :CPERIODID
          AND RECEIPTID = :RECEIPTID ORDER BY ITEMNO)");
    TupMemoryData& tmpAccounts = detail("ActTarget", R"(
        SELECT * FROM VE_PUANPROMOSYONACTTARGET WHERE COMPANYID = :COMPANYID AND CPERIODID = :CPERIODID
          AND RECEIPTID = :RECEIPTID ORDER BY ITEMNO)");
    TupMemoryData& tmpSube = add<TupMemoryData>("tmpSube").with({{"SEC", ftBoolean, 0, "Şeç"},
                                                                 {"SUBEID", ftInteger, 0, "Şube Ref."},
                                                                 {"SUBENO", ftWideString, 30, "Şube No"},
                                                                 {"SUBEADI", ftWideString, 100, "Şube Adı"}});
    std::array<TupCheckBox*, 7> days{};
    TupFlatButton &btnGeri = add<TupFlatButton>("btnGeri"), &btnIleri = add<TupFlatButton>("btnIleri");

    void define() override {
        Caption = "Puan, Promosyon Tanımları";
        master({.table = "VE_PUANPROMOSYON", .key = "RECEIPTID"});
        for (TupMemoryData* stocks : {&tmpSource, &tmpTarget})
            declareLookup(*stocks, "STOCKID", {"STOCKNO", "STOCKNAME"});
        const ChoiceItems types{{Points, "Puan"}, {Promotion, "Promosyon"}};
        list({Column{"PROMOSYONCODE", "Kodu"},
              Column{"PROMOSYONTYPE", "Tipi"}.choice(types),
              Column{"PROMOSYONDESC", "Açıklaması"}.width(40),
              {"STARTDATE", "Başlangıç"},
              {"ENDDATE", "Bitiş"},
              Column{"STATUS", "Durum"}.choice()});

        for (int i = 0; i < 7; ++i)
            days[i] = &add<TupCheckBox>(QString("cbGun%1").arg(i + 1));
        const auto day = [this](int i) {
            return Inline{Check{*days[i], weekdays[i]}.width(12),
                          DateEdit{QString("STARTTIME%1").arg(i + 1), "Başlangıç"}.kind(EditKind::Time),
                          DateEdit{QString("ENDTIME%1").arg(i + 1), "Bitiş"}.kind(EditKind::Time), Stretch{}};
        };
        const Rows times{
            Label{"Gün ve saat aralıkları"}.bold(), day(0), day(1), day(2), day(3), day(4), day(5), day(6)};

        page("Main",
             Columns{Fields{Edit{"PROMOSYONCODE", "Kodu"}.required(), Choice{"PROMOSYONTYPE", "Tipi", types}.required(),
                            Edit{"PROMOSYONDESC", "Açıklaması"}, Choice{"STATUS", "Durum"}},
                     Rows{Label{"Bu modül Tolvane satış noktası programı tarafından kullanılır."}.wrap(),
                          Check{"NOTWINPUAN", "Puan Kazandırmasın"},
                          Check{"NOTUSEOPENSALES", "Veresiye Satışlarda Uygulanmasın"},
                          Check{"OTHERPROMONOTUSE", "Başka Promosyon Tanımları İle Kullanılmasın"}}})
            .Name = "tsMain";
        page("Genel", Columns{Fields{Label{"Geçerlilik Tarihi"}.bold(), DateEdit{"STARTDATE", "Başlangıç"},
                                     DateEdit{"ENDDATE", "Bitiş"}},
                              times})
            .Name = "tsGenel";
        page("Promosyon Detayları",
             Fields{
                 Choice{"QTYORTOTAL", "Satış Şartı", {{false, "Satış Miktarına Göre"}, {true, "Satış Tutarına Göre"}}},
                 Number{"PROMOQTY", "Miktar / Tutar"},
                 Choice{"DISCORQTY",
                        "İskonto",
                        {{PercentDiscount, "Yüzdeli İskonto"}, {AmountDiscount, "Tutarlı İskonto"}}}
                     .onChange([this] { productCountRule(); }),
                 Number{"APPDISCOUNT", "Yüzde / Tutar"},
                 Number{"APPPRODUCTQTY", "Uygulanacak Ürün Sayısı"}.named("edtAPPPRODUCTQTY"),
                 Number{"PROMOMAXQTY", "Bir Fişte En Çok Alınabilecek Miktar"},
                 Check{"BASEQTY", "Her Bir Ürüne Uygula"}})
            .Name = "tsPromosyon";
        page("Puan Detayı", Fields{Number{"PUANSCOREZONE", "Puan Limiti"}, Number{"PUANLIMIT", "Kazanılacak Puan "},
                                   Number{"PUANLIMITCASH", "1 Puan = Kaç TL?"}})
            .Name = "tsPuan";
        page("Source Stoklar",
             Rows{Check{"NOTUSESTOCKSOURCE", "Listeye Girilenler Hariç Tutulacak"},
                  Grid{tmpSource, stockSelection()}.newItemRow("Stok eklemek için tıklayın").named("grdSource")})
            .Name = "tsSource";
        page("Target Stoklar",
             Rows{Check{"NOTUSESTOCKTARGET", "Listeye Girilenler Hariç Tutulacak"},
                  Grid{tmpTarget, stockSelection()}.newItemRow("Stok eklemek için tıklayın").named("grdTarget")})
            .Name = "tsTarget";
        const auto accountCodes = [](const QString& field, const QString& caption) {
            return Column{field, caption}.choice(KodListesiDoldur("VE_ACT", field));
        };
        const auto places = [](const char* column) {
            return readComboValues(nullptr,
                                   QString("SELECT %1, %1 FROM ACT WHERE COMPANYID = %2 GROUP BY %1 ORDER BY 1")
                                       .arg(column)
                                       .arg(session().CompanyId));
        };
        page(" Cariler", Grid{tmpAccounts,
                              {Column{"ITEMNO", "Sıra No"}.readOnly().width(7), accountCodes("GROUPCODE", "Grup Kodu"),
                               accountCodes("SPECCODE1", "Özel 1"), accountCodes("SPECCODE2", "Özel 2"),
                               accountCodes("SPECCODE3", "Özel 3"), accountCodes("SPECCODE4", "Özel 4"),
                               Column{"CITY", "Şehir"}.choice(places("CITY")), Column{"REGION", "Bölge"},
                               Column{"TOWN", "İlçe"}.choice(places("TOWN"))}}
                             .newItemRow("Cari koşulu eklemek için tıklayın")
                             .named("grdCariler"))
            .Name = "tsCariler";
        page("Şube ", Grid{tmpSube,
                           {Column{"SEC"}.editable().width(6), Column{"SUBENO"}.readOnly(),
                            Column{"SUBEADI"}.readOnly().width(30)}}
                          .named("grdSube"))
            .Name = "tsSube";
        toolbar(Button{btnGeri, "Geri", [this] { back(); }}.icon("prior"));
        toolbar(Button{btnIleri, "İleri", [this] { forward(); }}.icon("next"));
        pcAyrinti.setHideTabs(true);
        qryMaster.AfterScroll += [this] { showDays(); };
        qryMaster["DISCORQTY"].OnChange += [this] { productCountRule(); };
        for (TupMemoryData* lines : {&tmpSource, &tmpTarget, &tmpAccounts})
            lines->OnNewRecord += [lines](DataSet& line) { line["ITEMNO"] = DetailMaxNoFromGrid(*lines, "ITEMNO"); };
    }

    // The wizard

    /// A page that the rule's type has no use for is skipped.
    bool fits(const TabSheet& page) const {
        const int type = qryMaster["PROMOSYONTYPE"].AsInteger();
        if (page.Name == "tsTarget" || page.Name == "tsPromosyon")
            return type == Promotion;
        if (page.Name == "tsPuan")
            return type == Points;
        return page.Name != "TsTabAyrinti1" || !page.controls().empty();
    }

    void SayfaGoster(bool forward) {
        const int step = forward ? 1 : -1;
        int index = pcAyrinti.ActivePageIndex() + step;
        while (index >= 0 && index < pcAyrinti.PageCount() && !fits(pcAyrinti.page(index)))
            index += step;
        if (index < 0 || index >= pcAyrinti.PageCount())
            return;
        pcAyrinti.setActivePageIndex(index);
    }

    bool atEnd(bool forward) const {
        for (int i = pcAyrinti.ActivePageIndex() + (forward ? 1 : -1); i >= 0 && i < pcAyrinti.PageCount();
             i += forward ? 1 : -1)
            if (fits(pcAyrinti.page(i)))
                return false;
        return true;
    }

    void forward() {
        if (qryMaster["PROMOSYONTYPE"].AsInteger() == 0)
            return;
        SayfaGoster(true);
        btnGeri.Enabled = true;
        btnIleri.Enabled = !atEnd(true);
    }

    void back() {
        SayfaGoster(false);
        btnIleri.Enabled = true;
        btnGeri.Enabled = !atEnd(false);
    }

    void showDetailPage() override {
        TfrmUpKartForm::showDetailPage();
        pcAyrinti.setActivePage(get<TabSheet>("tsMain"));
        btnGeri.Enabled = false;
        btnIleri.Enabled = true;
    }

    void productCountRule() {
        get<Control>("edtAPPPRODUCTQTY").Enabled = qryMaster["DISCORQTY"].AsInteger() != AmountDiscount;
    }

    void BTNYeniClick() override {
        TfrmUpKartForm::BTNYeniClick();
        qryMaster["QTYORTOTAL"] = false;
        qryMaster["OTHERPROMONOTUSE"] = true;
        qryMaster["DISCORQTY"] = PercentDiscount;
        for (TupCheckBox* day : days)
            day->setEditValue(true);
        productCountRule();
    }

    void BTNDuzeltClick() override {
        TfrmUpKartForm::BTNDuzeltClick();
        productCountRule();
    }

    /// "1;1;1;1;1;0;0": Monday first.
    void showDays() {
        const QStringList flags = qryMaster["CAMPDAYS"].AsString().split(';');
        if (qryMaster["CAMPDAYS"].AsString().isEmpty())
            return;
        for (int i = 0; i < 7; ++i)
            days[i]->setEditValue(flags.value(i) == "1");
    }

    // The branches: every branch of the company, ticked when the rule applies there.

    void TableLoadAllTemp() override {
        QSet<int> chosen;
        for (const Values& row :
             selectRows("SELECT SUBEID FROM SUBECARDS WHERE COMPANYID = :COMPANYID AND ROOT = :ROOT AND CARDID = :ID",
                        {session().CompanyId, Tag, qryMaster["RECEIPTID"].AsInteger()}))
            chosen.insert(row[0].toInt());
        {
            const Quiet quiet(tmpSube);
            tmpSube.Open();
            tmpSube.EmptyTable();
            for (DataSet& branch :
                 TupQuery("SELECT SUBEID, SUBENO, SUBEADI FROM SUBE WHERE COMPANYID = :COMPANYID ORDER BY SUBENO",
                          session().CompanyId)) {
                tmpSube.Append();
                tmpSube["SUBEID"] = branch["SUBEID"].AsInteger();
                tmpSube["SUBENO"] = branch["SUBENO"].AsString();
                tmpSube["SUBEADI"] = branch["SUBEADI"].AsString();
                tmpSube["SEC"] = chosen.contains(branch["SUBEID"].AsInteger());
                tmpSube.Post();
            }
        }
        tmpSube.First();
        TfrmUpKartForm::TableLoadAllTemp();
    }

    void prepareSave() override {
        QStringList flags;
        for (const TupCheckBox* day : days)
            flags << (day->EditValue().toBool() ? "1" : "0");
        qryMaster["CAMPDAYS"] = flags.join(';');
        tmpSube.CheckBrowseMode();
        TfrmUpKartForm::prepareSave();
    }

    void writeWithRecord() override {
        TfrmUpKartForm::writeWithRecord();
        const int rule = qryMaster["RECEIPTID"].AsInteger();
        db().execute("DELETE FROM SUBECARDS WHERE COMPANYID = :CI AND ROOT = :ROOT AND CARDID = :ID",
                     session().CompanyId, Tag, rule);
        TupQuery row("SELECT * FROM SUBECARDS WHERE 0 = 1");
        for (DataSet& branch : tmpSube) {
            if (!branch["SEC"].AsBoolean())
                continue;
            row.Append();
            row["ROOT"] = Tag;
            row["CARDID"] = rule;
            row["SUBEID"] = branch["SUBEID"].AsInteger();
            DNTableBeforePostEvent(row);
            row.Post();
        }
    }
};

const RegisterForm<TfrmPuanPromosyonTanim> pointsPromotions{"TfrmPuanPromosyonTanim"};

} // namespace
} // namespace kavrel
