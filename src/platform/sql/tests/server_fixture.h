#pragma once

#include "tests/support/database/test_database.h"
#include "tests/support/database/transcript.h"

namespace kavrel::sql {

/// Plays batches on an empty database.
class ServerFixture : public testing::Test {
protected:
    struct Step {
        const char* batch;
        const char* expected = ""; ///< "1|a / 2|b / ERROR 208"
    };

    static QString answerOf(Connection& connection, const QString& batch, QString* fullText = nullptr) {
        QStringList lines = transcriptOf(connection, batch);
        if (fullText)
            *fullText = lines.join('\n');
        if (!lines.isEmpty() && lines.last().startsWith("ERROR "))
            lines.last() = lines.last().section(':', 0, 0);
        return lines.join(" / ").replace('\t', '|');
    }

    void play(std::initializer_list<Step> steps) { play(db, steps); }

    static void play(Connection& connection, std::initializer_list<Step> steps) {
        for (const auto& [batch, expected] : steps) {
            QString fullText;
            EXPECT_EQ(answerOf(connection, batch, &fullText), QString(expected)) << batch << '\n' << fullText;
        }
    }

    TestDatabase database;
    Connection& db = database.connection();
};

} // namespace kavrel::sql
