#include "core/data/keys.h"
#include "core/lookups/lookup_fields.h"
#include "finance/declarations/vat_rates.h"
#include "forms/definitions/definition_form.h"

namespace kavrel {
namespace {

/// The rate of the corporate tax, which the provisional tax takes, in percent.
constexpr double CorporateTaxRate = 25;

/// Which accounts feed which line of the declarations, and the code lists that their screens offer.
class TfrmEBeyanAyarlari final : public TfrmupSablonTanim {
    /// An account column shown as its number and name, with the picker.
    static Item account(TupQuery& query, const QString& column, const QString& caption) {
        const QString stem = column.chopped(6); // "TKDV1_ACCID" gives "TKDV1"
        const QString number = stem + "_ACCNO", name = stem + "_ACCNAME";
        declareLookup(query, column, {{number, "ACCNO"}, {name, "ACCNAME"}}, "ACCID");
        return Inline{Lookup{number, caption}.width(14), Lookup{name}.noLabel().width(30)}.on(query);
    }

    /// A settings row of one table: its account columns in groups, and a new key when it has none.
    TupQuery& settings(const QString& key, const QString& caption, const QString& table,
                       const std::vector<std::pair<QString, std::vector<std::pair<QString, QString>>>>& groups) {
        TupQuery& query = definition({.key = key, .caption = caption, .table = "VE_" + table, .id = table + "ID"}, {});
        for (const auto& [group, accounts] : groups) {
            Rows rows;
            for (const auto& [column, label] : accounts)
                rows.add(account(query, column, label));
            page(query, Group{group, rows});
        }
        query.BeforePost += [table](DataSet& row) {
            if (row[table + "ID"].AsInteger() == 0)
                row[table + "ID"] = GetMaxId(table, table + "ID");
        };
        return query;
    }

    /// The codes of one kind, numbered within the kind; `heading` is the page's where it differs from the tree's.
    void codes(const QString& key, const QString& caption, int kind, const QString& heading = {},
               bool withGroup = false) {
        std::vector<Column> columns{Column{"KOD", "Kod"}.required().width(10), Column{"MADDE", "Madde"}.width(12),
                                    Column{"ACIKLAMA", "Açıklama"}.width(60)};
        if (withGroup)
            columns.push_back(Column{"GRUP", "Grup"}.width(30));
        columns.push_back(Column{"ACCNO", "Hesap"}.lookup().width(14));
        TupQuery& query = definition({.key = key,
                                      .caption = caption,
                                      .table = "VE_EBEYANKDV1COMBO",
                                      .where = "TIP = " + QString::number(kind),
                                      .order = "KOD",
                                      .heading = heading},
                                     columns);
        query.BeforePost += [kind](DataSet& row) {
            row["TIP"] = kind;
            if (row.State() == dsInsert)
                TableMaxValueForEdit(row, "EBEYANKDV1COMBO", "EBEYANKDV1COMBOID;TIP");
        };
    }

    void additionalVat(const QString& key, const QString& table) {
        TupQuery& query =
            definition({.key = key, .caption = "İlave KDV Hesapları", .table = "VE_" + table, .order = "ACCNO"},
                       {Column{"ACCID", "Ref."}.readOnly().width(8), Column{"ACCNO", "Hesap"}.lookup().width(16),
                        Column{"ACCNAME", "Hesap Adı"}.lookup().width(40)});
        query.BeforePost += [table](DataSet& row) {
            if (row[table + "ID"].AsInteger() == 0)
                row[table + "ID"] = GetMaxId(table, table + "ID");
        };
    }

    static std::vector<std::pair<QString, std::vector<std::pair<QString, QString>>>> vatGroups() {
        std::vector<std::pair<QString, QString>> none, partial;
        for (const VatRateAccounts& rate : declarationVatRates) {
            const QString label = "% " + QString::number(rate.rate) + " Kdv";
            none.push_back({rate.noWithholding, label});
            partial.push_back({rate.partial, label});
        }
        return {{"Tevkifat Uygulanmayan İşlemlere İlişkin Satışlar", none},
                {"Kısmi Tevkifat Uygulanan İşlemlere İlişkin Satışlar", partial}};
    }

