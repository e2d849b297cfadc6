#include "core/session/session.h"
#include "posting/vouchers/document_rows.h"

namespace kavrel {
namespace {

using enum LedgerSide;

/// The day's movements in a ledger, as T.
QString movementsIn(const QString& table) {
    return "FROM YAZARKASASATISOZET D JOIN " + table +
           " T ON T.COMPANYID = D.COMPANYID AND T.ROOT = 7040 AND T.ROOTID = D.YAZARKASASATISOZETID";
}

/// Each of these selects an ACCID and an AMOUNT, and calls the day's own table D.
const QString customers = R"(
    SELECT A.ACCID, D.GENELTOPLAM AS AMOUNT FROM (SELECT * FROM YAZARKASASATIS WHERE FISTIPI = 'FIS') D
    LEFT JOIN SUBE B ON B.COMPANYID = D.COMPANYID AND B.SUBEID = D.SUBEID
    LEFT JOIN ACT A ON A.COMPANYID = D.COMPANYID AND A.ACTID = ISNULL(NULLIF(D.ACTID, 0), B.ACTID))";

const QString sales = R"(
    SELECT (SELECT TOP 1 G.ACCID FROM ACCGROUPCODES G
            WHERE G.COMPANYID = T.COMPANYID AND G.CPERIODID = T.CPERIODID AND G.ROOT = 1 AND G.ROOTID = 101
              AND G.ACCGROUPCODE = S.ACCGROUPCODE ORDER BY TRY_CAST(G.DOCUMENTTYPEID AS INT)) AS ACCID,
           (ISNULL(T.QEXIT, 0) - ISNULL(T.QENTRY, 0)) * T.PRICE AS AMOUNT )" +
                      movementsIn("STOCKTRANS") +
                      " JOIN STOCK S ON S.COMPANYID = T.COMPANYID AND S.STOCKID = T.STOCKID";

const QString vat = "SELECT V.ACCID, CASE WHEN T.QENTRY > 0 THEN -1 ELSE 1 END * ABS(T.VATTOTAL) AS AMOUNT " +
                    movementsIn("STOCKTRANS") + R"( AND T.VAT > 0
    LEFT JOIN ACCVAT V ON V.COMPANYID = T.COMPANYID AND V.CPERIODID = T.CPERIODID AND V.RATE = T.VAT
                      AND V.TRANSTYPE = 5501)";

/// What the cash boxes or banks have taken, less what they paid back, by `account` of the card C and the paying
/// current account A.
QString takings(const QString& card, const QString& account) {
    return QString(R"(SELECT %2 AS ACCID, ISNULL(T.DEBIT, 0) - ISNULL(T.CREDIT, 0) AS AMOUNT %3
        LEFT JOIN %1 C ON C.COMPANYID = T.COMPANYID AND C.%1ID = T.%1ID
        LEFT JOIN ACT A ON A.COMPANYID = T.COMPANYID AND A.ACTID = T.ACTID)")
        .arg(card, account, movementsIn(card + "TRANS"));
}

void writeSums(VoucherBuilder& voucher, LedgerSide side, const QString& amounts) {
    DataSet& day = *voucher.Root.TableMaster;
    const sql::Result sums =
        db().select("SELECT ACCID, SUM(AMOUNT) FROM (" + amounts +
                        " WHERE D.COMPANYID = :CI AND D.TARIH = :TARIH AND D.YAZARKASANO = :NO) AMOUNTS GROUP BY ACCID",
                    session().CompanyId, day["TARIH"].value(), day["YAZARKASANO"].value());
    // A day that paid back more than it took books the difference on the other side.
    for (const Values& sum : sums.rows) {
        const double amount = sum[1].toDouble();
        if (amount == 0)
            continue;
        const LedgerSide booked = amount > 0 ? side : side == Debit ? Credit : Debit;
        voucher.SatirYazVal(day, booked, sum[0].toInt(), std::abs(amount)).EDEFTEROT = "Diğer";
    }
}

} // namespace

void writeRegisterDayRows(VoucherBuilder& voucher) {
    const DataSet& day = *voucher.Root.TableMaster;
    voucher.KaynakAciklama = day["YAZARKASANO"].AsString() + u'-' + day["TARIH"].AsString() + " Yazar Kasa Satışı";
    writeSums(voucher, Debit, customers);
    writeSums(voucher, Credit, sales);
    writeSums(voucher, Credit, vat);
    for (const char* card : {"CASH", "BANK"}) {
        ++voucher.FisRefId;
        writeSums(voucher, Credit, takings(card, "ISNULL(NULLIF(A.ACCID, 0), C.ACCID)"));
        writeSums(voucher, Debit, takings(card, "C.ACCID"));
    }
}

} // namespace kavrel
