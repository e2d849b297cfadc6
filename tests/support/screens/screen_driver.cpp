#include "tests/support/screens/screen_driver.h"

#include "platform/ui/edits/line_editor.h"
#include "platform/ui/grid/grid_widget.h"
#include "tests/support/screens/screen_test.h"

#include <QApplication>
#include <QDir>
#include <QTabBar>
#include <QtTest/QTest>

#include <sys/ioctl.h>

namespace kavrel {
namespace {

/// Ends the test: the steps after one that could not be taken would only mislead.
[[noreturn]] void fail(const QString& text) {
    ADD_FAILURE() << text;
    throw std::logic_error(text.toStdString());
}

template <class T>
std::vector<T*> controlsOf(const Form& form) {
    std::vector<T*> found;
    for (Control* control : form.descendants()) {
        if (auto* typed = dynamic_cast<T*>(control))
            found.push_back(typed);
    }
    // What is in sight comes first, then what the user could turn to.
    std::ranges::stable_sort(
        found, {}, [](const Control* control) { return std::pair(!control->CanFocus(), !control->usable()); });
    return found;
}

GridWidget& widgetOf(GridView& view) { return *static_cast<GridWidget*>(view.grid().widget()); }

} // namespace

void settleEvents() {
    // Twice, as one round of events posts the next: a layout, then its painting.
    for (int round = 0; round < 2; ++round) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void settleTerminal(int line) {
    const bool read = QTest::qWaitFor(
        [line] {
            int waiting = 0;
            return ::ioctl(line, FIONREAD, &waiting) == 0 && waiting == 0;
        },
        10000);
    if (!read)
        ADD_FAILURE() << "The program did not read what the terminal sent.";
    settleEvents();
}

Screen::Screen(Form& form) : form_(&form) {
    if (!form.Showing())
        form.showAsChild();
    settleEvents();
}

Form& Screen::form() const {
    if (!form_)
        fail("The form is gone");
    return *form_;
}

bool Screen::isOpen() const { return form_ && !form_->settleModalResult(); }

QWidget& Screen::window() const {
    if (!isOpen())
        fail("The form is closed");
    if (!form().widget()->isVisible() || activeForm() != &form())
        form().Show();
    QWidget& top = *form().widget()->window();
    if (!top.isActiveWindow() && !QApplication::activePopupWidget()) {
        top.activateWindow();
        settleEvents();
    }
    return top;
}

Control& Screen::control(const QString& name) const {
    const auto controls = controlsOf<Control>(form());
    for (Control* each : controls) {
        const auto* edit = dynamic_cast<CustomEdit*>(each);
        if (sameName(each->Name, name) || (edit && sameName(edit->DataField(), name)))
            return *each;
    }
    for (Control* each : controls) {
        if (each->Caption->trimmed() == name && !dynamic_cast<TupLabel*>(each))
            return *each;
    }
    if (auto* view = form().find<GridView>(name))
        return view->grid();
    if (auto* unplaced = form().find<Control>(name))
        return *unplaced;
    fail(form().ClassName() + " has no control " + name);
}

CustomEdit& Screen::edit(const QString& name) const {
    if (auto* found = dynamic_cast<CustomEdit*>(&control(name)))
        return *found;
    fail(name + " is no edit");
}

GridView& Screen::grid(const QString& name) const {
    const auto grids = controlsOf<TupAdvGrid>(form());
    if (auto* found =
            name.isEmpty() ? (grids.empty() ? nullptr : grids.front()) : dynamic_cast<TupAdvGrid*>(&control(name)))
        return found->view();
    fail(form().ClassName() + " has no grid " + name);
}

QString Screen::text(const QString& name) const {
    const Control& found = control(name);
    const auto* typed = dynamic_cast<const CustomEdit*>(&found);
    return typed ? typed->Text() : found.Caption();
}

QStringList Screen::rows(const QString& gridName, const QStringList& fields) const {
    const GridView& view = grid(gridName);
    std::vector<GridColumn*> columns = fields.isEmpty() ? view.visibleColumns() : std::vector<GridColumn*>();
    for (const QString& field : fields)
        columns.push_back(&view.column(field));
    QStringList lines;
    for (const int record : view.records()) {
        QStringList cells;
        for (const GridColumn* column : columns)
            cells << view.cell(record, *column).text;
        lines << cells.join('|');
    }
    return lines;
}

void Screen::sendKey(const KeyEvent& key) {
    QWidget* popup = QApplication::activePopupWidget();
    const QPointer<QWindow> target = (popup ? popup : &window())->windowHandle();
    qt_handleKeyEvent(target, QEvent::KeyPress, key.Key, key.Shift, key.Text, false, 1);
    if (target)
        qt_handleKeyEvent(target, QEvent::KeyRelease, key.Key, key.Shift, key.Text, false, 1);
    settleEvents();
}

Screen& Screen::type(const QString& text) {
    for (const QChar letter : text) {
        if (letter == '\t' || letter == '\n')
            sendKey({letter == '\t' ? Qt::Key_Tab : Qt::Key_Return});
        else
            sendKey({letter.toUpper().unicode(), {}, letter});
    }
    return *this;
}

Screen& Screen::press(const QString& keys) {
    for (const QString& name : keys.split(' ', Qt::SkipEmptyParts)) {
        KeyEvent key = KeyEvent::fromShortcut(name);
        if (key.swallowed())
            fail("There is no key " + name);
        if (key.is("Space"))
            key.Text = " ";
        sendKey(key);
    }
    return *this;
}

Control& Screen::reach(const QString& name) {
    window();
    Control& found = control(name);
    if (!found.usable() || !form().contains(&found))
        fail(name + " is hidden or disabled");
    for (Control* inner = &found; inner->parent(); inner = inner->parent()) {
        const auto* page = dynamic_cast<TabSheet*>(inner);
        if (page && !page->TabVisible && !inner->parent()->shows(*inner))
            fail(name + " is on a page that the user cannot turn to");
        guarded([&] { inner->parent()->bringToFront(*inner); });
    }
    settleEvents();
    return found;
}

Screen& Screen::focus(const QString& name) {
    Control& found = reach(name);
    guarded([&] { found.SetFocus(); });
    settleEvents();
    return *this;
}

Screen& Screen::fill(const QString& name, const QString& text) {
    focus(name);
    if (!edit(name).Focused() || !edit(name).canModify())
        fail(name + " cannot be changed now");
    edit(name).SelectAll();
    return (text.isEmpty() ? press("Del") : type(text)).press("Tab");
}

void Screen::clickAt(QWidget& widget, const QPoint& point, Qt::KeyboardModifiers keys, bool twice) {
    QWindow* top = widget.window()->windowHandle();
    const QPoint at = widget.mapTo(widget.window(), point);
    if (twice)
        QTest::mouseDClick(top, Qt::LeftButton, keys, at);
    else
        QTest::mouseClick(top, Qt::LeftButton, keys, at);
    settleEvents();
}

bool Screen::clickTab(const QString& name) {
    auto* page = dynamic_cast<TabSheet*>(&control(name));
    if (!page)
        return false;
    if (!page->usable() || !page->TabVisible)
        fail("The tab " + name + " is hidden or disabled");
    auto* bar = page->pageControl()->widget()->findChild<QTabBar*>({}, Qt::FindDirectChildrenOnly);
    for (int tab = 0; tab < bar->count() && bar->isVisible(); ++tab) {
        if (bar->tabText(tab) == page->Caption->trimmed())
            clickAt(*bar, bar->tabRect(tab).center());
    }
    if (!bar->isVisible())
        reach(name);
    return true;
}

Screen& Screen::click(const QString& name) {
    window();
    if (clickTab(name))
        return *this;
    QWidget& widget = *reach(name).widget();
    clickAt(widget, widget.inherits("QCheckBox") ? QPoint(6, widget.height() / 2) : widget.rect().center());
    return *this;
}

Screen& Screen::clickPicker(const QString& name) {
    auto* line = dynamic_cast<LineEditor*>(reach(name).widget());
    if (!line || line->pickerRect().isNull())
        fail(name + " has no picker button");
    clickAt(*line, line->pickerRect().center());
    return *this;
}

Screen& Screen::clickCell(const QString& gridName, int row, const QString& field, Qt::KeyboardModifiers keys) {
    clickAt(*widgetOf(grid(gridName)).viewport(), cellCentre(gridName, row, field), keys);
    return *this;
}

Screen& Screen::doubleClickCell(const QString& gridName, int row, const QString& field) {
    clickAt(*widgetOf(grid(gridName)).viewport(), cellCentre(gridName, row, field), {}, true);
    return *this;
}

Qt::CursorShape Screen::dragCell(const QString& fromGrid, int fromRow, const QString& fromField, const QString& toGrid,
                                 int toRow, const QString& toField) {
    QWidget& source = *widgetOf(grid(fromGrid)).viewport();
    QWidget& target = *widgetOf(grid(toGrid)).viewport();
    QWindow* top = source.window()->windowHandle();
    const QPoint from = source.mapTo(source.window(), cellCentre(fromGrid, fromRow, fromField));
    const QPoint to = target.mapTo(target.window(), cellCentre(toGrid, toRow, toField));
    QTest::mousePress(top, Qt::LeftButton, {}, from);
    QTest::mouseMove(top, (from + to) / 2);
    QTest::mouseMove(top, to);
    settleEvents();
    const Qt::CursorShape shape = source.cursor().shape();
    QTest::mouseRelease(top, Qt::LeftButton, {}, to);
    settleEvents();
    return shape;
}

Screen& Screen::dragControl(const QString& from, const QString& to) {
    QWidget& source = *reach(from).widget();
    QWidget& target = *reach(to).widget();
    QWindow* top = source.window()->windowHandle();
    const QPoint start = source.mapTo(source.window(), source.rect().center());
    const QPoint end = target.mapTo(target.window(), target.rect().center());
    QTest::mousePress(top, Qt::LeftButton, {}, start);
    QTest::mouseMove(top, (start + end) / 2);
    QTest::mouseMove(top, end);
    QTest::mouseRelease(top, Qt::LeftButton, {}, end);
    settleEvents();
    return *this;
}

QPoint Screen::cellCentre(const QString& gridName, int row, const QString& field) {
    gridName.isEmpty() ? void(window()) : void(reach(gridName));
    GridView& view = grid(gridName);
    const QRect cell = widgetOf(view).revealCell(view.recordAt(row), view.column(field));
    if (cell.isNull())
        fail(QString("The grid shows no cell %1 in row %2").arg(field).arg(row));
    return cell.center();
}

Screen& Screen::clickHeader(const QString& gridName, const QString& field, Qt::KeyboardModifiers keys) {
    gridName.isEmpty() ? void(window()) : void(reach(gridName));
    GridView& view = grid(gridName);
    const QRect header = widgetOf(view).revealHeader(view.column(field));
    if (header.isEmpty())
        fail("The grid shows no header " + field);
    clickAt(*widgetOf(view).viewport(), {header.left() + 10, header.center().y()}, keys);
    return *this;
}

Screen& Screen::chooseFromMenu(const QString& controlName, const QString& item) {
    Control& found = reach(controlName);
    if (found.takesFocus() && found.TabStop)
        guarded([&] { found.SetFocus(); });
    QWidget& widget = *found.widget();
    expectMenuChoice(item);
    QContextMenuEvent event(QContextMenuEvent::Mouse, widget.rect().center(),
                            widget.mapToGlobal(widget.rect().center()));
    QApplication::sendEvent(&widget, &event);
    settleEvents();
    return *this;
}

Screen& Screen::close() {
    guarded([this] { form().Close(); });
    isOpen();
    settleEvents();
    return *this;
}

QImage Screen::screenshot(const QString& name) {
    QWidget& top = window();
    settleEvents();
    const QImage picture = top.grab().toImage();
    if (const QString folder = qEnvironmentVariable("KAVREL_SCREENSHOTS"); !folder.isEmpty()) {
        EXPECT_TRUE(QDir().mkpath(folder) && picture.save(folder + '/' + name + ".png"))
            << "Cannot write to " << folder;
    }
    return picture;
}

} // namespace kavrel
