#include "core/data/conditions.h"
#include "core/data/transactions.h"
#include "core/lookups/definitions.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "forms/base/data_form.h"
#include "platform/ui/controls/panels.h"
#include "platform/ui/look/theme.h"
#include "shell/general/parameter_changes.h"
#include "shell/general/parameter_windows.h"

#include <QGridLayout>
#include <QScrollArea>
#include <QTabBar>

namespace kavrel {
namespace {

constexpr int TallestWindow = 620;

enum ParameterType { WholeNumberText = 1, FractionParameter = 2, IntegerParameter = 3, DateParameter = 4 };

FieldType fieldTypeOf(int parameterType) {
    switch (parameterType) {
    case FractionParameter:
        return ftFloat;
    case IntegerParameter:
        return ftInteger;
    case DateParameter:
        return ftDate;
    default:
        return ftWideString;
    }
}

/// Null for a text that does not fit the edit's list, or the type of its field, or that should be a whole number
/// and is not.
Value valueFor(const Field& field, const CustomEdit& edit, const QString& text, bool wholeNumber) {
    if (edit.kind() == EditKind::Choice && edit.Properties.indexOf(text) < 0)
        return Null;
    if (bool whole = false; wholeNumber && (text.trimmed().toLongLong(&whole), !whole))
        return Null;
    try {
        return text.isEmpty() || (field.isDate() && text == "0") ? Null : field.converted(text);
    } catch (const Error&) {
        return Null;
    }
}

/// The parameters of one group, with a page for each section and an edit for each parameter.
class TfrmGenelAyarlar final : public TfrmupDBForm {
    struct Parameter {
        int id;
        Field* field;
        CustomEdit* edit;
        QString standard;
        bool wholeNumber; ///< held as text, shown only when it is a whole number
        Value shown;      ///< as it was read; only what differs from it is stored
    };

    const int groupId = dispatcher().OnExecuteFormParam.toInt();
    TupQuery& qryParams =
        ownQuery("qryParams", "SELECT * FROM UPSYSPARAM WHERE GROUPID = :GROUPID AND " + CompanyPeriodCond() +
                                  " ORDER BY ISNULL(TABSHEETNAME, ''), UPSYSPARAMID");
    TupMemoryData& tmpValues = add<TupMemoryData>("tmpValues");
    TupPageControl& pcAyarlar = add<TupPageControl>("pcAyarlar");
    TupMemo& memAciklama = add<TupMemo>("memAciklama");
    std::vector<Parameter> parameters;

    void define() override {
        Caption = "Genel Ayarlar";
        Icon = "settings";
        WindowSize = {820, TallestWindow};
        tmpValues.Tag = ManagedByScreen;
        pcAyarlar.setDefaultSource(&sourceOf(tmpValues));
        layout({
            pcAyarlar,
            Memo{memAciklama, "Açıklama"}.readOnly().height(2).noTabStop().hidden(session().LangId != LangTurkish),
            Buttons{Button{"btnVarsayilan", "Varsayılan", [this] { takeDefaults(); }}.icon("undo"),
                    Button{"btnLog", "Log", [this] { showHistory(); }}.icon("history").hidden(!session().AdminMode),
                    Button{"btnTamam", "Tamam", [this] { save(); }}.primary(),
                    closeButton(CancelButton{}.named("btnKapat"))},
        });
        ParametreEkrani();
    }

    void ParametreEkrani() {
        qryParams.open(groupId);
        QString section;
        Container* page = &addPage(section);
        for (DataSet& row : qryParams) {
            if (compareText(row["TABSHEETNAME"].AsString(), section) != 0)
                page = &addPage(section = row["TABSHEETNAME"].AsString());
            if (!tmpValues.has(row["PARAMNAME"].AsString()))
                addEditor(*page, row);
        }
        if (pcAyarlar.PageCount() > 1 && get<Container>("sbAyar0").controls().empty())
            pcAyarlar.setActivePageIndex(1);
        // A module may have no settings yet; its window says so rather than stand empty.
        if (parameters.empty())
            page->append(Label{"Bu bölümün ayarı yok."}.named("lblAyarYok").style(TextStyle::Muted));
    }

    Container& addPage(const QString& section) {
        const int index = pcAyarlar.PageCount();
        const ParameterPlace place{groupId, qryParams["GROUPTYPE"].AsInteger(), qryParams["USERID"].AsInteger(),
                                   section};
        auto& menu = add<PopupMenu>(QString("pmAyar%1").arg(index));
        menu.item(QString("miParametreEkle%1").arg(index), "Parametre Ekle",
                  [this, place] { showNewParameterDialog(*this, place); });
        TabSheet& sheet = pcAyarlar.addPage(QString("tsAyar%1").arg(index), section.isEmpty() ? "Genel" : section);
        return static_cast<Container&>(sheet.append(Scroll{}.named(QString("sbAyar%1").arg(index)).menu(menu)));
    }

