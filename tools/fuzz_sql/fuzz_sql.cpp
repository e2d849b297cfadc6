// Feeds arbitrary text to the T-SQL parser and compiler, which must answer with SQL or an SqlError.
//
//   cmake --preset dev -B build/fuzz -DKAVREL_FUZZ=ON && cmake --build build/fuzz --target fuzz_sql
//   mkdir -p build/fuzz/corpus && split -l 1 tools/fuzz_sql/seeds.sql build/fuzz/corpus/
//   build/fuzz/bin/fuzz_sql build/fuzz/corpus -max_total_time=600 -max_len=20000 -timeout=10

#include "platform/sql/compiler/compiler.h"
#include "platform/sql/error.h"
#include "platform/sql/syntax/parser.h"

#include <random>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t capacity);

namespace kavrel::sql {
namespace {

/// Knows the tables T (keyed) and H (not keyed), the view V, the functions F and G, and every variable.
class SampleEnvironment final : public Environment {
public:
    SampleEnvironment() {
        std::vector<RelationColumn> columns;
        for (const QString& column : QString("A int;B nvarchar(20);C decimal(18,4);D datetime;E float;I bit;M money;"
                                             "S smalldatetime;U uniqueidentifier;X varbinary(8);Y char(3);Z time")
                                         .split(';'))
            columns.push_back({column.left(1), parseType(column.mid(2))});
        add({"T", "\"T\"", columns, {0}});
        add({"H", "\"H\"", columns});
        const ast::Batch view = parseBatch("SELECT *, dbo.F(A) AS N FROM T");
        add(compileView("V", view.statements[0]->as<ast::SelectStatement>()->query, {}, *this));
    }

    RelationPtr relation(const ast::ObjectName& name) override { return m_relations.value(foldName(name.name)); }

    UserFunctionPtr function(const ast::ObjectName& name) override {
        UserFunction function{"f", {{"@a", {TypeKind::Int}}}};
        if (name.name == u"F")
            function.returns = Type::varChar(10);
        else if (name.name == u"G")
            function = {"g", function.parameters, {}, m_relations["T"]->columns};
        else
            return nullptr;
        return std::make_shared<const UserFunction>(function);
    }

    std::optional<TypedSql> variable(const QString& name) override {
        return parameter(name, int(name.back().unicode()));
    }

    std::optional<TypedSql> parameter(const QString&, int index) override {
        const std::vector<RelationColumn>& columns = m_relations["T"]->columns;
        return TypedSql{"NULL", columns[index % columns.size()].type};
    }

private:
    void add(const Relation& relation) { m_relations[relation.name] = std::make_shared<const Relation>(relation); }

    QHash<QString, RelationPtr> m_relations;
};

void compileAll(const QString& text) {
    static SampleEnvironment environment;
    try {
        parseObjectName(text);
        for (const ast::StatementPtr& statement : parseBatch(text).statements)
            compileStatement(*statement, environment, {.returnIdentity = true});
    } catch (const SqlError&) {
    }
}

/// Repeats the text on both sides of a stretch, which nests whatever encloses it.
QByteArray nested(const QByteArray& text, std::minstd_rand& random, qsizetype capacity) {
    qsizetype cuts[4];
    for (qsizetype& cut : cuts)
        cut = std::max<qsizetype>(0, text.indexOf(' ', random() % (text.size() + 1)));
    std::ranges::sort(cuts);
    const QByteArray opening = text.mid(cuts[0], cuts[1] - cuts[0]);
    const QByteArray closing = text.mid(cuts[2], cuts[3] - cuts[2]);
    const qsizetype room = (capacity - text.size()) / std::max<qsizetype>(1, opening.size() + closing.size());
    const qsizetype times = std::min<qsizetype>(room, qsizetype(1) << random() % 11);
    return text.left(cuts[1]) + opening.repeated(times) + text.mid(cuts[1], cuts[2] - cuts[1]) +
           closing.repeated(times) + text.mid(cuts[2]);
}

} // namespace
} // namespace kavrel::sql

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t capacity, unsigned seed) {
    std::minstd_rand random(seed);
    if (random() % 16 != 0 || size >= capacity)
        return LLVMFuzzerMutate(data, size, capacity);
    const QByteArray text = kavrel::sql::nested({reinterpret_cast<char*>(data), qsizetype(size)}, random, capacity);
    std::ranges::copy(text, data);
    return text.size();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kavrel::sql::compileAll(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
