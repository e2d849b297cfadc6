#include "forms/lookups/quick_search_window.h"

#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/select_text.h"
#include "core/ledger/account_rules.h"
#include "core/lookups/definitions.h"
#include "core/lookups/lookup_ports.h"
#include "core/lookups/picker.h"
#include "core/messages/captions.h"
#include "core/screens/dispatcher.h"
#include "core/screens/screen_roles.h"
#include "forms/dialogs/drop_down_form.h"
#include "platform/data/query.h"
#include "platform/ui/look/theme.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

namespace kavrel {
namespace {

constexpr int quickSearchFormCode = 900054;

struct SearchRequest {
    QString statement;
    QString view;
    QString resultColumn;   ///< what the field takes
    QString searchedColumn; ///< the expression behind it
};

class TfrmCRMQUICKSEARCH final : public DropDownForm, public TransientScreen {
public:
    TfrmCRMQUICKSEARCH(SearchRequest request, Editor& editor, Field& field)
        : request(std::move(request)), editor(editor), field(field) {}

private:
    const SearchRequest request;
    Editor& editor;
    Field& field;
    const Watched<Element> editorLives{&editor.element()};
    const Bookmark record = field.dataSet().GetBookmark();
    bool choosing = false;

    TupQuery& rows = add<TupQuery>("QRYQUICKSEARCH");
    TupAdvGrid& grid = add<TupAdvGrid>("GRDQUICKSEARCH");
    GridView& view = grid.view("TBVQUICKSEARCH");
    TupTextEdit& EDTSEARCHTEXT = add<TupTextEdit>("EDTSEARCHTEXT");
    TupImageComboBox& cbAranacak = add<TupImageComboBox>("cbAranacak");

    void define() override {
        Caption = "Hızlı Arama";
        Tag = quickSearchFormCode;
        WindowSize = {720, 340};
        StayOnTop = true;
        layout({
            Inline{
                Choice{cbAranacak, "Aranacak Alan"}.width(20),
                Edit{EDTSEARCHTEXT, "Aranan Değer"}.value(editor.Text()),
                Button{"BTNSEARCH", "Getir", [this] { search(); }}.icon("search"),
            },
            Grid{rows, {request.resultColumn}}
                .readOnly()
                .fitColumns()
                .onDblClick([this] { choose(); })
                .onDrawCell([this](GridCell& cell) {
                    if (rows.has("USTHESAPVAR") && cell["USTHESAPVAR"].toString() == "1")
                        cell.color = theme::danger;
                })
                .as(grid),
            Buttons{Button{"BTNOK", "Tamam", [this] { choose(); }}.primary(), CancelButton{}.named("BTNCANCEL")},
        });
        search();
        offerSearchColumns();
    }

    bool staysOpen() const override { return cbAranacak.DroppedDown() || choosing; }

    void FormShow() override {
        TfrmUpForm::FormShow();
        grid.SetFocus();
    }

    void FormKeyDown(KeyEvent& key) override {
        if (!key.is("Enter") || cbAranacak.DroppedDown() || dynamic_cast<TupFlatButton*>(ActiveControl()))
            return TfrmUpForm::FormKeyDown(key);
        key.swallow();
        commit();
        grid.Focused() ? choose() : search();
    }

    QString searchedColumn() const {
        const QString chosen = cbAranacak.EditValue().toString();
        return chosen.isEmpty() || chosen == request.resultColumn ? request.searchedColumn : chosen;
    }

    void search() {
        const QString column = searchedColumn();
        const QString typed = EDTSEARCHTEXT.Text().replace('[', "[[]").replace('*', '%');
        SelectText select(request.statement);
        const qsizetype from = select.head.indexOf(" From ", 0, Qt::CaseInsensitive);
        if (!select.head.left(from).contains(QRegularExpression("\\b" + QRegularExpression::escape(column) + "\\b")))
            select.head.insert(from, ',' + column);
        select.addCondition((typed.isEmpty() ? QString() : column + " LIKE :KEY") + " ORDER BY " + column);
        rows.Close();
        rows.sql(select.text()).openWith(typed.isEmpty() ? Values() : Values{typed + '%'});
        showColumns();
        if (Showing())
            grid.SetFocus();
    }

