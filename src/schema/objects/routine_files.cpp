#include "schema/objects/database_object.h"

#include "platform/sql/error.h"
#include "schema/tables/table_script.h"

#include <QDirIterator>

namespace kavrel::schema {
namespace {

using Variables = QHash<QString, QString>;

QString withoutComments(QString text) {
    static const QRegularExpression commentLine(R"(^[ \t]*--.*\n?)", QRegularExpression::MultilineOption);
    return text.remove(commentLine).trimmed();
}

/// Replaces each $(NAME) by the variable, or else the fragment, of that name.
QString expand(const QString& text, const Variables& variables) {
    static const QRegularExpression placeholder(R"(\$\((\w+)\))");
    QString expanded;
    qsizetype copied = 0;
    for (const auto& match : placeholder.globalMatch(text)) {
        const QString name = match.captured(1);
        expanded += text.mid(copied, match.capturedStart() - copied);
        expanded += variables.contains(name)
                        ? variables[name]
                        : expand(withoutComments(schemaFile("routines/fragments/" + name + ".sql")), variables);
        copied = match.capturedEnd();
    }
    return expanded + text.mid(copied);
}

void readObjects(const QString& path, const Variables& variables, std::vector<DatabaseObject>& objects) {
    static const QRegularExpression separator("^GO$", QRegularExpression::MultilineOption);
    static const QRegularExpression head(R"(^CREATE (FUNCTION|PROCEDURE|VIEW|TRIGGER) (\w+))");
    for (const QString& batch : expand(withoutComments(schemaFile(path)), variables).split(separator)) {
        const QString script = batch.trimmed();
        const auto match = head.match(script);
        if (!match.hasMatch())
            throw Error(path + ": a batch must begin with CREATE, its kind and its name: " + script.left(60));
        objects.push_back({match.captured(1), match.captured(2), script});
    }
}

QStringList routineFiles() {
    const QString root = ":/schema/";
    QStringList paths;
    for (QDirIterator files(root + "routines", {"*.sql"}, QDir::Files, QDirIterator::Subdirectories); files.hasNext();)
        paths << files.next().mid(root.size());
    paths.sort();
    return paths;
}

std::vector<DatabaseObject> readRoutines() {
    std::vector<DatabaseObject> objects;
    for (const QString& path : routineFiles()) {
        if (path.startsWith("routines/card_ledger/")) {
            for (const QString card : {"BANK", "CASH", "EXPREV", "ACT", "WORKER"})
                readObjects(path, {{"CARD", card}, {"MARK_EDITED", card == "ACT" ? ", EDITDATE = GETDATE()" : ""}},
                            objects);
        } else if (!path.startsWith("routines/fragments/")) {
            readObjects(path, {}, objects);
        }
    }

    QSet<QString> writtenByHand;
    for (const auto& object : objects)
        writtenByHand << object.name;
    for (const auto& table : allTables()) {
        for (const auto& lookup : table.lookups) {
            if (const QString name = lookupFunctionName(table, lookup); !writtenByHand.contains(name))
                objects.push_back({"FUNCTION", name, lookupFunctionScript(table, lookup)});
        }
    }
    return objects;
}

} // namespace

const std::vector<DatabaseObject>& allRoutines() {
    static const auto routines = readRoutines();
    return routines;
}

const DatabaseObject* findRoutine(const QString& name) {
    static const auto byName = [] {
        QHash<QString, const DatabaseObject*> index;
        for (const auto& routine : allRoutines())
            index.insert(routine.name.toUpper(), &routine);
        return index;
    }();
    return byName.value(name.toUpper());
}

QString schemaFile(const QString& path) {
    QFile file(":/schema/" + path);
    if (!file.open(QFile::ReadOnly))
        throw Error("The schema has no file " + path);
    return QString::fromUtf8(file.readAll());
}

} // namespace kavrel::schema
