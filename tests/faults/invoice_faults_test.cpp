#include "core/session/connection.h"
#include "tests/support/books/books_check.h"
#include "tests/support/database/durable_server.h"
#include "tests/support/trading/trading_test.h"

#include <QProcess>
#include <QRandomGenerator>

#include <numeric>
#include <set>

namespace kavrel {
namespace {

using testing::Each;
using testing::IsEmpty;
using testing::IsSubsetOf;
using testing::UnorderedElementsAreArray;

/// KAVREL_FULL_FAULTS=1 asks for the long run.
int sized(int quick, int full) { return qEnvironmentVariableIsSet("KAVREL_FULL_FAULTS") ? full : quick; }

/// Another process that sells one KALEM and one KAGIT an invoice; see clerk/main.cpp.
class Workstation {
public:
    Workstation(const QString& name, int invoices) {
        const sql::Address& server = db().address();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("KAVREL_HOME", home.path());
        process.setProcessEnvironment(environment);
        process.start(QCoreApplication::applicationDirPath() + "/test-clerk",
                      {server.host, server.database, server.user, name, QString::number(invoices)});
    }

    void waitFor(const QString& event) {
        while (!(output += process.readAllStandardOutput()).contains(event + u' '))
            if (!process.waitForReadyRead(-1))
                throw Error("The clerk never told " + event + ": " + output + process.readAllStandardError());
    }

    void kill() { process.kill(); }
    bool running() const { return process.state() == QProcess::Running; }

