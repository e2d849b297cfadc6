#include "platform/sql/catalog/catalog_environment.h"
#include "platform/sql/interpreter/interpreter.h"
#include "platform/sql/server/server_error.h"
#include "platform/sql/significant_digits.h"
#include "platform/sql/syntax/error_numbers.h"
#include "platform/sql/syntax/parser.h"

#include <charconv>

namespace kavrel::sql {
namespace {

constexpr size_t mostVariants = 8;
/// The name of a binding of CURSOR_STATUS, before its scope and its cursor's name.
constexpr QStringView cursorStatusKey = u"CURSOR_STATUS\t";
const Type anyText{TypeKind::NVarChar, Type::unlimited};

/// The bindings that the statement only stores into FLOAT columns, as `CompiledStatement::sentIntoFloats` names them.
void markFloatsStored(Plan& plan) {
    for (const QString& sent : plan.compiled.sentIntoFloats) {
        const QByteArray marker = sent.toUtf8();
        qsizetype uses = 0;
        for (qsizetype at = plan.sql.indexOf(marker); at >= 0; at = plan.sql.indexOf(marker, at + 1)) {
            const qsizetype after = at + marker.size();
            uses += after == plan.sql.size() || !std::isdigit(static_cast<unsigned char>(plan.sql[after]));
        }
        if (const int binding = sent.mid(1).toInt() - 1; uses == 1 && binding < std::ssize(plan.bindings))
            plan.bindings[binding].intoFloatColumn = true;
    }
}

/// A double's text at its 15 digits, which a FLOAT column keeps.
Cell withoutNoise(const Datum& datum) {
    if (datum.type.kind != TypeKind::Float || !datum.cell)
        return datum.cell;
    const QByteArray& text = *datum.cell;
    double number = 0;
    if (const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
        error != std::errc() || end != text.end())
        return datum.cell;
    const double stored = withoutBinaryNoise(number);
    return stored == number ? datum.cell : Cell(QByteArray::number(stored, 'g', QLocale::FloatingPointShortest));
}

/// The values of a SELECT that reads no table and assigns nothing, if they are all variables and parameters.
std::vector<const ast::Expr*> shownValues(const ast::Statement& statement) {
    const auto* select = statement.as<ast::SelectStatement>();
    if (!select || select->into)
        return {};
    const ast::Query& query = *select->query;
    const auto* body = std::get_if<ast::Select>(&query.body);
    if (!body || !query.with.empty() || !query.orderBy.empty() || query.offset || query.fetch || query.forXml ||
        body->distinct || body->top.count || body->from || body->where || !body->groupBy.empty() || body->having)
        return {};
    std::vector<const ast::Expr*> values;
    for (const ast::SelectItem& item : body->items) {
        const ast::ExprKind kind = item.value->kind;
        if (!item.variable.isEmpty() || (kind != ast::ExprKind::Variable && kind != ast::ExprKind::Parameter))
            return {};
        values.push_back(item.value.get());
    }
    return values;
}

/// Whether the condition compares two different whole numbers for equality, as `WHERE 0 = 1` does.
bool isNeverTrue(const ast::Expr* condition) {
    if (!condition || condition->kind != ast::ExprKind::Compare || condition->text != u"=")
        return false;
    const ast::Expr& left = *condition->operands.at(0);
    const ast::Expr& right = *condition->operands.at(1);
    bool isLeftNumber = false, isRightNumber = false;
    const qint64 leftNumber = left.text.toLongLong(&isLeftNumber);
    const qint64 rightNumber = right.text.toLongLong(&isRightNumber);
    return left.kind == ast::ExprKind::Integer && right.kind == ast::ExprKind::Integer && isLeftNumber &&
           isRightNumber && leftNumber != rightNumber;
}

/// A SELECT of columns whose WHERE is never true, which therefore has no rows: `SELECT * FROM T WHERE 0 = 1`,
/// by which the program learns the columns of a table. Anything that makes a row of nothing (an aggregate,
/// GROUP BY, a set operation, FOR XML) or that assigns or locks is left to the server.
bool selectsNothing(const ast::Statement& statement) {
    const auto* select = statement.as<ast::SelectStatement>();
    if (!select || select->into)
        return false;
    const ast::Query& query = *select->query;
    const auto* body = std::get_if<ast::Select>(&query.body);
    if (!body || query.forXml || !body->groupBy.empty() || body->having || !isNeverTrue(body->where.get()))
        return false;
    return std::ranges::all_of(body->items, [](const ast::SelectItem& item) {
        const ast::ExprKind kind = item.value->kind;
        return item.variable.isEmpty() && (kind == ast::ExprKind::Star || kind == ast::ExprKind::Column);
    });
}

/// The parameters whose null value makes the condition never true: those that a comparison for equality, among the
/// conditions that all have to hold, takes as one side. Equal to a null is nothing, whatever the other side.
void placesNeverTrueWhenNull(const ast::Expr* condition, const Program& program, std::vector<int>& places) {
    if (!condition)
        return;
    if (condition->kind == ast::ExprKind::And) {
        for (const ast::ExprPtr& operand : condition->operands)
            placesNeverTrueWhenNull(operand.get(), program, places);
    } else if (condition->kind == ast::ExprKind::Compare && condition->text == u"=") {
        for (const ast::ExprPtr& operand : condition->operands)
            if (operand->kind == ast::ExprKind::Parameter && operand->number < std::ssize(program.valueOfMarker))
                places.push_back(program.valueOfMarker[operand->number]);
    }
}

/// Of a SELECT of columns, without anything that makes a row of nothing, the parameters of which a null one leaves
/// it without rows (`Plan::nothingWhenNull`).
std::vector<int> nothingWhenNull(const ast::Statement& statement, const Program& program) {
    const auto* select = statement.as<ast::SelectStatement>();
    if (!select || select->into)
        return {};
    const ast::Query& query = *select->query;
    const auto* body = std::get_if<ast::Select>(&query.body);
    if (!body || query.forXml || !body->groupBy.empty() || body->having ||
        !std::ranges::all_of(body->items, [](const ast::SelectItem& item) {
            const ast::ExprKind kind = item.value->kind;
            return item.variable.isEmpty() && (kind == ast::ExprKind::Star || kind == ast::ExprKind::Column);
        }))
        return {};
    std::vector<int> places;
    placesNeverTrueWhenNull(body->where.get(), program, places);
    return places;
}

/// The characters of a text in UTF-8, as PostgreSQL counts them.
qsizetype charactersOf(const QByteArray& text) {
    return std::ranges::count_if(text, [](char byte) { return (byte & 0xC0) != 0x80; });
}

bool isVariableText(const Type& type) { return type.kind == TypeKind::VarChar || type.kind == TypeKind::NVarChar; }

/// Whether the server writes values of the type just as the client holds them.
bool keepsItsText(const Type& type) { return type.isInteger() || type.isText(); }

/// The type of a value stored as it is does not matter when it is NULL, so one plan serves every pattern of NULLs.
bool storesValues(const ast::Statement* statement) {
    return statement && (statement->as<ast::Insert>() || statement->as<ast::Update>());
}

} // namespace

/// Turns variables and parameters into `$n`, and writes down in the plan what it has answered.
class Interpreter::PlanEnvironment : public CatalogEnvironment {
public:
    PlanEnvironment(Interpreter& interpreter, Plan& plan, const Plan* earlier)
        : CatalogEnvironment(*interpreter.objects), interpreter(interpreter), frame(*interpreter.frame), plan(plan),
          earlier(earlier) {}

