#include "platform/ui/controls/menu.h"

#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/look/theme.h"

#include <QMenu>
#include <QMenuBar>

namespace kavrel {

namespace {

/// The letter that a caption marks with "&" itself; null for none.
QChar ownMnemonic(const QString& caption) {
    for (qsizetype at = 0; at + 1 < caption.size(); ++at) {
        if (caption[at] != '&')
            continue;
        if (caption[at + 1] != '&' && caption[at + 1].isLetterOrNumber())
            return caption[at + 1].toLower();
        ++at;
    }
    return {};
}

/// A letter that every keyboard types alike: the dotted and dotless i change in case by the language.
bool plain(QChar letter) { return letter.isLetterOrNumber() && letter.unicode() < 128 && letter.toLower() != 'i'; }

/// The letters of a caption in the order in which they are offered: the first of each word, then the others; plain
/// letters before the others.
std::vector<qsizetype> candidates(const QString& caption) {
    std::vector<qsizetype> ranked[4];
    for (qsizetype at = 0; at < caption.size(); ++at) {
        if (!caption[at].isLetterOrNumber())
            continue;
        const bool initial = at == 0 || !caption[at - 1].isLetterOrNumber();
        ranked[(plain(caption[at]) ? 0 : 2) + (initial ? 0 : 1)].push_back(at);
    }
    std::vector<qsizetype> all;
    for (const auto& rank : ranked)
        all.insert(all.end(), rank.begin(), rank.end());
    return all;
}

/// The items of one level of a menu that show a caption.
std::vector<MenuItem*> shownItems(const std::vector<MenuItem*>& items) {
    std::vector<MenuItem*> shown;
    for (MenuItem* item : items) {
        if (item->Visible && item->Caption() != "-")
            shown.push_back(item);
    }
    return shown;
}

/// A caption as the toolkit shows it, with the letter at `marked` as its key letter. A caption's "&&" already stands
/// for one "&" and stays as it is; a lone "&" is doubled so that it shows too.
QString escaped(const QString& caption, qsizetype marked) {
    QString text;
    for (qsizetype at = 0; at < caption.size(); ++at) {
        if (at == marked)
            text += '&';
        if (caption[at] != '&') {
            text += caption[at];
        } else if (at + 1 < caption.size() && caption[at + 1] == '&') {
            text += "&&";
            ++at;
        } else {
            text += "&&";
        }
    }
    return text;
}

QStringList captionsOf(const std::vector<MenuItem*>& items) {
    QStringList captions;
    for (const MenuItem* item : items)
        captions << item->Caption();
    return captions;
}

} // namespace

QStringList withMnemonics(const QStringList& captions) {
    QList<QChar> taken;
    for (const QString& caption : captions) {
        if (const QChar own = ownMnemonic(caption); !own.isNull())
            taken << own;
    }
    QStringList shown;
    for (const QString& caption : captions) {
        if (!ownMnemonic(caption).isNull()) {
            shown << caption;
            continue;
        }
        qsizetype marked = -1;
        for (const qsizetype at : candidates(caption)) {
            const QChar letter = caption[at].toLower();
            if (taken.contains(letter))
                continue;
            taken << letter;
            marked = at;
            break;
        }
        shown << escaped(caption, marked);
    }
    return shown;
}

MenuItem::~MenuItem() {
    if (parent_)
        std::erase(parent_->items_, this);
    for (MenuItem* item : items_)
        item->parent_ = nullptr;
}

MenuItem& MenuItem::item(const QString& name, const QString& caption, std::function<void()> onClick) {
    auto& added = (Owner() ? *Owner() : *this).add<MenuItem>(name);
    added.Caption = caption;
    if (onClick)
        added.OnClick += std::move(onClick);
    place(added);
    return added;
}

MenuItem& MenuItem::separator(const QString& name) { return item(name, "-"); }

void MenuItem::place(MenuItem& item, int index) {
    if (item.parent_)
        std::erase(item.parent_->items_, &item);
    items_.insert(index < 0 || index > int(items_.size()) ? items_.end() : items_.begin() + index, &item);
    item.parent_ = this;
}

void MenuItem::Clear() {
    while (!items_.empty()) {
        MenuItem& item = *items_.back();
        item.Clear();
        item.Owner()->destroy(item);
    }
}

MenuItem& MenuItem::icon(const QString& name) {
    Icon = name;
    return *this;
}

MenuItem& MenuItem::shortcut(const QString& keys) {
    ShortCut = keys;
    return *this;
}

MenuItem& MenuItem::tag(int tag) {
    Tag = tag;
    return *this;
}

MenuItem& MenuItem::hidden() {
    Visible = false;
    return *this;
}

MenuItem* MenuItem::find(const QString& name) const {
    for (MenuItem* item : items_) {
        if (MenuItem* found = sameName(item->Name, name) ? item : item->find(name))
            return found;
    }
    return nullptr;
}

MenuItem& MenuItem::get(const QString& name) const {
    if (MenuItem* found = find(name))
        return *found;
    throw Error(QString("%1: '%2' menü öğesi bulunamadı.").arg(Name, name));
}

bool MenuItem::usable() const { return Visible && Enabled && (!parent_ || parent_->usable()); }

void MenuItem::Click() {
    if (AutoCheck)
        Checked = !Checked;
    OnClick(*this);
}

void MenuItem::changed() {
    // Only the top level of a menu bar is on the screen for good; all else is read when it opens.
    if (parent_ && !parent_->parent_ && Owner() && !dynamic_cast<PopupMenu*>(parent_)) {
        for (MenuBar* bar : Owner()->all<MenuBar>())
            bar->refresh();
    }
}

void MenuItem::fill(QMenu& menu, const std::function<void(MenuItem&)>& chosen) const {
    const std::vector<MenuItem*> shown = shownItems(items_);
    const QStringList captions = withMnemonics(captionsOf(shown));
    for (MenuItem* item : items_) {
        if (!item->Visible)
            continue;
        if (item->Caption() == "-") {
            menu.addSeparator();
            continue;
        }
        const QString caption = captions[std::ranges::find(shown, item) - shown.begin()];
        QAction* action = nullptr;
        if (item->items_.empty()) {
            action = menu.addAction(caption + (item->ShortCut->isEmpty() ? "" : '\t' + item->ShortCut()));
            QObject::connect(action, &QAction::triggered, [chosen, watched = Watched(item)] {
                if (watched)
                    chosen(*watched);
            });
        } else {
            QMenu* submenu = menu.addMenu(caption);
            item->fill(*submenu, chosen);
            action = submenu->menuAction();
            action->setVisible(!submenu->isEmpty());
        }
        action->setIcon(themeIcon(item->Icon));
        action->setEnabled(item->Enabled);
        action->setCheckable(item->Checked || item->AutoCheck);
        action->setChecked(item->Checked);
    }
}

void PopupMenu::Popup(Control& on, const QPoint& at) {
    PopupComponent = &on;
    const QWidget* widget = on.existingWidget();
    const QPoint point = at.isNull() && widget ? widget->mapToGlobal(QPoint(0, widget->height())) : at;
    OnPopup(*this);
    if (MenuItem* item = dialogs().chooseFromMenu(*this, point))
        item->Click();
}

void MenuBar::setMenu(MenuItem& menu) {
    menu_ = &menu;
    refresh();
}

QWidget* MenuBar::createWidget() { return new QMenuBar; }

void MenuBar::updateWidget() {
    Control::updateWidget();
    auto& bar = *static_cast<QMenuBar*>(existingWidget());
    bar.clear();
    for (QMenu* old : bar.findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        old->deleteLater();
    if (!menu_)
        return;

    const auto run = [](MenuItem& item) {
        later([watched = Watched(&item)] {
            if (watched)
                watched->Click();
        });
    };
    const std::vector<MenuItem*> shown = shownItems(menu_->Items());
    const QStringList captions = withMnemonics(captionsOf(shown));
    for (std::size_t index = 0; index < shown.size(); ++index) {
        MenuItem* top = shown[index];
        const Watched<MenuItem> watched(top);
        if (top->Items().empty()) {
            bar.addAction(captions[qsizetype(index)], [=] { watched ? run(*watched) : void(); })
                ->setEnabled(top->Enabled);
            continue;
        }
        QMenu* menu = bar.addMenu(captions[qsizetype(index)]);
        menu->setEnabled(top->Enabled);
        QObject::connect(menu, &QMenu::aboutToShow, [=] {
            menu->clear();
            qDeleteAll(menu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
            if (watched)
                watched->fill(*menu, run);
        });
    }
}

} // namespace kavrel
