#include "platform/ui/keys.h"

#include <QHash>
#include <QKeySequence>

namespace kavrel {
namespace {

struct KeyName {
    int key;
    const char* name;
};

/// The keys that shortcut lists name otherwise than Qt does.
constexpr KeyName keyNames[] = {
    {Qt::Key_Return, "Enter"}, {Qt::Key_Backspace, "BkSp"}, {Qt::Key_PageDown, "PgDn"},
    {Qt::Key_PageUp, "PgUp"},  {Qt::Key_Insert, "Ins"},     {Qt::Key_Delete, "Del"},
};

constexpr KeyName modifierNames[] = {
    {Qt::ShiftModifier, "Shift+"}, {Qt::ControlModifier, "Ctrl+"}, {Qt::AltModifier, "Alt+"}};

int keyNamed(const QString& name) {
    for (const KeyName& entry : keyNames) {
        if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return entry.key;
    }
    const QKeySequence sequence(name, QKeySequence::PortableText);
    return sequence.isEmpty() || sequence[0].key() == Qt::Key_unknown ? 0 : sequence[0].key();
}

} // namespace

QString KeyEvent::shortcut() const {
    if (Key == 0 || (Key >= Qt::Key_Shift && Key <= Qt::Key_Alt))
        return {};
    QString text;
    for (const KeyName& modifier : modifierNames) {
        if (Shift.testFlag(Qt::KeyboardModifier(modifier.key)))
            text += modifier.name;
    }
    for (const KeyName& entry : keyNames) {
        if (entry.key == Key)
            return text + entry.name;
    }
    return text + QKeySequence(Key).toString(QKeySequence::PortableText);
}

bool KeyEvent::is(const QString& shortcutText) const {
    if (Key == 0 || shortcutText.isEmpty())
        return false;
    const KeyEvent other = fromShortcut(shortcutText);
    return Key == other.Key && Shift == other.Shift;
}

KeyEvent KeyEvent::fromShortcut(const QString& shortcutText) {
    // A key press is compared with the shortcut texts of the commands one after another, at every press: each text is
    // read once.
    struct Read {
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    constexpr qsizetype mostRead = 512;
    thread_local QHash<QString, Read> read;
    KeyEvent event;
    if (const auto known = read.constFind(shortcutText); known != read.constEnd()) {
        event.Key = known->key;
        event.Shift = known->modifiers;
        return event;
    }
    QString name = shortcutText.trimmed();
    for (const KeyName& modifier : modifierNames) {
        if (name.contains(modifier.name, Qt::CaseInsensitive)) {
            name.remove(modifier.name, Qt::CaseInsensitive);
            event.Shift |= Qt::KeyboardModifier(modifier.key);
        }
    }
    event.Key = keyNamed(name);
    if (read.size() >= mostRead)
        read.clear();
    read.insert(shortcutText, {event.Key, event.Shift});
    return event;
}

} // namespace kavrel
