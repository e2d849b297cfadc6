#include "platform/script/script.h"
#include "platform/sql/error.h"

namespace kavrel::script {
namespace {

struct Sheet : Host {
    QHash<QString, Value> cells = {{"DATA.PRICE", 2.5}, {"DATA.NOTE", Null}};

    std::optional<Value> read(const QString& name) override {
        return cells.contains(name) ? std::optional(cells[name]) : std::nullopt;
    }
    bool write(const QString& name, const Value& value) override { return cells.insert(name, value), true; }
    std::optional<Value> call(const QString& name, const Values& arguments) override {
        return name == "TWICE" ? std::optional<Value>(arguments.at(0).toDouble() * 2) : std::nullopt;
    }
};

QString failureOf(const QString& program) {
    try {
        Sheet sheet;
        Program(program).run(sheet);
    } catch (const Error& error) {
        return error.message();
    }
    return "no failure";
}

TEST(Script, EvaluatesExpressions) {
    const std::pair<const char*, Value> cases[] = {
        {"1 + 2 * 3 - 7 div 2", 4},
        {"7 / 2", 3.5},
        {R"(Twice(<Data."Price">) + data.price)", 7.5},
        {"'a''b'#33 + IntToStr(5)", "a'b!5"},
        {"Data.Note = '' and not (3 in [1, 4..6])", true},
        {"IIF(1 < 2, 'yes', 1 / 0)", "yes"},
        {"FormatDateTime('dd.mm.yyyy', EncodeDate(2024, 2, 28) + 2)", "01.03.2024"},
        {"FormatFloat('#,##0.00', -1234.565)", "-1.234,57"},
        {"UpperCase(Copy('kilit', 2, 3))", "İLİ"},
    };
    Sheet sheet;
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(Expression(text).evaluate(sheet), expected) << text;
        EXPECT_EQ(Expression(literalOf(expected)).evaluate(sheet), expected) << text;
    }
}

TEST(Script, RunsRoutinesAndLoops) {
    Program program(R"(
        const Limit = 5;
        var Deger: Extended; I: Integer;
        function Factorial(N: Integer): Integer;
        begin
          if N <= 1 then Result := 1 else Result := N * Factorial(N - 1)
        end;
        procedure Add(var Total: Extended; Amount: Extended);
        begin Total := Total + Amount end;
        begin
          for I := 1 to 100 do begin
            if I > Limit then break;
            case I of 1, 2: continue; 3..4: Add(Deger, Factorial(I)) else Add(Deger, 0.5) end;
          end;
          repeat I := I - 4 until I < 0;
          Memo1.Text := FloatToStr(Deger) + ' ' + IntToStr(I);
        end.)");
    Sheet sheet;
    program.run(sheet);
    EXPECT_EQ(program.variable("Deger"), 30.5);
    EXPECT_EQ(sheet.cells["MEMO1.TEXT"], "30,5 -2");
}

TEST(Script, EndsFaultyAndRunawayScriptsWithAnError) {
    EXPECT_EQ(failureOf("begin\n  A := (1 + ;\nend."), "Bir ifade bekleniyor at 2:13");
    EXPECT_EQ(failureOf("begin A := DeleteFile('x') end."), "'DELETEFILE' tanımlı değil.");
    EXPECT_EQ(failureOf("begin A := 1 mod 0 end."), "Sıfıra bölme ya da taşma.");
    EXPECT_EQ(failureOf("begin while True do end."), "Betik bitmediği için durduruldu.");
    EXPECT_TRUE(failureOf("procedure P; begin P end; begin P end.").contains("durduruldu"));
    EXPECT_TRUE(failureOf("var S: String; begin S := 'x'; while True do S := S + S end.").contains("uzun"));
    EXPECT_TRUE(failureOf("begin A := " + QString(9000, '(')).contains("karmaşık"));
}

} // namespace
} // namespace kavrel::script
