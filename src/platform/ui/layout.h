#pragma once

#include "platform/ui/controls/buttons.h"
#include "platform/ui/controls/displays.h"
#include "platform/ui/controls/pages.h"
#include "platform/ui/edits/edits.h"
#include "platform/ui/grid/grid.h"

namespace kavrel {

/// A description of a piece of a screen. It is a plain value: nothing exists until a container builds it.
class Item {
public:
    /// A control that exists already, as it is.
    Item(Control& control) : existing_(&control) {}

    /// Makes the control and all inside it, at a position of the container (-1: the end).
    Control& build(Container& parent, int index = -1) const;

protected:
    using Maker = Control& (*)(Component& owner, const QString& name);
    using Step = std::function<void(Control&)>;

    explicit Item(Maker maker) : maker_(maker) {}
    template <class T>
    static Control& make(Component& owner, const QString& name) {
        return owner.add<T>(name);
    }

    /// What every kind of item can set.
    struct Options {
        QString name, caption, hint, icon, shortcut, fieldName;
        int tag = 0, width = 0, height = 0, weight = -1;
        bool hidden = false, disabled = false, bold = false, noTabStop = false;
        DataSet* dataSet = nullptr;
        TupDataSource* source = nullptr;
        PopupMenu* menu = nullptr;
    };

    Options options_;
    Maker maker_ = nullptr;
    Control* existing_ = nullptr;
    std::vector<Item> children_;
    /// Run before the control is bound and its children are built.
    std::vector<Step> preparations_;
    /// Run after the control is bound and its children are built.
    std::vector<Step> steps_;

private:
    Control& findOrMake(Component& owner) const;
    void applyOptions(Control& control) const;
};

/// The settings that all items share. `T` is the control that the item builds.
template <class Self, class T>
class ItemOf : public Item {
public:
    /// Its component name, by which descendants, other forms and tests find it. A bound edit without
    /// one is "edt" + its field. When the owner has a component of this name, the item takes that one.
    Self& named(const QString& name) { return set(options_.name, name); }
    /// Builds into a member of the form instead of a new control.
    Self& as(T& control) { return set(existing_, static_cast<Control*>(&control)); }
    /// The data of this item and of those inside it, in place of the container's.
    Self& on(DataSet& dataSet) { return set(options_.dataSet, &dataSet); }
    Self& on(TupDataSource& source) { return set(options_.source, &source); }
    Self& hint(const QString& text) { return set(options_.hint, text); }
    Self& tag(int tag) { return set(options_.tag, tag); }
    Self& width(int characters) { return set(options_.width, characters); }
    Self& height(int lines) { return set(options_.height, lines); }
    /// Its share of the spare room beside its siblings; 0 keeps it as small as it can be.
    Self& weight(int share) { return set(options_.weight, share); }
    Self& hidden(bool hidden = true) { return set(options_.hidden, hidden); }
    Self& disabled(bool disabled = true) { return set(options_.disabled, disabled); }
    Self& bold() { return set(options_.bold, true); }
    Self& noTabStop() { return set(options_.noTabStop, true); }
    Self& menu(PopupMenu& menu) { return set(options_.menu, &menu); }
    /// Anything else, on the control itself.
    Self& with(std::function<void(T&)> change) {
        steps_.push_back([change](Control& control) { change(static_cast<T&>(control)); });
        return static_cast<Self&>(*this);
    }

protected:
    explicit ItemOf(Maker maker, const QString& caption = {}) : Item(maker) { options_.caption = caption; }

