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

#include <QRegularExpression>

#include <map>
#include <set>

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

bool asksForColumn(const Field& field) {
    return !field.LookupResultField.isEmpty() && field.LookupResultField != field.LookupKeyFields;
}

/// The column whose text stands for a value: the one that the field asks for, else the second.
const Field& shownColumn(DataSet& rows, const Field* field) {
    const std::vector<Field*>& columns = rows.Fields();
    if (field && asksForColumn(*field) && &rows[field->LookupResultField] != columns.front())
        return rows[field->LookupResultField];
    return *columns[columns.size() > 1 ? 1 : 0];
}

/// Rows read over tables whose triggers announce their changes (announced_definitions.sql), kept by their statement
/// while the rows of those tables stay as they were; a change by any workstation, or a write or rollback of this one,
/// has them read again. Bounded, and each thread keeps its own.
template <class Rows>
class KeptRows {
public:
    const Rows& rows(const QString& key, const QStringList& tables, const std::function<Rows()>& read) {
        // Taken before reading, so that a change that comes with the answer drops it the next time.
        const quint64 mark = db().rowsChangeMark(tables);
        if (const auto found = kept.constFind(key); mark != 0 && found != kept.cend() && found->mark == mark)
            return found->rows;
        if (kept.size() >= mostKept)
            kept.clear();
        Answer& answer = kept[key];
        answer.mark = 0;
        answer.rows = read();
        answer.mark = mark;
        return answer.rows;
    }

private:
    static constexpr qsizetype mostKept = 500;
    struct Answer {
        quint64 mark = 0;
        Rows rows;
    };
    QHash<QString, Answer> kept;
};

/// The tables of lists that are kept when a list reads one of them alone, with no more than a plain condition.
const QStringList announcedListTables{"GLBCURR", "GLBSPECDEF", "UPSYSSPECTYPE"};

/// The table of a statement that reads one of `announcedListTables` and nothing else: no join, union, subquery,
/// function, view, variable, parameter or value of the session or the clock.
QString announcedTableOf(const QString& statement) {
    static const QRegularExpression plainList(
        R"(^SELECT\s[^()@:]*?\sFROM\s+(\w+)(?:\s+WHERE\s[^()@:]*?)?(?:\s+ORDER BY\s[^()@:]*)?$)",
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression more(
        R"(\b(?:FROM|JOIN|APPLY|UNION|EXCEPT|INTERSECT|CURRENT_\w*|SESSION_USER|SYSTEM_USER|USER)\b)",
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = plainList.match(statement.trimmed());
    if (!match.hasMatch() || statement.count(more) != 1)
        return {};
    const QString table = match.captured(1).toUpper();
    return announcedListTables.contains(table) ? table : QString();
}

/// The lists of a held batch by their statements, with the rows of those that were read.
struct HeldBatch {
    std::map<QString, ChoicePart> parts;
    std::map<QString, ChoiceItems> rows;
    std::set<QString> readFamilies;
};

/// The innermost batch is the one that lists are taken from.
std::vector<HeldBatch> heldBatches;

/// A list of system types as the lookups of type_lists define it: of some groups, or of some types among them.
std::optional<ChoicePart> typeListPart(const QString& statement) {
    static const QRegularExpression typeList(
        R"(^SELECT UPSYSSPECTYPEID, DESCRIPTION\s+(FROM VE_UPSYSSPECTYPE\s+WHERE )"
        R"(GROUPID ?(?:= ?\d+|IN \([\d, ]+\))(?: AND UPSYSSPECTYPEID IN \([\d, ]+\))?))"
        R"(\s+ORDER BY (?:UPSYSSPECTYPEID|1)$)");
    const QRegularExpressionMatch match = typeList.match(statement);
    if (!match.hasMatch())
        return {};
    QStringList tables{"UPSYSSPECTYPE"};
    if (statement.contains("LANGUAGEFILE"))
        tables << "LANGUAGEFILE";
    return ChoicePart{"system types", "UPSYSSPECTYPEID, DESCRIPTION " + match.captured(1), "UPSYSSPECTYPEID", tables};
}

/// The text that `readComboValues` reads for the field, with its part; none when the list is read alone.
std::optional<std::pair<QString, ChoicePart>> batchedListOf(const Field& field) {
    if (std::optional<ChoicePart> codes = specialCodePart(field))
        return std::pair{specialCodeStatement(field), *codes};
    const LookupDefinition definition = lookupDefinition(field);
    if (!definition.sql.contains("VE_UPSYSSPECTYPE"))
        return {};
    const QString statement = withTranslatedTypes(ComboSorgusuHazirla(definition).ordered());
    if (std::optional<ChoicePart> types = typeListPart(statement))
        return std::pair{statement, *types};
    return {};
}

/// Reads the lists of one family with one statement, each a part of a UNION with its own number.
void readFamily(HeldBatch& batch, const QString& family) {
    batch.readFamilies.insert(family);
    std::vector<QString> statements;
    QStringList parts, tables;
    QString order;
    for (const auto& [statement, part] : batch.parts) {
        if (part.family != family)
            continue;
        parts << QString("SELECT %1 LISTNO, %2").arg(statements.size()).arg(part.select);
        order = part.order;
        for (const QString& table : part.tables)
            if (!tables.contains(table))
                tables << table;
        statements.push_back(statement);
    }
    const QString statement = parts.join(" UNION ALL ") + " ORDER BY LISTNO, " + order;
    thread_local KeptRows<std::vector<ChoiceItems>> keptFamilies;
    const std::vector<ChoiceItems>& lists = keptFamilies.rows(statement, tables, [&] {
        std::vector<ChoiceItems> read(statements.size());
        TupQuery rows(statement);
        const Field& number = *rows.Fields()[0];
        const Field& stored = *rows.Fields()[1];
        const Field& shown = *rows.Fields()[2];
        for (rows.First(); !rows.Eof(); rows.Next())
            read[static_cast<size_t>(number.AsInteger())].push_back({stored.value(), shown.AsString()});
        return read;
    });
    for (size_t list = 0; list < statements.size(); ++list)
        if (!lists[list].empty())
            batch.rows[statements[list]] = lists[list];
}

std::optional<ChoiceItems> takeBatched(const QString& statement) {
    if (heldBatches.empty())
        return {};
    HeldBatch& batch = heldBatches.back();
    const auto part = batch.parts.find(statement);
    if (part == batch.parts.end())
        return {};
    if (!batch.readFamilies.contains(part->second.family))
        readFamily(batch, part->second.family);
    auto rows = batch.rows.extract(statement);
    batch.parts.erase(part);
    return rows ? std::move(rows.mapped()) : ChoiceItems();
}

ChoiceItems readRowsNow(const Field* field, const QString& statement) {
    TupQuery rows(statement);
    const Field& stored = *rows.Fields().front();
    const Field& shown = shownColumn(rows, field);
    ChoiceItems items;
    for (rows.First(); !rows.Eof(); rows.Next())
        items.push_back({stored.value(), shown.AsString()});
    return items;
}

/// `tables` are all that the statement reads, when it reads only tables that announce their changes.
ChoiceItems readRows(const Field* field, const QString& statement, QStringList tables = {}) {
    if (field && !asksForColumn(*field)) {
        if (std::optional<ChoiceItems> batched = takeBatched(statement))
            return std::move(*batched);
    }
    if (tables.isEmpty()) {
        if (const QString table = announcedTableOf(statement); !table.isEmpty())
            tables << table;
    }
    if (tables.isEmpty())
        return readRowsNow(field, statement);
    // Which column is shown depends on the field.
    const QString key = statement + QChar(0x1f) + (field && asksForColumn(*field) ? field->LookupResultField : "");
    thread_local KeptRows<ChoiceItems> keptLists;
    return keptLists.rows(key, tables, [&] { return readRowsNow(field, statement); });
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
        const QString statement = ComboSorgusuHazirla(field).ordered();
        return statement.isEmpty() ? ChoiceItems() : readComboValues(&field, statement);
    }
};

[[maybe_unused]] const auto& catalog = fieldCatalog.connect<LookupCatalog>();

} // namespace

