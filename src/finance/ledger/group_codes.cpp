#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/standard_columns.h"
#include "core/lookups/value_lists.h"
#include "core/messages/dialogs.h"
#include "finance/ledger/account_edits.h"
#include "finance/ledger/kind_assignments.h"
#include "platform/data/memory_data.h"

namespace kavrel {
namespace {

struct CardPage {
    int root; ///< `ROOT` of its rows
    const char *name, *caption, *cardView;
};
constexpr CardPage cardPages[] = {
    {1, "Stok", "Stok", "VE_STOCK"}, {2, "Cari", "Cari", "VE_ACT"}, {3, "GelirGider", "Gelir Gider", "VE_EXPREV"}};

/// Empty for a type that the user may not use.
QString GetEvrakTuru(const QString& typeId) {
    if (typeId.toInt() == 0)
        return {};
    const TupQuery type("SELECT DOCUMENTTYPE, DESCRIPTION FROM DOCUMENTTYPE WHERE" + CompanyCond() +
                            " AND DOCUMENTTYPEID = :ID AND " + DocTypeAccessCond(),
                        typeId.toInt());
    const QString description = type["DESCRIPTION"].AsString();
    return type["DOCUMENTTYPE"].AsString() + (description.isEmpty() ? QString() : u'-' + description);
}

/// The accounts of cards that have only a group code, by kind and type of document. Closing the screen saves them.
class TfrmMuhGrupKodlari final : public KindAssignmentForm {
    TupPageControl& pcMain = add<TupPageControl>("pcMain");
    std::vector<TupMemoryData*> tables;
    bool changed = false;

    void define() override {
        Caption = "Muhasebe Grup Kodları";
        Pages pages;
        for (const CardPage& page : cardPages)
            pages.add(definePage(page));
        append(pages.as(pcMain));
        pcMain.OnChange += [this] { followPage(); };
    }

    Item definePage(const CardPage& page) {
        const QString name = page.name;
        TupQuery& stored = add<TupQuery>("qry" + name)
                               .sql(QString("SELECT * FROM VE_ACCGROUPCODES WHERE %1 AND ROOT = %2")
                                        .arg(CompanyPeriodCond())
                                        .arg(page.root));
        TupMemoryData& rows = *tables.emplace_back(&add<TupMemoryData>("tmp" + name).like(stored));
        rows.describe();
        rows.calculated("EVRAKADI", ftWideString, 200);
        rows.OnCalcFields += [&rows] { rows["EVRAKADI"] = GetEvrakTuru(rows["DOCUMENTTYPEID"].AsString()); };
        for (Event<DataSet&>* event : {&rows.AfterPost, &rows.AfterDelete})
            *event += [this] { changed = changed || !OnLoadTmp; };

        const ChoiceItems codes = readComboValues(
            nullptr, QString("SELECT CODE, CODE AS DESCRIPTION FROM GLBSPECDEF WHERE %1 AND ROOTFIELD = 'ACCGROUPCODE' "
                             "AND ROOT = '%2' ORDER BY CODE")
                         .arg(CompanyCond(), page.cardView));
        return Page{
            page.caption,
            Grid{rows,
                 {Column{"ACCGROUPCODE", "Muh. Grup Kodu"}.choice(codes).width(16), kindColumn("Kaynak Tipi"),
                  Column{"EVRAKADI", "Evrak Türü"}.readOnly().width(28),
                  Column{"ACCNO", "Hesap Kodu"}.lookup().width(16), Column{"ACCNAME", "Hesap Adı"}.lookup().width(32)}}
                .named("grd" + name),
            Columns{Fields{typeEdit(rows, "Evrak Türü"), accountEdits(rows, "ACCID", "", "Hesap Kodu"),
                           accountEdits(rows, "ACCIDDISCOUNT", "DISCOUNT", "İskonto Hesap No")},
                    Fields{accountEdits(rows, "ACCIDSEMIFINPROC", "SEMIFINPROC", "Yarı Mamül Hesap Kodu"),
                           accountEdits(rows, "ACCIDMATEXPREV", "MATEXPREV", "İlk Madde Gider Hesap No"),
                           accountEdits(rows, "ACCIDMATREFLECT", "MATREFLECT", "İlk Madde Yans. Hesap No")}}};
    }

    void FormCreate() override {
        KindAssignmentForm::FormCreate();
        TableLoadAllTemp();
        for (DataSet* rows : tables)
            rows->First();
        showMenuItem("miListeYenile", false);
        followPage();
    }

    void followPage() {
        dsMaster.setDataSet(tables[std::max(pcMain.ActivePageIndex(), 0)]);
        SetButtons();
    }

    void FormCloseQuery(bool& canClose) override {
        KindAssignmentForm::FormCloseQuery(canClose);
        if (!canClose)
            return;
        try {
            transact(Name, [this] { save(); });
        } catch (const Error& error) {
            MsgUyar(error.message());
            canClose = MsgSor("Değişiklikler kaydedilemedi. Yine de kapatılsın mı?");
        }
    }

    void save() {
        for (DataSet* rows : tables)
            rows->CheckBrowseMode();
        // Whoever only looked must not undo what another user has entered meanwhile.
        if (!changed)
            return;
        db().execute("DELETE FROM ACCGROUPCODES WHERE" + CompanyPeriodCond() + " AND ROOT IN (1, 2, 3)");
        TupQuery stored("SELECT * FROM ACCGROUPCODES WHERE 0 = 1");
        for (const CardPage& page : cardPages) {
            DataSet& rows = *tables[page.root - 1];
            rows.forEach([&] {
                stored.Append();
                KarsilikliAlanYaz(rows, stored);
                DNTableBeforePostEvent(stored);
                stored["ROOT"] = page.root;
                stored["ITEMNO"] = rows.RecNo();
                stored.Post();
            });
        }
    }
};

const RegisterForm<TfrmMuhGrupKodlari> groupCodes{"TfrmMuhGrupKodlari"};

} // namespace
} // namespace kavrel
