#include "core/messages/translation.h"

#include "core/lookups/definitions.h"
#include "core/messages/catalogue.h"
#include "core/screens/dispatcher.h"
#include "core/session/session.h"
#include "platform/data/query.h"
#include "platform/ui/controls/menu.h"
#include "platform/ui/edits/edits.h"

#include <QHash>

namespace kavrel {
namespace {

/// By text and place.
QHash<QString, QString> translations;

bool translating() { return session().LangId != LangTurkish || session().RunLang; }

QString firstFilled(DataSet& row, const QStringList& columns) {
    for (const QString& column : columns)
        if (const QString text = row[column].AsString(); !text.isEmpty())
            return text;
    return {};
}

/// A list that comes from the company's own records holds data, not texts of the program.
bool listsCompanyData(const Editor& editor) {
    const Field* field = editor.field();
    const LookupDefinition definition = field ? lookupDefinition(field->FieldName()) : LookupDefinition();
    return definition.exists() && !definition.sql.contains("UPSYSSPECTYPE");
}

QString translateForOwner(const QString& text, const Component* owner, int tag, int item, const QString& name) {
    return TranslateText(text, owner ? owner->ClassName() : QString(), tag, item, name);
}

MenuItem& insertItem(MenuItem& parent, int index, const QString& name, const QString& caption, int formCode) {
    MenuItem& item = parent.item(name, translateForOwner(caption, parent.Owner(), formCode, -1, name));
    if (index >= 0)
        parent.place(item, index);
    return item;
}

} // namespace

void SetLanguage() {
    translations.clear();
    FillMessageNameTable();
    if (session().LangId == LangTurkish)
        return;
    const QStringList preferred{GetLanguageColumn(), "ENGLISH", "TURKCE"};
    for (DataSet& row : TupQuery("SELECT * FROM LANGUAGEFILE WHERE ISNULL(MSGKEY, '') <> ''"))
        if (const QString text = firstFilled(row, preferred); !text.isEmpty())
            HookResourceString(row["MSGKEY"].AsString(), text);
}

QString GetLanguageColumn() {
    switch (session().LangId) {
    case LangEnglish:
        return "ENGLISH";
    case LangRussian:
        return "RUSSIA";
    case LangBulgarian:
        return "BULGARIAN";
    default:
        return "TURKCE";
    }
}

void FillLanguageCombo(EditProperties& properties) {
    ChoiceItems languages;
    for (const char* name :
         {"TR Türkçe", "EN English", "RU Russian", "HU Hungarian", "RO Romanian", "IT Italian", "PL Polish", "EL Greek",
          "DE German", "BG Bulgarian", "CS Czech", "FR French", "UZ Uzbekistan"})
        languages.push_back({QString::number(languages.size() + 1), name});
    properties.setItems(std::move(languages));
}

QString TranslateText(const QString& Text, const QString& FormName, int Tag, int ItemId, const QString& CompName) {
    if (!translating() || !translator || Text.isEmpty())
        return Text;
    const TextPlace place{.formName = FormName.isEmpty() ? "frmFinansLib" : FormName,
                          .formCode = Tag,
                          .item = ItemId,
                          .componentName = CompName.isEmpty() ? "Msg" : CompName};
    const QString key =
        QStringList{place.formName, QString::number(Tag), QString::number(ItemId), place.componentName, Text}.join(
            u'\t');
    if (!translations.contains(key)) {
        const QString translated = translator->TranslateByLanguageFile(Text.trimmed(), place);
        translations.insert(key, translated);
    }
    return translations.value(key);
}

void TranslateComponent(Component& component) {
    if (!translating() || component.Tag == UntranslatedTag)
        return;
    const auto translated = [&](const QString& text, int item = -1) {
        return translateForOwner(text, component.Owner(), dispatcher().OnExecuteFormTag, item, component.Name);
    };
    auto* editor = dynamic_cast<Editor*>(&component);
    const bool hasItems = editor && !editor->Properties.Items().empty();

    if (auto* element = dynamic_cast<Element*>(&component)) {
        element->Caption = translated(element->Caption);
        element->Hint = translated(element->Hint);
    } else if (auto* field = dynamic_cast<Field*>(&component)) {
        field->DisplayLabel = translated(field->DisplayLabel);
    }
    if (hasItems && component.Name != "cbAraAlan" && !listsCompanyData(*editor)) {
        ChoiceItems items = editor->Properties.Items();
        for (int i = 0; i < int(items.size()); ++i)
            items[i].description = translated(items[i].description, i);
        editor->Properties.setItems(std::move(items));
    }
    if (dynamic_cast<Frame*>(&component))
        for (Component* part : component.Components())
            TranslateComponent(*part);
}

MenuItem& AddMenuItem(MenuItem& parent, int Index, const QString& icon, const std::function<void(MenuItem&)>& onClick,
                      const QString& caption, const QString& name) {
    MenuItem& item = insertItem(parent, Index, name, caption, 0).icon(icon);
    if (onClick)
        item.OnClick += onClick;
    return item;
}

void FillMenuFromQuery(DataSet& rows, MenuItem& parent, const std::function<void(MenuItem&)>& onClick) {
    parent.Clear();
    for (DataSet& row : rows)
        AddMenuItem(parent, 0, {}, onClick, row.Fields().at(1)->AsString(),
                    "mi" + QString::number(row.RecNo()) + row.Fields().at(0)->AsString());
}

void CopyMenuItems(MenuItem& target, MenuItem& source, bool RenameSource, int Index) {
    for (MenuItem* original : std::vector(source.Items())) {
        const QString name = original->Name;
        if (!name.isEmpty() && target.find(name))
            continue;
        if (RenameSource)
            original->Name += "_1";
        const int position = Index < 0 || original->Tag > 0 ? -1 : Index++;
        MenuItem& copy =
            insertItem(target, position, name, original->Caption, target.Owner() ? target.Owner()->Tag : 0);
        copy.icon(original->Icon).tag(original->Tag).Visible = original->Visible();
        copy.OnClick += [original = Watched<MenuItem>(original)](MenuItem& clicked) {
            if (original)
                original->OnClick(clicked);
        };
        CopyMenuItems(copy, *original, RenameSource);
    }
}

} // namespace kavrel
