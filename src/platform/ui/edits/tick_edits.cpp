// The tick box and the radio group.

#include "platform/ui/application.h"
#include "platform/ui/edits/edits.h"
#include "platform/ui/look/theme.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QRadioButton>

namespace kavrel {
namespace {

QButtonGroup& buttonsOf(const Control& group) { return *group.existingWidget()->findChild<QButtonGroup*>(); }

} // namespace

TupDBCheckBox::TupDBCheckBox() { Properties.Kind = EditKind::Check; }

QWidget* TupDBCheckBox::createWidget() {
    auto* box = new QCheckBox;
    box->setMinimumHeight(theme::controlHeight);
    QObject::connect(box, &QCheckBox::clicked,
                     [this](bool checked) { guarded([&] { userChose(checkValue(checked)); }); });
    return box;
}

void TupDBCheckBox::updateWidget() {
    CustomEdit::updateWidget();
    static_cast<QCheckBox*>(existingWidget())->setText(upEditLabel.Visible ? caption() : QString());
}

void TupDBCheckBox::showValue(const Value& value) {
    static_cast<QCheckBox*>(existingWidget())->setChecked(isChecked(value));
}

TupDBRadioGroup::TupDBRadioGroup() { Properties.Kind = EditKind::Choice; }

QWidget* TupDBRadioGroup::createWidget() {
    auto* area = new QWidget;
    auto* buttons = new QButtonGroup(area);
    QObject::connect(buttons, &QButtonGroup::idClicked,
                     [this](int index) { guarded([&] { userChose(Value(choices().at(index).value)); }); });
    return area;
}

void TupDBRadioGroup::updateWidget() {
    QWidget& area = *existingWidget();
    QStringList texts;
    for (const ChoiceItem& item : choices())
        texts << item.description;

    if (const QStringList wanted = texts + QStringList{QString::number(ColumnCount)};
        area.property("shown") != wanted) {
        area.setProperty("shown", wanted);
        qDeleteAll(buttonsOf(*this).buttons());
        delete area.layout();
        auto* grid = new QGridLayout(&area);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(2 * theme::spacing);
        grid->setVerticalSpacing(0);
        const int columns = ColumnCount > 0 ? ColumnCount() : int(texts.size());
        for (int index = 0; index < texts.size(); ++index) {
            auto* button = new QRadioButton(texts[index]);
            button->setMinimumHeight(theme::controlHeight);
            buttonsOf(*this).addButton(button, index);
            grid->addWidget(button, index / columns, index % columns);
        }
        grid->setColumnStretch(columns, 1);
    }
    CustomEdit::updateWidget();
}

void TupDBRadioGroup::showValue(const Value& value) {
    QButtonGroup& buttons = buttonsOf(*this);
    buttons.setExclusive(false); // so that none may be chosen
    for (QAbstractButton* button : buttons.buttons())
        button->setChecked(buttons.id(button) == Properties.indexOf(value));
    buttons.setExclusive(true);
}

void TupDBRadioGroup::focusWidget() {
    if (QAbstractButton* button = existingWidget() ? buttonsOf(*this).button(std::max(0, ItemIndex())) : nullptr)
        button->setFocus(Qt::TabFocusReason);
}

} // namespace kavrel
