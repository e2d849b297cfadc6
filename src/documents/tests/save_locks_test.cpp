#include "core/session/clock.h"
#include "core/session/session.h"
#include "documents/saving/document_tables.h"
#include "documents/slips/document_slip.h"
#include "platform/data/database.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/trading_test.h"

namespace kavrel {
namespace {

/// Whether another workstation could take the books while a save wrote its lines, and its header.
struct Held {
    bool atLines = false, atHeader = false;
    bool operator==(const Held&) const = default;
};

class SaveLocks : public TradingTest {
protected:
    static bool booksTaken() {
        sql::Connection other(db().address());
        sql::Transaction theirs(other);
        return other.scalar("DECLARE @r INT EXEC @r = sp_getapplock :NAME, 'Exclusive', @LockTimeout = 0 SELECT @r",
                            session().CompanyIdText() + "/BOOKS") != Value(0);
    }

    /// As the save writes the document's first line and its header, whichever queries it writes them by.
    static Held save(CardDriver& document) {
        const DocumentTables tables = DocumentTables::of(dynamic_cast<TfrmFISCLASS&>(document.card()).Root.Root);
        const auto writes = [](const QString& sql, const QString& table) {
            const QString name = "dbo.\"" + table + '"';
            return sql.startsWith("INSERT INTO " + name + ' ') || sql.startsWith("UPDATE " + name + ' ');
        };
        Held held;
        bool lineSeen = false;
        db().observeEmittedSql([&](const QString& sql) {
            if (!lineSeen && writes(sql, tables.lines)) {
                lineSeen = true;
                held.atLines = booksTaken();
            } else if (writes(sql, tables.header)) {
                held.atHeader = booksTaken();
            }
        });
        document.save();
        db().observeEmittedSql({});
        EXPECT_FALSE(document.editing()) << "The document was not saved.";
        return held;
    }

    static int lastDigits(const QString& number) {
        qsizetype start = number.size();
        while (start > 0 && number[start - 1].isDigit())
            --start;
        return number.mid(start).toInt();
    }
};

TEST_F(SaveLocks, ANewSaleWritesItsLinesBeforeItTakesTheBooksAndAChangeOrAnOrderTakesThemFirst) {
    auto sale = draft(101, "120.001", {{"KALEM", 2}, {"DEFTER", 1}});
    EXPECT_EQ(save(sale), (Held{.atLines = false, .atHeader = true})) << "a new sale";

    sale.change().clickCell("DBGDetail", 0, "QUANTITY").type("3\t");
    EXPECT_EQ(save(sale), (Held{.atLines = true, .atHeader = true})) << "a change, which takes its postings back first";
    EXPECT_EQ(onHand("KALEM"), 97);

    // An order reserves stock under a lock of its own, which a holder of the books may wait for.
    CardDriver order = openCard("frmOrders", 103);
    order.add().enter({{"ACTNO", "120.001"}, {"DELIVERYDATE", ServerDate().addDays(1).toString("dd.MM.yyyy")}});
    enterLine(order, {"KALEM", 10});
    EXPECT_EQ(save(order), (Held{.atLines = true, .atHeader = true})) << "a new order";
}

TEST_F(SaveLocks, ASaleRefusedForWantOfStockLeavesNothingAndItsNumberGoesToTheNext) {
    setParameter("STOKMIKTARKONTROL_SMK", "921"); // a shortage blocks the sale
    const QString first = sell("120.001", {{"KALEM", 1}})["RECEIPTNO"].AsString();
    const auto written = [] {
        return rows("SELECT (SELECT COUNT(*) FROM INVOICE), (SELECT COUNT(*) FROM INVOICEITEM), (SELECT COUNT(*) FROM "
                    "DCPLAN), (SELECT COUNT(*) FROM LOGS), (SELECT COUNT(*) FROM LOGFILE), (SELECT COUNT(*) FROM "
                    "STOCKTRANS), (SELECT COUNT(*) FROM ACTTRANS)");
    };
    const QStringList before = written();

    auto refused = draft(101, "120.001", {{"DEFTER", 1}, {"KALEM", 1000}});
    whenShown("TfrmEldekiStokMiktarlari", [](Screen shortages) { shortages.close(); });
    refused.save();
    ASSERT_TRUE(refused.editing());
    EXPECT_EQ(written(), before) << "neither lines, nor payment plan, nor change log";
    EXPECT_EQ(refused["RECEIPTNO"].AsString(), "") << "no number drawn for it";

    refused.clickCell("DBGDetail", 1, "QUANTITY").type("2\t");
    EXPECT_EQ(save(refused), (Held{.atLines = false, .atHeader = true}));
    EXPECT_EQ(lastDigits(refused["RECEIPTNO"].AsString()), lastDigits(first) + 1);
    EXPECT_EQ(onHand("KALEM"), 97);
}

/// A shortage that only warns lets the sale go on: its window opens once the sale is stored and the books are free, so
/// that no other workstation waits while the clerk reads it.
TEST_F(SaveLocks, AShortageThatOnlyWarnsIsShownOnceTheSaleIsStored) {
    setParameter("STOKMIKTARKONTROL_SMK", "920");
    auto sale = draft(101, "120.001", {{"DEFTER", 1}, {"KALEM", 1000}});
    int shown = 0;
    whenShown("TfrmEldekiStokMiktarlari", [&](Screen shortages) {
        ++shown;
        EXPECT_EQ(sql::Connection(address()).scalar("SELECT COUNT(*) FROM INVOICE").toInt(), 1)
            << "another workstation sees the sale, and the books, as committed";
        EXPECT_THAT(shortages.rows("grdUyari", {"STOCKNO", "QEXIT"}), testing::ElementsAre("KALEM|1.000,00"));
        shortages.screenshot("shortages_after_the_save");
        shortages.close();
    });
    sale.save();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(sale.editing());
    EXPECT_EQ(onHand("KALEM"), -900);
}

TEST_F(SaveLocks, ASealThatTheServerRefusesWithTheCommitLeavesNothingOfTheSale) {
    db().execute("CREATE TRIGGER REFUSE ON INVOICE AFTER INSERT, UPDATE AS RAISERROR('Kilitli', 16, 1)");
    auto sale = draft(101, "120.001", {{"KALEM", 5}});
    expectMessage("Kilitli");
    sale.save();
    ASSERT_TRUE(sale.editing());
    EXPECT_EQ(count("INVOICE") + count("INVOICEITEM") + count("DCPLAN") + count("STOCKTRANS", "ROOT = 101") +
                  count("ACTTRANS", "ROOT = 101"),
              0);

    db().execute("DROP TRIGGER REFUSE");
    sale.save();
    EXPECT_FALSE(sale.editing());
    EXPECT_EQ(count("INVOICE", "CHECKMD5SUM <> ''"), 1);
    EXPECT_EQ(onHand("KALEM"), 95);
}

} // namespace
} // namespace kavrel