    template <class V>
    Self& set(V& option, const V& value) {
        option = value;
        return static_cast<Self&>(*this);
    }
};

// Edits

/// An edit with its label. The first argument is the field that it is bound to, or an unbound member of
/// the form. A caption becomes the field's label; without one the field's label shows.
class EditItem : public ItemOf<EditItem, CustomEdit> {
public:
    EditItem& required();
    EditItem& readOnly(bool readOnly = true);
    EditItem& kind(EditKind kind);
    EditItem& format(const QString& displayFormat);
    EditItem& maxLength(int length);
    EditItem& upperCase();
    EditItem& password() { return kind(EditKind::Password); }
    EditItem& placeholder(const QString& text);
    EditItem& noLabel();
    EditItem& items(ChoiceItems items);
    /// What a tick box stores in a field that is not Boolean.
    EditItem& values(const Value& checked, const Value& unchecked);
    /// The first value of an unbound edit.
    EditItem& value(const Value& value);
    /// Runs when a new value was stored.
    EditItem& onChange(std::function<void()> handler);
    /// Shows the picker button, which runs the handler.
    EditItem& onButton(std::function<void()> handler);

protected:
    EditItem(Maker maker, const QString& fieldName, const QString& caption);
    EditItem(CustomEdit& edit, const QString& caption);
};

/// Text, number or date, by the field's type.
struct Edit : EditItem {
    Edit(const QString& fieldName, const QString& caption = {});
    Edit(CustomEdit& edit, const QString& caption = {}) : EditItem(edit, caption) {}
};

struct Number : EditItem {
    Number(const QString& fieldName, const QString& caption = {});
    Number(TupTextEdit& edit, const QString& caption = {});
};

/// A date; add kind(EditKind::DateTime) or kind(EditKind::Time) for the time of day.
struct DateEdit : EditItem {
    DateEdit(const QString& fieldName, const QString& caption = {});
    DateEdit(TupDateEdit& edit, const QString& caption = {}) : EditItem(edit, caption) {}
};

/// A code or name with a picker button.
struct Lookup : EditItem {
    Lookup(const QString& fieldName, const QString& caption = {});
    Lookup(TupTextEdit& edit, const QString& caption = {});
};

/// One value out of a list. Without items the field catalogue supplies them.
struct Choice : EditItem {
    Choice(const QString& fieldName, const QString& caption = {}, ChoiceItems items = {});
    Choice(TupImageComboBox& edit, const QString& caption = {}, ChoiceItems items = {});
};

struct Radio : EditItem {
    Radio(const QString& fieldName, const QString& caption, ChoiceItems items, int columns = 0);
    Radio(TupDBRadioGroup& edit, const QString& caption, ChoiceItems items, int columns = 0);
};

struct Check : EditItem {
    Check(const QString& fieldName, const QString& caption = {});
    Check(TupDBCheckBox& edit, const QString& caption = {}) : EditItem(edit, caption) {}
};

/// Has a label only when it is given a caption.
struct Memo : EditItem {
    Memo(const QString& fieldName, const QString& caption = {});
    Memo(TupDBMemo& edit, const QString& caption = {});
};

struct Picture : EditItem {
    Picture(const QString& fieldName, const QString& caption = {});
    Picture(TupDBImage& edit, const QString& caption = {});
};

// Texts and buttons

struct Label : ItemOf<Label, TupLabel> {
    explicit Label(const QString& text);
    explicit Label(TupLabel& label, const QString& text = {});
    Label& style(TextStyle style);
    Label& align(Qt::Alignment alignment);
    Label& wrap();
    Label& rich();
};

struct Button : ItemOf<Button, TupFlatButton> {
    Button(const QString& name, const QString& caption, std::function<void()> onClick = {});
    Button(TupFlatButton& button, const QString& caption, std::function<void()> onClick = {});
    Button& icon(const QString& name) { return set(options_.icon, name); }
    Button& shortcut(const QString& keys) { return set(options_.shortcut, keys); }
    /// The emphasised button, which Enter presses.
    Button& primary();
    /// The button that Esc presses.
    Button& cancels();
    /// Closes a modal form with this result, unless the handler raises or sets ModalResult to mrNone.
    Button& result(TModalResult result);
    Button& dropDown(PopupMenu& menu);
};

/// "btnOk": closes a dialog with mrOk unless the handler raises.
struct OkButton : Button {
    explicit OkButton(std::function<void()> onClick = {}, const QString& caption = "Tamam");
};

/// "btnCancel": closes the form.
struct CancelButton : Button {
    explicit CancelButton(const QString& caption = "Vazgeç");
};

/// Room that pushes its neighbours apart.
struct Stretch : ItemOf<Stretch, Spacer> {
    Stretch();
};

struct Separator : ItemOf<Separator, Spacer> {
    Separator();
};

// Containers

class ContainerItem : public ItemOf<ContainerItem, Container> {
public:
    /// Adds an item, for layouts that are put together in a loop.
    ContainerItem& add(const Item& item);
    ContainerItem& padded(bool padded = true);

protected:
    ContainerItem(Maker maker, Arrangement arrangement, const QString& caption, std::initializer_list<Item> items);
    ContainerItem(Arrangement arrangement, std::initializer_list<Item> items);
};

/// One below the other, with the labels lined up. Grids, memos and pages take the spare height.
struct Rows : ContainerItem {
    Rows(std::initializer_list<Item> items = {}) : ContainerItem(Arrangement::Rows, items) {}
};
/// A column of edits. The same as Rows.
using Fields = Rows;

/// Side by side, in equal shares unless they have weights.
struct Columns : ContainerItem {
    Columns(std::initializer_list<Item> items = {}) : ContainerItem(Arrangement::Columns, items) {}
};

/// Several on one line of Fields, such as a code and its name. Only the first and those that are given
/// a caption have a label.
struct Inline : ContainerItem {
    Inline(std::initializer_list<Item> items = {}) : ContainerItem(Arrangement::Inline, items) {}
};

struct Toolbar : ContainerItem {
    Toolbar(std::initializer_list<Item> items = {}) : ContainerItem(Arrangement::Toolbar, items) {}
};

/// The line of buttons at the foot of a dialog.
struct Buttons : ContainerItem {
    Buttons(std::initializer_list<Item> items = {}) : ContainerItem(Arrangement::Buttons, items) {}
};

/// Left and right of a divider that the user drags.
struct Split : ContainerItem {
    Split(std::initializer_list<Item> items = {}) : ContainerItem(Arrangement::SplitColumns, items) {}
};

/// Above and below a divider that the user drags.
struct SplitRows : ContainerItem {
    SplitRows(std::initializer_list<Item> items = {}) : ContainerItem(Arrangement::SplitRows, items) {}
};

/// Rows that scroll when they do not fit.
struct Scroll : ContainerItem {
    Scroll(std::initializer_list<Item> items = {});
};

/// Rows in a titled card.
struct Group : ContainerItem {
    template <class... Items>
    explicit Group(const QString& caption, Items&&... items) : Group(caption, {Item(items)...}, 0) {}

private:
    Group(const QString& caption, std::initializer_list<Item> items, int);
};

/// Rows on a page of Pages.
struct Page : ContainerItem {
    template <class... Items>
    explicit Page(const QString& caption, Items&&... items) : Page(caption, {Item(items)...}, 0) {}

private:
    Page(const QString& caption, std::initializer_list<Item> items, int);
};

struct Pages : ContainerItem {
    Pages(std::initializer_list<Item> pages = {});
};

// Grids

/// A column of a Grid. Without a caption the field's label shows.
class Column {
public:
    Column(const char* fieldName) : fieldName_(fieldName) {}
    Column(const QString& fieldName, const QString& caption = {}, Footer footer = Footer::None);
    /// A column without a field, found by `name`.
    static Column unbound(const QString& name, const QString& caption, EditKind kind = EditKind::Text);