    void define() override {
        Caption = "Beyanname Ayarları";
        section("KDV 1 E-Beyanname Tanımları");
        settings("EBeyanKdv1Ayar", "KDV 1", "EBEYANKDV1AYAR", vatGroups());
        codes("EBEYANKDV1COMBO_1", "Matrah > İşlem Türleri", 1, "Matrah > İşlem Türü");
        codes("EBEYANKDV1COMBO_2", "İndirim Türleri", 2);
        codes("EBEYANKDV1COMBO_3", "Kısmi İstisnaTürleri", 3, "Kısmi İstisna Türleri");
        codes("EBEYANKDV1COMBO_4", "Tam İstisna Türleri", 4);
        codes("EBEYANKDV1COMBO_5", "Diğer İstisna Türleri", 5, "Diğer  İstisna Türleri");
        additionalVat("EBEYANKDV1ILAVEKDV", "EBEYANKDV1ILAVEKDV");
        section("KDV 2 E-Beyanname Tanımları");
        settings("EBeyanKdv2Ayar", "KDV 2", "EBEYANKDV2AYAR", vatGroups());
        additionalVat("EBEYANKDV2ILAVEKDV", "EBEYANKDV2ILAVEKDV");
        section("Kurum Geçici Beyanname Tanımları");
        TupQuery& provisional = settings("EBeyanKGeciciAyar", "Kurum Geçici", "EBEYANKGECICIAYAR",
                                         {{"Kurum Geçici",
                                           {{"TKAR_ACCID", "Ticari Bilanço Karı"},
                                            {"TZARAR_ACCID", "Ticari Bilanço Zarar"},
                                            {"GIDER_ACCID", "Kanunen Kabul Edilmeyen Gider"},
                                            {"IND_ACCID", "Zarar olsa dahi ind. İstisna ve İndirim"},
                                            {"GYZARAR_ACCID", "Mahsup Edilecek Geçmiş Yıl Zararları"},
                                            {"IGV_ACCID", "4325 nolu Kanun İnd. Geçici Vergi"},
                                            {"ODHGV_ACCID", "Önceki Dönemlerde Hes. Geçici Vergi"},
                                            {"MEYUOVT_ACCID", "Mahsup edil. yabancı ülkelerde Ö.V.T."},
                                            {"MEYTT_ACCID", "Mahsup edil. yabancı ülkelerde Tev.T."},
                                            {"SDDYUOVT_ACCID", "S.D.D. yabancı ülkelerde Ö.V.T"},
                                            {"SDDTT_ACCID", "S.D.D. yabancı ülkelerde Tev.T."}}}});
        // A new year starts at the rate of the corporate tax, as the table does for rows written elsewhere.
        provisional.AfterInsert += [](DataSet& row) { row["GECICIVERGIORANI"] = CorporateTaxRate; };
        page(provisional,
             Group{"Vergi", Fields{Number{"GECICIVERGIORANI", "Geçici Vergi Oranı (%)"}.format("0.##").width(14),
                                   Number{"DAMGAVERGISI", "Damga Vergisi"}.format("#,##0.00").width(14)}
                                .on(provisional)});
        codes("EBEYANKDV1COMBO_6", "İndirimler", 6);
        section("Muhtasar Beyanname Tanımları");
        settings("EBeyanMuhtasarAyar", "Muhtasar Ayarları", "EBEYANMUHTASARAYAR",
                 {{"Vergi Tevkifatı",
                   {{"VTI1_ACCID", "V.T.İşlemler (K.V.K 34/8.)"},
                    {"VTI2_ACCID", "V.T.İşlemler (tevkifat tutarı)"},
                    {"VTI3_ACCID", "V.T.İşlemler (Mahsup Edilecek Vergi)"},
                    {"VTI4_ACCID", "V.T.İşlemler (Tevkifat Damga Vergisi)"}}},
                  {"Vergi Bildirimi",
                   {{"VBAU1_ACCID", "Vergi Bildirimi Asgari Ücretli Aylık"},
                    {"VBAU2_ACCID", "Vergi Bildirimi Asgari Ücretli 1 Ay"},
                    {"VBAU3_ACCID", "Vergi Bildirimi Asgari Ücretli 2 Ay"},
                    {"VBAU4_ACCID", "Vergi Bildirimi Asgari Ücretli 3 Ay"},
                    {"VBDI1_ACCID", "Vergi Bildirimi Diğer Ücretli Aylık"},
                    {"VBDI2_ACCID", "Vergi Bildirimi Diğer Ücretli 1 Ay"},
                    {"VBDI3_ACCID", "Vergi Bildirimi Diğer Ücretli 2 Ay"},
                    {"VBDI4_ACCID", "Vergi Bildirimi Diğer Ücretli 3 Ay"}}}});
        codes("EBeyanMuhOdemeTuru", "Ödeme Türleri", 7, "Muhtasar Ödeme Türü", true);
    }
};

const RegisterForm<TfrmEBeyanAyarlari> declarationSettings{"TfrmEBeyanAyarlari"};

} // namespace
} // namespace kavrel
