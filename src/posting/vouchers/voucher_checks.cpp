#include "posting/vouchers/voucher_checks.h"

#include "core/data/conditions.h"
#include "core/numbers/rounding.h"
#include "platform/data/formats.h"
#include "platform/data/query.h"
#include "posting/vouchers/voucher_builder.h"

#include <array>
#include <set>

namespace kavrel {
namespace {

enum BalanceType { DebitBalance = 1000, CreditBalance = 1001 };

/// Whether every number that begins with `number` sorts from it up to `number` followed by U+FFFF, which the
/// collation of texts places above every other character. That holds unless the last character of `number` and the
/// next one of a longer number make one letter of the collation, as `I` and a combining dot above do; no digit or
/// dot starts such a pair.
bool sortsBeforeItsSubAccounts(const QString& number) {
    const QChar last = number.back();
    return (last >= u'0' && last <= u'9') || last == u'.';
}

/// The text that asks about as many accounts as `ranged` has, each by a range of its number where it holds. The voucher
/// asks it once ahead of its checks and again to take the answer, and the next save of the same kind the same: the
/// last few texts are kept with the session's condition that they hold.
QString parentAccountsText(const std::vector<bool>& ranged) {
    struct Kept {
        std::vector<bool> ranged;
        QString condition, text;
    };
    thread_local std::array<Kept, 4> kept;
    thread_local size_t next = 0;
    const QString condition = CompanyPeriodCond();
    for (const Kept& known : kept)
        if (!known.text.isEmpty() && known.ranged == ranged && known.condition == condition)
            return known.text;
    QStringList tests;
    for (size_t position = 0; position < ranged.size(); ++position) {
        const QString place = QString::number(position);
        const QString range =
            ranged[position] ? QString(" AND ACCNO >= :NO%1 AND ACCNO < :ABOVE%1").arg(place) : QString();
        tests += QString("SELECT %1 WHERE EXISTS (SELECT 1 FROM ACC WHERE%2%3 AND ACCNO <> :NO%1 AND "
                         "LEFT(ACCNO, :SIZE%1) = :NO%1)")
                     .arg(place, condition, range);
    }
    const QString text = tests.join(" UNION ALL ");
    kept[next++ % kept.size()] = {ranged, condition, text};
    return text;
}

/// The accounts on the voucher that others begin with, as `MuhHesapAltVarmi` tells each, in one statement. A range
/// of the account number lets the index of the period's numbers find the candidates; the beginning is still
/// compared, so the range only narrows the search.
/// The question of `parentAccounts` and the account of each number that its rows answer; none without an account.
std::pair<std::optional<sql::Connection::Batch>, std::vector<int>>
parentAccountsQuestion(const VoucherBuilder& voucher, const VoucherAccounts& accounts) {
    std::vector<int> ids;
    std::vector<bool> ranged;
    Values numbers;
    for (const VoucherRow& row : voucher.rows) {
        const auto account = accounts.find(row.ACCID);
        if (account == accounts.end() || account->second.number.isEmpty() || std::ranges::count(ids, row.ACCID))
            continue;
        const QString& number = account->second.number;
        ids.push_back(row.ACCID);
        ranged.push_back(sortsBeforeItsSubAccounts(number));
        numbers.push_back(number);
        if (ranged.back())
            numbers.push_back(number + QChar(0xFFFF));
        numbers.push_back(number.size());
    }
    if (ids.empty())
        return {};
    return {sql::Connection::Batch(parentAccountsText(ranged), std::move(numbers)), std::move(ids)};
}

std::set<int> parentAccounts(const VoucherBuilder& voucher, const VoucherAccounts& accounts) {
    std::set<int> parents;
    const auto [question, ids] = parentAccountsQuestion(voucher, accounts);
    if (!question)
        return parents;
    const sql::Outcome found = db().run(question->first, question->second);
    for (const Values& row : found.results.at(0).rows)
        parents.insert(ids.at(row[0].toInt()));
    return parents;
}

/// The document's line that a voucher row comes from, and the card that it names, for a message.
QString lineOf(const VoucherRow& row) {
    QString card = row.DESCRIPTION.trimmed();
    if (row.ACTID > 0) {
        const TupQuery account("SELECT ACTNO, ACTNAME FROM ACT WHERE " + CompanyCond() + " AND ACTID = :ID", row.ACTID);
        if (!account.IsEmpty())
            card = account["ACTNO"].AsString() + ' ' + account["ACTNAME"].AsString();
    }
    return QString("(%1. satır%2)").arg(row.ROOTRECEIPTITEMNO).arg(card.isEmpty() ? "" : ": " + card);
}

QString faultOfRow(const VoucherRow& row, const VoucherAccounts& accounts, std::set<int>& knownLeaves,
                   const std::function<const std::set<int>&()>& parents, bool emptyAllowed) {
    const auto account = accounts.find(row.ACCID);
    const bool exists = account != accounts.end();
    if (exists && account->second.needsCostCentre && row.ACCCOSTCENTERID == 0)
        return CostCentreIsRequired;
    if (row.DEBIT < 0 || row.CREDIT < 0)
        return "- Değer Borç Alacak Olamaz";
    if (!exists)
        return "Hesap Kodu Yazılmamış Satırlar Var! " + lineOf(row);
    if (knownLeaves.insert(row.ACCID).second && parents().contains(row.ACCID))
        return account->second.number + " Bu Hesabın Alt Hesabı Var. Alt Hesap Seçiniz ";
    if (row.DEBIT == 0 && row.CREDIT == 0 && !emptyAllowed)
        return "Fişte Borç ve Alacağı 0 satır var!";
    return {};
}

} // namespace

sql::Connection::Batch accountsQuestion(const VoucherBuilder& voucher) {
    QStringList ids{"0"};
    for (const VoucherRow& row : voucher.rows)
        ids += QString::number(row.ACCID);
    ids.removeDuplicates();
    return {R"(
        SELECT A.ACCID, A.ACCNO, A.ACCNAME, A.CURRCODE, A.ACCTYPE, A.DEBIT, A.CREDIT, A.ACCCOSTCENTERREQ
        FROM STRING_SPLIT(:IDS, ',') I JOIN ACC A ON A.ACCID = CAST(I.value AS INT)
        WHERE A.ACCID > 0 AND)" +
                AliasCompanyPeriodCond("A"),
            {ids.join(u',')}};
}

