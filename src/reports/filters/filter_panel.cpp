#include "reports/filters/filter_panel.h"

#include "core/data/keys.h"
#include "core/data/transactions.h"
#include "core/session/session.h"
#include "forms/dialogs/user_list.h"
#include "forms/dialogs/value_search.h"
#include "reports/library/report_lists.h"

namespace kavrel {
namespace {

constexpr int LastPrinted = 0;
const QString OfUsersReport = " FROM REPORTFILTERS WHERE USERID = :USERID AND REPORTID = :REPORTID";

int newFilterId() { return GetMaxId("REPORTFILTERS", "FILTERID"); }

class TfrmReportsFiltreKayit final : public TfrmUpForm {
public:
    TupTextEdit& edtFiltreName = add<TupTextEdit>("edtFiltreName");
    TupTextEdit& edtAciklama = add<TupTextEdit>("edtAciklama");

private:
    void define() override {
        Caption = "Filtre Kayıt";
        const auto requireName = [this] {
            if (edtFiltreName.Text().trimmed().isEmpty())
                throw Error("Filtre Adı boş bırakılamaz.");
        };
        layout({
            Fields{Edit{edtFiltreName, "Filtre Adı"}.maxLength(100).width(40),
                   Edit{edtAciklama, "Açıklama"}.maxLength(250)},
            Buttons{OkButton{requireName, "Kaydet"}, CancelButton{}},
        });
    }
};

/// The name and the description of a filter; cancelling aborts, or where `cancelAborts` is false gives neither.
std::pair<QString, QString> askFilterName(const QString& suggested, bool cancelAborts = true) {
    const auto dialog = makeForm<TfrmReportsFiltreKayit>();
    dialog->edtFiltreName.setText(suggested);
    if (dialog->ShowModal() != mrOk) {
        if (cancelAborts)
            throw Abort();
        return {};
    }
    return {dialog->edtFiltreName.Text(), dialog->edtAciklama.Text()};
}

} // namespace

FilterPanel::FilterPanel(TfrmupDBForm& form)
    : form(form), rows(form.add<TupMemoryData>("tmpFiltre")), menu(form.add<PopupMenu>("pmFiltre")) {
    rows.Tag = ManagedByScreen;
    rows.with({{"JOINER", ftInteger},
               {"FIELD", ftWideString},
               {"TEST", ftWideString},
               {"VALUE", ftWideString},
               {"VALUE2", ftWideString}})
        .Open();
    rows.OnNewRecord += [this] {
        rows["JOINER"] = 0;
        rows["TEST"] = "=";
    };
    menu.OnPopup += [this] { FilterPopupMenuDoldur(); };
}

Item FilterPanel::layout() {
    ChoiceItems tests;
    for (const auto& [key, caption] : filterTests())
        tests.push_back({key, caption});
    const auto searchOnAsterisk = [this](GridColumn& column) {
        column.Properties.OnKeyPress += [this](Editor& editor, KeyEvent& key) {
            if (key.Text == "*" && !editor.EditModified()) {
                key.swallow();
                searchValue();
            }
        };
    };
    return Rows{
        Grid{rows,
             {Column{"FIELD", "Alan"}.choice().width(26), Column{"TEST", "Koşul"}.choice(tests).width(18),
              Column{"VALUE", "Değer"}.width(20).onButton([this] { searchValue(); }).with(searchOnAsterisk),
              Column{"VALUE2", "İkinci Değer"}.width(14),
              Column{"JOINER", "Üsttekiyle"}.choice({{0, "ve"}, {1, "veya"}}).width(10)}}
            .named("edFiltreKontrol")
            .newItemRow("Yeni koşul")
            .navigator()
            .fitColumns(),
        Inline{Button{"btnFiltreler", "Kayıtlı Filtreler"}.icon("filter").dropDown(menu),
               Button{"btnFiltreTemizle", "Temizle", [this] { show({}); }}.icon("remove"), Stretch{}},
    };
}

void FilterPanel::load(int id, const QString& sql) {
    reportId = id;
    tables = DNGetTableList(sql);
    offerFields();
    ActiveFilterId =
        db().scalar("SELECT FILTERID" + OfUsersReport + " AND DEFAULTFILTER = 1", session().UserId, reportId).toInt();
    LoadFiltre(ActiveFilterId);
}

void FilterPanel::offerFields() {
    offered = FiltreAlanlarOlustur(tables);
    ChoiceItems items;
    for (const FilterField& field : offered)
        items.push_back({field.name, field.caption});
    form.viewOf(rows)->column("FIELD").Properties.setItems(std::move(items));
}

Filter FilterPanel::criteria() {
    Filter filter;
    rows.forEach([&] {
        filter.push_back({rows["JOINER"].AsBoolean(), rows["FIELD"].AsString(), rows["TEST"].AsString(),
                          rows["VALUE"].AsString(), rows["VALUE2"].AsString()});
    });
    return filter;
}

void FilterPanel::show(const Filter& filter) {
    rows.EmptyTable();
    for (const Criterion& one : filter)
        rows.append({{"JOINER", one.orPrevious},
                     {"FIELD", one.field},
                     {"TEST", one.test},
                     {"VALUE", one.value},
                     {"VALUE2", one.value2}});
}

void FilterPanel::LoadFiltre(int filterId) {
    const TupQuery saved("SELECT FILTERTEXT, FILTERNAME" + OfUsersReport + " AND FILTERID = :FILTERID",
                         session().UserId, reportId, filterId);
    ActiveFilterId = filterId;
    ActiveFilteAdi = saved["FILTERNAME"].AsString();
    show(loadedFilter(saved["FILTERTEXT"].AsString(), offered));
}

void FilterPanel::FilterPopupMenuDoldur() {
    menu.Clear();
    // The filter of the last print stands above the named ones.
    TupQuery filters("SELECT FILTERID, FILTERNAME, ISNULL(LASTSHOW, 0) LASTSHOW" + OfUsersReport +
                         " ORDER BY ISNULL(LASTSHOW, 0) DESC, FILTERID DESC",
                     session().UserId, reportId);
    for (const DataSet& saved : filters) {
        const int id = saved["FILTERID"].AsInteger();
        if (!saved["LASTSHOW"].AsBoolean() && !menu.find("miFiltreIdLast"))
            menu.separator("miFiltreIdLast");
        menu.item(QString("miFiltreId%1").arg(id), saved["FILTERNAME"].AsString(), [this, id] { FilterClick(id); })
            .Checked = id == ActiveFilterId;
    }
    const bool named = ActiveFilterId != LastPrinted;
    menu.separator();
    menu.item("miFiltreKaydet", "Filtreyi Kaydet", [this] { saveForUsers(); }).Visible = named;
    menu.item("miFiltreFarkliKaydet", named ? "Filtreyi Farklı Kaydet" : "Filtreyi Kaydet", [this] { saveAs(); });
    menu.item("miFiltreSil", "Filtreyi Sil", [this] { deleteActive(); }).Enabled = named;
    menu.item("miFiltreKopyala", "Filtreyi Diğer Kullanıcılara Kopyala", [this] { copyToUsers(); });
    menu.separator();
    menu.item("miFiltreAlanlari", "Filtre Alanlarını Düzenle", [this] {
        editFilterFields(tables);
        offerFields();
        show(loadedFilter(storedFilter(criteria()), offered));
    });
    for (MenuItem* item : menu.Items())
        item->Enabled = item->Enabled() && reportId != 0;
}

void FilterPanel::FilterClick(int filterId) {
    LoadFiltre(filterId);
    db().execute("UPDATE REPORTFILTERS SET DEFAULTFILTER = CASE FILTERID WHEN :FILTERID THEN 1 ELSE 0 END "
                 "WHERE USERID = :USERID AND REPORTID = :REPORTID",
                 filterId, session().UserId, reportId);
}

void FilterPanel::FiltreKaydet(int userId, int filterId, const QString& name, const QString& description,
                               bool isDefault) {
    const Filter filter = criteria();
    QStringList FSORTFIELD;
    for (const Criterion& criterion : filter) {
        const auto field = std::ranges::find(offered, criterion.field, &FilterField::name);
        FSORTFIELD << criterion.field + '=' + QString::number(field - offered.begin());
    }
    inTransaction([&] {
        db().execute("DELETE" + OfUsersReport + " AND FILTERID = :FILTERID", userId, reportId, filterId);
        TupQuery("SELECT * FROM REPORTFILTERS WHERE 0 = 1")
            .append({{"USERID", userId},
                     {"REPORTID", reportId},
                     {"FILTERID", filterId},
                     {"FILTERNAME", name},
                     {"DESCRIPTION", description},
                     {"FILTERTEXT", storedFilter(filter)},
                     {"FSORTFIELD", FSORTFIELD.join("\r\n")},
                     {"DEFAULTFILTER", isDefault},
                     {"LASTSHOW", filterId == LastPrinted}});
    });
}

void FilterPanel::LastFiltreKaydet() {
    FiltreKaydet(session().UserId, LastPrinted, "Son Çalışan Filtre", "Son Çalışan Filtre");
    ActiveFilterId = LastPrinted;
}

void FilterPanel::saveAs() {
    const auto [name, description] = askFilterName({});
    const int id = newFilterId();
    FiltreKaydet(session().UserId, id, name, description);
    ActiveFilterId = id;
    ActiveFilteAdi = name;
}

void FilterPanel::saveForUsers() {
    const auto leftOut = askDeniedUsers({});
    if (!leftOut)
        return;
    inTransaction([&] {
        for (const int user : idsOf(db().select("SELECT USERID FROM AUTUSERS WHERE ISNULL(ROLES, 0) = 0"))) {
            const TupQuery former("SELECT *" + OfUsersReport + " AND FILTERID = :FILTERID", user, reportId,
                                  ActiveFilterId);
            if (!leftOut->contains(user))
                FiltreKaydet(user, ActiveFilterId, ActiveFilteAdi, former["DESCRIPTION"].AsString(),
                             former["DEFAULTFILTER"].AsBoolean());
        }
    });
}

void FilterPanel::copyToUsers() {
    // The copies may go without a name; the list of users is where the copying can still be stopped.
    const auto named = askFilterName(ActiveFilteAdi, false);
    const std::vector<int> users = chooseOtherUsers();
    inTransaction([&] {
        for (const int user : users)
            FiltreKaydet(user, newFilterId(), named.first, named.second);
    });
}

void FilterPanel::deleteActive() {
    db().execute("DELETE" + OfUsersReport + " AND FILTERID = :FILTERID", session().UserId, reportId, ActiveFilterId);
    ActiveFilterId = LastPrinted;
}

void FilterPanel::searchValue() {
    const auto field = std::ranges::find(offered, rows["FIELD"].AsString(), &FilterField::name);
    if (field == offered.end())
        return;
    const QString column = field->name.section('.', 1);
    GridColumn& value = form.viewOf(rows)->column("VALUE");
    ShowReportQuickSearch(valueListQuery(field->table, column), value, column, value);
}

} // namespace kavrel
