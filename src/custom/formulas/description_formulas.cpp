// How the movements of a document describe themselves: fields of its header and lines, each cut to a length. The
// posting engine composes the descriptions by these formulas.
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "forms/slips/slip_form.h"
#include "platform/data/query.h"
#include "platform/os/error.h"

namespace kavrel {
namespace {

const ChoiceItems movementKinds{{"STOCKTRANS", "Stok Hakeret"},
                                {"ACTTRANS", "Cari Hareket"},
                                {"BANKTRANS", "Banka Hareket"},
                                {"CASHTRANS", "Kasa Hareket"},
                                {"EXPREVTRANS", "Gelir & Gider Hareket"},
                                {"WORKERTRANS", "Personel Hareket"},
                                {"ACCRECEIPTITEM", "Muhasebe"}};
const ChoiceItems sides{{"B", "Borç"}, {"A", "Alacak"}};

/// The header and line tables of a document screen; the money slips that share a kind have their own.
std::pair<QString, QString> tablesOf(int formCode) {
    if (formCode == 414)
        return {"VE_ACTRECEIPTDC", "VE_ACTRECEIPTDCITEM"};
    if (formCode == 503 || formCode == 507 || formCode == 511 || formCode == 515)
        return {"VE_CSRECEIPT", "VE_CSRECEIPTITEM"};
    if (formCode == 504 || formCode == 508 || formCode == 512 || formCode == 516)
        return {"VE_CSRECEIPTTRANS", "VE_CSRECEIPTTRANSITEM"};
    const TupQuery kind("SELECT BASLIKTABLO, DETAYTABLO FROM ISLEMLER WHERE KAYNAK = :K", formCode);
    return {kind["BASLIKTABLO"].AsString().trimmed(), kind["DETAYTABLO"].AsString().trimmed()};
}

class TfrmAciklamaOlustur final : public TfrmupFisForm {
    void define() override {
        Caption = "Açıklama Oluştur";
        master({.table = "VE_DESCFORMULA", .key = "DESCFORMULAID", .lines = "VE_DESCFORMULAITEM"});
        list({{"DESCFORMULAID", "Formul Ref."},
              Column{"FORMID", "Ekran Seçimi"}.choice(screens()).width(30),
              Column{"TRANSTABLE", "Hareket Seçimi"}.choice(movementKinds).width(20)});
        group("Formül", Edit{"DESCFORMULAID", "Formul Ref."}.readOnly().width(10),
              Choice{"FORMID", "Ekran Seçimi", screens()}.width(30).onChange([this] { AlanlariDoldur(); }),
              Choice{"TRANSTABLE", "Hareket Seçimi", movementKinds}.width(20).onChange([this] { showSides(); }));
        lines({Column{"ITEMNO", "Sıra No"}.readOnly().width(8), Column{"BA", "Borç/Alacak"}.choice(sides).width(10),
               Column{"FIELDNAME", "Alan Adı"}.choice().width(40), Column{"LENGTH", "Uzunluğu"}.width(10)});
        qryMaster.AfterScroll += [this] {
            if (!qryMaster.editing()) {
                AlanlariDoldur();
                showSides();
            }
        };
        qryMaster.AfterInsert += [this] { showSides(); };
        showSides();
    }

    /// The document screens whose kinds post movements, and the account note, whose kind has no tables of its own.
    static ChoiceItems screens() {
        ChoiceItems items{{414, "414 - Cari Dekont"}};
        const TupQuery kinds("SELECT KAYNAK, ISLEMADI FROM ISLEMLER WHERE BASLIKTABLO <> '' ORDER BY KAYNAK");
        for (const DataRow row : kinds.rows())
            items.push_back(
                {row["KAYNAK"].value(), QString("%1 - %2").arg(row["KAYNAK"].AsString(), row["ISLEMADI"].AsString())});
        std::ranges::sort(items,
                          [](const ChoiceItem& a, const ChoiceItem& b) { return a.value.toInt() < b.value.toInt(); });
        return items;
    }

    void showSides() { tmpDetailView().column("BA").Visible = qryMaster["TRANSTABLE"].AsString() == "ACCRECEIPTITEM"; }

    GridView& tmpDetailView() { return *viewOf(tmpDetail); }

    /// The fields that a formula may take: the texts, numbers and dates of the screen's header and line tables.
    void AlanlariDoldur() {
        if (qryMaster["FORMID"].IsNull())
            return;
        const auto [header, lines] = tablesOf(qryMaster["FORMID"].AsInteger());
        if (header.isEmpty()) {
            MsgUyar("Bu Ekranın Açıklaması Formüle Edilemez.");
            return;
        }
        struct Offered {
            QString title, value, text;
        };
        std::vector<Offered> offered;
        QHash<QString, QString> titles;
        const TupQuery known("SELECT FIELDNAME, CAPTION FROM GLBFIELDTITLES WHERE LANGID = :L", session().LangId);
        for (const DataRow row : known.rows())
            titles.insert(row["FIELDNAME"].AsString().toUpper(), row["CAPTION"].AsString().isEmpty()
                                                                     ? row["FIELDNAME"].AsString()
                                                                     : row["CAPTION"].AsString());
        for (const auto& [table, side] : {std::pair{header, QString("B")}, {lines, QString("D")}}) {
            if (table.isEmpty())
                continue;
            TupQuery structure;
            structure.SQL = "SELECT * FROM " + table + " WHERE 1 = 0";
            structure.Open();
            for (const Field* field : structure.Fields()) {
                if (!field->isText() && !field->isNumber() && !field->isDate())
                    continue;
                const QString title = titles.value(field->FieldName().toUpper(), field->FieldName());
                offered.push_back(
                    {title, field->FieldName() + "-" + side, title + (side == "B" ? " - Başlık" : " - Detay")});
            }
        }
        std::ranges::stable_sort(
            offered, [](const Offered& a, const Offered& b) { return a.title.localeAwareCompare(b.title) < 0; });
        ChoiceItems items;
        for (const Offered& each : offered)
            items.push_back({each.value, each.text});
        tmpDetailView().column("FIELDNAME").Properties.setItems(items);
    }
};

const RegisterForm<TfrmAciklamaOlustur> registration{"TfrmAciklamaOlustur"};

} // namespace
} // namespace kavrel
