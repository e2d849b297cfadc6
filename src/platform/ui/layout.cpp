#include "platform/ui/layout.h"

#include "platform/data/data_source.h"
#include "platform/ui/forms/form.h"

namespace kavrel {
namespace {

template <class T>
std::function<void(Control&)> stepOn(std::function<void(T&)> change) {
    return [change](Control& control) { change(dynamic_cast<T&>(control)); };
}

/// Adds a handler unless it is empty.
template <class AnyEvent>
void attach(AnyEvent& event, const std::function<void()>& handler) {
    if (handler)
        event += handler;
}

TupDataSource& sourceFor(DataSet& dataSet, Container& parent) {
    if (auto* form = dynamic_cast<Form*>(&parent.scope()))
        return form->sourceOf(dataSet);
    for (TupDataSource* source : parent.scope().all<TupDataSource>()) {
        if (source->dataSet() == &dataSet)
            return *source;
    }
    return parent.scope().add<TupDataSource>({}, dataSet);
}

/// On a line that has its label already, an edit is labelled only when it was given a caption.
bool followsLabel(const Control& control) {
    const Container& line = *control.parent();
    return line.Arrange == Arrangement::Inline && line.controls().front() != &control &&
           !dynamic_cast<const TupDBCheckBox*>(&control);
}

} // namespace

Control& Item::findOrMake(Component& owner) const {
    if (existing_)
        return *existing_;
    if (!options_.name.isEmpty())
        return owner.FindComponent(options_.name) ? owner.get<Control>(options_.name) : maker_(owner, options_.name);
    const QString name = options_.fieldName.isEmpty() ? QString() : "edt" + options_.fieldName;
    return maker_(owner, !name.isEmpty() && owner.FindComponent(name) ? QString() : name);
}

void Item::applyOptions(Control& control) const {
    const Options& given = options_;
    if (!given.caption.isEmpty())
        control.Caption = given.caption;
    if (!given.hint.isEmpty())
        control.Hint = given.hint;
    if (given.tag != 0)
        control.Tag = given.tag;
    if (given.width > 0)
        control.Width = given.width;
    if (given.height > 0)
        control.Height = given.height;
    if (given.weight >= 0)
        control.Weight = given.weight;
    if (given.hidden)
        control.Visible = false;
    if (given.disabled)
        control.Enabled = false;
    if (given.bold)
        control.Bold = true;
    if (given.noTabStop)
        control.TabStop = false;
    if (given.menu)
        control.Menu = given.menu;
    if (auto* button = dynamic_cast<TupFlatButton*>(&control)) {
        if (!given.icon.isEmpty())
            button->Icon = given.icon;
        if (!given.shortcut.isEmpty())
            button->ShortCut = given.shortcut;
    }
}

Control& Item::build(Container& parent, int index) const {
    Control& control = findOrMake(parent.scope());
    applyOptions(control);
    for (const Step& step : preparations_)
        step(control);
    if (dynamic_cast<TupFlatButton*>(&control) && parent.Arrange == Arrangement::Toolbar)
        control.TabStop = false;
    parent.place(control, index);

    TupDataSource* own = options_.dataSet ? &sourceFor(*options_.dataSet, parent) : options_.source;
    if (auto* container = dynamic_cast<Container*>(&control)) {
        if (own)
            container->setDefaultSource(own);
        for (const Item& child : children_)
            child.build(*container);
    } else if (auto* edit = dynamic_cast<CustomEdit*>(&control); edit && !options_.fieldName.isEmpty()) {
        TupDataSource* source = own ? own : parent.defaultSource();
        if (!source)
            throw Error("The edit of " + options_.fieldName + " has no data: say on(dataset) on it or around it");
        if (options_.caption.isEmpty() && followsLabel(control))
            edit->upEditLabel.Visible = false;
        edit->bind(source, options_.fieldName);
    } else if (auto* grid = dynamic_cast<TupAdvGrid*>(&control); grid && own) {
        grid->view().setDataSource(own);
    }

    for (const Step& step : steps_)
        step(control);
    return control;
}

// Edits

EditItem::EditItem(Maker maker, const QString& fieldName, const QString& caption) : ItemOf(maker, caption) {
    options_.fieldName = fieldName;
}

EditItem::EditItem(CustomEdit& edit, const QString& caption) : ItemOf(nullptr, caption) { existing_ = &edit; }

EditItem& EditItem::required() {
    return with([](CustomEdit& edit) { edit.Required = true; });
}

EditItem& EditItem::readOnly(bool readOnly) {
    return with([=](CustomEdit& edit) {
        edit.Properties.ReadOnly = readOnly;
        if (readOnly)
            edit.TabStop = false;
    });
}

EditItem& EditItem::kind(EditKind kind) {
    return with([=](CustomEdit& edit) { edit.Properties.Kind = kind; });
}

EditItem& EditItem::format(const QString& displayFormat) {
    return with([=](CustomEdit& edit) { edit.Properties.DisplayFormat = displayFormat; });
}

EditItem& EditItem::maxLength(int length) {
    return with([=](CustomEdit& edit) { edit.Properties.MaxLength = length; });
}

EditItem& EditItem::upperCase() {
    return with([](CustomEdit& edit) { edit.Properties.UpperCase = true; });
}

EditItem& EditItem::placeholder(const QString& text) {
    return with([=](CustomEdit& edit) { edit.Properties.Placeholder = text; });
}

EditItem& EditItem::noLabel() {
    return with([](CustomEdit& edit) { edit.upEditLabel.Visible = false; });
}

EditItem& EditItem::items(ChoiceItems items) {
    return items.empty() ? *this : with([=](CustomEdit& edit) { edit.Properties.setItems(items); });
}

EditItem& EditItem::values(const Value& checked, const Value& unchecked) {
    return with([=](CustomEdit& edit) {
        edit.Properties.ValueChecked = checked;
        edit.Properties.ValueUnchecked = unchecked;
    });
}

EditItem& EditItem::value(const Value& value) {
    return with([=](CustomEdit& edit) {
        const auto silent = edit.Properties.OnEditValueChanged.suspend();
        edit.setEditValue(value);
    });
}

EditItem& EditItem::onChange(std::function<void()> handler) {
    return with([=](CustomEdit& edit) { edit.Properties.OnEditValueChanged += handler; });
}

EditItem& EditItem::onButton(std::function<void()> handler) {
    return with([=](CustomEdit& edit) {
        edit.Properties.PickerButton = true;
        edit.Properties.OnButtonClick += handler;
    });
}

namespace {

void makeLookup(CustomEdit& edit) {
    edit.isLookup = true;
    edit.Properties.PickerButton = true;
}

std::function<void(CustomEdit&)> arrangeIn(int columns) {
    return [=](CustomEdit& edit) { dynamic_cast<TupDBRadioGroup&>(edit).ColumnCount = columns; };
}

} // namespace

Edit::Edit(const QString& fieldName, const QString& caption)
    : EditItem(fieldName.isEmpty() ? make<TupTextEdit> : make<TupDBTextButton>, fieldName, caption) {}

Number::Number(const QString& fieldName, const QString& caption)
    : EditItem(make<TupCurrencyEdit>, fieldName, caption) {}

Number::Number(TupTextEdit& edit, const QString& caption) : EditItem(edit, caption) { kind(EditKind::Number); }

DateEdit::DateEdit(const QString& fieldName, const QString& caption)
    : EditItem(fieldName.isEmpty() ? make<TupDateEdit> : make<TupDBDateEdit>, fieldName, caption) {}

Lookup::Lookup(const QString& fieldName, const QString& caption)
    : EditItem(fieldName.isEmpty() ? make<TupButtonEdit> : make<TupDBTextButton>, fieldName, caption) {
    with(makeLookup);
}

Lookup::Lookup(TupTextEdit& edit, const QString& caption) : EditItem(edit, caption) { with(makeLookup); }

Choice::Choice(const QString& fieldName, const QString& caption, ChoiceItems choices)
    : EditItem(fieldName.isEmpty() ? make<TupImageComboBox> : make<TupDBImageComboBox>, fieldName, caption) {
    items(std::move(choices));
}

Choice::Choice(TupImageComboBox& edit, const QString& caption, ChoiceItems choices) : EditItem(edit, caption) {
    items(std::move(choices));
}

Radio::Radio(const QString& fieldName, const QString& caption, ChoiceItems choices, int columns)
    : EditItem(make<TupDBRadioGroup>, fieldName, caption) {
    items(std::move(choices)).with(arrangeIn(columns));
}

Radio::Radio(TupDBRadioGroup& edit, const QString& caption, ChoiceItems choices, int columns)
    : EditItem(edit, caption) {
    items(std::move(choices)).with(arrangeIn(columns));
}

Check::Check(const QString& fieldName, const QString& caption) : EditItem(make<TupDBCheckBox>, fieldName, caption) {}

Memo::Memo(const QString& fieldName, const QString& caption) : EditItem(make<TupDBMemo>, fieldName, caption) {
    if (caption.isEmpty())
        noLabel();
}

Memo::Memo(TupDBMemo& edit, const QString& caption) : EditItem(edit, caption) {}

Picture::Picture(const QString& fieldName, const QString& caption) : EditItem(make<TupDBImage>, fieldName, caption) {
    if (caption.isEmpty())
        noLabel();
}

Picture::Picture(TupDBImage& edit, const QString& caption) : EditItem(edit, caption) {}

// Texts and buttons

Label::Label(const QString& text) : ItemOf(make<TupLabel>, text) {}

Label::Label(TupLabel& label, const QString& text) : Label(text) { as(label); }

Label& Label::style(TextStyle style) {
    return with([=](TupLabel& label) { label.Style = style; });
}

Label& Label::align(Qt::Alignment alignment) {
    return with([=](TupLabel& label) { label.Alignment = alignment; });
}

Label& Label::wrap() {
    return with([](TupLabel& label) { label.WordWrap = true; });
}

Label& Label::rich() {
    return with([](TupLabel& label) { label.RichText = true; });
}

Button::Button(const QString& name, const QString& caption, std::function<void()> onClick)
    : ItemOf(make<TupFlatButton>, caption) {
    named(name).with([=](TupFlatButton& button) { attach(button.OnClick, onClick); });
}

Button::Button(TupFlatButton& button, const QString& caption, std::function<void()> onClick)
    : Button(QString(), caption, std::move(onClick)) {
    as(button);
}

Button& Button::primary() {
    preparations_.push_back(stepOn<TupFlatButton>([](TupFlatButton& button) { button.Default = true; }));
    return *this;
}

Button& Button::cancels() {
    return with([](TupFlatButton& button) { button.Cancel = true; });
}

Button& Button::result(TModalResult result) {
    return with([=](TupFlatButton& button) { button.ModalResult = result; });
}

Button& Button::dropDown(PopupMenu& menu) {
    return with([&menu](TupFlatButton& button) { button.DropDownMenu = &menu; });
}

OkButton::OkButton(std::function<void()> onClick, const QString& caption)
    : Button("btnOk", caption, std::move(onClick)) {
    primary().result(mrOk);
}

CancelButton::CancelButton(const QString& caption) : Button("btnCancel", caption) {
    cancels().result(mrCancel).with(
        [](TupFlatButton& button) { button.OnClick += [&button] { button.form()->Close(); }; });
}

Stretch::Stretch() : ItemOf(make<Spacer>) {}

Separator::Separator() : ItemOf(make<Spacer>) {
    preparations_.push_back(stepOn<Spacer>([](Spacer& spacer) { spacer.line = true; }));
}

// Containers

ContainerItem::ContainerItem(Maker maker, Arrangement arrangement, const QString& caption,
                             std::initializer_list<Item> items)
    : ItemOf(maker, caption) {
    children_ = items;
    preparations_.push_back(stepOn<Container>([=](Container& container) { container.Arrange = arrangement; }));
}

ContainerItem::ContainerItem(Arrangement arrangement, std::initializer_list<Item> items)
    : ContainerItem(make<TupPanel>, arrangement, {}, items) {}

ContainerItem& ContainerItem::add(const Item& item) {
    children_.push_back(item);
    return *this;
}

ContainerItem& ContainerItem::padded(bool padded) {
    return with([=](Container& container) { container.Padded = padded; });
}

Scroll::Scroll(std::initializer_list<Item> items) : ContainerItem(make<TupScrollBox>, Arrangement::Rows, {}, items) {}

Group::Group(const QString& caption, std::initializer_list<Item> items, int)
    : ContainerItem(make<TupGroupBox>, Arrangement::Rows, caption, items) {}

Page::Page(const QString& caption, std::initializer_list<Item> items, int)
    : ContainerItem(make<TabSheet>, Arrangement::Rows, caption, items) {}

Pages::Pages(std::initializer_list<Item> pages) : ContainerItem(make<TupPageControl>, Arrangement::Rows, {}, pages) {}

} // namespace kavrel
