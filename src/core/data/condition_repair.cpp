// BuildConditionSql: a card's own condition, made to fit the list query that it is joined to.

#include "core/data/conditions.h"
#include "core/log/log.h"
#include "platform/data/query.h"

#include <algorithm>

namespace kavrel {
namespace {

const QStringList Comparisons{">", ">=", "<", "<=", "="};

const QStringList Keywords =
    QString("ADD ALL ALTER AND ANY AS ASC AUTHORIZATION BACKUP BEGIN BETWEEN BREAK BROWSE BULK BY CASCADE CASE CHECK "
            "CHECKPOINT CLOSE CLUSTERED COALESCE COLLATE COLUMN COMMIT COMPUTE CONSTRAINT CONTAINS CONTAINSTABLE "
            "CONTINUE CONVERT CREATE CROSS CURRENT CURRENT_DATE CURRENT_TIME CURRENT_TIMESTAMP CURRENT_USER CURSOR "
            "DATABASE DBCC DEALLOCATE DECLARE DEFAULT DELETE DENY DESC DISK DISTINCT DISTRIBUTED DOUBLE DROP DUMP ELSE "
            "END ERRLVL ESCAPE EXCEPT EXEC EXECUTE EXISTS EXIT EXTERNAL FETCH FILE FILLFACTOR FOR FOREIGN FREETEXT "
            "FREETEXTTABLE FROM FULL FUNCTION GOTO GRANT GROUP HAVING HOLDLOCK IDENTITY IDENTITYCOL IDENTITY_INSERT IF "
            "IN INDEX INNER INSERT INTERSECT INTO IS JOIN KEY KILL LEFT LIKE LINENO LOAD MERGE NATIONAL NOCHECK "
            "NONCLUSTERED NOT NULL NULLIF OF OFF OFFSETS ON OPEN OPENDATASOURCE OPENQUERY OPENROWSET OPENXML OPTION OR "
            "ORDER OUTER OVER PERCENT PIVOT PLAN PRECISION PRIMARY PRINT PROC PROCEDURE PUBLIC RAISERROR READ READTEXT "
            "RECONFIGURE REFERENCES REPLICATION RESTORE RESTRICT RETURN REVERT REVOKE RIGHT ROLLBACK ROWCOUNT "
            "ROWGUIDCOL RULE SAVE SCHEMA SECURITYAUDIT SELECT SESSION_USER SET SETUSER SHUTDOWN SOME STATISTICS "
            "SYSTEM_USER TABLE TABLESAMPLE TEXTSIZE THEN TO TOP TRAN TRANSACTION TRIGGER TRUNCATE TSEQUAL UNION UNIQUE "
            "UNPIVOT UPDATE UPDATETEXT USE USER VALUES VARYING VIEW WAITFOR WHEN WHERE WHILE WITH WRITETEXT")
        .split(u' ') +
    Comparisons;

QString onOneLine(QString text) { return text.replace("\r\n", " ").replace(u'\r', u' ').replace(u'\n', u' '); }

/// "A>=5" gives "A", ">" and "=5".
QStringList SplitAtOperators(const QString& text) {
    QStringList tokens = text.split(u' ', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        for (const QString& comparison : Comparisons) {
            const QString token = tokens[i];
            if (const auto at = token.indexOf(comparison); at > 0 && !Comparisons.contains(token)) {
                tokens[i] = token.left(at);
                tokens.insert(i + 1, token.mid(at));
            }
        }
    }
    return tokens;
}

bool isKeyword(const QString& token) { return IsSqlKeyword(token.trimmed().toUpper()); }

/// Empties each comparison that begins with a word of the list query, and the keywords that this leaves dangling.
void dropRepeatedComparisons(QStringList& tokens, const QStringList& selectTokens) {
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const bool beginsTerm = i == 0 || tokens[i - 1].isEmpty() || isKeyword(tokens[i - 1]);
        if (!beginsTerm || isKeyword(tokens[i]) || !selectTokens.contains(tokens[i].toUpper()))
            continue;
        tokens[i].clear();
        if (!isKeyword(tokens.value(i + 1)))
            continue;
        if (i + 2 < tokens.size() && (tokens[i + 1] == "IN" || Comparisons.contains(tokens[i + 1])))
            tokens[i + 2].clear();
        if (tokens.value(i + 2).isEmpty())
            tokens[i + 1].clear();
    }
    for (qsizetype i = 0; i + 1 < tokens.size(); ++i)
        if (isKeyword(tokens[i]) && tokens[i + 1].isEmpty())
            tokens[i].clear();
    tokens.removeAll(QString());
}

void completeDateLiterals(QStringList& tokens) {
    for (qsizetype i = 1; i < tokens.size(); ++i)
        if (tokens[i].contains(",104)") && !(tokens[i - 1] + tokens[i]).toUpper().contains("CONVERT(DATETIME,"))
            tokens[i].prepend("CONVERT(DATETIME, ");
}

bool compiles(const QString& statement) {
    try {
        TupQuery().sql(statement).describe();
        return true;
    } catch (const SqlError& error) {
        // Logged as any statement that fails on the shared query is.
        WriteLog("TfrmFinansLib.ExecuteTempSQL ExTemp:" + error.message());
        WriteLog(statement);
        WriteLog("  ***");
        return false;
    }
}

} // namespace

bool IsSqlKeyword(const QString& token) {
    return !token.isEmpty() &&
           std::any_of(Keywords.begin(), Keywords.end(), [&](const QString& word) { return word.contains(token); });
}

QString BuildConditionSql(const QString& select, const QString& condition, const QString& connector) {
    const QString head = onOneLine(select) + u' ' + connector + u' ';
    const QStringList written = SplitAtOperators(onOneLine(condition));
    QStringList tokens = written;
    dropRepeatedComparisons(tokens, SplitAtOperators(onOneLine(select).toUpper()));
    completeDateLiterals(tokens);

    // Joining the tokens again would also change the blanks inside text literals, so it is done only when needed.
    const QString repaired = head + tokens.join(u' ');
    return tokens != written && compiles(repaired) ? repaired : head + onOneLine(condition);
}

} // namespace kavrel
