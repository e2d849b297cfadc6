#include "platform/ui/controls/arrangement.h"

#include "platform/ui/controls/buttons.h"
#include "platform/ui/controls/panels.h"
#include "platform/ui/edits/edits.h"
#include "platform/ui/look/theme.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QSplitter>

namespace kavrel {
namespace {

using Controls = std::vector<Control*>;

constexpr int rowSpacing = 6;
constexpr int columnSpacing = 20;
/// Edits wider than this are hard to read, so a column of them stops growing.
constexpr int widestFieldColumn = 560;

bool isArranged(const Control* control, Arrangement arrangement) {
    const auto* container = dynamic_cast<const Container*>(control);
    return container && container->Arrange == arrangement;
}

int shareOf(const Control& control, bool byDefault) { return control.Weight >= 0 ? control.Weight() : int(byDefault); }

QLayout* layOutRows(const Controls& controls) {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(rowSpacing);
    grid->setColumnStretch(1, 1);

    const bool labelled = std::ranges::any_of(controls, [](Control* control) { return control->labelWidget(); });
    bool stretches =
        std::ranges::any_of(controls, [](Control* control) { return shareOf(*control, control->grows()) > 0; });
    int row = 0;
    for (Control* control : controls) {
        if (!stretches && control == controls.back() && isArranged(control, Arrangement::Buttons)) {
            grid->setRowStretch(row++, 1);
            stretches = true;
        }
        QWidget* label = control->labelWidget();
        // A line of controls centres its edit, as beside a large button; its label keeps level with it.
        if (label)
            grid->addWidget(label, row, 0, isArranged(control, Arrangement::Inline) ? Qt::AlignVCenter : Qt::AlignTop);
        const bool isField =
            (dynamic_cast<CustomEdit*>(control) && !control->grows()) || isArranged(control, Arrangement::Inline);
        const int column = label || (labelled && isField) ? 1 : 0;
        const bool narrow = control->Width > 0 || dynamic_cast<TupFlatButton*>(control);
        grid->addWidget(control->widget(), row, column, 1, 2 - column, narrow ? Qt::AlignLeft : Qt::Alignment());
        grid->setRowStretch(row++, shareOf(*control, control->grows()));
    }
    if (!stretches) {
        grid->addItem(new QSpacerItem(0, 0), row, 0);
        grid->setRowStretch(row, 1);
    }
    return grid;
}

QLayout* layOutColumns(const Controls& controls) {
    auto* line = new QHBoxLayout;
    const auto isFieldColumn = [](Control* control) { return dynamic_cast<TupPanel*>(control) && !control->grows(); };
    line->setSpacing(std::ranges::any_of(controls, isFieldColumn) ? columnSpacing : theme::spacing);
    for (Control* control : controls) {
        if (QWidget* label = control->labelWidget())
            line->addWidget(label, 0, Qt::AlignTop);
        if (isFieldColumn(control) && control->Width == 0 && control->Weight < 0)
            control->widget()->setMaximumWidth(widestFieldColumn);
        const bool fillsHeight = control->grows() || dynamic_cast<Container*>(control);
        line->addWidget(control->widget(), shareOf(*control, control->Width == 0),
                        fillsHeight ? Qt::Alignment() : Qt::AlignTop);
    }
    line->addStretch(0);
    return line;
}

QLayout* layOutLine(Container& container, const Controls& controls) {
    const Arrangement arrangement = container.Arrange;
    const auto share = [&](Control* control) {
        // Edits in a toolbar keep their natural width.
        const bool keepsWidth =
            control->Width > 0 || (arrangement != Arrangement::Inline && dynamic_cast<CustomEdit*>(control));
        return shareOf(*control, control->widens() && !keepsWidth);
    };
    const bool stretches = std::ranges::any_of(controls, [&](Control* control) { return share(control) > 0; });

    auto* line = new QHBoxLayout;
    line->setSpacing(arrangement == Arrangement::Toolbar  ? 3
                     : arrangement == Arrangement::Inline ? rowSpacing
                                                          : theme::spacing);
    if (!stretches && arrangement == Arrangement::Buttons)
        line->addStretch(1);
    for (Control* control : controls) {
        QWidget* label = control->labelWidget();
        if (label && label != container.labelWidget()) {
            if (control != controls.front())
                line->addSpacing(rowSpacing);
            line->addWidget(label);
            line->addSpacing(3);
        }
        line->addWidget(control->widget(), share(control));
    }
    if (!stretches && arrangement != Arrangement::Buttons)
        line->addStretch(1);
    return line;
}

QLayout* layOutSplit(Container& container, const Controls& controls, QWidget& area) {
    auto* splitter = area.findChild<QSplitter*>({}, Qt::FindDirectChildrenOnly);
    if (!splitter)
        splitter = new QSplitter(&area);
    const bool vertical = container.Arrange == Arrangement::SplitRows;
    splitter->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
    splitter->setChildrenCollapsible(false);

    constexpr int sizePerShare = 10000; // far above any minimum, so that the shares decide
    QList<int> sizes;
    for (Control* control : controls) {
        const int index = int(sizes.size()), share = shareOf(*control, !vertical || control->grows());
        QWidget* widget = control->widget();
        splitter->insertWidget(index, widget);
        splitter->setStretchFactor(index, share > 0);
        widget->show();
        const QSize natural = widget->sizeHint();
        sizes << (share > 0 ? share * sizePerShare : vertical ? natural.height() : natural.width());
    }
    splitter->setSizes(sizes);

    auto* layout = new QVBoxLayout;
    layout->addWidget(splitter);
    return layout;
}

void placeFreely(const Controls& controls, QWidget& area) {
    QRect used;
    const auto put = [&](QWidget* widget, const QRect& bounds) {
        if (widget->parentWidget() != &area)
            widget->setParent(&area);
        widget->setGeometry(bounds);
        widget->show();
        used |= bounds;
    };
    for (Control* control : controls) {
        put(control->widget(), control->Bounds);
        const auto* edit = dynamic_cast<CustomEdit*>(control);
        if (QWidget* label = edit ? control->labelWidget() : nullptr) {
            const TupCustomEditLabel& settings = edit->upEditLabel;
            const QSize size(settings.AutoSize ? label->sizeHint().width() : settings.Width(),
                             label->sizeHint().height());
            put(label, settings.boundsBeside(control->Bounds, size));
        }
    }
    area.setMinimumSize(used.right() + 1, used.bottom() + 1);
}

QList<QWidget*> widgetsOf(const QLayout* layout) {
    QList<QWidget*> widgets;
    for (int index = 0; layout && index < layout->count(); ++index) {
        if (QWidget* widget = layout->itemAt(index)->widget())
            widgets << widget;
    }
    return widgets;
}

QLayout* layOut(Container& container, const Controls& controls, QWidget& area) {
    switch (container.Arrange) {
    case Arrangement::Rows:
        return layOutRows(controls);
    case Arrangement::Columns:
        return layOutColumns(controls);
    case Arrangement::SplitRows:
    case Arrangement::SplitColumns:
        return layOutSplit(container, controls, area);
    default:
        return layOutLine(container, controls);
    }
}

} // namespace

void arrangeChildren(Container& container, QWidget& area) {
    Controls shown;
    for (Control* control : container.controls()) {
        if (control->Visible)
            shown.push_back(control);
        else if (QWidget* widget = control->existingWidget())
            widget->hide();
    }

    // Making a widget may change its control, and so have this container arranged, before this call is done.
    for (Control* control : shown)
        control->widget();

    const QList<QWidget*> before = widgetsOf(area.layout());
    delete area.layout();
    if (container.Arrange == Arrangement::Free)
        return placeFreely(shown, area);

    QLayout* layout = layOut(container, shown, area);
    const int margin = container.Padded ? theme::spacing + 2 : 0;
    layout->setContentsMargins(margin, container.Arrange == Arrangement::Buttons ? 4 : margin, margin, margin);
    area.setLayout(layout);

    const QList<QWidget*> after = widgetsOf(layout);
    for (QWidget* widget : before) {
        if (!after.contains(widget) && widget->parentWidget() == &area)
            widget->hide();
    }
    for (QWidget* widget : after)
        widget->show();
}

} // namespace kavrel
