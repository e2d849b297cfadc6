#include "platform/sql/interpreter/program.h"

#include "platform/sql/catalog/catalog_environment.h"
#include "platform/sql/compiler/builtins.h"

namespace kavrel::sql {
namespace {

constexpr int mostPrograms = 500;
constexpr int mostCharacters = 400'000;

/// Statements at most in a batch whose tree is kept.
constexpr size_t longestKeptBatch = 200;

/// Those of the session and of the catalogue's own views, which the interpreter and the environment answer.
bool isSessionFunction(const QString& name) {
    static const QStringList functions{"ROWCOUNT_BIG",    "XACT_STATE",   "SCOPE_IDENTITY", "ERROR_NUMBER",
                                       "ERROR_SEVERITY",  "ERROR_STATE",  "ERROR_LINE",     "ERROR_MESSAGE",
                                       "ERROR_PROCEDURE", "CURSOR_STATUS"};
    return functions.contains(name) || CatalogEnvironment::isSystemFunction(name);
}

bool isModule(const ast::Statement& statement) {
    return statement.as<ast::CreateProcedure>() || statement.as<ast::CreateFunction>() ||
           statement.as<ast::CreateTrigger>() || statement.as<ast::CreateView>();
}

} // namespace

Program::Program(const QString& text) : text(text) {
    ast::Statements kept;
    ast::NamesInUse names; // of the statement being read
    std::vector<ast::NameInUse> variablesUsed;
    const auto readNames = [&](const ast::Statement& statement) {
        // A routine's names are compiled when it runs.
        if (!isModule(statement)) {
            for (const ast::NameInUse& call : names.calls)
                if (const QString name = foldName(call.name); !isBuiltinFunction(name) && !isSessionFunction(name))
                    unknownCalls.push_back(call);
            variablesUsed.insert(variablesUsed.end(), names.variables.begin(), names.variables.end());
        }
        names = {};
    };
    batch.parameters = readBatch(
        text,
        [&](ast::StatementPtr statement, const StatementStart& start) {
            readNames(*statement);
            const size_t index = starts.size();
            starts.push_back(start);
            if (const auto* label = statement->as<ast::Label>(); label && !labels.contains(foldName(label->name)))
                labels.insert(foldName(label->name), index);
            forEachStatement({statement}, [&](const ast::Statement& nested) {
                if (const auto* declaration = nested.as<ast::Declare>()) {
                    for (const ast::VariableDefinition& definition : declaration->variables)
                        variables.push_back(
                            {definition.name, definition.type, bool(definition.table), nested.position});
                    for (const QString& cursor : declaration->cursorVariables)
                        cursorVariables.insert(foldName(cursor));
                }
            });
            if (index < longestKeptBatch)
                kept.push_back(std::move(statement));
            else
                kept.clear();
        },
        &names);
    if (starts.size() <= longestKeptBatch) {
        batch.statements = std::move(kept);
        starts.clear();
        labels.clear();
    }
    variables.shrink_to_fit();
    QSet<QString> declared = cursorVariables;
    for (const DeclaredVariable& variable : variables)
        declared.insert(foldName(variable.name));
    for (const ast::NameInUse& used : variablesUsed)
        if (!declared.contains(foldName(used.name)))
            undeclaredVariables.push_back(used);

    QHash<QString, int> named;
    for (const QString& name : batch.parameters) {
        const int place = name.isEmpty() ? valueCount : named.value(foldName(name), valueCount);
        named.insert(foldName(name), place);
        valueOfMarker.push_back(place);
        valueCount = std::max(valueCount, place + 1);
    }
}

ast::StatementPtr Program::statement(size_t index) const {
    const int end = index + 1 < starts.size() ? starts[index + 1].position.offset : int(text.size());
    return readStatement(text, starts[index], end);
}

/// When the recent generation is full it becomes the earlier one, from which a program is saved by being used.
ProgramPtr ProgramCache::programOf(const QString& text) {
    if (ProgramPtr known = recent.value(text))
        return known;
    ProgramPtr program = earlier.take(text);
    if (!program)
        program = std::make_shared<Program>(text);
    // A long batch runs once, and a long text would push all the others out.
    if (program->isLong() || text.size() > mostCharacters)
        return program;
    if (recent.size() >= mostPrograms || recentSize >= mostCharacters) {
        earlier = std::exchange(recent, {});
        recentSize = 0;
    }
    recent.insert(text, program);
    recentSize += text.size();
    return program;
}

} // namespace kavrel::sql
