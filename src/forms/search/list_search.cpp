#include "forms/search/list_search.h"

#include "core/data/conditions.h"
#include "core/data/select_text.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "forms/base/data_form.h"
#include "forms/search/search_syntax.h"

#include <QRegularExpression>

namespace kavrel {
namespace {

constexpr int valueWidth = 34;

SearchKind searchKindOf(FieldType type) {
    if (type == ftBoolean)
        return SearchKind::Boolean;
    if (type == ftDate || type == ftDateTime)
        return SearchKind::Date;
    return type >= ftSmallint && type <= ftBCD ? SearchKind::Number : SearchKind::Text;
}

void reopenWith(TupQuery& list, const QString& sql) {
    const QString former = std::exchange(list.SQL, sql);
    try {
        list.CloseOpen();
    } catch (const Error&) {
        list.sql(former).CloseOpen();
        throw;
    }
}

/// What typing into the list puts into the search box: the ASCII characters up to "z" but ! $ % ' and ` (with
/// `allSigns`, up to "~" and with the grave accent), and the Turkish letters, of which the dotless i goes in as "I".
std::optional<QChar> searchCharacter(const QString& typed, bool allSigns) {
    if (typed.size() != 1)
        return {};
    const QChar character = typed[0];
    if (character == u'ı')
        return QChar('I');
    const char16_t code = character.unicode();
    const bool plain =
        code >= 32 && code <= (allSigns ? 126 : 122) && !QStringView(allSigns ? u"!$%'" : u"!$%'`").contains(character);
    if (plain || QStringView(u"ÇÖÜçöüĞğİşŞ").contains(character))
        return character;
    return {};
}

} // namespace

ListSearch::ListSearch(TfrmupDBForm& form, GridView& view, TupQuery& list, DataSet& fields)
    : cbAraAlan(form.add<TupImageComboBox>("cbAraAlan")), edtAraDeger(form.add<TupTextEdit>("edtAraDeger")),
      edtAraDegerCombo(form.add<TupImageComboBox>("edtAraDegerCombo")),
      edtAraDegerCheck(form.add<TupCheckBox>("edtAraDegerCheck")), btnGetir(form.add<TupFlatButton>("btnGetir")),
      columnOf([](const QString& field) { return field; }), form(form), view(view), list(list), fields(fields) {
    const auto searchOnEnter = [this](Control&, KeyEvent& key) {
        if (key.is("Enter") && !edtAraDegerCombo.DroppedDown()) {
            key.swallow();
            this->form.MyButtonClick(&btnGetir);
        } else if (key.is("Down") && edtAraDeger.Focused()) {
            key.swallow();
            this->view.grid().SetFocus();
        }
    };
    for (CustomEdit* editor : std::initializer_list<CustomEdit*>{&edtAraDeger, &edtAraDegerCombo, &edtAraDegerCheck})
        editor->OnKeyDown += searchOnEnter;
    view.grid().OnKeyDown += [this](Control&, KeyEvent& key) { typeFromGrid(key); };
    view.OnFocusedColumnChanged += [this] {
        const GridColumn* column = this->view.FocusedColumn();
        if (column && cbAraAlan.Properties.indexOf(column->FieldName()) >= 0)
            cbAraAlan.setEditValue(column->FieldName());
    };
    cbAraAlan.Properties.OnEditValueChanged +=
        [this] { AramaDegerGirisChange(this->view.findColumn(cbAraAlan.EditValue().toString())); };
}

ContainerItem ListSearch::layout() {
    return Inline{
        Choice{cbAraAlan, "Aranan Alan"}.width(24),
        Edit{edtAraDeger, "Değer"}
            .width(valueWidth)
            .placeholder("Yazıp Enter'a basın")
            .hint("* her şeyle eşleşir; 1..9 aralık; >5 <5 <>5 karşılaştırır; + önceki sonucu daraltır"),
        Choice{edtAraDegerCombo, "Değer"}.width(valueWidth).hidden(),
        Check{edtAraDegerCheck, "İşaretli"}.hidden(),
        Button{btnGetir, "ARA"}.icon("search").hint("Getir"),
    };
}

void ListSearch::offerFields(const QStringList& searchable) {
    ChoiceItems items;
    for (const GridColumn* column : view.columns()) {
        const QString& name = column->FieldName();
        if (fields.has(name) && (searchable.isEmpty() || searchable.contains(name, Qt::CaseInsensitive)))
            items.push_back({name, column->caption()});
    }
    std::ranges::sort(items,
                      [](const auto& a, const auto& b) { return compareText(a.description, b.description) < 0; });
    cbAraAlan.Properties.setItems(std::move(items));

    const std::vector<GridColumn*> shown = view.visibleColumns();
    if (const GridColumn* first = view.FocusedColumn() ? view.FocusedColumn() : shown.empty() ? nullptr : shown.front())
        cbAraAlan.setEditValue(first->FieldName());
}

void ListSearch::AramaDegerGirisChange(const GridColumn* Kolon) {
    const Field* field = Kolon ? fields.FindField(Kolon->FieldName()) : nullptr;
    const bool isChoice = Kolon && Kolon->kind() == EditKind::Choice;
    const bool isCheck = !isChoice && field && field->DataType == ftBoolean;
    if (isChoice)
        edtAraDegerCombo.Properties.setItems(Kolon->Properties.Items());
    edtAraDegerCombo.Visible = isChoice;
    edtAraDegerCheck.Visible = isCheck;
    edtAraDeger.Visible = !isChoice && !isCheck;
    GetAranacakDeger();
}

CustomEdit& ListSearch::valueEditor() const {
    if (edtAraDegerCheck.Visible)
        return edtAraDegerCheck;
    return edtAraDegerCombo.Visible ? edtAraDegerCombo : edtAraDeger;
}

void ListSearch::GetAranacakDeger() {
    valueEditor().Clear();
    searchedText = edtAraDeger.Text();
}

void ListSearch::typeFromGrid(KeyEvent& key) {
    if (view.IsEditing() || list.editing() || (key.Shift & (Qt::ControlModifier | Qt::AltModifier)))
        return;
    const std::optional<QChar> taken = searchCharacter(key.Text, takesAllSigns);
    if (key.is("Enter")) {
        key.swallow();
        form.MyButtonClick(&btnGetir);
    } else if (edtAraDegerCombo.Visible && taken) {
        KeyEvent forwarded = std::exchange(key, {});
        forwarded.Text = *taken;
        edtAraDegerCombo.SetFocus();
        edtAraDegerCombo.handleKey(forwarded);
    } else if (edtAraDeger.Visible && (taken || key.Key == Qt::Key_Backspace)) {
        const QString text = edtAraDeger.Text();
        edtAraDeger.setEditValue(taken ? text + *taken : text.left(text.size() - 1));
        key.swallow();
    } else if (edtAraDeger.Visible && key.Text.size() == 1 && key.Text[0].isPrint()) {
        key.swallow(); // a character that is not taken starts no editing of the cell either
    }
}

void ListSearch::searchBox(const std::function<void(const QString&)>& search) {
    searchedText = edtAraDeger.Text();
    const QStringList words = searchWords(searchedText);
    if (!isSwitchOn("YESNO_GELISMISARAMA") || !edtAraDeger.Visible || !searchedText.trimmed().contains(' '))
        return search(searchedText);
    // A word that finds nothing ends the search: the next could not narrow an empty result.
    for (qsizetype place = 0; place < words.size() && (place == 0 || !list.IsEmpty()); ++place)
        search((place == 0 ? "%" : "+%") + words[place]);
}

void ListSearch::KayitAra(const QString& Aranan) {
    const bool narrows = Aranan.startsWith('+');
    if (!narrows)
        SorguHistory.clear();
    if (const QString& startFilter = session().AcilisKosulu; Aranan == "***" && !startFilter.isEmpty())
        form.MasterWhere =
            allOf({form.MasterWhere.remove(" AND " + startFilter.trimmed()).remove(startFilter.trimmed())});
    if (Aranan == "***")
        edtAraDeger.setEditValue(searchedText = "%");

    const Field* field = fields.FindField(cbAraAlan.EditValue().toString());
    const FieldType type = field ? field->DataType : ftWideString;
    QString value = edtAraDeger.Visible ? Aranan.mid(narrows) : valueEditor().EditValue().toString();
    if (!field || value.isEmpty())
        value = "%";
    const bool findsEverything = QStringList{"*", "**", "%"}.contains(value);
    if (!findsEverything && edtAraDeger.Visible && searchKindOf(type) == SearchKind::Text && !value.endsWith('%'))
        value += '%';

    // A screen narrows the search to one stock through the hint of the box.
    const QString ofStock = edtAraDeger.Hint->contains("AND STOCKID") ? edtAraDeger.Hint() : QString();
    try {
        const QString fixed = allOf(QStringList{ofStock} + SorguHistory + QStringList{form.MasterWhere});
        const auto condition =
            MasterSorgula(list, fixed, value, type, field ? columnOf(field->FieldName()) : QString());
        // A search of all rows ends the narrowing.
        if (findsEverything)
            SorguHistory.clear();
        else if (condition && !list.IsEmpty())
            SorguHistory << *condition;
    } catch (const Error&) {
        MsgUyar("Sorgulama Esnasında bir sorun oluştu. Sorgu iptal edildi.");
    }
}

QString ListSearch::orderOfView() const {
    QStringList keys;
    for (const GridSortKey& key : view.sorting()) {
        const Field* field = fields.FindField(key.column->FieldName());
        if (field && field->FieldKind == fkData)
            keys << columnOf(field->FieldName()) + (key.order == SortOrder::Descending ? " DESC" : "");
    }
    return keys.join(',');
}

void ListSearch::sortInDatabase() {
    const QString order = orderOfView();
    if (order.isEmpty() || !list.Active() || fields.editing() || form.OnGridGorunum)
        return;
    const Override sorting(form.InSorting, true);
    SelectText select(list.SQL);
    select.order = form.OrderFields = order;
    reopenWith(list, select.text());
}

QString logOnScope(const DataSet& fields) {
    const auto* screen = dynamic_cast<const DataScreen*>(fields.Owner());
    const bool listsAllCompanies = screen && screen->ListsAllCompanies;
    return allOf({fields.has("COMPANYID") && !listsAllCompanies ? CompanyCond() : QString(),
                  fields.has("CPERIODID") ? PeriodInCond() : QString()});
}

std::optional<QString> MasterSorgula(TupQuery& list, const QString& fixedCondition, const QString& typed,
                                     FieldType type, const QString& column) {
    if (typed.isEmpty())
        return {};
    const std::optional<QString> condition = searchCondition(column, searchKindOf(type), typed);
    if (!condition) {
        MsgUyar("Yanlış Türde Değer Girdiniz.");
        return {};
    }
    // With a single blank the limit is only that of the opening list; with two it holds for searches as well.
    static const QRegularExpression openingLimit(R"(^SELECT TOP +\d+)");
    SelectText select(list.SQL);
    select.head.replace(openingLimit, "SELECT");
    select.where = list.Connection ? QString() : logOnScope(list);
    select.addCondition(fixedCondition);
    select.addCondition(*condition);
    reopenWith(list, select.text());
    return condition;
}

} // namespace kavrel
