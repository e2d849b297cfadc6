#include "core/data/kept_select.h"

#include "platform/data/database.h"

namespace kavrel {

KeptSelect::KeptSelect(QStringList tables, QString select) : tables(std::move(tables)), select(std::move(select)) {}

const sql::Result& KeptSelect::rows(const Values& parameters) {
    // Taken before reading, so that a change that comes with the answer drops it the next time.
    const quint64 mark = db().rowsChangeMark(tables);
    QString key;
    for (const Value& value : parameters)
        key += (value.isNull() ? QString(QChar(0x1e)) : value.toString()) + QChar(0x1f);
    Answer& answer = answers[key];
    if (mark == 0 || answer.mark != mark) {
        answer.mark = 0;
        sql::Outcome outcome = db().run(select, parameters);
        answer.result = outcome.results.empty() ? sql::Result{} : std::move(outcome.results.front());
        answer.mark = mark;
    }
    return answer.result;
}

} // namespace kavrel
