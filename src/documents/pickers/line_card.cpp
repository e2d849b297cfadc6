#include "documents/pickers/line_card.h"

#include "platform/data/dataset.h"

namespace kavrel {

void takeOverLineCard(DataSet& line, const DataSet& source) {
    if (!line.editing())
        return;
    const auto id = [](const DataSet& data, const QString& name) {
        return data.has(name) ? data[name].AsInteger() : 0;
    };
    QString card;
    int cardId = 0;
    for (const auto& [kind, least] : {std::pair{"STOCK", 1}, {"EXPREV", 1}, {"FIXTURE", 1}}) {
        const QString key = QString(kind) + "ID";
        if (id(source, key) >= least && line.has(key)) {
            card = kind;
            cardId = id(source, key);
            if (line[key].AsInteger() != cardId)
                line[key] = cardId;
        }
    }
    if (line.has("CARDID")) {
        if (line["CARDID"].AsInteger() != cardId)
            line["CARDID"] = cardId;
        for (const char* part : {"NO", "NAME"}) {
            const QString own = "CARD" + QString(part), named = card + part;
            const QString text = !card.isEmpty() && line.has(named) ? line[named].AsString() : QString();
            if (line.has(own) && line[own].AsString() != text)
                line[own] = text;
        }
    }
    if (line.has("ACTIONCODE") && line["ACTIONCODE"].AsString().isEmpty())
        line["ACTIONCODE"] = "STOCK";
}

QString cardKindOf(const DataSet& source) {
    if (source.has("ACTIONCODE") && !source["ACTIONCODE"].AsString().trimmed().isEmpty())
        return source["ACTIONCODE"].AsString();
    for (const char* kind : {"STOCK", "FIXTURE", "EXPREV"})
        if (const QString key = QString(kind) + "ID"; source.has(key) && source[key].AsInteger() > 0)
            return kind;
    return "STOCK";
}

} // namespace kavrel
