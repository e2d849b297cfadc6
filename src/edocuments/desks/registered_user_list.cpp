#include "edocuments/desks/registered_user_list.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"

namespace kavrel {
namespace {

constexpr int IdentityNumberLength = 11;
const QColor Pink = QColor::fromRgb(0xfd, 0xde, 0xe6), Blue = QColor::fromRgb(0xb9, 0xec, 0xff);

} // namespace

TfrmKullaniciListele::TfrmKullaniciListele()
    : tmpGIBAdresList(add<TupMemoryData>("tmpGIBAdresList")
                          .with({{"rowno", ftInteger},
                                 {"etiket", ftWideString, 50},
                                 {"kamuKurulusu", ftBoolean},
                                 {"kayitZamani", ftWideString, 20},
                                 {"unvan", ftWideString, 50},
                                 {"vergiTcKimlikNo", ftWideString, 20},
                                 {"subeli", ftBoolean},
                                 {"CariID", ftInteger},
                                 {"CariHesap", ftWideString, 40},
                                 {"CariAD", ftWideString, 50}})) {}

void TfrmKullaniciListele::define() {
    Caption = "e-Fatura Kullanıcı Listesi";
    WindowSize = {1240, 560};
    const QString gib = "GIB Listesi", local = "Yerel Cari (ACT) Listesi";
    layout({
        Grid{tmpGIBAdresList,
             {Column{"rowno", "Sıra"}.hidden().band(gib), Column{"etiket", "etiket (Alias)"}.width(30).band(gib),
              Column{"kayitZamani", "Kayıt Zamanı"}.width(16).band(gib),
              Column{"vergiTcKimlikNo", "VKN TCK"}.width(12).band(gib), Column{"unvan", "Ünvan"}.width(24).band(gib),
              Column{"subeli", "Şube"}.band(gib), Column{"kamuKurulusu", "Kamu"}.hidden().band(gib),
              Column{"CariAD", "Cari Adı"}.width(22).band(local),
              Column{"CariHesap", "Cari Hesap"}.width(12).band(local), Column{"CariID", "Cari Ref"}.band(local)}}
            .readOnly()
            .emptyText("Gösterecek Veri Yok . . .")
            .named("cxGIBlist")
            .with([this](TupAdvGrid& grid) {
                GridView& view = grid.view();
                view.OnCustomDrawCell += [](GridCell& cell) {
                    if (cell.column.FieldName() == "vergiTcKimlikNo" &&
                        cell["vergiTcKimlikNo"].toString().size() == IdentityNumberLength)
                        cell.background = Pink;
                    if (cell["subeli"].toBool())
                        cell.background = Blue;
                };
                view.OnCellDblClick += [this] {
                    if (get<TupFlatButton>("btnTamam").Visible())
                        get<TupFlatButton>("btnTamam").Click();
                };
            }),
        Buttons{Button{"btnYenile", "&Yenile", [] {}}.hidden(),
                OkButton{[this] { Action1Execute(); }}.named("btnTamam").result(mrYes),
                CancelButton{}.named("BtnVazgec")},
    });
}

void TfrmKullaniciListele::copyFrom(DataSet& aliases) {
    tmpGIBAdresList.CloseOpen();
    for (const DataRow alias : aliases.rows()) {
        tmpGIBAdresList.Append();
        for (const char* field :
             {"rowno", "etiket", "kamuKurulusu", "kayitZamani", "unvan", "vergiTcKimlikNo", "subeli"})
            if (const Field* from = aliases.FindField(field))
                tmpGIBAdresList[field] = alias[*from].value();
        tmpGIBAdresList.Post();
    }
    tmpGIBAdresList.First();
}

void TfrmKullaniciListele::showOnly(const QString& taxNo) {
    onlyNumber_ = taxNo;
    tmpGIBAdresList.filterBy([this] { return tmpGIBAdresList["vergiTcKimlikNo"].AsString() == onlyNumber_; });
}

void TfrmKullaniciListele::FormShow() {
    Form::FormShow();
    findAccounts();
}

/// The company's own e-invoice accounts of each number.
void TfrmKullaniciListele::findAccounts() {
    const TupQuery accounts("SELECT ACTID, ACTNO, ACTNAME, TAXNO FROM ACT WHERE " + CompanyCond() +
                            " AND EFATURA = 1 AND ISNULL(TAXNO, '') <> ''");
    const Bookmark chosen = tmpGIBAdresList.GetBookmark();
    for (DataSet& row : tmpGIBAdresList) {
        const int found = accounts.findRow("TAXNO", {row["vergiTcKimlikNo"].value()});
        row.Edit();
        for (const auto& [to, from] : {std::pair{"CariID", "ACTID"}, {"CariHesap", "ACTNO"}, {"CariAD", "ACTNAME"}})
            row[to] = found < 0 ? Value() : accounts.valueAt(found, accounts[from]);
        row.Post();
    }
    if (!tmpGIBAdresList.GotoBookmark(chosen))
        tmpGIBAdresList.First();
}

void TfrmKullaniciListele::Action1Execute() {
    if (tmpGIBAdresList.IsEmpty())
        throw Abort();
    SelectedAlias = tmpGIBAdresList["etiket"].AsString();
}

} // namespace kavrel
