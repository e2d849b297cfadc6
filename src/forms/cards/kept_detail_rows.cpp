#include "forms/cards/kept_detail_rows.h"

#include "core/session/connection.h"

#include <QHash>
#include <algorithm>
#include <set>

namespace kavrel {
namespace {

/// A subquery may not be ordered, nor hold more than one statement.
bool scanAskableInside(const QString& text) {
    const QStringView statement = QStringView(text).trimmed();
    if (!statement.startsWith(u"SELECT", Qt::CaseInsensitive) ||
        (statement.size() > 6 && statement[6].isLetterOrNumber()) || text.contains(u';'))
        return false;
    for (qsizetype at = text.indexOf(u"ORDER", 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(u"ORDER", at + 5, Qt::CaseInsensitive)) {
        const QStringView rest = QStringView(text).mid(at + 5);
        if (!rest.isEmpty() && rest.front().isSpace() && rest.trimmed().startsWith(u"BY", Qt::CaseInsensitive))
            return false;
    }
    return true;
}

/// A form's details keep their texts, and each reading of the record asks about them again. Texts that are made
/// anew for each record would only fill the memory, so the verdicts start again now and then.
bool askableInside(const QString& text) {
    constexpr qsizetype kept = 1000;
    thread_local QHash<QString, bool> verdicts;
    if (const auto known = verdicts.constFind(text); known != verdicts.cend())
        return *known;
    if (verdicts.size() >= kept)
        verdicts.clear();
    return *verdicts.insert(text, scanAskableInside(text));
}

/// Whether the detail's reading under these values is known to find nothing, such as one under the key of a record that
/// is not stored yet: it has no rows to ask about.
bool readsNothing(TupQuery& query, const std::vector<std::pair<QString, Value>>& parameters) {
    if (&query.connection() != &db() ||
        std::ranges::none_of(parameters, [](const auto& parameter) { return parameter.second.isNull(); }))
        return false;
    Values values;
    for (const auto& [name, value] : parameters)
        values.push_back(value);
    return db().columnsOfNothing(query.SQL, values).has_value();
}

Values parametersOf(TupQuery& query) {
    Values values;
    for (const QString& name : query.ParamNames())
        values.push_back(query.ParamByName(name));
    return values;
}

/// The question about these queries. It is the same at each reading of a form's record, and is kept for the next.
const QString& questionAbout(const std::vector<TupQuery*>& asked) {
    thread_local std::vector<QString> texts;
    thread_local QString question;
    if (std::ranges::equal(asked, texts, [](const TupQuery* query, const QString& text) { return query->SQL == text; }))
        return question;
    texts.clear();
    QStringList asks;
    for (const TupQuery* query : asked) {
        // A comment at the end of the text must not take the parenthesis with it.
        asks << QString("SELECT %1 N WHERE EXISTS (%2\n)").arg(texts.size()).arg(query->SQL);
        texts.push_back(query->SQL);
    }
    question = asks.join(" UNION ALL ");
    return question;
}

} // namespace

KeptDetailRows::KeptDetailRows(std::vector<TupQuery*> kept, bool readsChanged) {
    for (TupQuery* query : kept) {
        queries.emplace_back(query, readsChanged ? std::optional(parametersOf(*query)) : std::nullopt);
        query->KeepsRowsWithMaster = true;
    }
}

KeptDetailRows::~KeptDetailRows() { release(); }

void KeptDetailRows::release() {
    for (const auto& [query, before] : queries)
        query->KeepsRowsWithMaster = false;
}

void KeptDetailRows::readChanged() {
    release();
    for (const auto& [query, before] : std::exchange(queries, {})) {
        if (!before || parametersOf(*query) != *before)
            query->Requery();
    }
}

KeptDetailRows::Asking KeptDetailRows::asking(const ValueOf& valueOf) const {
    // Queries that share a parameter's name must share its value, since the statement gives the name one. The
    // statement's parameters appear part by part, each part's in its own order, and so take their values.
    Asking asking;
    // The names given a value so far, in capitals, in the order of their values.
    QStringList names;
    std::vector<std::pair<QString, Value>> own;
    for (const auto& [query, before] : queries) {
        if (!query->Active())
            continue;
        own.clear();
        bool agrees = &query->connection() == &db() && askableInside(query->SQL);
        for (const QString& name : query->ParamNames()) {
            own.emplace_back(name.isUpper() ? name : name.toUpper(), valueOf(*query, name));
            if (const qsizetype known = names.indexOf(own.back().first);
                known >= 0 && asking.parameters[size_t(known)] != own.back().second)
                agrees = false;
        }
        if (readsNothing(*query, own))
            continue;
        if (!agrees) {
            asking.toRead.insert(query);
            continue;
        }
        for (auto& [key, value] : own) {
            if (!names.contains(key)) {
                names << key;
                asking.parameters.push_back(std::move(value));
            }
        }
        asking.asked.push_back(query);
    }
    // The details that are read whatever the answer go to the server with the question.
    if (!asking.asked.empty()) {
        asking.text = questionAbout(asking.asked);
        asking.readings.emplace_back(asking.text, asking.parameters);
    }
    for (const auto& [query, before] : queries) {
        if (asking.toRead.contains(query) && &query->connection() == &db()) {
            Values own;
            for (const QString& name : query->ParamNames())
                own.push_back(valueOf(*query, name));
            asking.readings.emplace_back(query->SQL, std::move(own));
        }
    }
    return asking;
}

std::vector<sql::Connection::Batch> KeptDetailRows::readingsWithValuesOf(const DataSet& master) const {
    return asking([&](TupQuery& query, const QString& name) {
               const Field* field = master.FindField(name);
               return field ? field->value() : query.ParamByName(name);
           })
        .readings;
}

void KeptDetailRows::readThoseWithRows(const std::vector<sql::Connection::Batch>& alongside) {
    release();
    Asking asked = asking([](TupQuery& query, const QString& name) { return query.ParamByName(name); });
    const auto kept = std::exchange(queries, {});
    std::vector<sql::Connection::Batch> readings = std::move(asked.readings);
    if (!readings.empty())
        readings.insert(readings.end(), alongside.begin(), alongside.end());
    if (readings.size() > 1)
        db().readAhead(readings);
    if (!asked.asked.empty()) {
        const sql::Outcome found = db().run(asked.text, asked.parameters);
        for (const Values& row : found.results.at(0).rows)
            asked.toRead.insert(asked.asked.at(static_cast<size_t>(row.at(0).toInt())));
    }
    for (const auto& [query, before] : kept) {
        if (asked.toRead.contains(query))
            query->Requery();
    }
}

} // namespace kavrel