    RelationPtr relation(const ast::ObjectName& name) override {
        const RelationPtr local = frame.relations.value(foldName(name.name));
        if (!local)
            return CatalogEnvironment::relation(name);
        plan.tableVariables.emplace_back(foldName(name.name), local);
        if (local->given.empty())
            return local;
        auto reading = std::make_shared<Relation>(*local);
        for (int column = 0; column < std::ssize(local->given); ++column)
            reading->sql.replace(givenMarker(column), bind({.variable = foldName(name.name), .given = column}).sql);
        reading->given.clear();
        return reading;
    }

    std::optional<TypedSql> variable(const QString& name) override {
        const auto value = interpreter.valueNamed(foldName(name));
        return value ? bind({.variable = foldName(name), .type = value->type}) : CatalogEnvironment::variable(name);
    }

    std::optional<TypedSql> sentLiteral(const QString& text, const Type& type) override {
        return bind({.type = type, .constant = text.toUtf8()});
    }

    std::optional<TypedSql> parameter(const QString&, int marker) override {
        const int place = frame.program->valueOfMarker.at(marker);
        if (place >= std::ssize(frame.parameters))
            return {};
        Plan::Binding binding{.parameter = place, .type = frame.parameters[place].type};
        if (binding.type.isNull() && earlier) {
            const auto known = std::ranges::find(earlier->bindings, place, &Plan::Binding::parameter);
            if (known != earlier->bindings.end())
                binding.type = known->type;
        }
        return bind(binding);
    }