VoucherAccounts accountsOn(const VoucherBuilder& voucher) {
    const auto [text, parameters] = accountsQuestion(voucher);
    const sql::Outcome outcome = db().run(text, parameters);
    const std::vector<Values> none;
    VoucherAccounts accounts;
    for (const Values& row : outcome.results.empty() ? none : outcome.results.front().rows)
        accounts[row[0].toInt()] = {row[1].toString(), row[2].toString(), row[3].toString(), row[4].toInt(),
                                    row[5].toDouble(), row[6].toDouble(), row[7].toBool()};
    return accounts;
}

QString missingDateOrType(const VoucherBuilder& voucher) {
    QStringList missing;
    if (Value(voucher.header.TRANSDATE).toDouble() == 0)
        missing += "Tarih";
    if (voucher.header.TRANSTYPE == 0)
        missing += "Tip";
    return missing.isEmpty() ? QString() : missing.join(" ve/veya ") + " alan(lar)ı boş olamaz.";
}

QString reversedBalances(const VoucherBuilder& voucher, const VoucherAccounts& accounts) {
    QStringList warnings;
    for (const VoucherRow& row : voucher.rows) {
        const auto found = accounts.find(row.ACCID);
        if (found == accounts.end())
            continue;
        const AccountFacts& account = found->second;
        const bool shouldBeDebit = account.balanceType == DebitBalance;
        const double balance = SimpleRoundTo(account.debit + row.DEBIT - account.credit - row.CREDIT);
        if (shouldBeDebit ? balance < 0 : account.balanceType == CreditBalance && balance > 0)
            warnings += QString(R"("%1 %2", Bakiye Tipi : "%3" olduğu halde "%4" Kadar "%5 Bakiyesi" Veriyor.)")
                            .arg(account.number, account.name, shouldBeDebit ? "Borç" : "Alacak",
                                 formatNumber(std::abs(balance), "###,##0.00"), shouldBeDebit ? "Alacak" : "Borç");
    }
    return warnings.join(QString());
}

std::optional<sql::Connection::Batch> subAccountQuestion(const VoucherBuilder& voucher,
                                                         const VoucherAccounts& accounts) {
    return parentAccountsQuestion(voucher, accounts).first;
}

QStringList KayitKontrol(const VoucherBuilder& voucher, const VoucherAccounts& accounts) {
    QStringList faults;
    std::set<int> knownLeaves;
    std::optional<std::set<int>> parents;
    const auto parentsOnVoucher = [&]() -> const std::set<int>& {
        if (!parents)
            parents = parentAccounts(voucher, accounts);
        return *parents;
    };
    for (const VoucherRow& row : voucher.rows) {
        if (const QString fault = faultOfRow(row, accounts, knownLeaves, parentsOnVoucher, voucher.keepsEmptyRows);
            !fault.isEmpty()) {
            faults += fault;
            break;
        }
    }
    if (voucher.totalDebit() != voucher.totalCredit())
        faults += "Fiş Bakiyesi Eşit Değil.";
    return faults;
}

QString unbalancedGroup(const VoucherBuilder& voucher) {
    for (const VoucherGroup& group : voucher.groups())
        if (group.debit != group.credit)
            return QString("%1 Nolu EDefter Fiş Ref Borç Alacak Durumu Eşit Değil\rBorç : %2\rAlacak : %3")
                .arg(QString::number(group.FISREF), formatNumber(group.debit), formatNumber(group.credit));
    return {};
}

} // namespace kavrel