    QString captionOf(const QString& column) const {
        const QString name = column.section('_', 0, 0);
        if (const Field* given = rows.FindField(column + "_CAPTION"); given && !given->AsString().isEmpty())
            return given->AsString();
        const Field* own = field.dataSet().FindField(name);
        return own && own->DisplayLabel != name ? own->DisplayLabel : GetFieldTitle(name);
    }

    void showColumns() {
        view.ClearItems();
        for (Field* column : rows.Fields()) {
            const QString& name = column->FieldName();
            const bool isKey = column->Index() == 0 && rows.FieldCount() > 1;
            if (column->isFraction())
                column->DisplayFormat = column->DataType == ftFloat ? "###,##0.00" : "###,##0.00#####";
            if (!isKey && name != "USTHESAPVAR" && !name.endsWith("_CAPTION"))
                view.addColumn(name, captionOf(name));
        }
    }

    /// The shown columns, and the other texts of the view that have a caption.
    void offerSearchColumns() {
        ChoiceItems items;
        for (const GridColumn* column : view.columns()) {
            if (column->field()->isText() || sameName(column->FieldName(), request.resultColumn))
                items.push_back({column->FieldName(), column->caption()});
        }
        TupQuery whole;
        whole.sql("SELECT * FROM " + checkedName(request.view)).describe();
        for (const Field* column : whole.Fields()) {
            const QString& name = column->FieldName();
            if (column->isText() && !rows.has(name) && name != "REMTYPENAME" && !findFieldTitle(name).isEmpty())
                items.push_back({name, findFieldTitle(name)});
        }
        std::ranges::sort(items,
                          [](const auto& a, const auto& b) { return compareText(a.description, b.description) < 0; });
        cbAranacak.Properties.setItems(std::move(items));
        cbAranacak.setEditValue(request.resultColumn);
    }

    void choose() {
        if (rows.IsEmpty() ||
            (rows.has("ACCNO") && request.view.endsWith("ACC") && MuhHesapAltVarmi(rows["ACCNO"].AsString())))
            return;
        // The window does not block its form, which may have moved on or closed meanwhile.
        if (!editorLives || field.dataSet().GetBookmark() != record || !field.dataSet().editing()) {
            Close();
            return;
        }
        choosing = true;
        const Watched<Form> self(this);
        const auto close = qScopeGuard([&] { self ? releaseForm(*this) : void(); });
        Hide();
        editor.element().form()->activate();
        storeChoice();
    }

    void storeChoice() {
        DataSet& data = field.dataSet();
        const bool isCardCell = field.FieldName().startsWith("CARD") && data.has("CARDID");
        Field& key = isCardCell ? data["CARDID"] : keyFieldOf(field);
        storePick(editor, key, rows.Fields().front()->AsString());
        // The key's lookup has filled the field, unless the key has none or the card was refused.
        if (&key != &field && key.AsString() == rows.Fields().front()->AsString() && rows.has(request.resultColumn))
            AssignFieldValue(field, rows[request.resultColumn]);
    }
};

void show(const SearchRequest& request, Editor& editor, Field& field) {
    for (Form* form : allForms()) {
        if (dynamic_cast<TfrmCRMQUICKSEARCH*>(form)) {
            form->Hide();
            releaseForm(*form);
        }
    }
    const Override noCode(dispatcher().OnExecuteFormTag, 0);
    static_cast<TfrmCRMQUICKSEARCH&>(keepUntilClosed(makeForm<TfrmCRMQUICKSEARCH>(nullptr, request, editor, field)))
        .dropDown(editor);
}

class SearchWindow final : public QuickSearch {
    void ShowCRMQuickSearch(const QString& sql, Editor& editor, Field& field, const QString& view) override {
        ShowLookupQuickSearch(sql, editor, field, view);
    }
};

[[maybe_unused]] const auto& connected = quickSearch.connect<SearchWindow>();

} // namespace

void ShowQuickSearch(const QString& SQL, Editor& Obj, Field& field, const QString& ResultFieldName,
                     const QString& VTableName) {
    show({SQL, VTableName, ResultFieldName, ResultFieldName}, Obj, field);
}

void ShowLookupQuickSearch(const QString& SQL, Editor& Obj, Field& field, const QString& VTableName) {
    const QString source = field.LookupResultField.isEmpty() ? field.FieldName() : field.LookupResultField;
    show({SQL, VTableName, source.section(" AS ", -1).trimmed(), source.section(" AS ", 0, 0).trimmed()}, Obj, field);
}

} // namespace kavrel