    Column& named(const QString& name);
    Column& width(int characters);
    Column& readOnly(bool readOnly = true);
    /// Stays editable in a Grid that is readOnly().
    Column& editable();
    Column& required();
    /// Not shown until the user asks for it.
    Column& hidden(bool hidden = true);
    /// Stays put on the left while the others scroll.
    Column& fixed();
    /// Stands under this heading, with the other columns that name it.
    Column& band(const QString& caption);
    Column& tag(int tag);
    Column& format(const QString& displayFormat);
    Column& kind(EditKind kind);
    Column& lookup();
    /// One value out of a list. Without items the field catalogue supplies them.
    Column& choice(ChoiceItems items = {});
    Column& sorted(SortOrder order = SortOrder::Ascending);
    Column& grouped();
    Column& onChange(std::function<void()> handler);
    Column& onButton(std::function<void()> handler);
    Column& with(std::function<void(GridColumn&)> change);

    /// Adds it to a view, or changes the view's column for the same field.
    GridColumn& build(GridView& view) const;

private:
    friend class Grid;

    QString fieldName_, caption_, name_, band_;
    bool fixed_ = false, editable_ = false;
    std::vector<std::function<void(GridColumn&)>> steps_;
};

/// A grid over a dataset. Without columns it shows every field.
class Grid : public ItemOf<Grid, TupAdvGrid> {
public:
    explicit Grid(DataSet& dataSet, std::vector<Column> columns = {});
    explicit Grid(TupDataSource& source, std::vector<Column> columns = {});

    /// The name of its view, under which layouts and colour rules are saved.
    Grid& view(const QString& name);
    /// A list: no new rows, no deleting, and no editing except in columns that are editable().
    Grid& readOnly();
    /// Rows can be edited, but not added or deleted.
    Grid& fixedRows();
    Grid& multiSelect();
    Grid& filterRow();
    Grid& groupBox();
    Grid& navigator();
    Grid& newItemRow(const QString& text = {});
    /// What the grid shows while it has no line.
    Grid& emptyText(const QString& text);
    /// The columns share the grid's width.
    Grid& fitColumns();
    Grid& onDblClick(std::function<void()> handler);
    /// Colours cells; see GridCell.
    Grid& onDrawCell(std::function<void(GridCell&)> handler);
    Grid& withView(std::function<void(GridView&)> change);

protected:
    Grid(Maker maker, std::vector<Column> columns);

private:
    std::vector<Column> columns_;
};

/// A tree list over a dataset, in which `parentField` holds the `keyField` of the record above.
struct Tree : Grid {
    Tree(DataSet& dataSet, const QString& keyField, const QString& parentField, std::vector<Column> columns);
    /// Gives each node a tick box, kept in a Boolean field. Comes first among the settings.
    Tree& checks(const QString& fieldName);
};

} // namespace kavrel
