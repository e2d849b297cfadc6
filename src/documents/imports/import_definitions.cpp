// How text files of other programs are read: the table that their lines go to, how a line is cut into fields, and
// which column each field fills; for documents, a second list of fields for the file of their lines.

#include "core/data/conditions.h"
#include "core/messages/captions.h"
#include "core/screens/navigation.h"
#include "core/session/connection.h"
#include "forms/slips/slip_form.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "platform/ui/controls/pages.h"
#include "platform/ui/grid/grid_view.h"
#include "platform/ui/screen.h"

#include <QRegularExpression>

namespace kavrel {
namespace {

enum ImportMode { SingleTable = 1, Documents = 2 };
enum BreakForm { Delimited = 0, FixedWidth = 1 };

const ChoiceItems separators{{" ", "Boşluk"}, {"\t", "Tab"}, {",", ","}, {".", "."}, {"-", "-"}, {"_", "_"}, {";", ";"},
                             {"/", "/"},      {"*", "*"},    {"+", "+"}, {"^", "^"}, {"&", "&"}, {"'", "'"}, {"`", "`"},
                             {"\"", "\""},    {"\\", "\\"},  {":", ":"}, {"~", "~"}, {"|", "|"}};

/// The columns of a table, shown by their short titles.
ChoiceItems columnsOf(const QString& table) {
    const auto info = table.isEmpty() ? nullptr : db().tableInfo(table);
    std::vector<std::pair<QString, QString>> named;
    if (info)
        for (const auto& column : info->columns)
            named.push_back({GetColumnShortName(column.name) + " - " + column.name, column.name});
    std::sort(named.begin(), named.end());
    ChoiceItems items;
    for (const auto& [shown, name] : named)
        items.push_back({name, shown});
    return items;
}

class TfrmVeriAlTanim final : public TfrmupFisForm {
    TupMemoryData& tmpII =
        detail("II", "SELECT * FROM VE_OUTINFOITEMII WHERE COMPANYID = :COMPANYID AND OUTINFOID = :OUTINFOID");
    GridView& dbgIIBand = add<TupAdvGrid>("dbgII").view("dbgIIBand");
    TabSheet* firstList = nullptr;
    TabSheet* secondList = nullptr;

    void define() override {
        Caption = "Dış Veri Al Tanımı";
        master({.table = "OUTINFO", .key = "OUTINFOID", .lines = "VE_OUTINFOITEM"});
        TfrmupFisForm::define();
        list({{"OUTINFOID", "Veri Format Ref."},
              Column{"OUTINFONAME", "Adı"}.width(30),
              Column{"TABLENAME", "Dosya Adı"}.width(24),
              Column{"MD", "Veri Alma Tipi"}.choice(modes())});
        group("Tanım", Edit{"OUTINFONAME", "Veri Format Adı"}.required(),
              Choice{"TABLENAME", "Dosya Adı"}.onChange([this] { tableChanged(); }),
              Choice{"MD", "Veri Alma Tipi", modes()}.onChange([this] { modeChanged(); }),
              Choice{"ROOT", "İşlem Tipi"}.onChange([this] { kindChosen(); }),
              Check{"SEPARATEFILE", "İki Dosyadan Alınacak"},
              Choice{"DETAYTABLENAME", "Detay Dosya"}.onChange([this] { lineTableChanged(); }));
        group("Dosya",
              Radio{"BREAKFORM",
                    "Ayraç Şekli",
                    {{Delimited, "[Özel Karakter] İle"}, {FixedWidth, "[Başlangıç..Bitiş] İle"}},
                    2}
                  .onChange([this] { breakFormChanged(); }),
              Choice{"BREAKCHAR", "Ayraç Karakteri", separators},
              Inline{Label{"Başlangıçtan"}, Number{"NOREADROW"}.noLabel().width(5), Label{"satır okunmayacak."}},
              Edit{"PATH", "Dosya Yolu"}.width(40).onButton([this] { choosePath(); }));
        lines({Column{"ITEMNO", "Kolon No"}, Column{"FIELDNAME", "Alan Adı"}.width(36).choice(),
               Column{"START", "Başlangıç"}, Column{"STOP", "Bitiş"}, Column{"CONDITION", "Koşul"}.width(30),
               Column{"MERGEDITEM", "Birleştir"}, Column{"KEYFIELD", "Key"}});
        firstList = &page("Detay Bilgileri");
        secondList =
            &page("Detay Dosya Bilgileri",
                  Grid{tmpII,
                       {Column{"ITEMNO", "Kolon No"}, Column{"FIELDNAME", "Alan Adı"}.width(36).choice(),
                        Column{"START", "Başlangıç"}, Column{"STOP", "Bitiş"}, Column{"CONDITION", "Koşul"}.width(30)}}
                      .navigator()
                      .as(get<TupAdvGrid>("dbgII")));
        pmIslemler.item("miSiraNumaralariniYenile", "Sıra Numaralarını Yenile", [this] { renumber(); });
    }