    std::optional<TypedSql> systemFunction(const QString& name, const std::vector<TypedSql>& arguments) override {
        if (name == u"CURSOR_STATUS") {
            if (arguments.size() != 2 || !arguments[0].literal || !arguments[1].literal)
                throw numberedError(
                    mistake::unsupported,
                    "CURSOR_STATUS of other than a scope and a name written as texts is not supported.");
            const QString status = cursorStatusKey.toString() + foldName(*arguments[0].literal) + u'\t' +
                                   foldName(arguments[1].literal->trimmed());
            return bind({.variable = status, .type = {TypeKind::Int}});
        }
        const auto value = arguments.empty() ? interpreter.valueNamed(name) : std::nullopt;
        if (!value)
            return CatalogEnvironment::systemFunction(name, arguments);
        return bind({.variable = name, .type = value->type});
    }

    bool identityInsert(const Relation& table) override {
        plan.identityInsert = interpreter.options.identityInsert;
        return table.sql == plan.identityInsert;
    }

private:
    TypedSql bind(const Plan::Binding& wanted) {
        auto found = std::ranges::find_if(plan.bindings, [&](const Plan::Binding& known) {
            return known.parameter == wanted.parameter && known.variable == wanted.variable &&
                   known.given == wanted.given && known.constant == wanted.constant;
        });
        if (found == plan.bindings.end())
            found = plan.bindings.insert(found, wanted);
        return {'$' + QString::number(found - plan.bindings.begin() + 1), wanted.type};
    }

