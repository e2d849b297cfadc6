#pragma once

#include "platform/data/port.h"

#include <QString>

#include <functional>

/// The texts of screens in the user's language. In a Turkish session all of this does nothing, at no cost.
namespace kavrel {

class Component;
class DataSet;
class MenuItem;
struct EditProperties;

/// The `Tag` of a component whose texts are never translated.
inline constexpr int UntranslatedTag = 97;

/// Where a text is shown.
struct TextPlace {
    QString formName;
    int formCode = 0;
    int item = -1; ///< The position in a list; -1 for a caption or hint.
    QString componentName;
};

/// The language tables. Its answers are kept until the next SetLanguage.
class Translator {
public:
    virtual ~Translator() = default;
    virtual QString TranslateByLanguageFile(const QString& text, const TextPlace& place) = 0;
};
inline Port<Translator> translator{"Dil desteği"};

/// Gives the message catalogue the texts of the session's `LangId`, and forgets earlier translations.
void SetLanguage();
/// The column of LANGUAGEFILE that holds the session's language.
QString GetLanguageColumn();
/// Makes the thirteen languages the items of a choice.
void FillLanguageCombo(EditProperties& properties);

QString TranslateText(const QString& Text, const QString& FormName = {}, int Tag = 0, int ItemId = -1,
                      const QString& CompName = {});
/// Translates the caption, the hint and the items of a control, menu item or field, and what a frame holds.
void TranslateComponent(Component& component);

/// Adds an item with a translated caption; `Index` -1 appends.
MenuItem& AddMenuItem(MenuItem& parent, int Index, const QString& icon, const std::function<void(MenuItem&)>& onClick,
                      const QString& caption, const QString& name);
/// Replaces the items by one for each row, the last row first. The first column names it, the second is its caption.
void FillMenuFromQuery(DataSet& rows, MenuItem& parent, const std::function<void(MenuItem&)>& onClick);
/// Adds items that do what those of `source` do. With `RenameSource` the copies take the names over.
void CopyMenuItems(MenuItem& target, MenuItem& source, bool RenameSource, int Index = -1);

} // namespace kavrel
