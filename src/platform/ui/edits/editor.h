#pragma once

#include "platform/data/event.h"
#include "platform/data/port.h"
#include "platform/sql/value.h"
#include "platform/ui/element.h"
#include "platform/ui/keys.h"

#include <QHash>
#include <vector>

namespace kavrel {

class Editor;
class Field;
class TupDataSource;

enum class EditKind {
    Automatic, ///< By the field's type; text without a field.
    Text,
    Number,
    Date,
    DateTime,
    Time,
    Choice, ///< One of Items: shows the description and stores the value.
    Combo,  ///< Free text, with Items as suggestions.
    Check,
    Memo,
    Password,
    Color, ///< A colour number (see colorFromNumber).
    Picture,
};

struct ChoiceItem {
    Value value;
    QString description;
    QString icon = {};
};
using ChoiceItems = std::vector<ChoiceItem>;

/// How a value is shown and typed, alike for an edit on a form and for the cells of a grid column.
struct EditProperties {
    explicit EditProperties(Element* element);

    Property<EditKind> Kind;
    Property<bool> ReadOnly;
    Property<bool> PickerButton; ///< Shows the button that raises OnButtonClick.
    Property<QString> PickerIcon;
    Property<bool> DropDownButton;     ///< Without it, Alt+Down still opens the list of a Combo.
    Property<QString> DisplayFormat;   ///< "###,##0.00"; empty means the field's.
    Property<Qt::Alignment> Alignment; ///< None: by the kind.
    Property<int> MaxLength;           ///< longer text is refused; 0 means the field's size
    Property<bool> UpperCase;
    Property<QString> Placeholder;
    /// What a tick box stores in a field that is not Boolean. Null means true and false.
    Value ValueChecked, ValueUnchecked;

    /// The picker button was pressed, by the mouse or by Ctrl+Enter.
    Event<Editor&> OnButtonClick;
    /// The user changed the text; nothing is stored yet.
    Event<Editor&> OnChange;
    /// Before a typed value is stored. A handler may replace it, or raise to refuse it.
    Event<Editor&, Value&> OnValidate;
    /// The user's value was stored. For an unbound edit, also when code gives it another value.
    Event<Editor&> OnEditValueChanged;
    /// Before the list of a choice drops down.
    Event<Editor&> OnInitPopup;
    /// A key is on its way to the editor; OnKeyPress follows for keys that type something.
    Event<Editor&, KeyEvent&> OnKeyDown, OnKeyPress;

    const ChoiceItems& Items() const { return items_; }
    void setItems(ChoiceItems items);
    void addItem(const Value& value, const QString& description);
    /// The position of the item that holds a value; -1 when there is none.
    int indexOf(const Value& value) const;

private:
    ChoiceItems items_;
    QHash<QString, int> positions_;
    Property<int> itemsVersion_;
};

/// What an edit and a grid column have in common, so that one handler serves both.
class Editor {
public:
    EditProperties Properties;
    /// The form that a lookup opens for this editor, and the parameter that it is given.
    QString upFormName, upFormParamName;
    /// The screen asked for a lookup here (Lookup{} or Column::lookup()).
    bool isLookup = false;

    /// The edit or the column as a component.
    Element& element() const { return *element_; }
    /// The bound field; null when unbound or while the dataset has no such field.
    virtual Field* field() const = 0;
    /// What the user sees, including typing that is not stored yet.
    virtual QString Text() const = 0;
    virtual Value EditValue() const = 0;
    /// Stores a value, putting a bound dataset into edit mode, and drops any typing.
    virtual void setEditValue(const Value& value) = 0;
    /// Stores what the user has typed.
    virtual void PostEditValue() = 0;
    /// Whether there is typing that is not stored yet.
    virtual bool EditModified() const = 0;
    /// Whether the user may change the value now.
    virtual bool canModify() const = 0;

    /// The kind in effect: never Automatic.
    EditKind kind() const;
    Qt::Alignment alignment() const;
    /// The caption in effect: its own, the field's label, the catalogue's, or else the field's name.
    QString caption() const;
    /// Properties.Items(), which an empty choice first fills from the field catalogue.
    const ChoiceItems& choices() const;
    /// A value as it is shown, and as it is offered for typing over.
    QString displayText(const Value& value) const;
    QString editText(const Value& value) const;
    /// The value that a typed text stands for. Raises a message for the user when there is none.
    Value parse(const QString& text) const;
    bool isChecked(const Value& value) const;
    Value checkValue(bool checked) const;
    /// Stores a value on behalf of the user, between OnValidate and OnEditValueChanged.
    void acceptFromUser(Value value);
    /// Raises the key events of Properties.
    void announceEditorKey(KeyEvent& key);
    /// How many characters typing may reach: the field's size or the edit's own limit; 0 for no limit. A lookup
    /// takes longer text, such as a barcode, and finds its card by it.
    int typedLengthLimit() const;

protected:
    explicit Editor(Element* element) : Properties(element), element_(element) {}
    ~Editor() = default;

    /// Gives the field this editor's caption, unless it has a label.
    void adoptField(Field& field, bool required);
    /// Whether the user may change a field of this source now.
    bool mayChange(const TupDataSource* source) const;
    virtual void storeFromUser(const Value& value) = 0;

private:
    Value parseChoice(const QString& text) const;
    void refuseUnfitText(const Field& bound, const QString& text) const;

    Element* element_;
    mutable bool askedCatalog_ = false;
};

/// What the program knows about fields by their names. Screens use it for what they do not say themselves.
class FieldCatalog {
public:
    virtual ~FieldCatalog() = default;
    /// Empty when it knows none.
    virtual QString caption(const QString& fieldName) = 0;
    /// The values that a Choice on this field offers; empty when it knows none.
    virtual ChoiceItems choices(Field& field) = 0;
};
inline Port<FieldCatalog> fieldCatalog{"Alan tanımları"};

} // namespace kavrel
