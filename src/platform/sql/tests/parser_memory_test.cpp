#include "platform/sql/syntax/parser.h"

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

} // namespace
} // namespace kavrel::sql
