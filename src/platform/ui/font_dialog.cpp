#include "platform/ui/font_dialog.h"

#include <QApplication>
#include <QFontDialog>

namespace kavrel {
namespace {

FontChoice& replacement() {
    static FontChoice instead;
    return instead;
}

} // namespace

std::optional<QFont> chooseFont(const QFont& current) {
    if (replacement())
        return replacement()(current);
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, current, QApplication::activeWindow());
    return chosen ? std::optional(font) : std::nullopt;
}

void setFontChoice(FontChoice instead) { replacement() = std::move(instead); }

} // namespace kavrel
