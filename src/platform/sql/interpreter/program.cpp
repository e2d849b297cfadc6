#include "platform/sql/interpreter/program.h"

#include "platform/sql/syntax/parser.h"

namespace kavrel::sql {
namespace {

constexpr int mostPrograms = 500;
constexpr int mostCharacters = 400'000;

} // namespace

Program::Program(const QString& text) : text(text), batch(parseBatch(text)) {
    QHash<QString, int> named;
    for (const QString& name : batch.parameters) {
        const int place = name.isEmpty() ? valueCount : named.value(foldName(name), valueCount);
        named.insert(foldName(name), place);
        valueOfMarker.push_back(place);
        valueCount = std::max(valueCount, place + 1);
    }
}

/// When the recent generation is full it becomes the earlier one, from which a program is saved by being used.
ProgramPtr ProgramCache::programOf(const QString& text) {
    if (ProgramPtr known = recent.value(text))
        return known;
    ProgramPtr program = earlier.take(text);
    if (!program)
        program = std::make_shared<Program>(text);
    if (recent.size() >= mostPrograms || recentSize >= mostCharacters) {
        earlier = std::exchange(recent, {});
        recentSize = 0;
    }
    recent.insert(text, program);
    recentSize += text.size();
    return program;
}

void forEachStatement(const ast::Statements& statements, const std::function<void(const ast::Statement&)>& visit) {
    for (const ast::StatementPtr& statement : statements) {
        if (!statement)
            continue;
        visit(*statement);
        if (const auto* block = statement->as<ast::Block>()) {
            forEachStatement(block->body, visit);
        } else if (const auto* branch = statement->as<ast::If>()) {
            forEachStatement({branch->then, branch->otherwise}, visit);
        } else if (const auto* loop = statement->as<ast::While>()) {
            forEachStatement({loop->body}, visit);
        } else if (const auto* attempt = statement->as<ast::TryCatch>()) {
            forEachStatement(attempt->body, visit);
            forEachStatement(attempt->handler, visit);
        }
    }
}

} // namespace kavrel::sql
