#include "forms/selections/two_list_form.h"

#include "core/data/field_copy.h"
#include "forms/selections/candidate_query.h"

namespace kavrel {
namespace {

void moveSelected(GridView& view, DataSet& target) {
    DataSet& source = *view.dataSet();
    source.CheckBrowseMode();
    std::vector<Bookmark> moving;
    for (int record : view.selectedRecords())
        moving.push_back(source.bookmarkAt(record));
    view.ClearSelection();

    const Quiet quietSource(source), quietTarget(target);
    for (Bookmark row : moving) {
        source.GotoBookmark(row);
        target.Append();
        KarsilikliAlanYazNotCalcKeyFields(source, target);
        target.Post();
        source.Delete();
    }
}

void showIn(TupAdvGrid& grid, DataSet& rows, const std::vector<Column>& columns) {
    grid.parent()->append(Grid{rows, columns}.readOnly().multiSelect().as(grid));
}

void selectAllUnlessSeveral(GridView& view) {
    if (view.selectedRecords().size() <= 1)
        view.SelectAll();
}

} // namespace

TfrmupSecimTmpClass::TfrmupSecimTmpClass() {
    Caption = "Seçim";
    WindowSize = {1060, 640};
    TblKaynak.Tag = tblSecilen.Tag = ManagedByScreen;
    const auto take = [this] { btnSecAktarClick(); };
    const auto giveBack = [this] { BtnSecSilClick(); };
    layout({
        SplitRows{
            Group{"Seçilenler", dbgHedef},
            Rows{Toolbar{Button{"btnSecAktar", "Seç", take}.icon("arrow_up"),
                         Button{"btnSecAktarAll", "Tümünü Seç",
                                [this] {
                                    selectAllUnlessSeveral(dbgKaynakDBTV);
                                    btnSecAktarClick();
                                }}
                             .icon("up"),
                         Separator{}, Button{"BtnSecSil", "Çıkar", giveBack}.icon("arrow_down"),
                         Button{"BtnSecSilAll", "Tümünü Çıkar",
                                [this] {
                                    selectAllUnlessSeveral(dbgHedefTv);
                                    BtnSecSilClick();
                                }}
                             .icon("down"),
                         Stretch{}},
                 Group{"Seçim Yapılacaklar", dbgKaynak}},
        }
            .named("pnlLists"),
        Inline{Edit{edtFisNo, "Fiş No"}.width(24), Stretch{},
               OkButton{[this] { tblSecilen.CheckBrowseMode(); }}.named("BtnTamam"), CancelButton{}.named("BtnVazgec")},
    });
    dbgKaynakDBTV.OnCellDblClick += take;
    edtFisNo.OnKeyDown += [this](Control&, KeyEvent& key) {
        if (key.is("Enter")) {
            key.swallow();
            moveByNumber();
        }
    };
}

void TfrmupSecimTmpClass::candidates(const QString& sql) {
    qryKaynak.SQL = sql;
    TblKaynak.like(qryKaynak).describe();
    tblSecilen.like(qryKaynak).describe();
}

void TfrmupSecimTmpClass::sourceList(const std::vector<Column>& columns) { showIn(dbgKaynak, TblKaynak, columns); }

void TfrmupSecimTmpClass::chosenList(const std::vector<Column>& columns) { showIn(dbgHedef, tblSecilen, columns); }

void TfrmupSecimTmpClass::FormCreate() {
    Tag = 0;
    TfrmupDBForm::FormCreate();
    TablesAutoEdit(true);
    TblKaynak.Open();
    tblSecilen.Open();
    edtFisNo.Visible = TblKaynak.has("RECEIPTNO");
    if (const GridColumn* number = dbgKaynakDBTV.findColumn("RECEIPTNO"))
        edtFisNo.Caption = number->caption();
}

void TfrmupSecimTmpClass::FormShow() {
    TfrmupDBForm::FormShow();
    dbgKaynak.SetFocus();
}

void TfrmupSecimTmpClass::DosyaHazirla(int ACTID, int TRANSTYPE, const QDateTime& TRANSDATE) {
    const Override loading(OnDosyaHazirla, true);
    openCandidates(qryKaynak, ACTID, TRANSTYPE, TRANSDATE);
    TblKaynak.LoadFromDataSet(qryKaynak);
}

void TfrmupSecimTmpClass::btnSecAktarClick() { moveSelected(dbgKaynakDBTV, tblSecilen); }

void TfrmupSecimTmpClass::BtnSecSilClick() { moveSelected(dbgHedefTv, TblKaynak); }

void TfrmupSecimTmpClass::moveByNumber() {
    const QString typed = edtFisNo.Text();
    if (typed.isEmpty())
        return get<Control>("BtnTamam").SetFocus();
    dbgKaynakDBTV.ClearSelection();
    std::vector<int> found = dbgKaynakDBTV.records();
    std::erase_if(found, [&](int record) { return dbgKaynakDBTV.value(record, "RECEIPTNO").toString() != typed; });
    if (!found.empty()) {
        dbgKaynakDBTV.focusRecord(found.front());
        for (int record : found)
            dbgKaynakDBTV.select(record);
        btnSecAktarClick();
    }
    edtFisNo.Clear();
}

} // namespace kavrel
