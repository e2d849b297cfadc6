// Whoever writes a document, each of its lines is stored with the kind of its card, as its screen stores it.

#include "documents/items/line_card_kinds.h"

#include "documents/saving/kind_rules.h"
#include "platform/data/dataset.h"

namespace kavrel {

QString cardKindOfLine(const DataSet& lines, int row) {
    if (lines.has("ACTIONCODE"))
        if (const QString named = lines.valueAt(row, lines["ACTIONCODE"]).toString().trimmed(); !named.isEmpty())
            return named;
    for (const char* kind : {"STOCK", "EXPREV", "FIXTURE"})
        if (const QString key = QString(kind) + "ID"; lines.has(key) && lines.valueAt(row, lines[key]).toInt() > 0)
            return kind;
    return "STOCK";
}

namespace {

void nameLineCardKinds(const DocumentInSave& document) {
    DataSet& lines = document.lines;
    if (!lines.has("ACTIONCODE"))
        return;
    lines.forEach([&] {
        if (!lines["ACTIONCODE"].AsString().trimmed().isEmpty())
            return;
        const QString kind = cardKindOfLine(lines, lines.currentRow());
        lines.Edit();
        lines["ACTIONCODE"] = kind;
        lines.Post();
    });
}

const KindRulesRegistration lineCardKinds{{.complete = nameLineCardKinds}};

} // namespace
} // namespace kavrel
