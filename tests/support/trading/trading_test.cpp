#include "tests/support/trading/trading_test.h"

#include "core/data/transactions.h"
#include "posting/engine/card_payments.h"
#include "tests/support/books/books_check.h"

namespace kavrel {
namespace {

const QStringList moneyCards{"ACT", "CASH", "BANK", "EXPREV", "WORKER"};

QString sideAndAmount(DataSet& row) {
    QStringList sides;
    if (row["DEBIT"].AsFloat() != 0)
        sides += "B " + QString::number(row["DEBIT"].AsFloat(), 'g', 15);
    if (row["CREDIT"].AsFloat() != 0)
        sides += "A " + QString::number(row["CREDIT"].AsFloat(), 'g', 15);
    return sides.isEmpty() ? "0" : sides.join(u' ');
}

Value balanceIn(const QString& table, const QString& amount, const QString& number) {
    return db().scalar(QString("SELECT %2 FROM %1 WHERE COMPANYID = :CI AND %1NO = :NO").arg(table, amount),
                       session().CompanyId, number);
}

double existing(const Value& balance, const QString& number) {
    if (balance.isNull())
        throw Error("There is no card " + number);
    return balance.toDouble();
}

const QString debitLessCredit = "ISNULL(DEBIT, 0) - ISNULL(CREDIT, 0)";

} // namespace

TradingTest::TradingTest() {
    firm::seed();
    cardPlanReview.disconnect(); // a card payment is posted as the bank's terms say, unseen
}

TradingTest::~TradingTest() {
    if (!db().isOpen() || InTransaction())
        return;
    for (const QString& finding : disagreementsInBooks())
        ADD_FAILURE() << finding.toStdString();
}

double TradingTest::onHand(const QString& stockNumber) {
    return existing(balanceIn("STOCK", "ISNULL(QREM, 0)", stockNumber), stockNumber);
}

double TradingTest::onHand(const QString& stockNumber, int depotId) {
    return db()
        .scalar(R"(SELECT SUM(ISNULL(T.QENTRY, 0) - ISNULL(T.QEXIT, 0))
                   FROM STOCKTRANS T JOIN STOCK S ON S.COMPANYID = T.COMPANYID AND S.STOCKID = T.STOCKID
                   WHERE S.COMPANYID = :CI AND S.STOCKNO = :NO AND T.DEPOTID = :DEPOT)",
                session().CompanyId, stockNumber, depotId)
        .toDouble();
}

double TradingTest::balanceOf(const QString& cardNumber) {
    Value balance;
    for (const QString& card : moneyCards)
        if (balance.isNull())
            balance = balanceIn(card, debitLessCredit, cardNumber);
    return existing(balance, cardNumber);
}

double TradingTest::ledgerBalanceOf(const QString& accountNumber) {
    return existing(balanceIn("ACC", debitLessCredit, accountNumber), accountNumber);
}

QStringList TradingTest::movementsOf(int root, int id) {
    QStringList movements;
    for (const QString& card : moneyCards)
        for (DataSet& row : TupQuery(QString(R"(
                SELECT C.%1NO AS NUMBER, T.DEBIT, T.CREDIT, T.TRANSTYPE
                FROM %1TRANS T LEFT JOIN %1 C ON C.COMPANYID = T.COMPANYID AND C.%1ID = T.%1ID
                WHERE T.ROOT = :ROOT AND T.ROOTID = :ID ORDER BY C.%1NO, T.ITEMNO)")
                                         .arg(card),
                                     root, id))
            movements +=
                QStringList{card, row["NUMBER"].AsString(), sideAndAmount(row), row["TRANSTYPE"].AsString()}.join(u' ');
    return movements;
}

QStringList TradingTest::voucherOf(int root, int id) {
    QStringList voucher;
    for (DataSet& row : TupQuery(R"(
            SELECT A.ACCNO, I.DEBIT, I.CREDIT FROM ACCRECEIPTITEM I
            LEFT JOIN ACC A ON A.COMPANYID = I.COMPANYID AND A.CPERIODID = I.CPERIODID AND A.ACCID = I.ACCID
            WHERE I.ROOT = :ROOT AND I.ROOTID = :ID ORDER BY I.RECEIPTID, I.ITEMNO)",
                                 root, id))
        voucher += row["ACCNO"].AsString() + u' ' + sideAndAmount(row);
    return voucher;
}

void TradingTest::addDefaultDocumentType(int root, const QString& name) {
    insert("DOCUMENTTYPE", {{"ROOT", root},
                            {"DOCUMENTTYPEID", firm::typeOf(root)},
                            {"DOCUMENTTYPE", name},
                            {"RECEIPTNO", QString::number(root) + "-00000"},
                            {"DEFAULTDOCUMENTTYPE", true}});
}

void TradingTest::setDocumentType(int root, const Row& values) {
    TupQuery type("SELECT * FROM DOCUMENTTYPE WHERE DOCUMENTTYPEID = :ID", firm::typeOf(root));
    change(type, values);
}

} // namespace kavrel
