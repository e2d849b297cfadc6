#include "platform/sql/syntax/parser.h"
#include "tests/support/database/test_database.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

// The bytes that this program holds through new, and the most that it held since the last reset.
namespace {

std::atomic<long long> heldBytes{0};
std::atomic<long long> mostHeldBytes{0};

void* allocate(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (!block)
        throw std::bad_alloc();
    const long long held = heldBytes += static_cast<long long>(malloc_usable_size(block));
    long long most = mostHeldBytes.load();
    while (held > most && !mostHeldBytes.compare_exchange_weak(most, held)) {
    }
    return block;
}

void release(void* block) {
    if (!block)
        return;
    heldBytes -= static_cast<long long>(malloc_usable_size(block));
    std::free(block);
}

} // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }

namespace kavrel::sql {
namespace {

// While a long batch is parsed, little more is held than the tree that comes of it: the tokens of one statement
// at a time, not those of the whole batch.
TEST(ParserMemory, ALongBatchHoldsLittleBeyondItsTree) {
    QString batch;
    for (int id = 0; id < 20'000; ++id)
        batch += QString("INSERT T VALUES (%1, N'name of %1', %2.25)\n").arg(id).arg(id % 1000);

    const long long before = heldBytes;
    mostHeldBytes = before;
    const ast::Batch parsed = parseBatch(batch);
    const long long tree = heldBytes - before, beyondTree = mostHeldBytes - heldBytes;

    ASSERT_EQ(parsed.statements.size(), 20'000u);
    // Less than the text itself; the tokens of the whole batch took fourteen times as much.
    EXPECT_LT(beyondTree, batch.size() * qsizetype(sizeof(QChar))) << "the tree takes " << tree << " bytes";
}

// A long batch is checked whole, then read again a statement at a time as it runs: what it holds beyond its text
// is where each statement starts. Its trees, kept, took twenty times the text.
TEST(BatchMemory, ALongBatchHoldsLittleBeyondItsText) {
    TestDatabase database;
    Connection& db = database.connection();
    db.execute("CREATE TABLE T (ID INT PRIMARY KEY, NAME NVARCHAR(20), PRICE DECIMAL(9, 2))");
    QString batch = "SET NOCOUNT ON\n";
    for (int id = 0; id < 10'000; ++id)
        batch += QString("INSERT T VALUES (%1, N'name of %1', %2.25)\n").arg(id).arg(id % 1000);
    db.execute("SELECT 1"); // the connection's own first needs

    const long long before = heldBytes;
    mostHeldBytes = before;
    db.execute(batch);
    const long long most = mostHeldBytes - before;

    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM T").toInt(), 10'000);
    EXPECT_LT(most, batch.size() * qsizetype(sizeof(QChar)) / 2) << "the text takes " << batch.size() * 2 << " bytes";
}

} // namespace
} // namespace kavrel::sql
