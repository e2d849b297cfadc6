#include "core/ledger/account_rules.h"

#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/data/queries.h"
#include "core/data/standard_columns.h"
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

[[noreturn]] void refuse(const QString& warning) {
    MsgUyar(warning);
    throw Abort();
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

bool MuhHesapSeviye(const QString& NO) {
    const qsizetype separator = std::max(NO.lastIndexOf('.'), NO.lastIndexOf(' '));
    if (separator < 0)
        return true;
    const QString parent = NO.left(separator);
    if (!accountExists(parent)) {
        MsgUyar("Tanımlı Üst Hesap Yok.\r Önce Üst Hesap Tanımlayınız.");
        return false;
    }
    if (hasVoucherLines(parent)) {
        MsgUyar(Format("%s Nolu Hesap İşlem Görmüş.\r Üst Hesap Tanımlıyamazsınız.", {'\'' + parent + '\''}));
        return false;
    }
    return true;
}

bool MuhHesapAltVarmi(const QString& NO) {
    return !NO.isEmpty() &&
           TableHasRecord("ACC", CompanyPeriodCond() + " AND ACCNO <> :NO AND LEFT(ACCNO, :SIZE) = :NO",
                          {NO, NO.size()});
}

bool UstHesapCalistimi(const QString& NO) {
    const qsizetype separator = NO.lastIndexOf(NO.contains(' ') ? ' ' : '.');
    if (separator < 0 || (NO.size() <= mainAccountLength && !NO.endsWith(' ')))
        return true;
    const QString parent = NO.left(separator);
    if (!hasVoucherLines(parent))
        return true;
    MsgUyar(Format("%s Nolu Üst Hesap İşlem Görmüş.\r Alt Hesap Tanımlıyamazsınız.", {'\'' + parent + '\''}));
    return false;
}

int MuhHesapEkle(const QString& ACCNO, const QString& ACCNAME, const QString& CURRCODE, int UNITID) {
    if (ACCNO.isEmpty())
        refuse("Muhasebe Hesap No Boş Girilemez");
    if (!MuhHesapSeviye(ACCNO))
        refuse(ACCNO + " Nolu Cari İçin Otomatik Muhasebe Kodu Açılamadı.Üst Hesap Ekleyip Tekrar Deneyiniz.");
    if (MuhHesapAltVarmi(ACCNO))
        refuse("Alt Hesap Var. Alt Hesapları Siliniz.");
    if (!UstHesapCalistimi(ACCNO))
        refuse("Üst Hesap Çalışmıştır. Alt Hesap Oluşturamazsınız.");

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
