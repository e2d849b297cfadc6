#include "platform/sql/tests/server_fixture.h"

namespace kavrel::sql {
namespace {

using Expressions = ServerFixture;

TEST_F(Expressions, NumbersKeepTheirTypes) {
    play({
        {"SELECT 7 / 2, -7 / 2, 7 % 3, 7 / 2.0, 1 / 3.0, 2.0 / 3, 7 / 2e0", "3|-3|1|3.500000|0.333333|0.666666|3.5"},
        {"SELECT 1.10 * 2.5, 1.5 + 1, 2 + 3 * -4, 5 & 3, 5 | 3, 5 ^ 3, ~0, 3000000000 + 1",
         "2.750|2.5|-10|1|7|6|-1|3000000001"},
        {"SELECT CAST(1.0000009 AS DECIMAL(38,10)) * CAST(1 AS DECIMAL(38,10))", "1.000001"},
        {"SELECT CAST(10 AS MONEY) / 3, CAST(1.005 AS MONEY) * CAST(1.01 AS MONEY)", "3.3333|1.0151"},
        {"SELECT CAST(2.9 AS INT), CAST(-2.9e0 AS INT), CAST(CAST(2.5 AS MONEY) AS INT), CAST(2.345 AS DECIMAL(5,2))",
         "2|-2|3|2.35"},
        {"SELECT CAST(5 AS BIT), CAST(0.0 AS BIT), CAST('true' AS BIT), CAST(1 AS BIT) + 1, ~CAST(1 AS BIT)",
         "1|0|1|2|0"},
        {"SELECT ROUND(2.345, 2), ROUND(9.99, 1), ROUND(2.349, 2, 1), ROUND(1250, -2), ROUND(2.5e0, 0)",
         "2.350|10.00|2.340|1300|3"},
        {"SELECT CEILING(1.2), FLOOR(-1.2), ABS(-1.50), SIGN(-0.3), POWER(2, 10), POWER(2, 0.5), SQRT(16), LOG(8, 2)",
         "2|-2|1.50|-1.0|1024|1|4|3"},
        {"SELECT ROUND(748.58, -2), ROUND(748.58, -4), ROUND(CAST(748.58 AS DECIMAL(6,2)), -3), ROUND(999.9, 0)",
         "700.00|0.00|1000.00|1000.0"},
        {"SELECT ROUND(748.58, -3)", "ERROR 8115"},
        {"DECLARE @to INT = -3 SELECT ROUND(748.58, @to)", "ERROR 8115"},
        {"SELECT 1 / 0", "ERROR 8134"},
        {"SELECT 2147483647 + 1", "ERROR 8115"},
        {"SELECT CAST(256 AS TINYINT)", "ERROR 220"},
        {"SELECT CAST(1000 AS DECIMAL(4,2))", "ERROR 8115"},
        {"SELECT 'a' * 'b'", "ERROR 8117"},
    });
}

TEST_F(Expressions, TextMeetsNumbers) {
    play({
        {"SELECT '1' + 2, '1' + '2', '' + 1, ' 7 ' * 2, '1.5' + 1.0, CAST('' AS FLOAT), 'a' + NULL",
         "3|12|1|14|2.5|0|NULL"},
        {"SELECT 1 WHERE '010' = 10 AND 5 IN ('4', '5') AND '9' < 10 AND '9' > '10' AND 1 = 1AND 2 > = 2", "1"},
        {"SELECT 'a' + 1", "ERROR 245"},
        {"SELECT CAST('1.5' AS INT)", "ERROR 245"},
        {"SELECT CAST('1,5' AS FLOAT)", "ERROR 8114"},
        {"SELECT CAST(' ' AS INT), CAST('' AS REAL), CAST('  ' AS MONEY), TRY_CAST(' ' AS DECIMAL(5,2))",
         "0|0|0.0000|NULL"},
        {"SELECT CAST('' AS DECIMAL(9,2))", "ERROR 8114"},
        {"SELECT CONVERT(NUMERIC, '   ')", "ERROR 8114"},
        {"DECLARE @v VARCHAR(9) = '' SELECT 1.5 + @v", "ERROR 8114"},
        {"SELECT TRY_CAST('x' AS INT), TRY_CAST('3000000000' AS INT), TRY_CONVERT(DECIMAL(3,1), '12.34'), "
         "TRY_CAST(100 AS DECIMAL(3,1)), TRY_CAST('31.02.2024' AS DATE)",
         "NULL|NULL|12.3|NULL|NULL"},
        {"SELECT ISNUMERIC('12.5'), ISNUMERIC('1e3'), ISNUMERIC(''), ISNUMERIC('1a'), ISNUMERIC(NULL)", "1|1|0|0|0"},
        {"SELECT ISNUMERIC('$+1.1234'), ISNUMERIC('-$1'), ISNUMERIC('£5'), ISNUMERIC('+'), ISNUMERIC('$'), ISNUMERIC('1,000.5'), "
         "ISNUMERIC(CHAR(9) + '1 '), ISNUMERIC('1d2'), ISNUMERIC('1e'), ISNUMERIC('$$1'), ISNUMERIC('+-1'), ISNUMERIC('1$')",
         "1|1|1|1|1|1|1|1|0|0|0|0"},
        {"SELECT CAST(1.50 AS VARCHAR), CAST(123 AS VARCHAR(2)), CAST(1234567e0 AS VARCHAR), CAST(0.25e0 AS VARCHAR)",
         "1.50|*|1.23457e+006|0.25"},
        {"SELECT CAST(123.5 AS VARCHAR(3))", "ERROR 8115"},
        {"SELECT CONVERT(VARCHAR, CAST(1234567.891 AS MONEY), 1), CAST(CAST(2 AS MONEY) AS VARCHAR)",
         "1,234,567.89|2.00"},
        {"SELECT STR(12.345, 7, 2), STR(12.5), STR(123, 2), FORMAT(1234.5, 'N2', 'tr-TR'), FORMAT(7, '000'), FORMAT(0.5, '#,##0.0#')",
         "  12.35|        13|**|1.234,50|007|0.5"},
        {"SELECT CAST(0x0102 AS INT), CONVERT(VARCHAR, CAST(258 AS BINARY(3)), 1), CAST(CAST(N'ş' AS VARBINARY) AS NVARCHAR), "
         "CAST(CAST('ş' AS VARBINARY) AS VARCHAR)",
         "258|0x000102|ş|ş"},
    });
}

// A column's or a variable's text is read by the server's own conversion where it is a plain whole number, and by the
// full rules otherwise.
TEST_F(Expressions, TextOfAColumnOrAVariableReadsAsAWholeNumber) {
    play({
        {"CREATE TABLE DIGITS (N INT, V VARCHAR(40)) "
         "INSERT DIGITS VALUES (1, '12'), (2, ' -0007 '), (3, '+5'), (4, '000000000000000000000000000042'), "
         "(5, '9223372036854775807'), (6, '99999999999999999999'), (7, ''), (8, ' - '), (9, '1 2'), (10, NULL), "
         "(11, 'x'), (12, '1.0') "
         "SELECT N, TRY_CAST(V AS BIGINT), TRY_CAST(V AS INT), TRY_CAST(V AS TINYINT) FROM DIGITS ORDER BY N",
         "1|12|12|12 / 2|-7|-7|NULL / 3|5|5|5 / 4|42|42|42 / 5|9223372036854775807|NULL|NULL / 6|NULL|NULL|NULL / "
         "7|0|0|0 / 8|0|0|0 / 9|NULL|NULL|NULL / 10|NULL|NULL|NULL / 11|NULL|NULL|NULL / 12|NULL|NULL|NULL"},
        {"DECLARE @v VARCHAR(9) = ' 0042' SELECT CAST(@v AS INT) + 1, CAST(@v + '0' AS INT)", "43|420"},
        {"SELECT CAST(V AS INT) FROM DIGITS WHERE N = 11", "ERROR 245"},
        {"DECLARE @v VARCHAR(9) = '1.5' SELECT CAST(@v AS INT)", "ERROR 245"},
    });
}

TEST_F(Expressions, TextIsTurkish) {
    play({
        {"SELECT 1 WHERE 'ışık' = 'IŞIK' AND 'inci' = 'İNCİ' AND 'inci' <> 'INCI' AND 'a' = 'a  ' AND ' a' <> 'a' AND 's' <> 'ş'",
         "1"},
        {"SELECT 1 WHERE 'cz' < 'ça' AND 'ı' < 'i' AND 'Z' > 'a' AND UPPER('a') + ' ' = 'a'", "1"},
        {"SELECT UPPER('iı'), LOWER('İI'), LEN('a  '), LEN(' a'), DATALENGTH('a '), DATALENGTH(N'a'), 'a ' + 'b'",
         "İI|iı|1|2|2|2|a b"},
        {"SELECT CHARINDEX('IŞ', 'barış'), CHARINDEX('a', 'banana', 3), CHARINDEX('', 'a'), CHARINDEX(' ', 'a ')",
         "4|4|0|2"},
        {"SELECT REPLACE('İki kişi', 'i', '-'), REPLACE('a b ', ' ', '_'), REPLACE('a', '', 'x'), REPLACE(121, 1, 3)",
         "-k- k-ş-|a_b_|a|323"},
        {"SELECT REPLACE('aA' COLLATE Latin1_General_BIN, 'a', '-'), IIF('a' = 'A' COLLATE Turkish_CS_AS, 1, 0), "
         "IIF('şİ' COLLATE Latin1_General_CI_AI LIKE 'si%', 1, 0)",
         "-A|0|1"},
        {"SELECT LEFT('abc', 2), RIGHT('abc ', 2), SUBSTRING('abcde', 0, 3), STUFF('abcde', 2, 3, '-'), STUFF('a', 3, 1, '')",
         "ab|c |ab|a-e|NULL"},
        {"SELECT LEFT('abc', -1)", "ERROR 537"},
        {"SELECT SUBSTRING(1234, 1, 2)", "ERROR 8116"},
        {"SELECT SUBSTRING(GETDATE(), 1, 2)", "ERROR 8116"},
        {"SELECT SUBSTRING(CAST(NULL AS VARCHAR), 1, 2), SUBSTRING(0x0102, 2, 1), LEFT(1234, 2), SUBSTRING('abc', NULL, 1)",
         "NULL|0x02|12|NULL"},
        {"SELECT SUBSTRING(NULL, 1, 2)", "ERROR 8116"},
        {"SELECT SUBSTRING('abc', '2', 1)", "ERROR 8116"},
        {"DECLARE @x IMAGE = 0x0102 DECLARE @t NTEXT = N'şu' SELECT SUBSTRING(@x, 2, 1), SUBSTRING(@t, 2, 1), "
         "CHARINDEX('u', @t), STUFF(0x010203, 2, 1, 0x0909), STUFF(CAST(0x01 AS VARBINARY(MAX)), 1, 1, NULL)",
         "0x02|u|2|0x01090903|0x"},
        {"DECLARE @x XML = '<a/>' SELECT LEFT(@x, 2)", "ERROR 8116"},
        {"DECLARE @x XML = '<a/>' SELECT LTRIM(@x)", "ERROR 8116"},
        {"DECLARE @x XML = '<a/>' SELECT REPLACE('<a/>', 'a', @x)", "ERROR 8116"},
        {"DECLARE @x XML = '<a/>' SELECT SUBSTRING(@x, 1, 2)", "ERROR 8116"},
        {"DECLARE @x IMAGE = 0x01 SELECT STUFF(@x, 1, 1, 0x02)", "ERROR 8116"},
        {"DECLARE @t NTEXT = 'a' SELECT STUFF('abc', 1, 1, @t)", "ERROR 8116"},
        {"CREATE TABLE NOTE (T TEXT) SELECT LEN(T) FROM NOTE", "ERROR 8116"},
        {"SELECT REPLICATE('0', 3), REPLICATE('0', -1), REVERSE('ab '), LTRIM(' a ') + '.', CONCAT('a ', NULL, 1), QUOTENAME('a]')",
         "000|NULL| ba|a .|a 1|[a]]]"},
        {"DECLARE @n INT SELECT SPACE(NULL), REPLICATE('ab', NULL), REPLICATE(N'ab', @n), LEN(SPACE(@n))",
         "NULL|NULL|NULL|NULL"},
        {"SELECT ASCII('Ş'), CHAR(222), UNICODE(N'Ş'), NCHAR(350), PATINDEX('%[0-9]%', 'ab12'), PATINDEX('b%', 'ab')",
         "222|Ş|350|Ş|3|0"},
        {"SELECT NCHAR(55296)", "ERROR 40514"},
        {"SELECT NCHAR(57343)", "ERROR 40514"},
        {"SELECT UNICODE(NCHAR(55295)), UNICODE(NCHAR(57344)), LEN(REPLICATE('ab', 2000000000)), "
         "LEN(REPLICATE(N'ab', 2000000000)), LEN(REPLICATE(CAST('ab' AS VARCHAR(MAX)), 100000)), DATALENGTH(SPACE(9000))",
         "55295|57344|8000|4000|200000|8000"},
        {"SELECT LEN(REPLICATE(CAST('ab' AS VARCHAR(MAX)), 2000000000))", "ERROR 40514"},
        {"SELECT CAST('abc' AS VARCHAR(2)), CAST('a' AS CHAR(3)) + '.', ISNULL(CAST(NULL AS VARCHAR(2)), 'abc'), 'c:\\a''b'",
         "ab|a  .|ab|c:\\a'b"},
    });
}

TEST_F(Expressions, Like) {
    const struct {
        const char* value;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"IŞIK", "ış%", true},  {"inci", "INC%", false},   {"abc  ", "abc", true},
        {"abc", "abc ", false}, {"abc", "a_c", true},      {"a.c", "a.c", true},
        {"abc", "a.c", false},  {"a\\b", "a\\b", true},    {"ç1", "[a-d][0-9]", true},
        {"ş", "[a-s]", false},  {"x", "[^a-d]", true},     {"50%", "%[%]", true},
        {"50", "%[%]", false},  {"a[", "a[", false},       {"a[", "a[[]", true},
        {"a\nb", "a%b", true},  {"", "%", true},           {"a b", "a %", true},
        {"ab", "a %", false},   {"120.01", "120.%", true}, {"a-", "a[-x]", true},
        {"âb", "a%", false},    {"a(", "%(", true},
    };
    db.run("CREATE TABLE T (V NVARCHAR(20) PRIMARY KEY)");
    for (const auto& [value, pattern, matches] : cases) {
        db.run("DELETE T INSERT T VALUES (:V)", {value});
        const Value expected = int(matches);
        EXPECT_EQ(db.scalar(QString("SELECT COUNT(*) FROM T WHERE V LIKE '%1'").arg(pattern)), expected)
            << value << " LIKE " << pattern;
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM T WHERE V LIKE :P", pattern), expected)
            << value << " LIKE :" << pattern;
    }
    play({{"SELECT 1 WHERE 'a_b' LIKE 'a!_%' ESCAPE '!' AND 'axb' NOT LIKE 'a!_%' ESCAPE '!' AND 123 LIKE '1%'", "1"}});
}

TEST_F(Expressions, Dates) {
    play({
        {"SELECT CAST('05.03.2024' AS DATETIME), CAST('2024-03-05' AS DATETIME), CAST('20240305' AS DATE), CAST('' AS DATETIME)",
         "2024-03-05 00:00:00.000|2024-03-05 00:00:00.000|2024-03-05|1900-01-01 00:00:00.000"},
        {"SELECT CONVERT(DATETIME, '05/03/2024', 104), CONVERT(DATETIME, '03.05.2024', 101), CONVERT(DATETIME, '2024.03.05 14:07', 21)",
         "2024-03-05 00:00:00.000|2024-03-05 00:00:00.000|2024-03-05 14:07:00.000"},
        {"SELECT CAST('2024-03-05T01:02:03.5' AS DATETIME), CAST('Mar  5 2024  2:07PM' AS DATETIME), CAST('14:07' AS DATETIME)",
         "2024-03-05 01:02:03.500|2024-03-05 14:07:00.000|1900-01-01 14:07:00.000"},
        {"SELECT CONVERT(SMALLDATETIME, CONVERT(NVARCHAR(10), CAST('05.03.2024 10:00' AS DATETIME), 101))",
         "2024-03-05 00:00:00.000"},
        {"SELECT CAST('05.03.2024 23:59:30' AS SMALLDATETIME), CAST('05.03.2024 10:00:29' AS SMALLDATETIME)",
         "2024-03-06 00:00:00.000|2024-03-05 10:00:00.000"},
        {"SELECT CAST('Nov 1999 01 AM' AS DATETIME), CAST('12 pm' AS DATETIME), CAST('2007-05-08 12:35:29.123456 +12:15' AS DATETIME2), "
         "CAST('2007-05-08T12:35:29-05:00' AS DATETIME), CAST('2024-01-01T10:00:00Z' AS DATE), CAST('2007-05-08 12:35:29.123456 +12:15' AS TIME)",
         "1999-11-01 01:00:00.000|1900-01-01 12:00:00.000|2007-05-08 12:35:29.123|2007-05-08 12:35:29.000|2024-01-01|12:35:29.123"},
        {"SELECT SWITCHOFFSET(GETDATE(), '+03:00')", "ERROR 40514"},
        {"SELECT TODATETIMEOFFSET(GETDATE(), 180)", "ERROR 40514"},
        {"SELECT SQL_VARIANT_PROPERTY(1, 'BaseType')", "ERROR 40514"},
        {"SELECT CAST('31.02.2024' AS DATETIME)", "ERROR 242"},
        {"SELECT CAST('dün' AS DATETIME)", "ERROR 241"},
        {"DECLARE @d DATETIME = '05.03.2024 14:07:09.120' SELECT CONVERT(VARCHAR, @d, 104), CONVERT(CHAR(10), @d, 126), "
         "CONVERT(VARCHAR, @d, 108), CONVERT(VARCHAR, @d, 12), CONVERT(VARCHAR, @d, 121), CAST(@d AS VARCHAR), "
         "CAST(CAST(@d AS DATE) AS VARCHAR), CONVERT(VARCHAR(5), CAST(@d AS TIME)), FORMAT(@d, 'd MMMM yyyy HH:mm', 'tr-TR')",
         "05.03.2024|2024-03-05|14:07:09|240305|2024-03-05 14:07:09.120|Mar  5 2024  2:07PM|2024-03-05|14:07|5 Mart 2024 14:07"},
        {"DECLARE @d DATETIME = '02.01.1900 18:00' SELECT @d + 1, @d - 0.25, CAST(@d AS FLOAT), CAST(@d AS INT), CAST(@d - '01.01.1900 06:00' AS FLOAT) WHERE @d > 1",
         "1900-01-03 18:00:00.000|1900-01-02 12:00:00.000|1.75|2|1.5"},
        {"SELECT DATEADD(month, 1, '31.01.2024'), DATEADD(dd, -1.9, '01.03.2024'), DATEADD(mm, DATEDIFF(mm, 0, '15.03.2024'), 0), EOMONTH('05.02.2024')",
         "2024-02-29 00:00:00.000|2024-02-29 00:00:00.000|2024-03-01 00:00:00.000|2024-02-29"},
        {"SELECT DATEADD(day, 1, CAST('30.12.9999' AS DATE)), DATEADD(year, -2023, CAST('01.01.2024' AS DATETIME2)), "
         "DATEADD(day, 1, NULL), DATEADD(hour, 2147483647, CAST('10:00' AS TIME))",
         "9999-12-31|0001-01-01 00:00:00.000|NULL|17:00:00.000"},
        {"SELECT DATEADD(day, 1, CAST('31.12.9999' AS DATE))", "ERROR 517"},
        {"CREATE TABLE DUE (D DATETIME) INSERT DUE VALUES (DATEADD(year, -2100, '01.01.2024'))", "ERROR 517"},
        {"SELECT DATEDIFF(year, '31.12.2023', '01.01.2024'), DATEDIFF(day, '01.01.2024 23:00', '02.01.2024 01:00'), "
         "DATEDIFF(hour, '10:59', '11:00'), DATEDIFF(week, '02.03.2024', '03.03.2024'), DATEDIFF(s, '10:00', '09:59')",
         "1|1|1|1|-60"},
        {"SET DATEFIRST 1 SELECT YEAR('05.03.2024'), DATEPART(q, '05.04.2024'), DATEPART(dw, '03.03.2024'), DATEPART(wk, '07.01.2024') "
         "SET DATEFIRST 7 SELECT DATEPART(dw, '03.03.2024'), DATEPART(wk, '07.01.2024')",
         "2024|2|7|1 / 1|2"},
        {"SELECT ISDATE('05.03.2024'), ISDATE('32.03.2024'), ISDATE(''), ISDATE(NULL)", "1|0|0|0"},
        {"SELECT DATEPART(fortnight, GETDATE())", "ERROR 155"},
        {"SELECT CAST(1 AS DATETIME), CAST(1.5 AS SMALLDATETIME), CAST(CAST('03.01.1900' AS DATETIME) AS INT), DAY(0), "
         "DATEADD(day, 1, 3), DATEDIFF(day, 0, CAST('03.01.1900' AS DATE))",
         "1900-01-02 00:00:00.000|1900-01-02 12:00:00.000|2|1|1900-01-05 00:00:00.000|2"},
        {"SELECT CAST(1 AS DATE)", "ERROR 529"},
        {"SELECT CAST(1 AS TIME)", "ERROR 529"},
        {"SELECT CONVERT(DATETIME2, 1.5)", "ERROR 529"},
        {"SELECT CAST(CAST('2024-01-01' AS DATE) AS INT)", "ERROR 529"},
        {"SELECT CAST(SYSDATETIME() AS FLOAT)", "ERROR 529"},
        {"SELECT TRY_CONVERT(date, 123)", "ERROR 529"},
        {"DECLARE @d DATE = 1", "ERROR 206"},
        {"DECLARE @aDate DATE = '2024-01-01' SELECT STUFF('xysd', @aDate, 1, 'abcd')", "ERROR 206"},
        {"DECLARE @t TEXT = '1' SELECT STUFF('xysd', @t, 1, 'abcd')", "ERROR 206"},
        {"DECLARE @n NTEXT = '1' SELECT STUFF('xysd', 1, @n, 'abcd')", "ERROR 206"},
        {"DECLARE @i IMAGE = 0x01 SELECT STUFF('xysd', @i, 1, 'abcd')", "ERROR 206"},
    });
}

// A DATETIME counts in 1/300 seconds; a DATETIME2 or TIME keeps the digits that it declares, and its text shows them.
TEST_F(Expressions, DateTimesKeepTheirPrecision) {
    play({
        {"SELECT DATEADD(ms, 1, '1999-12-31 23:59:59'), DATEADD(ms, 2, '1999-12-31 23:59:59'), "
         "CAST('2024-01-01 10:00:00.005' AS DATETIME), CAST('2024-01-01 10:00:00.999' AS DATETIME), "
         "CAST(CAST('2024-01-01 10:00:00.9985' AS DATETIME2) AS DATETIME)",
         "1999-12-31 23:59:59.000|1999-12-31 23:59:59.003|2024-01-01 10:00:00.007|2024-01-01 10:00:01.000|"
         "2024-01-01 10:00:01.000"},
        {"DECLARE @d DATETIME2(4) = '1968-10-23 12:45:37.1237' "
         "SELECT CAST(@d AS VARCHAR(30)), CONVERT(VARCHAR(30), CAST(@d AS DATETIME2(2)), 121), CAST(CAST(@d AS DATETIME2(0)) AS VARCHAR(30)), "
         "CAST(CAST(@d AS TIME(3)) AS VARCHAR(20)), CAST(CAST(@d AS TIME) AS VARCHAR(20)), CAST(CAST(@d AS DATETIME) AS VARCHAR(30))",
         "1968-10-23 12:45:37.1237|1968-10-23 12:45:37.12|1968-10-23 12:45:37|12:45:37.124|12:45:37.1237000|"
         "Oct 23 1968 12:45PM"},
        {"DECLARE @d DATETIME2(7) = '9999-12-31 23:59:59.999999' SELECT @d, YEAR(@d), CAST(@d AS DATE)",
         "9999-12-31 23:59:59.999|9999|9999-12-31"},
        {"SELECT CONVERT(VARCHAR(30), CONVERT(DATETIME2(7), '2024-12-31 23:59:59.1234560'), 121), "
         "CONVERT(VARCHAR(30), CONVERT(DATETIME2(6), '2024-12-31 23:59:59.1234567'), 121), "
         "CAST(CAST('10:00:00.0000001' AS TIME(3)) AS VARCHAR(20))",
         "2024-12-31 23:59:59.1234560|2024-12-31 23:59:59.123457|10:00:00.000"},
        {"SELECT CONVERT(VARCHAR(30), CONVERT(DATETIME2(7), '9999-12-31 23:59:59.9999999'), 121)", "ERROR 40514"},
        {"SELECT TRY_CAST('10:00:00.0000001' AS TIME)", "ERROR 40514"},
        {"SELECT DATETIMEFROMPARTS(2024, 1, 1, 10, 0, 0, 32), DATETIMEFROMPARTS(2024, 1, 1, 10, 0, 0, 2), "
         "DATETIMEFROMPARTS(2024, 1, 1, 10, 0, 59, 999)",
         "2024-01-01 10:00:00.033|2024-01-01 10:00:00.003|2024-01-01 10:01:00.000"},
        {"CREATE TABLE MOMENT (ID INT PRIMARY KEY, AT DATETIME2(3), T TIME(0)) "
         "INSERT MOMENT VALUES (1, '2024-01-01 10:00:00.12345', '10:00:00.6') "
         "SELECT CONVERT(VARCHAR(30), AT, 121), CONVERT(VARCHAR(30), T, 108), CAST(T AS VARCHAR(20)) FROM MOMENT",
         "2024-01-01 10:00:00.123|10:00:01|10:00:01"},
        {"SELECT CONVERT(VARCHAR(30), CAST('13:01:59' AS TIME), 22), CONVERT(VARCHAR(30), CAST('2024-03-05 13:01:59' AS DATETIME), 22), "
         "CONVERT(VARCHAR(30), CAST('09:05' AS TIME), 0)",
         " 1:01:59 PM|03/05/24  1:01:59 PM| 9:05AM"},
    });
}

// Beyond a type's years a sum overflows, and a date part that the type lacks is refused.
TEST_F(Expressions, DatesStayInTheirRange) {
    play({
        {"SELECT DATEADD(yy, -300, GETDATE())", "ERROR 517"},
        {"SELECT DATEADD(yy, -300, CAST(GETDATE() AS DATETIME2)) WHERE 1 = 0", ""},
        {"SELECT EOMONTH('2023-05-10', 95720)", "ERROR 517"},
        {"SELECT EOMONTH('2023-05-10', 95719), EOMONTH('2023-05-10', -24268)", "9999-12-31|0001-01-31"},
        {"SELECT CAST('1752-12-31' AS DATETIME)", "ERROR 242"},
        {"SELECT TRY_CAST('1752-12-31' AS DATETIME), CAST('1752-12-31' AS DATETIME2)", "NULL|1752-12-31 00:00:00.000"},
        {"CREATE TABLE SPAN (AT DATETIME2, BACK DATETIME) INSERT SPAN (AT) VALUES ('2026-12-26 07:59:00') "
         "INSERT SPAN (BACK) SELECT MIN(AT) FROM SPAN SELECT MAX(BACK) FROM SPAN",
         "2026-12-26 07:59:00.000"},
        {"CREATE TABLE EARLY (AT DATETIME2, BACK DATETIME) INSERT EARLY (AT) VALUES ('1752-12-31') "
         "INSERT EARLY (BACK) SELECT MIN(AT) FROM EARLY",
         "ERROR 242"},
        {"SELECT DATEPART(year, CAST('10:00' AS TIME))", "ERROR 9810"},
        {"SELECT DATEADD(day, 2, CAST('10:00' AS TIME))", "ERROR 9810"},
        {"SELECT DAY(CAST('10:00' AS TIME))", "ERROR 9810"},
        {"DECLARE @t TIME = '10:00' SELECT MONTH(@t)", "ERROR 9810"},
        {"CREATE TABLE CLOCK (T TIME) SELECT YEAR(T) FROM CLOCK", "ERROR 9810"},
        {"SELECT DATENAME(hour, CAST('2024-01-01' AS DATE))", "ERROR 9810"},
        {"SELECT DATEPART(hour, CAST('10:30' AS TIME)), DATEADD(minute, 90, CAST('23:00' AS TIME)), DATEPART(day, '2024-01-05')",
         "10|00:30:00.000|5"},
        // Beyond what the server's dates hold, too; and the statement fails alone, unless XACT_ABORT is on.
        {"SELECT DATEADD(year, 2147483647, CAST('2024-01-01' AS DATETIME))", "ERROR 517"},
        {"SELECT DATEADD(hour, -2147483647, SYSDATETIME())", "ERROR 517"},
        {"SELECT EOMONTH('2024-01-15', 2147483647)", "ERROR 517"},
        {"DECLARE @n INT SELECT DATEADD(day, @n, GETDATE()), EOMONTH(GETDATE(), @n)", "NULL|NULL"},
        {"SELECT DATEADD(day, N, '20260101'), DATEADD(month, -N, CAST('20260131' AS DATE)) FROM (VALUES (1)) V (N)",
         "2026-01-02 00:00:00.000|2025-12-31"},
        {"BEGIN TRAN INSERT CLOCK VALUES ('10:00') SELECT DATEADD(day, 2147483647, GETDATE()) "
         "SELECT @@TRANCOUNT, COUNT(*) FROM CLOCK ROLLBACK",
         "1|1 / ERROR 517"},
        {"SET XACT_ABORT ON BEGIN TRAN INSERT CLOCK VALUES ('10:00') SELECT DATEADD(day, 2147483647, GETDATE()) "
         "SELECT 'never'",
         "ERROR 517"},
        {"SET XACT_ABORT OFF SELECT @@TRANCOUNT, COUNT(*) FROM CLOCK", "0|0"},
        {"SELECT DATEPART(ns, CAST('2024-01-01 10:00:00.123456' AS DATETIME2(6))), DATENAME(nanosecond, CAST('10:00:00.5' AS TIME)), "
         "DATEDIFF(ns, '10:00:00', '10:00:01'), "
         "CONVERT(VARCHAR(30), DATEADD(ns, 2000, CAST('2024-01-01 10:00:00.000001' AS DATETIME2(6))), 121)",
         "123456000|500000000|1000000000|2024-01-01 10:00:00.000003"},
        {"SELECT DATEDIFF_BIG(ns, '2024-01-01', '2024-01-02'), DATEDIFF(ms, '10:00', '10:00:01.5') + 1",
         "86400000000000|1501"},
        {"SELECT DATEDIFF(ns, '2024-01-01', '2024-01-02')", "ERROR 535"},
        {"SELECT DATEADD(ns, 1, GETDATE())", "ERROR 9810"},
        {"SELECT DATEADD(mcs, 1, CAST('2024-01-01' AS SMALLDATETIME))", "ERROR 9810"},
    });
}

TEST_F(Expressions, TheSessionChoosesLanguageAndDateOrder) {
    const char* probe =
        "SELECT DATENAME(month, '05/03/2024'), DATEPART(dw, '03.03.2024'), MONTH('2024-03-05'), FORMAT(1.5, 'N1')";
    for (int repeat = 0; repeat < 10; ++repeat) // until the server keeps a plan
        play({{probe, "May|1|3|1.5"}});
    play({{"SET DATEFORMAT dmy", ""}, {probe, "March|1|3|1.5"}, {"SET LANGUAGE Turkish", ""}, {probe, "Mart|7|3|1,5"}});
}

// PARSE reads as SQL Server's does: whole numbers and decimals with signs before or after and thousands, FLOAT with an
// exponent but no thousands, MONEY with the currency sign and brackets; dates in the culture's order or with its
// names of months and weekdays, whose weekday must be right.
TEST_F(Expressions, ParseReadsTheCulturesOfEnglishAndTurkish) {
    play({
        {"SELECT PARSE('1,234.50' AS DECIMAL(10,2)), PARSE(' -12 ' AS INT), PARSE('5-' AS INT), PARSE('1.0' AS TINYINT), "
         "PARSE('1.5e3' AS FLOAT), PARSE('($1,234.50)' AS MONEY USING 'en-US')",
         "1234.50|-12|-5|1|1500|-1234.5000"},
        {"SELECT PARSE('1.234,56' AS DECIMAL(10,2) USING 'tr-TR'), PARSE('1234,5' AS FLOAT USING 'TR-tr'), "
         "PARSE('-₺12,5' AS SMALLMONEY USING 'tr-TR')",
         "1234.56|1234.5|-12.5000"},
        {"SELECT TRY_PARSE('1.5' AS INT), TRY_PARSE('3000000000' AS INT), TRY_PARSE('256' AS TINYINT), "
         "TRY_PARSE('1,5' AS FLOAT), TRY_PARSE('$5' AS DECIMAL(3,0)), TRY_PARSE('5-' AS REAL), TRY_PARSE('' AS INT)",
         "NULL|NULL|NULL|NULL|NULL|NULL|NULL"},
        {"SELECT CONVERT(VARCHAR(30), PARSE('Monday, 13 December 2010' AS DATETIME2 USING 'en-US'), 121), "
         "PARSE('13 Aralık 2010 Pazartesi' AS DATE USING 'tr-TR'), PARSE('Dec 13, 2010 10:30 PM' AS DATETIME), "
         "CONVERT(VARCHAR(30), PARSE('13.12.2010 14:30:15.257' AS DATETIME2(2) USING 'tr-TR'), 121)",
         "2010-12-13 00:00:00.0000000|2010-12-13|2010-12-13 22:30:00.000|2010-12-13 14:30:15.26"},
        {"SELECT PARSE('12/13/2010' AS DATE), PARSE('2010-12-13T08:05:31' AS SMALLDATETIME), PARSE('10 PM' AS TIME), "
         "PARSE('Aralık 2010' AS DATE USING 'tr-TR'), PARSE('11:59:59.999 PM' AS TIME(0))",
         "2010-12-13|2010-12-13 08:06:00.000|22:00:00.000|2010-12-01|00:00:00.000"},
        {"SELECT TRY_PARSE('Tuesday, 13 December 2010' AS DATE), TRY_PARSE('13/12/2010' AS DATE USING 'en-US'), "
         "TRY_PARSE('30.02.2010' AS DATE USING 'tr-TR'), TRY_PARSE('13:00 PM' AS TIME), TRY_PARSE('abc' AS DATE), "
         "TRY_PARSE(NULL AS INT)",
         "NULL|NULL|NULL|NULL|NULL|NULL"},
        {"SET LANGUAGE Turkish SELECT PARSE('1,5' AS DECIMAL(3,1)), PARSE('5.1.2024' AS DATE) SET LANGUAGE us_english",
         "1.5|2024-01-05"},
        {"SELECT PARSE('abc' AS INT)", "ERROR 9819"},
        {"SELECT PARSE('31.12.2024' AS DATE USING 'en-US')", "ERROR 9819"},
        {"SELECT PARSE('1' AS INT USING 'de-DE')", "ERROR 40514"},
        {"DECLARE @culture VARCHAR(9) = 'fr-FR' SELECT TRY_PARSE('1' AS INT USING @culture)", "ERROR 40514"},
        {"SELECT PARSE('1' AS VARCHAR(5))", "ERROR 10761"},
        {"SELECT PARSE('1' AS BIT)", "ERROR 10761"},
        {"SELECT PARSE(1 AS INT)", "ERROR 8116"},
    });
}

// A text literal of more than 8000 characters goes beside its statement rather than being written into it.
TEST_F(Expressions, ALongTextGoesBesideItsStatement) {
    const QString text = QString("it''s ").repeated(2000);
    qsizetype longest = 0;
    db.observeEmittedSql([&](const QString& sql) { longest = std::max(longest, sql.size()); });
    const QString batch = "DECLARE @t VARCHAR(MAX) = '" + text + "' SELECT LEN('" + text + "' + 'x'), LEFT('" + text +
                          "', 4), CASE WHEN @t = '" + text + "' THEN 1 END";
    play({{qPrintable(batch), "10001|it's|1"}});
    db.observeEmittedSql({});
    EXPECT_LT(longest, 1000);
}

TEST_F(Expressions, Choices) {
    play({
        {"SELECT ISNULL(NULL, 'a'), ISNULL(CAST(NULL AS INT), 2.9), COALESCE(NULL, 1, 2.5), NULLIF(0, 0), NULLIF('a ', 'A'), NULLIF(1, '2')",
         "a|2|1.0|NULL|NULL|1"},
        {"SELECT CASE 'i' WHEN 'I' THEN 1 WHEN 'İ' THEN 2 END, CASE WHEN 1 = 0 THEN 1 ELSE '5' END + 1, CASE 1 WHEN 2 THEN 'a' END, CHOOSE(2, 'a', 'b ') + '.'",
         "2|6|NULL|b ."},
        {"DECLARE @zero INT = 0, @text VARCHAR(5) = 'x' "
         "SELECT CASE WHEN @zero = 0 THEN 0 ELSE 1 / @zero END, CASE WHEN ISNUMERIC(@text) = 1 THEN CAST(@text AS INT) END",
         "0|NULL"},
        {"SELECT 1 WHERE NULL = NULL OR 1 NOT IN (2, NULL) OR NOT 2 BETWEEN 1 AND 3", ""},
        {"SELECT NOSUCH(1)", "ERROR 195"},
        {"SELECT LEN('a', 'b')", "ERROR 174"},
        {"SELECT @nobody", "ERROR 137"},
    });
}

// A type in a schema is one of sys, or unknown by its whole name.
TEST_F(Expressions, AnUnknownTypeIsNamedWhole) {
    for (const char* batch : {"DECLARE @x dbo.AMOUNT", "CREATE TABLE T (A dbo.AMOUNT)", "SELECT CAST(1 AS dbo.AMOUNT)",
                              "DECLARE @x dbo.INT"}) {
        QString text;
        EXPECT_EQ(answerOf(db, batch, &text), "ERROR 2715") << batch;
        EXPECT_TRUE(
            text.contains(QString("Cannot find data type %1.").arg(QString(batch).section(' ', -1).remove(')'))))
            << text;
    }
    play({{"DECLARE @x sys.int = 4 SELECT @x, CAST(1.5 AS sys.decimal(3, 1))", "4|1.5"}});
}

// Literals and parameters that are assigned, handed to a procedure or shown as they are need no server. The same
// value read through a subquery, which the server evaluates, is the reference.
TEST_F(Expressions, TheClientConvertsAsTheServerDoes) {
    const struct {
        const char* type;
        const char* value;
        Value parameter;
        const char* expected;
    } cases[] = {
        {"NVARCHAR(3)", "N'ğüşİı'", Null, "ğüş / [ğüş]"},
        {"VARCHAR(10)", "'abc  '", Null, "abc   / [abc  ]"},
        {"CHAR(3)", "'abcdef'", Null, "abc / [abc]"},
        {"CHAR(5)", "'ab'", Null, "ab    / [ab   ]"},
        {"NCHAR(4)", "N'ş'", Null, "ş    / [ş   ]"},
        {"SYSNAME", "'public'", Null, "public / [public]"},
        {"NVARCHAR(5)", ":P", "ışıklı yol", "ışıkl / [ışıkl]"},
        {"CHAR(4)", ":P", "ab", "ab   / [ab  ]"},
        {"NVARCHAR(1)", ":P", "😀x", "😀 / [😀]"},
        {"VARCHAR(MAX)", ":P", "a'b ", "a'b  / [a'b ]"},
        {"NVARCHAR(2)", ":P", "", " / []"},
        {"CHAR(3)", ":P", Null, "NULL / []"},
        {"VARCHAR(5)", "12345", Null, "12345 / [12345]"},
        {"CHAR(7)", ":P", 12345, "12345   / [12345  ]"},
        {"VARCHAR(2)", ":P", true, "1 / [1]"},
        {"VARCHAR(5)", "123456", Null, "* / [*]"},
        {"NVARCHAR(5)", ":P", 123456, "NULL / [] / ERROR 8115"},
        {"BIGINT", "5", Null, "5 / [5]"},
        {"INT", ":P", 3'000'000'000LL, "NULL / [] / ERROR 8115"},
        {"TINYINT", "300", Null, "NULL / [] / ERROR 220"},
        {"INT", "'abc'", Null, "ERROR 245"},
        {"INT", ":P", "12", "12 / [12]"},
        {"DECIMAL(5,2)", ":P", 1.005, "1.01 / [1.01]"},
    };
    // Rows as "a|b", results apart by " / ", and the failure's number, then its text unless `briefly`.
    const auto answer = [&](const QString& batch, const Values& parameters, bool briefly) {
        Outcome outcome;
        QString failure;
        try {
            db.runInto(outcome, batch, parameters);
        } catch (const SqlError& error) {
            failure = "ERROR " + QString::number(error.number) + (briefly ? "" : ": " + error.message());
        }
        QStringList lines;
        for (const Result& result : outcome.results)
            for (const Values& row : result.rows) {
                QStringList cells;
                for (const Value& cell : row)
                    cells << (cell.isNull() ? "NULL" : cell.toString());
                lines << cells.join('|');
            }
        if (!failure.isEmpty())
            lines << failure;
        return lines.join(" / ");
    };
    for (const auto& [type, value, parameter, expected] : cases) {
        const QString client = QString("DECLARE @v %1 = %2 SELECT @v SELECT CONCAT('[', @v, ']')").arg(type, value);
        const QString server = QString("DECLARE @v %1 = (SELECT %2) SELECT @v FROM (SELECT 1 AS ONE) O "
                                       "SELECT CONCAT('[', @v, ']')")
                                   .arg(type, value);
        const Values parameters = QString(value) == ":P" ? Values{parameter} : Values{};
        EXPECT_EQ(answer(client, parameters, false), answer(server, parameters, false)) << client;
        EXPECT_EQ(answer(client, parameters, true), expected) << client;
    }

    // A text given to a variable of a declared length, then shown, costs no statement at all.
    const qint64 before = db.statementCount();
    const Result shown = db.select("DECLARE @v NVARCHAR(3) = :P, @n INT = 7 SELECT @v AS V, @n N, :P", "abcd");
    EXPECT_EQ(db.statementCount(), before);
    EXPECT_EQ(shown.rows, (std::vector<Values>{{"abc", 7, "abcd"}}));
    ASSERT_EQ(shown.columns.size(), 3);
    EXPECT_EQ(std::tie(shown.columns[0].name, shown.columns[0].type, shown.columns[0].size),
              std::tuple("V", DataType::NVarChar, 3));
    EXPECT_EQ(shown.columns[1].type, DataType::Int);
}

} // namespace
} // namespace kavrel::sql
