#include "core/lookups/definitions.h"

#include "core/data/conditions.h"
#include "core/data/select_text.h"
#include "core/lookups/lookup_ports.h"
#include "core/screens/form_codes.h"
#include "core/session/session.h"
#include "platform/data/query.h"

#include <QHash>
#include <QRegularExpression>

namespace kavrel {
namespace {

constexpr struct Member {
    const char* name;
    const char* column;
    QString LookupDefinition::*value;
} members[] = {
    {"sql", "COMBOSQL", &LookupDefinition::sql},
    {"formname", "COMBOFORMNAME", &LookupDefinition::formname},
    {"formparam", "COMBOFORMPARAM", &LookupDefinition::formparam},
    {"tablename", "TABLENAME", &LookupDefinition::tablename},
    {"gridcolumntype", "GRIDCOLUMNTYPE", &LookupDefinition::gridcolumntype},
    {"baglialanlar", "BAGLIALANLAR", &LookupDefinition::baglialanlar},
    {"returnfield", "RETURNFIELDNAME", &LookupDefinition::returnfield},
    {"companyselect", "COMPANYSELECT", &LookupDefinition::companyselect},
    {"periodselect", "PERIODSELECT", &LookupDefinition::periodselect},
    {"orderText", "ORDERTEXT", &LookupDefinition::orderText},
    {"imgname", "IMGNAME", &LookupDefinition::imgname},
};

/// The card forms whose opening search also narrows the lookups into their view.
constexpr struct {
    const char* view;
    int formCode;
} cardViews[] = {
    {"VE_ACT", formcode::AccountCard},     {"VE_STOCK", formcode::StockCard},
    {"VE_FIXTURE", formcode::FixtureCard}, {"VE_CASH", formcode::CashCard},
    {"VE_BANK", formcode::BankCard},       {"VE_EXPREV", formcode::IncomeExpenseCard},
    {"VE_DEPOT", formcode::DepotCard},     {"VE_PWORKSTATION", formcode::WorkstationCard},
    {"VE_ACC", formcode::ChartOfAccounts},
};

/// By name in capitals.
QHash<QString, LookupDefinition> upFieldProperties;
/// By card form and by whether searches that are not for lookups were passed over.
QHash<std::pair<int, bool>, QString> openingConditions;

void addUnlessKnown(const LookupDefinition& definition) {
    if (!upFieldProperties.contains(definition.name.toUpper()))
        upFieldProperties.insert(definition.name.toUpper(), definition);
}

const Member* memberNamed(const QString& name) {
    const auto found = std::ranges::find_if(members, [&](const Member& member) { return sameName(name, member.name); });
    return found == std::end(members) ? nullptr : found;
}

QString firstFilled(std::initializer_list<QString> texts) {
    const auto found = std::ranges::find_if_not(texts, &QString::isEmpty);
    return found == texts.end() ? QString() : *found;
}

QString readOpeningCondition(const QString& view, int formCode, bool onlyForLookups) {
    TupQuery criteria(R"(
        SELECT A.STARTNEWREC, B.ALANADI, B.KRITER ALANKRITER, B.DEGERI1 ALANDEGER, B.DEGERI2 ALANDEGER2,
               B.DATATIPI DATATYPE
        FROM MASTERQUERY A LEFT OUTER JOIN MASTERQUERYITEM B ON A.MASTERQUERYID = B.MASTERQUERYID
        WHERE A.STARTRUN = 1 AND A.COMPANYID = :CI AND A.FORMNAME = :FORMNAME AND A.USERID = :UI)" +
                          QString(onlyForLookups ? " AND ISNULL(A.NOTRUNCARD, 0) = 0" : ""),
                      session().CompanyId, QString::number(formCode), session().UserId);
    if (criteria.IsEmpty())
        return {};
    TupQuery columns("SELECT * FROM " + view + " WHERE 0 = 1");
    return allOf({savedSearches->SorguHazirla(criteria, columns)});
}

QString withRowValues(const QString& pattern, const DataSet& row) {
    static const QRegularExpression reference(R"(:(\w+))");
    QString filled;
    qsizetype copied = 0;
    for (const QRegularExpressionMatch& match : reference.globalMatch(pattern)) {
        const Field* field = row.FindField(match.captured(1));
        if (!field)
            continue;
        filled += pattern.mid(copied, match.capturedStart() - copied) + QuoteStr(field->AsString());
        copied = match.capturedEnd();
    }
    return filled + pattern.mid(copied);
}

} // namespace