    static ChoiceItems modes() { return {{SingleTable, "Tek Dosya Alınacak"}, {Documents, "Başlık Detay Alınacak"}}; }

    CustomEdit& edit(const char* name) { return get<CustomEdit>(name); }

    void FormCreate() override {
        TfrmupFisForm::FormCreate();
        ChoiceItems tables;
        for (DataSet& row : TupQuery("SELECT A.TABLENAME, A.TABLENAME SHORTNAME FROM GLBTABLEDESC A ORDER BY 2"))
            tables.push_back({row["TABLENAME"].value(), row["SHORTNAME"].AsString()});
        edit("edtTABLENAME").Properties.setItems(tables);
        edit("edtDETAYTABLENAME").Properties.setItems(tables);
        ChoiceItems kinds;
        for (DataSet& row : TupQuery("SELECT * FROM ISLEMLER WHERE MODULID <= 900 ORDER BY ISLEMADI"))
            kinds.push_back({row["KAYNAK"].value(), row["ISLEMADI"].AsString()});
        edit("edtROOT").Properties.setItems(kinds);
        qryMaster.AfterScroll += [this](DataSet&) { showMode(); };
    }

    void qryMasterAfterInsert() override {
        TfrmupFisForm::qryMasterAfterInsert();
        qryMaster["MD"] = 0;
        qryMaster["PATH"] = QString("C:\\");
        showMode();
    }

    bool documents() const { return qryMaster["MD"].AsInteger() == Documents; }

    void showMode() {
        const bool twoLists = documents();
        for (const char* control : {"edtROOT", "edtSEPARATEFILE", "edtDETAYTABLENAME"})
            get<Control>(control).Visible = twoLists;
        secondList->TabVisible = twoLists;
        edit("edtTABLENAME").Enabled = !twoLists;
        edit("edtTABLENAME").upEditLabel.Caption = twoLists ? "Başlık Dosya" : "Dosya Adı";
        firstList->Caption = twoLists ? "Başlık Dosya Bilgileri" : "Dosya Bilgileri";
        pcAyrinti.setActivePage(*firstList);
        const bool fixedWidth = qryMaster["BREAKFORM"].AsInteger() == FixedWidth;
        for (GridView* view : {&DBGDetailBand, &dbgIIBand})
            for (const char* column : {"START", "STOP"})
                if (GridColumn* shown = view->findColumn(column))
                    shown->Hidden = !fixedWidth;
        edit("edtBREAKCHAR").Enabled = !fixedWidth;
        fieldChoices(DBGDetailBand, qryMaster["TABLENAME"].AsString());
        fieldChoices(dbgIIBand, qryMaster["DETAYTABLENAME"].AsString());
    }

    static void fieldChoices(GridView& view, const QString& table) {
        if (GridColumn* field = view.findColumn("FIELDNAME"))
            field->Properties.setItems(columnsOf(table.trimmed()));
    }

    void modeChanged() { showMode(); }

    void kindChosen() {
        if (!documents())
            return;
        const Value kind = qryMaster["ROOT"].value();
        QString header, lines;
        if (!kind.isNull()) {
            TupQuery row("SELECT BASLIKTABLO, DETAYTABLO FROM ISLEMLER WHERE KAYNAK = :KAYNAK", kind);
            header = QString(row["BASLIKTABLO"].AsString()).replace(QRegularExpression("^VE_"), "");
            lines = QString(row["DETAYTABLO"].AsString()).replace(QRegularExpression("^VE_"), "");
        }
        qryMaster["TABLENAME"] = header;
        qryMaster["DETAYTABLENAME"] = lines;
        tableChanged();
        lineTableChanged();
    }

    void tableChanged() {
        tmpDetail.EmptyTable();
        fieldChoices(DBGDetailBand, qryMaster["TABLENAME"].AsString());
    }

    void lineTableChanged() {
        tmpII.EmptyTable();
        fieldChoices(dbgIIBand, qryMaster["DETAYTABLENAME"].AsString());
    }

    void breakFormChanged() {
        qryMaster["BREAKCHAR"].Clear();
        showMode();
    }

    void choosePath() {
        if (const QString folder = BrowseForFolder(); !folder.isEmpty())
            qryMaster["PATH"] = folder;
    }

    void MainPopupMenuOnPopup() override {
        TfrmupFisForm::MainPopupMenuOnPopup();
        showMenuItem("miSiraNumaralariniYenile", currentView() == &DBGDetailBand);
    }

    /// Numbers the fields of the first list 1, 2, 3 in the order shown.
    void renumber() {
        int number = 0;
        tmpDetail.forEach([&] {
            tmpDetail.Edit();
            tmpDetail["ITEMNO"] = ++number;
            tmpDetail.Post();
        });
    }

    void beforeWriting() override {
        // A single table has no file of lines.
        if (qryMaster["MD"].AsInteger() == SingleTable)
            tmpII.EmptyTable();
        TfrmupFisForm::beforeWriting();
    }
};

const RegisterForm<TfrmVeriAlTanim> registration{"TfrmVeriAlTanim"};

} // namespace
} // namespace kavrel