ChoiceBatch::ChoiceBatch(const std::vector<const Field*>& fields) {
    HeldBatch& batch = heldBatches.emplace_back();
    for (const Field* field : fields) {
        if (field->Origin.isEmpty() && !asksForColumn(*field)) {
            if (std::optional<std::pair<QString, ChoicePart>> list = batchedListOf(*field))
                batch.parts.try_emplace(list->first, list->second);
        }
    }
}

ChoiceBatch::~ChoiceBatch() { heldBatches.pop_back(); }

ValueListSource ComboSorgusuHazirla(const Field& Fld) {
    const QString specialCodes = specialCodeStatement(Fld);
    return specialCodes.isEmpty() ? ComboSorgusuHazirla(lookupDefinition(Fld)) : ValueListSource{specialCodes, "CB"};
}

ValueListSource ComboSorgusuHazirla(const LookupDefinition& definition) {
    if (definition.sql.isEmpty())
        return {};
    SelectText select(definition.sql);
    if (const QString conditions = allOf(conditionsOf(definition)); !conditions.isEmpty())
        select.addCondition(conditions);
    return {select.text(), definition.gridcolumntype.trimmed(), definition.orderText.trimmed()};
}

namespace {

ChoiceItems readComboValuesOf(const Field* Fld, const QString& SQL, QStringList tables) {
    const QString narrowed = withOrigin(SQL, Fld);
    if (narrowed != SQL)
        tables.clear();
    ChoiceItems items = readRows(Fld, withTranslatedTypes(narrowed), tables);
    recordForTranslators(items, Fld);
    const QStringList icons = iconsOf(Fld ? lookupDefinition(*Fld).imgname : QString());
    for (size_t row = 0; row < items.size(); ++row)
        items[row].icon = icons.value(static_cast<qsizetype>(row));
    items.insert(items.begin(), {Fld && Fld->isNumber() ? Value(0) : Null, {}});
    return items;
}

} // namespace

ChoiceItems readComboValues(const Field* Fld, const QString& SQL) { return readComboValuesOf(Fld, SQL, {}); }

void LoadComboValues(EditProperties& Sender, const Field* Fld, const QString& SQL) {
    Sender.setItems(readComboValues(Fld, SQL));
}

void LoadKeptComboValues(EditProperties& Sender, const Field* Fld, const QString& SQL, const QStringList& tables) {
    Sender.setItems(readComboValuesOf(Fld, SQL, tables));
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
            .arg(text, groups.join(',')),
        {"UPSYSSPECTYPE"});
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