    void addEditor(Container& page, const DataSet& row) {
        const QString name = row["PARAMNAME"].AsString();
        const QString description = row["PARAMDESCRIPTION"].AsString();
        Field& field = tmpValues.declare(name, fieldTypeOf(row["PARAMTYPE"].AsInteger()));
        const EditItem item =
            editorFor(field, description.isEmpty() ? name : description).named("EDTUSR" + name).hint(name);
        auto& edit = static_cast<CustomEdit&>(page.append(item));
        const bool wholeNumber = row["PARAMTYPE"].AsInteger() == WholeNumberText && edit.kind() == EditKind::Text;
        if (wholeNumber)
            edit.Properties.Alignment = Qt::AlignRight;
        parameters.push_back(
            {row["UPSYSPARAMID"].AsInteger(), &field, &edit, row["PARAMDEFAULT"].AsString(), wholeNumber, Null});
        edit.OnEnter += [this, notes = row["NOTES"].AsString()] { memAciklama.setEditValue(notes); };
    }

    /// The name up to its first "_" is that of the lookup.
    EditItem editorFor(Field& field, const QString& caption) {
        const QString& name = field.FieldName();
        if (field.isDate())
            return DateEdit{name, caption};
        if (isSecretSetting(name))
            return Edit{name, caption}.password().width(36);
        const LookupDefinition lookup = lookupDefinition(name.section(u'_', 0, 0));
        if (lookup.gridcolumntype == "B" && lookup.name.endsWith("ID"))
            return cardEditor(name, caption, lookup);
        const bool isSpecialCode = name.startsWith("SPECCODE_");
        if (lookup.exists() || isSpecialCode)
            declareLookup(tmpValues, name, {}, isSpecialCode ? name : lookup.name);
        if (lookup.isValueList() || isSpecialCode)
            return Choice{name, caption}.width(36);
        return lookup.gridcolumntype == "B" ? Lookup{name, caption}.width(36) : Edit{name, caption}.width(36);
    }

    /// The parameter holds the card's id; the user sees and types its number.
    EditItem cardEditor(const QString& name, const QString& caption, const LookupDefinition& lookup) {
        const QString number = name + "_NO";
        tmpValues.declare(number, ftWideString);
        declareLookup(tmpValues, name, {{number, lookup.name.chopped(2) + "NO"}}, lookup.name);
        return Lookup{number, caption}.width(36);
    }

    void FormShow() override {
        TfrmupDBForm::FormShow();
        fitHeightToFullestPage();
        fitWidthToTabs();
    }

    /// A group of many sections widens the window, up to what a small screen holds, so that its tabs need no scrolling.
    void fitWidthToTabs() {
        constexpr int widest = 1280;
        // The window is not laid out yet; beside its tabs it keeps its margins and the tabs' own padding.
        constexpr int beside = 10 * theme::spacing;
        if (const auto* tabs = pcAyarlar.widget()->findChild<QTabBar*>())
            WindowSize.setWidth(std::clamp(tabs->sizeHint().width() + beside, WindowSize.width(), widest));
    }

    /// A group of a few parameters gets a short window; a long one scrolls in the usual height. Only the page in front
    /// has its editors yet, so the others are measured by their count of rows.
    void fitHeightToFullestPage() {
        std::size_t fullest = 1;
        for (TupScrollBox* page : all<TupScrollBox>())
            fullest = std::max(fullest, page->controls().size());
        auto& shown = get<TupScrollBox>(QString("sbAyar%1").arg(pcAyarlar.ActivePageIndex()));
        const auto* area = static_cast<const QScrollArea*>(shown.widget());
        const auto rows = std::max<std::size_t>(shown.controls().size(), 1);
        // Rows are as high as those in front, and the gaps between them one fewer.
        const auto* grid = qobject_cast<const QGridLayout*>(area->widget()->layout());
        const int gap = grid ? std::max(grid->verticalSpacing(), 0) : 0;
        const auto content = int((area->widget()->sizeHint().height() + gap) * fullest / rows) - gap;
        WindowSize.setHeight(
            std::min(TallestWindow, widget()->sizeHint().height() - area->sizeHint().height() + content));
    }

    void FormCreate() override {
        TfrmupDBForm::FormCreate();
        TablesAutoEdit(true);
        readValues();
    }

    void openDataSets() override {
        tmpValues.Open();
        tmpValues.Append();
    }

    /// Leaves what the user has changed meanwhile.
    void readValues() {
        qryParams.Requery();
        for (Parameter& parameter : parameters) {
            if (parameter.field->value() != parameter.shown || !qryParams.Locate("UPSYSPARAMID", parameter.id))
                continue;
            const QString value = parameterValue(parameter.field->FieldName(), qryParams["PARAMVALUE"].AsString());
            *parameter.field = valueFor(*parameter.field, *parameter.edit, value, parameter.wholeNumber);
            parameter.shown = parameter.field->value();
        }
    }

    void takeDefaults() {
        if (!MsgSor(" Varsayılan ayarlara geri dönmek istediğinize eminmisiniz?"))
            return;
        for (const Parameter& parameter : parameters)
            *parameter.field = valueFor(*parameter.field, *parameter.edit, parameter.standard, parameter.wholeNumber);
    }

    void showHistory() {
        showParameterHistory(*this, groupId);
        readValues();
    }

    void save() {
        commit();
        inTransaction([this] {
            for (const Parameter& parameter : parameters) {
                if (parameter.field->value() != parameter.shown)
                    changeParameter(groupId, parameter.id, parameter.field->AsString());
            }
        });
        Close();
    }

    void FormClose(TCloseAction& action) override {
        TfrmupDBForm::FormClose(action);
        LoadSysParams();
    }
};

const RegisterForm<TfrmGenelAyarlar> registration{"TfrmGenelAyarlar"};

} // namespace
} // namespace kavrel
