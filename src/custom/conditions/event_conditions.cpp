#include "custom/conditions/event_conditions.h"

#include "core/messages/dialogs.h"
#include "forms/cards/condition_values.h"
#include "forms/library/office_mail.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

const Field* fieldOf(const QString& name, const DataSet* userRow, const DataSet& master) {
    if (userRow) {
        if (const Field* field = userRow->FindField(name))
            return field;
    }
    return master.FindField(name);
}

Value valueOf(const QString& name, const DataSet* userRow, const DataSet& master) {
    const Field* field = fieldOf(name, userRow, master);
    return field ? field->value() : Value(QString());
}

/// A constant as the field's type holds it; a Boolean is stored as "True" or "False".
Value constantFor(const Field* field, const QString& text) {
    if (!field)
        return text;
    if (field->DataType == ftBoolean)
        return text.compare("True", Qt::CaseInsensitive) == 0 || text == "1";
    if (text.isEmpty())
        return text;
    try {
        return field->parse(text);
    } catch (const Error&) {
        return text;
    }
}

} // namespace

std::vector<EventCondition> readEventConditions(int formCode) {
    std::vector<EventCondition> conditions;
    TupQuery rows("SELECT * FROM GLBEVENTCONDITION WHERE TAGNO = :QTAGNO ORDER BY ITEMNO DESC", formCode);
    for (const DataRow row : rows.rows()) {
        const QString comparison = row["CONDITION"].AsString().trimmed();
        conditions.push_back({
            .itemNo = row["ITEMNO"].AsInteger(),
            .event = row["CONEVENTTYPE"].AsString().trimmed().toUpper(),
            .field = row["CONDITIONFIELD"].AsString().trimmed(),
            .comparison = comparison.isEmpty() ? -1 : comparison.toInt(),
            .value = row["CONDITIONVALUE"].AsString(),
            .otherField = row["CONDITIONFIELD2"].AsString().trimmed(),
            .aborts = row["CONMSGTYPE"].AsString().trimmed().compare("ABORT", Qt::CaseInsensitive) == 0,
            .message = row["CONMSG"].AsString(),
            .mail = row["CONMAIL"].AsString().trimmed(),
        });
    }
    return conditions;
}

bool eventAllows(const std::vector<EventCondition>& conditions, const QString& event, const DataSet* userRow,
                 const DataSet& master) {
    bool allowed = true;
    for (const EventCondition& condition : conditions) {
        if (condition.event != event)
            continue;
        // An empty field ends the list, as the definitions below it are not meant to hold yet.
        if (condition.field.isEmpty())
            break;
        const Field* compared = fieldOf(condition.field, userRow, master);
        const Value left = valueOf(condition.field, userRow, master);
        const Value right = condition.otherField.isEmpty() ? constantFor(compared, condition.value)
                                                           : valueOf(condition.otherField, userRow, master);
        if (!CompareConditionValues(compared ? compared->DataType : ftWideString, left, right, condition.comparison))
            continue;
        if (!condition.mail.isEmpty())
            SendMailAsync({}, {}, {}, 0, condition.message, condition.message, condition.mail);
        if (condition.aborts)
            MessageAbort("Koşullu Mesaj Tanımından İşlem İptal Edildi.\r" + condition.message);
        allowed = MsgSor(condition.message);
    }
    return allowed;
}

} // namespace kavrel