    Interpreter& interpreter;
    const Frame& frame;
    Plan& plan;
    const Plan* earlier;
};

PlanPtr Interpreter::planFor(const void* part, const Compilation& compile, const Type& target, ast::ExprPtr kept) {
    std::vector<PlanPtr>& variants = frame->program->plans[part];
    for (const PlanPtr& plan : variants)
        if (plan->target == target && holds(*plan))
            return plan;

    const bool ofStatement = part == frame->statement;
    const auto plan =
        makePlan(compile, !variants.empty() && storesValues(frame->statement) ? variants.front().get() : nullptr,
                 ofStatement ? frame->statement : nullptr);
    plan->target = target;
    plan->expression = std::move(kept);
    variants.insert(variants.begin(), plan);
    if (variants.size() > mostVariants)
        variants.pop_back();
    return plan;
}

std::shared_ptr<Plan> Interpreter::makePlan(const Compilation& compile, const Plan* earlier,
                                            const ast::Statement* statement) {
    auto plan = std::make_shared<Plan>();
    PlanEnvironment environment(*this, *plan, earlier);
    plan->compiled = compile(environment);
    plan->layout = layoutOf(plan->compiled.columns);
    plan->sql = plan->compiled.sql.toUtf8();
    markFloatsStored(*plan);
    // FOR UPDATE and its like keep locks.
    plan->isReadOnly = !plan->compiled.target && !plan->sql.contains(" FOR ");
    plan->entries = environment.usedEntries();
    if (statement)
        plan->shownBindings = shownBindingsOf(*plan, shownValues(*statement));
    const CompiledStatement& compiled = plan->compiled;
    const bool readsAsCompiled = statement && plan->isReadOnly && compiled.assignedVariables.isEmpty() &&
                                 compiled.rowSteps.empty() && compiled.tableLocks.isEmpty() && !compiled.joinsByHashing;
    plan->answersNothing = readsAsCompiled && selectsNothing(*statement);
    if (readsAsCompiled && !plan->answersNothing)
        plan->nothingWhenNull = nothingWhenNull(*statement, *frame->program);
    return plan;
}

bool Interpreter::answersNothing(const Plan& plan) const {
    return plan.answersNothing || std::ranges::any_of(plan.nothingWhenNull, [this](int place) {
               return place < std::ssize(frame->parameters) && !frame->parameters[place].cell;
           });
}

/// Empty unless each value is one binding, and the column has the binding's type.
std::vector<int> Interpreter::shownBindingsOf(const Plan& plan, const std::vector<const ast::Expr*>& values) const {
    const CompiledStatement& compiled = plan.compiled;
    if (values.empty() || compiled.columns.size() != values.size() || !compiled.assignedVariables.isEmpty() ||
        !compiled.rowSteps.empty() || !compiled.tableLocks.isEmpty() || compiled.target)
        return {};
    std::vector<int> shown;
    for (size_t column = 0; column < values.size(); ++column) {
        const ast::Expr& value = *values[column];
        const auto isBoundHere = [&](const Plan::Binding& binding) {
            if (binding.given >= 0)
                return false;
            if (value.kind == ast::ExprKind::Parameter)
                return binding.parameter == frame->program->valueOfMarker.at(value.number);
            return binding.parameter < 0 && binding.variable == foldName(value.text);
        };
        const auto found = std::ranges::find_if(plan.bindings, isBoundHere);
        if (found == plan.bindings.end() || found->type != compiled.columns[column].type || !keepsItsText(found->type))
            return {};
        shown.push_back(static_cast<int>(found - plan.bindings.begin()));
    }
    return shown;
}

bool Interpreter::holds(const Plan& plan) const {
    const auto hasItsType = [this](const Plan::Binding& binding) {
        // The types of given rows are in the text of their relation, which `isSameTable` compares.
        if (binding.given >= 0 || binding.constant)
            return true;
        if (binding.parameter < 0) {
            const auto value = valueNamed(binding.variable);
            return value && value->type == binding.type;
        }
        if (binding.parameter >= std::ssize(frame->parameters))
            return false;
        const Type& type = frame->parameters[binding.parameter].type;
        return type == binding.type || (type.isNull() && storesValues(frame->statement));
    };
    const auto isSameTable = [this](const std::pair<QString, RelationPtr>& table) {
        const RelationPtr present = frame->relations.value(table.first);
        return present && present->sql == table.second->sql;
    };
    return std::ranges::none_of(plan.entries, &CatalogEntry::stale) &&
           (!plan.identityInsert || *plan.identityInsert == options.identityInsert) &&
           std::ranges::all_of(plan.bindings, hasItsType) && std::ranges::all_of(plan.tableVariables, isSameTable);
}

Arguments Interpreter::argumentsOf(const Plan& plan) const {
    Arguments arguments;
    arguments.reserve(plan.bindings.size());
    // The columns of given rows follow one another.
    const QString* givenName = nullptr;
    const Relation* given = nullptr;
    for (const Plan::Binding& binding : plan.bindings) {
        if (binding.constant) {
            arguments.emplace_back(binding.constant, postgresOid(binding.type));
        } else if (binding.given >= 0) {
            if (!givenName || *givenName != binding.variable) {
                givenName = &binding.variable;
                given = frame->relations.value(binding.variable).get();
            }
            // The relation's text casts the array to the type of its column.
            arguments.emplace_back(given->given.at(binding.given), 0);
        } else if (binding.intoFloatColumn) {
            arguments.emplace_back(withoutNoise(binding.parameter < 0 ? *valueNamed(binding.variable)
                                                                      : frame->parameters[binding.parameter]),
                                   postgresOid(binding.type));
        } else {
            arguments.emplace_back(binding.parameter < 0 ? valueNamed(binding.variable)->cell
                                                         : frame->parameters[binding.parameter].cell,
                                   postgresOid(binding.type));
        }
    }
    return arguments;
}

Rows Interpreter::send(const Plan& plan, const Arguments& arguments) {
    const CompiledStatement& compiled = plan.compiled;
    checkWrite(plan);
    if (objects->observer)
        objects->observer(compiled.sql);
    if (!plan.shownBindings.empty()) {
        std::vector<Cell> row;
        for (const int binding : plan.shownBindings)
            row.push_back(arguments[binding].text);
        return Rows::ofRow(row);
    }
    if (answersNothing(plan))
        return {};
    if (const auto tag = std::exchange(holdingAs, std::nullopt); tag && isHoldable(plan)) {
        server->sendBefore(plan.sql, arguments, *tag);
        if (compiled.returnsIdentity)
            heldIdentities.insert(*tag);
        held = true;
        return {};
    }
    if (compiled.tableLocks.isEmpty() && !compiled.writesIdentity && !compiled.joinsByHashing)
        return plan.isReadOnly ? server->read(plan.sql, arguments) : server->write(plan.sql, arguments);

    Rows rows;
    server->atomically([&] {
        if (!compiled.tableLocks.isEmpty())
            server->script("LOCK " + compiled.tableLocks.join(", ") + " IN EXCLUSIVE MODE");
        // The planner takes no hints: what it is not to choose, it is told to count as too dear, for this statement.
        if (compiled.joinsByHashing)
            server->script("SET LOCAL enable_nestloop = off; SET LOCAL enable_mergejoin = off");
        rows = server->write(plan.sql, arguments);
        if (compiled.joinsByHashing)
            server->script("SET LOCAL enable_nestloop TO DEFAULT; SET LOCAL enable_mergejoin TO DEFAULT");
        if (compiled.writesIdentity)
            server->write("SELECT kavrel.follow_identity($1)", {compiled.target->sql});
    });
    return rows;
}

/// A write whose rows nobody reads, of the only statement of its batch, into a stored table, so that nothing but
/// its failure and the identity that it draws can come of it later.
bool Interpreter::isHoldable(const Plan& plan) const {
    const CompiledStatement& compiled = plan.compiled;
    if (frame->depth > 0 || frame->program->statementCount() != 1 || !compiled.target)
        return false;
    const bool drawsIdentity = std::ranges::any_of(compiled.target->columns, &RelationColumn::identity);
    return compiled.target->sql.startsWith("dbo.") && compiled.columns.empty() &&
           compiled.assignedVariables.isEmpty() && compiled.rowSteps.empty() && compiled.tableLocks.isEmpty() &&
           !compiled.writesIdentity && !compiled.joinsByHashing &&
           (!drawsIdentity || compiled.returnsIdentity || !frame->statement->as<ast::Insert>());
}

bool Interpreter::readsWhatWritesSet(const Plan& plan) {
    static const QStringList set{"@@IDENTITY", "SCOPE_IDENTITY", "@@ROWCOUNT", "ROWCOUNT_BIG", "@@ERROR"};
    return std::ranges::any_of(plan.bindings, [](const Plan::Binding& binding) {
        return binding.parameter < 0 && set.contains(binding.variable);
    });
}

/// A held write sets the count and the identity as it would have alone, before the statement that it went with.
void Interpreter::heldWriteRan(qint64 tag, const Rows& rows) {
    rowCount = rows.affected();
    lastError = 0;
    if (heldIdentities.isEmpty())
        return;
    if (heldIdentities.remove(tag) && rowCount > 0)
        lastIdentity = scopeIdentity = rows.cell(rows.count() - 1, rows.width() - 1);
    // Tags run in their order, so a lower one was dropped and never runs.
    heldIdentities.removeIf([tag](qint64 earlier) { return earlier < tag; });
}

std::pair<PlanPtr, Rows> Interpreter::query(const std::function<PlanPtr()>& provide) {
    std::pair<PlanPtr, Rows> answer;
    withCurrentSchema([&] {
        auto& [plan, rows] = answer;
        // The news of another connection's change may arrive together with the rows.
        do {
            plan = provide();
            // Held writes would set the counts and the identity only in the exchange, after the statement read them.
            if (server->hasSentBefore() && readsWhatWritesSet(*plan))
                server->sendAheadAlone();
            rows = send(*plan, argumentsOf(*plan));
        } while (objects->followAnnouncements(false) && plan->isReadOnly && !holds(*plan));
    });
    return answer;
}

/// Tries once more when the failure turns out to come from a change of the schema that was not yet known here.
void Interpreter::withCurrentSchema(const std::function<void()>& work) {
    try {
        return work();
    } catch (const SqlError& error) {
        const auto* refusal = dynamic_cast<const ServerError*>(&error);
        if (!server->isOpen() || server->isAtomic() || (refusal && !refusal->suggestsSchemaChange()) ||
            !objects->revalidate())
            throw;
    }
    work();
}

/// In its own type when `type` is Null.
Datum Interpreter::evaluate(const ast::ExprPtr& value, const Type& type) {
    if (value->kind == ast::ExprKind::Variable)
        if (const auto known = valueNamed(foldName(value->text)))
            return type.isNull() ? *known : convert(*known, type);
    // A literal or a parameter needs the server only for a conversion that the client cannot make alike.
    if (const auto known = givenValue(*value)) {
        auto converted = type.isNull() ? known : known->plainlyAs(type);
        if (converted)
            return std::move(*converted);
    }
    // So does a text joined from such texts, such as a statement that a procedure puts together.
    if (!type.isNull())
        if (const auto joined = joinedText(*value))
            if (auto converted = joined->plainlyAs(type))
                return std::move(*converted);

    const Compilation compile = [&](Environment& environment) {
        const TypedSql result = type.isNull()
                                    ? compileValue(*value, environment)
                                    : TypedSql{compileValueAs(*value, type, Destination::Variable, environment), type};
        return CompiledStatement{"SELECT " + result.sql, {{.type = result.type}}};
    };
    const auto [plan, rows] = query([&] { return planFor(value.get(), compile, type, value); });
    return {plan->compiled.columns.front().type, rows.cell(0, 0)};
}

QString Interpreter::textOf(const ast::ExprPtr& value) { return evaluate(value, anyText).text(); }

int Interpreter::integerOf(const ast::ExprPtr& value) {
    return static_cast<int>(evaluate(value, {TypeKind::Int}).integer());
}

bool Interpreter::isTrue(const ast::ExprPtr& condition) {
    if (const auto known = knownComparison(*condition)) {
        rowCount = lastError = 0;
        return *known;
    }
    const Compilation compile = [&](Environment& environment) {
        return CompiledStatement{"SELECT " + compileCondition(*condition, environment)};
    };
    const bool answer = query([&] { return planFor(condition.get(), compile); }).second.isTrue(0);
    rowCount = lastError = 0;
    return answer;
}

/// A comparison of two whole numbers that the interpreter holds, such as `@@ROWCOUNT = 0` after a statement, needs
/// no server. Nothing when either is NULL or anything else.
std::optional<bool> Interpreter::knownComparison(const ast::Expr& condition) const {
    if (condition.kind != ast::ExprKind::Compare || condition.operands.size() != 2)
        return {};
    const auto wholeNumber = [this](const ast::Expr& value) -> std::optional<qint64> {
        const auto known = value.kind == ast::ExprKind::Variable  ? valueNamed(foldName(value.text))
                           : value.kind == ast::ExprKind::Integer ? Datum::ofLiteral(value)
                                                                  : std::nullopt;
        if (!known || !known->type.isInteger() || !known->cell)
            return {};
        return known->integer();
    };
    const auto left = wholeNumber(*condition.operands[0]);
    const auto right = left ? wholeNumber(*condition.operands[1]) : std::nullopt;
    if (!right)
        return {};
    const QString& comparison = condition.text;
    if (comparison == u"=")
        return *left == *right;
    if (comparison == u"<>")
        return *left != *right;
    if (comparison == u"<")
        return *left < *right;
    if (comparison == u"<=")
        return *left <= *right;
    if (comparison == u">")
        return *left > *right;
    if (comparison == u">=")
        return *left >= *right;
    return {};
}

Datum Interpreter::convert(const Datum& value, const Type& type) {
    if (auto converted = value.plainlyAs(type))
        return *converted;
    const QString sql = "SELECT " + convertSql({"($1::" + postgresColumnType(value.type) + ')', value.type}, type,
                                               Destination::Variable);
    return {type, server->read(sql.toUtf8(), {{value.cell, postgresOid(value.type)}}).cell(0, 0)};
}

/// The value of a literal, or of a parameter of the batch, as the compiler would type it.
std::optional<Datum> Interpreter::givenValue(const ast::Expr& value) const {
    if (value.kind != ast::ExprKind::Parameter)
        return Datum::ofLiteral(value);
    const int place = frame->program->valueOfMarker.at(value.number);
    if (place >= std::ssize(frame->parameters))
        return {};
    return frame->parameters[place];
}

/// A text that joins string literals, parameters and variables of the types VARCHAR and NVARCHAR with `+` and
/// QUOTENAME, as the server would join it; NULL when a part is NULL.
std::optional<Datum> Interpreter::joinedText(const ast::Expr& value) const {
    using enum ast::ExprKind;
    if (value.kind == String || value.kind == Parameter || value.kind == Variable) {
        const auto known = value.kind == Variable ? valueNamed(foldName(value.text)) : givenValue(value);
        if (!known || !isVariableText(known->type))
            return {};
        return Datum{anyText, known->cell};
    }
    if (value.kind == Arithmetic && value.text == u"+" && value.operands.size() == 2) {
        const auto left = joinedText(*value.operands[0]);
        const auto right = left ? joinedText(*value.operands[1]) : std::nullopt;
        if (!right)
            return {};
        return Datum{anyText, left->cell && right->cell ? std::optional(*left->cell + *right->cell) : std::nullopt};
    }
    // QUOTENAME with brackets, as tsql.quotename writes it.
    const auto isBracket = [](const ast::ExprPtr& mark) {
        return mark->kind == String && (mark->text == u"[" || mark->text == u"]");
    };
    if (value.kind != Call || value.text.compare(u"QUOTENAME", Qt::CaseInsensitive) != 0 ||
        !value.qualifier.isEmpty() || value.window || value.distinct || value.operands.empty() ||
        value.operands.size() > 2 || (value.operands.size() == 2 && !isBracket(value.operands[1])))
        return {};
    const auto name = joinedText(*value.operands[0]);
    if (!name)
        return {};
    constexpr qsizetype longestName = 128;
    if (!name->cell || charactersOf(*name->cell) > longestName)
        return Datum{anyText};
    return Datum{anyText, '[' + QByteArray(*name->cell).replace("]", "]]") + ']'};
}

Datum& Interpreter::variable(const QString& name) {
    const auto found = frame->variables.find(foldName(name));
    if (found == frame->variables.end())
        failAt(frame->statement->position, 137, "Must declare the scalar variable \"" + name + "\".");
    return *found;
}

/// A variable, or a system variable or function whose value the interpreter holds.
std::optional<Datum> Interpreter::valueNamed(const QString& folded) const {
    if (const auto found = frame->variables.constFind(folded); found != frame->variables.cend())
        return *found;
    sendHeldBeforeReading(folded);

    const std::pair<QStringView, int> counters[] = {
        {u"@@ROWCOUNT", rowCount},
        {u"ROWCOUNT_BIG", rowCount},
        {u"@@ERROR", lastError},
        {u"@@TRANCOUNT", transactionCount()},
        {u"XACT_STATE", transactionCount() == 0 ? 0
                        : transaction.doomedBy  ? -1
                                                : 1},
        {u"@@FETCH_STATUS", fetchStatus},
        {u"@@CURSOR_ROWS", cursorRows},
        {u"@@NESTLEVEL", frame->depth},
    };
    for (const auto& [name, number] : counters)
        if (folded == name)
            return Datum::of(number);
    if (folded == u"SCOPE_IDENTITY")
        return Datum{Type::decimal(38, 0), scopeIdentity};
    if (folded == u"@@IDENTITY") { // a trigger that drew one since the session's own last left it on the server
        const Rows drawn = server->read("SELECT nullif(current_setting('tsql.identity', true), '')");
        return Datum{Type::decimal(38, 0), drawn.isNull(0, 0) ? lastIdentity : drawn.cell(0, 0)};
    }
    if (folded.startsWith(cursorStatusKey))
        return cursorStatus(folded.mid(cursorStatusKey.size()).section(u'\t', 0, 0),
                            folded.mid(cursorStatusKey.size()).section(u'\t', 1));
    return errorDetail(folded);
}

/// 1 for an open cursor with rows, 0 for one without, -1 for a closed one, -3 when there is none of that name.
std::optional<Datum> Interpreter::cursorStatus(const QString& scope, const QString& name) const {
    if (scope != u"LOCAL" && scope != u"GLOBAL" && scope != u"VARIABLE")
        throw numberedError(mistake::unsupported, "CURSOR_STATUS of the scope '" + scope + "' is not supported.");
    const auto status = [](int number) { return Datum::of(number); };
    if ((scope == u"VARIABLE") != name.startsWith(u'@'))
        return status(-3);
    const OpenCursor* cursor = findCursor(name);
    return status(!cursor ? -3 : !cursor->rows ? -1 : cursor->rows->count() > 0 ? 1 : 0);
}

std::optional<Datum> Interpreter::errorDetail(const QString& function) const {
    if (!function.startsWith("ERROR_"))
        return {};
    const Failure failure = caught.value_or(Failure{numberedError(0, {})});
    const std::pair<QStringView, Datum> details[] = {
        {u"ERROR_NUMBER", Datum::of(failure.error.number)},
        {u"ERROR_SEVERITY", Datum::of(failure.severity)},
        {u"ERROR_STATE", Datum::of(failure.state)},
        {u"ERROR_LINE", Datum::of(failure.line)},
        {u"ERROR_MESSAGE", {anyText, failure.error.what()}},
        {u"ERROR_PROCEDURE", {anyText, failure.procedure.isEmpty() ? Cell() : failure.procedure.toUtf8()}},
    };
    for (const auto& [name, value] : details)
        if (function == name)
            return caught ? value : Datum{value.type};
    return {};
}

} // namespace kavrel::sql
