#include "core/ledger/account_rules.h"

#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/data/queries.h"
#include "core/data/standard_columns.h"
#include "core/data/transactions.h"
#include "core/messages/dialogs.h"
#include "core/text/text.h"

namespace kavrel {
namespace {

constexpr int LedgerAccountType = 1002;
constexpr int SellingRate = 9502;
constexpr int StatusOpen = 2;
constexpr int mainAccountLength = 3;

bool accountExists(const QString& number) {
    return TableHasRecord("ACC", CompanyPeriodCond() + " AND ACCNO = :NO", {number});
}

bool hasVoucherLines(const QString& number) {
    return TableHasRecord(
        "ACCRECEIPTITEM",
        QString("%1 AND ACCID IN (SELECT ACCID FROM ACC WHERE %1 AND ACCNO = :NO)").arg(CompanyPeriodCond()), {number});
}

/// An account opened inside a save: the save's transaction is rolled back before the user reads why, so that nothing
/// stays held while the warnings are open.
[[noreturn]] void refuse(const QString& warning, const QString& reason = {}) {
    if (!reason.isEmpty()) {
        RollBackTrans();
        MsgUyar(reason);
    }
    MessageAbort(warning);
}

/// Why the number may not stand at its level: a parent that does not exist, or one that has voucher lines.
QString levelRefusal(const QString& NO) {
    const qsizetype separator = std::max(NO.lastIndexOf('.'), NO.lastIndexOf(' '));
    if (separator < 0)
        return {};
    const QString parent = NO.left(separator);
    if (!accountExists(parent))
        return "Tanımlı Üst Hesap Yok.\r Önce Üst Hesap Tanımlayınız.";
    if (hasVoucherLines(parent))
        return Format("%s Nolu Hesap İşlem Görmüş.\r Üst Hesap Tanımlıyamazsınız.", {'\'' + parent + '\''});
    return {};
}

/// Why the parent may not take a sub-account: it has voucher lines.
QString workedParentRefusal(const QString& NO) {
    const qsizetype separator = NO.lastIndexOf(NO.contains(' ') ? ' ' : '.');
    if (separator < 0 || (NO.size() <= mainAccountLength && !NO.endsWith(' ')))
        return {};
    const QString parent = NO.left(separator);
    if (!hasVoucherLines(parent))
        return {};
    return Format("%s Nolu Üst Hesap İşlem Görmüş.\r Alt Hesap Tanımlıyamazsınız.", {'\'' + parent + '\''});
}

/// Warns with the refusal, if any; true when there is none.
bool warnedUnless(const QString& refusal) {
    if (!refusal.isEmpty())
        MsgUyar(refusal);
    return refusal.isEmpty();
}

QString whatIsMissing(const DataSet& voucher) {
    const Field& type = voucher["TRANSTYPE"];
    const Field& date = voucher["TRANSDATE"];
    const bool typeIsEmpty = !type.IsNull() && type.AsInteger() == 0;
    const bool dateIsEmpty = !date.IsNull() && date.AsDate() <= QDate(1900, 1, 1);
    if (date.IsNull() && type.IsNull())
        return "Tarih ve Fiş Tipi Tanımsız";
    if (typeIsEmpty)
        return dateIsEmpty ? "Tarih ve Fiş Tipi alanı boş" : "Fiş Tipi Boş";
    if (type.IsNull())
        return "Fiş Tipi Tanımsız";
    return dateIsEmpty ? "Tarih alanı boş" : "Fiş Tarihi Tanımsız";
}

} // namespace

bool MuhHesapSeviye(const QString& NO) { return warnedUnless(levelRefusal(NO)); }

bool MuhHesapAltVarmi(const QString& NO) {
    return !NO.isEmpty() &&
           TableHasRecord("ACC", CompanyPeriodCond() + " AND ACCNO <> :NO AND LEFT(ACCNO, :SIZE) = :NO",
                          {NO, NO.size()});
}

bool UstHesapCalistimi(const QString& NO) { return warnedUnless(workedParentRefusal(NO)); }

int MuhHesapEkle(const QString& ACCNO, const QString& ACCNAME, const QString& CURRCODE, int UNITID) {
    if (ACCNO.isEmpty())
        refuse("Muhasebe Hesap No Boş Girilemez");
    if (const QString why = levelRefusal(ACCNO); !why.isEmpty())
        refuse(ACCNO + " Nolu Cari İçin Otomatik Muhasebe Kodu Açılamadı.Üst Hesap Ekleyip Tekrar Deneyiniz.", why);
    if (MuhHesapAltVarmi(ACCNO))
        refuse("Alt Hesap Var. Alt Hesapları Siliniz.");
    if (const QString why = workedParentRefusal(ACCNO); !why.isEmpty())
        refuse("Üst Hesap Çalışmıştır. Alt Hesap Oluşturamazsınız.", why);

    TupQuery account("SELECT * FROM ACC WHERE 0 = 1");
    account.Append();
    TableMaxValue(account, "ACC", "ACCID");
    account["ACCTYPE"] = LedgerAccountType;
    account["ACCNO"] = ACCNO;
    account["ACCNAME"] = ACCNAME;
    account["CURRCODE"] = CURRCODE;
    account["CURREXCTYPE"] = SellingRate;
    account["UNITID"] = UNITID;
    account["STATUS"] = StatusOpen;
    DNTableBeforePostEvent(account);
    account.Post();
    return account["ACCID"].AsInteger();
}

bool CheckNullTransTypeTransDate() {
    TupQuery vouchers("SELECT RECEIPTID, RECEIPTNO, TRANSTYPE, TRANSDATE FROM ACCRECEIPT WHERE" + CompanyPeriodCond() +
                      " AND (ISNULL(TRANSTYPE, 0) = 0 OR TRANSDATE IS NULL OR TRANSDATE <= '19000101')"
                      " ORDER BY RECEIPTID");
    if (vouchers.IsEmpty())
        return false;
    QString list = AddRuleLines("Fiş Tarihi/Tipi tanımsız/Boş olanlar : ", true, true, '*');
    for (const DataSet& voucher : vouchers) {
        list += QString("\nFiş Ref. / No : %1 / %2 --> %3")
                    .arg(voucher["RECEIPTID"].AsString(), voucher["RECEIPTNO"].AsString(), whatIsMissing(voucher));
    }
    MsgUyar(list);
    return true;
}

} // namespace kavrel
