#include "core/lookups/value_lists.h"

#include "core/data/conditions.h"
#include "core/data/select_text.h"
#include "core/lookups/definitions.h"
#include "core/lookups/special_codes.h"
#include "core/messages/captions.h"
#include "core/messages/translation.h"
#include "core/screens/dispatcher.h"
#include "core/screens/screen_roles.h"
#include "core/session/session.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

/// The icons that a definition's `imgname` gives to its rows, in their order.
QStringList iconsOf(const QString& imageList) {
    return sameName(imageList, "IMGSTATUS") ? QStringList{"check", "lock", "cancel"} : QStringList();
}

QStringList conditionsOf(const LookupDefinition& definition) {
    const QString& name = definition.name;
    QStringList conditions;
    if (name == "DEPOTID" || name == "PWORKSTATIONID")
        conditions << GetAcilisSorgusu("VE_" + name.chopped(2));
    if (definition.perCompany())
        conditions << CompanyCond();
    if (definition.perPeriod())
        conditions << PeriodInCond();
    for (const QString& line : ComboSQLFilter) {
        if (line.section(';', 0, 0) == name)
            conditions << line.section(';', 1, 1);
    }
    if (name == "CPERIODID") {
        conditions << QString("COMPANYID IN (SELECT A.COMPANYID FROM COMPANY A, AUTUSERSPERIOD B WHERE %1"
                              " AND A.COMPANYID = B.ACCCOMPANYID AND B.USERID = %2)")
                          .arg(AliasCompanyCond("B"))
                          .arg(session().UserId);
    }
    return conditions;
}

QString withTranslatedTypes(QString statement) {
    if (session().LangId == LangTurkish)
        return statement;
    const QString plain = "DESCRIPTION FROM VE_UPSYSSPECTYPE";
    const QString translated = QString("ISNULL((SELECT TOP 1 NULLIF(%1, '') FROM LANGUAGEFILE"
                                       " WHERE TURKCE = VE_UPSYSSPECTYPE.DESCRIPTION), VE_UPSYSSPECTYPE.DESCRIPTION) ")
                                   .arg(GetLanguageColumn());
    const qsizetype position = statement.indexOf(plain);
    return position < 0 ? statement : statement.insert(position, translated);
}

QString withOrigin(const QString& statement, const Field* field) {
    const QString origin = field ? originCondition(*field) : QString();
    if (origin.isEmpty() || !statement.contains("WHERE"))
        return statement;
    SelectText select(statement);
    select.addCondition(origin);
    return select.text();
}

/// The column whose text stands for a value: the one that the field asks for, else the second.
const Field& shownColumn(DataSet& rows, const Field* field) {
    const std::vector<Field*>& columns = rows.Fields();
    const bool asksForColumn =
        field && !field->LookupResultField.isEmpty() && field->LookupResultField != field->LookupKeyFields;
    if (asksForColumn && &rows[field->LookupResultField] != columns.front())
        return rows[field->LookupResultField];
    return *columns[columns.size() > 1 ? 1 : 0];
}

ChoiceItems readRows(const Field* field, const QString& statement) {
    TupQuery rows(statement);
    const Field& stored = *rows.Fields().front();
    const Field& shown = shownColumn(rows, field);
    ChoiceItems items;
    for (rows.First(); !rows.Eof(); rows.Next())
        items.push_back({stored.value(), shown.AsString()});
    return items;
}

void recordForTranslators(const ChoiceItems& items, const Field* field) {
    if (!session().RunLang || session().LangId != LangTurkish || !field)
        return;
    int row = 0;
    for (const ChoiceItem& item : items)
        TranslateText(item.description, "TfrmFinansLib", dispatcher().OnExecuteFormTag, ++row, field->FieldName());
}

/// Gives every screen the captions of its fields, and a form that is no data form its choices.
class LookupCatalog final : public FieldCatalog {
    QString caption(const QString& fieldName) override { return db().isOpen() ? findFieldTitle(fieldName) : QString(); }

    ChoiceItems choices(Field& field) override {
        // A data form sets its lookups up itself, once its fields are all declared.
        if (!db().isOpen() || screenOf<DataScreen>(field.dataSet()))
            return {};
        const QString statement = ComboSorgusuHazirla(field).SQL;
        return statement.isEmpty() ? ChoiceItems() : readComboValues(&field, statement);
    }
};

[[maybe_unused]] const auto& catalog = fieldCatalog.connect<LookupCatalog>();

} // namespace

ValueListSource ComboSorgusuHazirla(const Field& Fld) {
    const QString specialCodes = specialCodeStatement(Fld);
    return specialCodes.isEmpty() ? ComboSorgusuHazirla(lookupDefinition(Fld)) : ValueListSource{specialCodes, "CB"};
}

ValueListSource ComboSorgusuHazirla(const LookupDefinition& definition) {
    if (definition.sql.isEmpty())
        return {};
    SelectText select(definition.sql);
    select.addCondition(allOf(conditionsOf(definition)) + ' ' + definition.orderText);
    return {select.text(), definition.gridcolumntype};
}

ChoiceItems readComboValues(const Field* Fld, const QString& SQL) {
    ChoiceItems items = readRows(Fld, withTranslatedTypes(withOrigin(SQL, Fld)));
    recordForTranslators(items, Fld);
    const QStringList icons = iconsOf(Fld ? lookupDefinition(*Fld).imgname : QString());
    for (size_t row = 0; row < items.size(); ++row)
        items[row].icon = icons.value(static_cast<qsizetype>(row));
    items.insert(items.begin(), {Fld && Fld->isNumber() ? Value(0) : Null, {}});
    return items;
}

void LoadComboValues(EditProperties& Sender, const Field* Fld, const QString& SQL) {
    Sender.setItems(readComboValues(Fld, SQL));
}

void LoadComboValuesDefault(EditProperties& Sender, const Field* Fld, const QString& SQL) {
    Sender.setItems(readRows(Fld, SQL));
}

void FillSpecTypeCombo(EditProperties& Sender, const std::vector<int>& groupIds) {
    if (groupIds.empty())
        return;
    QStringList groups;
    for (const int id : groupIds)
        groups << QString::number(id);
    const QString text = session().LangId == LangTurkish ? "DESCRIPTION" : "LANGDESC";
    ChoiceItems items = readRows(
        nullptr,
        QString("SELECT UPSYSSPECTYPEID, %1 FROM VE_UPSYSSPECTYPE WHERE GROUPID IN (%2) ORDER BY UPSYSSPECTYPEID")
            .arg(text, groups.join(',')));
    items.insert(items.begin(), {0, {}});
    Sender.setItems(std::move(items));
}

QString QuotedList(const QStringList& texts) {
    QStringList literals;
    for (const QString& text : texts)
        literals << QuoteStr(text);
    return literals.join(',');
}

} // namespace kavrel