void LoadCombo() {
    TupQuery rows("SELECT * FROM COMBO ORDER BY COMBOID");
    upFieldProperties.clear();
    for (const DataSet& row : rows) {
        LookupDefinition definition;
        definition.name = row["COMBONAME"].AsString().trimmed();
        for (const Member& member : members)
            definition.*member.value = row[member.column].AsString().trimmed();
        definition.returnfield = firstFilled({definition.returnfield, definition.name});
        addUnlessKnown(definition);
    }
    forgetOpeningConditions();
}

LookupDefinition lookupDefinition(const QString& name) {
    return name.isEmpty() ? LookupDefinition() : upFieldProperties.value(name.toUpper());
}

LookupDefinition lookupDefinition(const Field& field) { return lookupDefinition(GetKeyFieldName(field)); }

void AddComboField(const QString& fn, const QString& SQL, const QString& columntype) {
    LookupDefinition definition;
    definition.name = fn;
    definition.sql = SQL.trimmed();
    definition.gridcolumntype = columntype.trimmed();
    definition.companyselect = "E";
    addUnlessKnown(definition);
}

QString readFieldPropValue(const QString& FieldName, const QString& propname) {
    const Member* member = memberNamed(propname);
    return member ? lookupDefinition(FieldName).*member->value : QString();
}

void ChangeComboValue(const QString& FieldName, const QString& prop, const QString& line) {
    const auto definition = upFieldProperties.find(FieldName.toUpper());
    const Member* member = memberNamed(prop.section('=', 0, 0));
    if (definition != upFieldProperties.end() && member && sameName((*definition).*member->value, prop.section('=', 1)))
        (*definition).*member->value = line.section('=', 1);
}

LookupDefinition readFieldProperties(const Field& field) {
    const LookupDefinition own = lookupDefinition(field.FieldName());
    return own.exists() ? own : lookupDefinition(field.LookupKeyFields);
}

QString GetKeyFieldName(const Field& Fld) { return firstFilled({Fld.LookupKeyFields, Fld.KeyFields, Fld.FieldName()}); }

QString GetResultFieldName(const Field& Fld) {
    if (Fld.KeyFields.isEmpty())
        return firstFilled({Fld.LookupResultField, Fld.LookupKeyFields, Fld.FieldName()});
    const Field* key = Fld.dataSet().FindField(Fld.KeyFields);
    return key ? key->LookupResultField : QString();
}

Field& keyFieldOf(Field& field) {
    Field* key = field.KeyFields.isEmpty() ? nullptr : field.dataSet().FindField(field.KeyFields);
    return key ? *key : field;
}

QString GetAcilisSorgusu(const QString& VTableName, bool VNotRunCard) {
    for (const auto& card : cardViews) {
        if (!sameName(VTableName, card.view))
            continue;
        const std::pair key(card.formCode, VNotRunCard);
        if (!openingConditions.contains(key))
            openingConditions.insert(key, readOpeningCondition(card.view, card.formCode, VNotRunCard));
        return openingConditions.value(key);
    }
    return {};
}

void forgetOpeningConditions() { openingConditions.clear(); }

QString originCondition(const Field& field) {
    if (field.Origin == field.FieldName() || field.Origin == "True")
        return {};
    return withRowValues(field.Origin, field.dataSet());
}

QString GetOriginWhere(const Field& VField) {
    const DataSet& row = VField.dataSet();
    if (!sameName(VField.FieldName(), "GRADENAME") || !row.has("STOCKID"))
        return originCondition(VField);
    return allOf(
        {originCondition(VField), QString("GRADEID IN (SELECT GRADEID FROM STOCKGRADE WHERE %1 AND STOCKID = %2)")
                                      .arg(CompanyCond())
                                      .arg(row["STOCKID"].AsInteger())});
}

QString GetComboValue(const QString& definitionName, const QString& keyColumn, const QString& resultColumn,
                      const Value& key) {
    const LookupDefinition definition = lookupDefinition(definitionName);
    if (!definition.exists())
        return {};
    const bool readsTable = definition.sql.isEmpty();
    SelectText select(readsTable ? "SELECT " + resultColumn + " FROM " + definition.tablename : definition.sql);
    if (readsTable && (definition.perPeriod() || definition.perCompany()))
        select.addCondition(definition.perPeriod() ? CompanyPeriodCond() : CompanyCond());
    select.addCondition(keyColumn + " = :QP1");
    try {
        return TupQuery(select.text(), key)[resultColumn].AsString();
    } catch (const Error&) {
        return {};
    }
}

} // namespace kavrel
