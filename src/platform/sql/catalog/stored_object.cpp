#include "platform/sql/catalog/stored_object.h"

#include "platform/sql/server/link.h"

namespace kavrel::sql {
namespace {

const QStringList typeCodes = {"U", "V", "P", "FN", "IF", "TF", "TR", "PK", "UQ", "F", "C", "D", "IX"};

/// Leaves out what is false, zero or empty, as the system views expect.
QJsonObject sparse(std::initializer_list<std::pair<const char*, QJsonValue>> members) {
    QJsonObject object;
    for (const auto& [name, value] : members) {
        const bool blank = value.isString()  ? value.toString().isEmpty()
                           : value.isArray() ? value.toArray().isEmpty()
                                             : !value.toBool() && value.toDouble() == 0;
        if (!blank)
            object.insert(QLatin1String(name), value);
    }
    return object;
}

QJsonObject toJson(const StoredColumn& column) {
    QJsonObject json = sparse({{"name", column.name},
                               {"type", typeName(column.type.kind)},
                               {"size", column.type.size},
                               {"scale", column.type.scale},
                               {"required", !column.nullable},
                               {"identity", column.identity},
                               {"formula", column.formula}});
    if (column.type.hasFraction()) // 0 is a precision too, which `sparse` would leave out
        json.insert("digits", column.type.scale);
    if (column.identity) {
        json.insert("seed", column.counter.seed);
        json.insert("increment", column.counter.increment);
    }
    return json;
}

StoredColumn columnFrom(const QJsonObject& json) {
    StoredColumn column;
    column.name = json[u"name"].toString();
    column.type = {typeNamed(json[u"type"].toString())->kind, json[u"size"].toInt(), json[u"scale"].toInt()};
    if (column.type.hasFraction())
        column.type.scale = json[u"digits"].toInt(Type::mostFractionDigits);
    column.nullable = !json[u"required"].toBool();
    column.identity = json[u"identity"].toBool();
    if (column.identity)
        column.counter = {json[u"seed"].toInteger(), json[u"increment"].toInteger()};
    column.formula = json[u"formula"].toString();
    column.computed = !column.formula.isEmpty();
    return column;
}

} // namespace

QString StoredObject::schemaSql() const {
    if (!inTempdb())
        return "dbo.";
    return key.startsWith("tempdb.#") && !key.startsWith("tempdb.##") ? "pg_temp." : "tempdb.";
}

QString StoredObject::sql() const { return schemaSql() + quotedName(name); }

QString StoredObject::memberSql() const {
    constexpr int longestStem = 50;
    QString stem = name;
    while (stem.toUtf8().size() > longestStem)
        stem.chop(1);
    return quotedIdentifier(stem + (type == ObjectType::Index ? "#i" : "#c") + QString::number(id));
}

int StoredObject::columnIndex(const QString& column) const {
    const QString folded = foldName(column);
    const auto found = std::ranges::find_if(columns, [&](auto& known) { return foldName(known.name) == folded; });
    return found == columns.end() ? -1 : static_cast<int>(found - columns.begin());
}

Relation StoredObject::relation() const {
    Relation relation{.name = name, .sql = sql(), .columns = {columns.begin(), columns.end()}};
    for (const ast::KeyColumn& column : keyColumns)
        relation.key.push_back(columnIndex(column.name));
    // A work table without a key keeps the order in which it was filled, also through an UPDATE.
    const auto identity = std::ranges::find_if(columns, &StoredColumn::identity);
    if (relation.key.empty() && identity != columns.end() && (name.startsWith('#') || name.startsWith('@')))
        relation.key.push_back(static_cast<int>(identity - columns.begin()));
    return relation;
}

QByteArray StoredObject::details() const {
    QJsonArray columnList, keyList, includedList;
    for (const StoredColumn& column : columns)
        columnList << toJson(column);
    for (const ast::KeyColumn& column : keyColumns)
        keyList << sparse({{"name", column.name}, {"descending", column.descending}});
    for (const QString& column : included)
        includedList << sparse({{"name", column}, {"included", true}});
    return QJsonDocument(sparse({{"table", type == ObjectType::Table ? sql() : QString()},
                                 {"columns", columnList},
                                 {"keyColumns", keyList},
                                 {"included", includedList},
                                 {"number", indexNumber},
                                 {"fillFactor", fillFactor},
                                 {"unique", unique},
                                 {"disabled", disabled},
                                 {"references", references},
                                 {"outline", outline},
                                 {"signature", signature},
                                 {"compiled", compiled}}))
        .toJson(QJsonDocument::Compact);
}

void StoredObject::readDetails(const QByteArray& json) {
    const QJsonObject details = QJsonDocument::fromJson(json).object();
    for (const QJsonValue column : details[u"columns"].toArray())
        columns.push_back(columnFrom(column.toObject()));
    for (const QJsonValue column : details[u"keyColumns"].toArray())
        keyColumns.push_back({column[u"name"].toString(), column[u"descending"].toBool()});
    for (const QJsonValue column : details[u"included"].toArray())
        included << column[u"name"].toString();
    indexNumber = details[u"number"].toInt();
    fillFactor = details[u"fillFactor"].toInt();
    unique = details[u"unique"].toBool();
    disabled = details[u"disabled"].toBool();
    references = details[u"references"].toInt();
    outline = details[u"outline"].toString();
    signature = details[u"signature"].toString();
    compiled = details[u"compiled"].toString();
}

std::vector<StoredColumn> storedColumns(const std::vector<RelationColumn>& columns) {
    std::vector<StoredColumn> stored;
    for (const RelationColumn& column : columns)
        stored.push_back({{.name = column.name, .type = column.type, .nullable = column.nullable}});
    return stored;
}

QString typeCode(ObjectType type) { return typeCodes[static_cast<int>(type)]; }

ObjectType typeOfCode(const QString& code) { return static_cast<ObjectType>(typeCodes.indexOf(code)); }

QString digest(const QString& text) {
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
}

} // namespace kavrel::sql