    /// Whether it has ended by itself, and well.
    bool waitForEnd() {
        process.waitForFinished(sized(180'000, -1));
        output += process.readAllStandardOutput();
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    QString transcript() { return output + process.readAllStandardError(); }

private:
    QTemporaryDir home;
    QProcess process;
    QString output;
};

class InvoiceFaults : public TradingTest {
protected:
    InvoiceFaults() {
        setDocumentType(101, {{"AUTOACC", true}});
        setParameter("STOKMIKTARKONTROL_SMK", "921"); // a shortage blocks the sale
        setOnHand(firm::Paper, 10'000);
        setOnHand(firm::Pen, 10'000);
    }

    static void setOnHand(int stock, int quantity) {
        db().execute("UPDATE STOCKTRANS SET QENTRY = :QUANTITY WHERE STOCKID = :ID", quantity, stock);
    }

    /// The marks of the invoices that the clerks told this of; with `part` 2, the messages that came with it.
    QStringList told(const QString& event, int part = 1) const {
        QStringList found;
        for (const QString& line : transcript.split(u'\n'))
            if (line.startsWith(event + u' '))
                found += line.section(u' ', part, part == 1 ? 1 : -1);
        return found;
    }

    static QStringList stored(const QString& condition = "1 = 1") {
        return rows("SELECT DOCUMENTNO FROM INVOICE I WHERE " + condition);
    }

    /// The voucher follows the invoice in a transaction of its own, so it may be absent until it has been reported.
    void expectWholeInvoices() const {
        const QString ofInvoice = " WHERE ROOT = 101 AND ROOTID = I.RECEIPTID)";
        const QString voucherDebit = "(SELECT ISNULL(SUM(DEBIT), 0) FROM ACCRECEIPTITEM" + ofInvoice;
        for (const QString& figure :
             QStringList{"I.TOTAL = 60", "(SELECT SUM(TOTAL) FROM INVOICEITEM WHERE RECEIPTID = I.RECEIPTID) = 50",
                         "(SELECT SUM(QEXIT) FROM STOCKTRANS" + ofInvoice + " = 2",
                         "(SELECT SUM(DEBIT) FROM ACTTRANS" + ofInvoice + " = 60", voucherDebit + " IN (0, 60)"})
            EXPECT_THAT(stored("CASE WHEN " + figure + " THEN 1 ELSE 0 END = 0"), IsEmpty()) << figure;
        EXPECT_EQ(count("INVOICEITEM"), 2 * count("INVOICE"));
        // A refused save leaves no payment plan either.
        EXPECT_EQ(count("DCPLAN", "ROOTID NOT IN (SELECT RECEIPTID FROM INVOICE)"), 0);
        EXPECT_THAT(told("saved"), IsSubsetOf(stored()));
        EXPECT_THAT(told("booked"), IsSubsetOf(stored(voucherDebit + " = 60")));
        EXPECT_THAT(disagreementsInBooks(), IsEmpty());
        // The stock check reads these sums; a lost update between workstations would let a sale through.
        EXPECT_THAT(rows(R"(SELECT ISNULL(B.STOCKID, R.STOCKID), ISNULL(B.DEPOTID, R.DEPOTID), B.QREM, R.QREM
                            FROM STOCKBALANCE B FULL JOIN STOCKBALANCE_RECOUNT R
                                ON R.COMPANYID = B.COMPANYID AND R.STOCKID = B.STOCKID AND R.DEPOTID = B.DEPOTID
                               AND R.STOCKLOTSID = B.STOCKLOTSID AND R.GRADEID = B.GRADEID AND R.CPERIODID = B.CPERIODID
                            WHERE ISNULL(B.QREM, 0) <> ISNULL(R.QREM, 0) OR B.QREM < 0)"),
                    IsEmpty());
    }

    /// What the struck saves left: none, the invoice without its voucher, or both.
    void countOutcomes() {
        QStringList begun = told("saving");
        begun.removeAll("first-1");
        begun.removeAll("last-1");
        const QStringList whole =
            stored("(SELECT COUNT(*) FROM ACCRECEIPTITEM WHERE ROOT = 101 AND ROOTID = I.RECEIPTID) > 0");
        const QStringList there = stored();
        for (const QString& mark : begun)
            ++outcomes[whole.contains(mark) ? 2 : there.contains(mark) ? 1 : 0];
    }

    /// Answers the milliseconds that the invoice took, and those of its voucher.
    std::array<qint64, 2> saveUndisturbed(const QString& name) {
        Workstation clerk(name, 1);
        clerk.waitFor("saving");
        QElapsedTimer clock;
        clock.start();
        clerk.waitFor("saved");
        const qint64 invoice = clock.restart();
        EXPECT_TRUE(clerk.waitForEnd());
        transcript += clerk.transcript();
        EXPECT_TRUE(told("booked").contains(name + "-1")) << transcript;
        return {invoice, clock.elapsed()};
    }

    /// The rounds aim at the invoice and at its voucher in turn, so both are hit however busy the machine is.
    /// A strike that comes after the clerk has ended is no strike during a save, and the round is played again.
    void strikeDuringSaves(int rounds, const std::function<void(Workstation&)>& strike) {
        const auto durations = saveUndisturbed("first");
        for (int round = 0; round < rounds && late <= rounds; ++round) {
            Workstation clerk(QString::number(round) + (late ? u'.' + QString::number(late) : QString()), 1);
            clerk.waitFor(round % 2 == 0 ? "saving" : "saved");
            QThread::msleep(QRandomGenerator::global()->bounded(durations[round % 2] + 1));
            if (!clerk.running()) {
                ++late;
                --round;
                clerk.waitForEnd();
                continue;
            }
            strike(clerk);
            transcript += clerk.transcript();
        }
        EXPECT_LE(late, rounds) << "the clerks kept ending before the strike";
        saveUndisturbed("last"); // no lock was left behind
    }

    void TearDown() override {
        std::cout << told("saving").size() << " saves begun, " << told("saved").size() << " reported as saved, "
                  << told("booked").size() << " with their voucher, " << told("refused").size() << " refused";
        if (std::accumulate(outcomes.begin(), outcomes.end(), 0) > 0)
            std::cout << "; the strikes left " << outcomes[0] << " without the invoice, " << outcomes[1]
                      << " with the invoice alone and " << outcomes[2] << " with its voucher too, and " << late
                      << " came after the save and were struck again";
        std::cout << '\n';
        if (HasFailure())
            std::cout << transcript.toStdString();
    }

    QString transcript;
    std::array<int, 3> outcomes{};
    int late = 0;
};

TEST_F(InvoiceFaults, EightWorkstationsSellTheSameStocksUntilOneRunsOut) {
    constexpr int workstations = 8;
    const int each = sized(4, 200), pens = workstations * each * 3 / 4;
    setOnHand(firm::Pen, pens);

    std::deque<Workstation> office;
    for (int number = 0; number < workstations; ++number)
        office.emplace_back(QString::number(number), each);
    for (Workstation& clerk : office) {
        EXPECT_TRUE(clerk.waitForEnd()) << clerk.transcript();
        transcript += clerk.transcript();
    }

    EXPECT_EQ(onHand("KALEM"), 0);
    EXPECT_THAT(told("booked"), UnorderedElementsAreArray(stored()));
    EXPECT_EQ(told("booked").size(), pens);
    EXPECT_EQ(told("refused").size(), workstations * each - pens);
    EXPECT_THAT(told("refused", 2),
                Each(testing::Truly([](const QString& seen) { return seen.contains("EldekiStok"); })));
    EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT RECEIPTNO) FROM INVOICE WHERE RECEIPTNO <> ''").toInt(), pens);
    // The refused sales drew no number that stayed: the stored ones follow each other without a gap.
    std::set<int> numbers;
    for (const QString& number : rows("SELECT RECEIPTNO FROM INVOICE"))
        numbers.insert(QStringView(number).mid(number.lastIndexOf(u'-') + 1).toInt());
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(*numbers.rbegin() - *numbers.begin() + 1, pens);
    expectWholeInvoices();
}

TEST_F(InvoiceFaults, AKilledProgramLeavesItsInvoiceWholeOrNotAtAll) {
    strikeDuringSaves(sized(6, 100), [](Workstation& clerk) {
        clerk.kill();
        clerk.waitForEnd();
    });
    countOutcomes();
    expectWholeInvoices();
}

TEST_F(InvoiceFaults, AKilledServerKeepsEveryInvoiceThatWasReportedAsSaved) {
    DurableServer server(address());
    connectTo(server.address());
    const auto leave = qScopeGuard([this] { connectTo(address()); });

    strikeDuringSaves(sized(2, 20), [&](Workstation& clerk) {
        server.crash();
        EXPECT_TRUE(clerk.waitForEnd()) << clerk.transcript();
        server.restart();
    });
    connectTo(server.address());
    countOutcomes();
    EXPECT_THAT(told("refused", 2), Each(testing::Ne(QString())));
    // The program lives on, so each save it began ends in one answer or the other.
    EXPECT_THAT(told("saving"), UnorderedElementsAreArray(told("saved") + told("refused")));
    expectWholeInvoices();
}

} // namespace
} // namespace kavrel
