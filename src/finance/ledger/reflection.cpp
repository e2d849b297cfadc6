#include "finance/ledger/reflection.h"

#include "core/data/conditions.h"
#include "core/session/session.h"
#include "platform/data/dataset.h"
#include "platform/data/query.h"

#include <optional>

namespace kavrel {
namespace {

enum class Side { Debit, Credit };

const char* column(Side side) { return side == Side::Debit ? "DEBIT" : "CREDIT"; }

double sumOnVoucher(const DataSet& lines, int accountId, Side side) {
    double total = 0;
    for (DataRow line : lines.rows())
        if (line["ACCID"].AsInteger() == accountId)
            total += line[column(side)].AsFloat();
    return total;
}

void addLine(DataSet& header, DataSet& lines, const ReflectionLine& template_, int accountId, Side side, Side summed,
             double balance) {
    // The balance is debit minus credit; what moves is its size.
    const double base = template_.fromVoucher ? sumOnVoucher(lines, template_.sourceId, summed) : std::abs(balance);
    if (template_.when != ReflectWhen::Always && base == 0)
        return;
    lines.Append();
    try {
        lines["ACCID"] = accountId;
        lines["DESCRIPTION"] = header["DESCRIPTION"].AsString().left(50);
        const double amount = template_.percent * base / 100;
        const Side other = side == Side::Debit ? Side::Credit : Side::Debit;
        lines[column(side)] = amount;
        lines[column(other)] = 0;
        // The line takes the rate of a new line, and its currency amounts follow from it as a typed amount's do.
        if (const double rate = lines.has("CURREXC") ? lines["CURREXC"].AsFloat() : 0; rate > 0) {
            lines[QString("CURR") + column(side)] = amount / rate;
            lines[QString("CURR") + column(other)] = 0;
        }
        if (template_.costCentreId != 0 && lines.has("ACCCOSTCENTERID"))
            lines["ACCCOSTCENTERID"] = template_.costCentreId;
        lines.Post();
    } catch (...) {
        lines.Cancel();
        throw;
    }
}

} // namespace

std::vector<ReflectionLine> reflectionLines(const std::vector<int>& templateIds) {
    std::vector<ReflectionLine> found;
    for (const int id : templateIds) {
        const TupQuery items("SELECT * FROM VE_MYANSTANIMITEM WHERE RECEIPTID = :RECEIPTID AND COMPANYID = :COMPANYID "
                             "ORDER BY ITEMNO",
                             id, session().CompanyId);
        for (DataRow item : items.rows())
            found.push_back({item["FACCID"].AsInteger(), item["TACCID"].AsInteger(), item["FACCNO"].AsString(),
                             static_cast<ReflectWhen>(item["YANSOLUSTUR"].AsInteger()), item["YUZDE"].AsInteger(),
                             item["TUTARIHESABAEKLE"].AsBoolean(), item["ACCCOSTCENTERID"].AsInteger()});
    }
    return found;
}

std::optional<double> reflectedBalance(const ReflectionLine& line, const QDate& day, int voucherId) {
    if (!day.isValid())
        return {};
    const TupQuery sums(
        R"(SELECT ISNULL(SUM(I.DEBIT), 0) AS D, ISNULL(SUM(I.CREDIT), 0) AS C FROM ACCRECEIPT H
        JOIN ACCRECEIPTITEM I ON I.COMPANYID = H.COMPANYID AND I.CPERIODID = H.CPERIODID AND I.RECEIPTID = H.RECEIPTID
        JOIN ACC A ON A.COMPANYID = I.COMPANYID AND A.CPERIODID = I.CPERIODID AND A.ACCID = I.ACCID
        WHERE)" +
            AliasCompanyPeriodCond("H") +
            R"( AND H.STATUS = 2 AND H.TRANSDATE < :AFTER AND H.RECEIPTID <> :VOUCHER AND A.ACCNO = :NO)",
        day.addDays(1), voucherId, line.sourceNumber);
    const double debit = sums["D"].AsFloat(), credit = sums["C"].AsFloat();
    if ((line.when == ReflectWhen::CreditBalance && !(credit > debit)) ||
        (line.when == ReflectWhen::DebitBalance && !(debit > credit)))
        return 0.0;
    return debit - credit;
}

void reflect(DataSet& header, DataSet& lines, const std::vector<ReflectionLine>& templateLines) {
    const QDate day = header["TRANSDATE"].AsDate();
    const int voucherId = header["RECEIPTID"].AsInteger();
    for (const ReflectionLine& line : templateLines) {
        const double balance = reflectedBalance(line, day, voucherId).value_or(0);
        if (line.when == ReflectWhen::DebitBalance) {
            addLine(header, lines, line, line.sourceId, Side::Credit, Side::Debit, balance);
            addLine(header, lines, line, line.counterId, Side::Debit, Side::Debit, balance);
        } else {
            addLine(header, lines, line, line.sourceId, Side::Debit, Side::Credit, balance);
            addLine(header, lines, line, line.counterId, Side::Credit, Side::Credit, balance);
        }
    }
}

} // namespace kavrel
