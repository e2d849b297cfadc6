#pragma once

#include "core/documents/root_record.h"
#include "posting/engine/descriptions.h"
#include "posting/vouchers/voucher.h"
#include "posting/vouchers/voucher_checks.h"

#include <deque>
#include <map>
#include <optional>

namespace kavrel {

/// The rows that are stored as one voucher.
struct VoucherGroup {
    int FISREF = 0;
    std::vector<const VoucherRow*> rows;
    double debit = 0, credit = 0;
};

/// One accounting voucher while it is made. It needs no window:
///
///     VoucherBuilder voucher(document, TopluIslem);
///     voucher.SatirYaz(line, LedgerSide::Debit, cashAccount, "TOTAL");
///     voucher.SatirYaz(line, LedgerSide::Credit, customerAccount, "TOTAL").setCurrency("USD", rate);
///     return voucher.finish();
class VoucherBuilder {
public:
    /// An offset voucher on the document's date.
    VoucherBuilder(const TRootRecord& document, bool TopluIslem);

    const TRootRecord Root;
    const bool TopluIslem; ///< Saved unseen, and without the warnings about its rows.
    VoucherHeader header;
    std::deque<VoucherRow> rows; ///< A reference to a row stays good until `prepare`.

    QString KaynakAdi;      ///< The kind's name in the default descriptions.
    QString KaynakAciklama; ///< The description of the next rows; empty for the default.
    int FisRefId = 1;       ///< The group of the next rows: raise it to begin another voucher.
    bool NewSlip;           ///< A voucher of its own, even when the day has one of this type.
    /// Of a voucher of its own: the key that its caller drew for it, under which its first group is stored; 0 draws
    /// one in the save.
    int newKey = 0;
    /// Rows whose amounts round to nothing are kept and stored as empty lines, as the year's closing writes an account
    /// whose balance is nothing once rounded; otherwise they are dropped.
    bool keepsEmptyRows = false;

    /// Adds the amount to the row with the same group, account, side, description, current account and cost centre,
    /// or else to a new row, which takes its codes and currency from the current record of `Kaynak`.
    VoucherRow& SatirYaz(DataSet& Kaynak, LedgerSide BA, int accid, const QString& TotalField);
    /// The same for a given amount; the cost centre parts no rows when YESNO_NOACCCOST is on.
    VoucherRow& SatirYazVal(DataSet& Kaynak, LedgerSide BA, int accid, double TotalFieldValue);
    /// A row of its own with all like-named values of the current record of `Kaynak`, its amounts too.
    VoucherRow& append(DataSet& Kaynak);

    /// By the company's formula for that side and the current line; empty without one.
    QString formulaText(LedgerSide side) { return formula.text(letterOf(side)); }
    /// The default description, for the current line.
    QString SatirAciklama2() const;
    /// `GetAccID` of a card ("ACT", "BANK" ...), read once.
    int accountOf(const QString& card, int id, const QString& column = "ACCID");

    double totalDebit() const;
    double totalCredit() const;
    /// In the order of their first rows.
    std::vector<VoucherGroup> groups() const;

    /// Saves the voucher, after the user's review unless `TopluIslem`. False when it was refused or cancelled.
    bool finish();

    /// Rounds and numbers the rows, and drops those without an amount unless `keepsEmptyRows`.
    void prepare();
    /// Checks the voucher and writes all of its groups or none. False when it is refused: outside a transaction after
    /// telling the user; inside its caller's transaction, which holds the books, without a window, its reasons left in
    /// `refusal` for the caller to tell once it has rolled back.
    bool save();
    /// The stored voucher that has taken the last group.
    int savedId = 0;
    /// Why the last save was refused.
    QString refusal;
    /// Whether that was for turning an account's balance to the wrong side.
    bool reversesBalance = false;
    /// What the last save, inside its caller's transaction, only warned of: the caller tells it after its commit.
    QStringList warnings;
    /// The accounts of the rows as they were read before the save, by the review or for the rows' currencies.
    VoucherAccounts accountsSeen;

private:
    struct Refusal {
        QStringList reasons;
        bool tell = true;
    };
    bool refuse(const QStringList& reasons, bool tell = true);
    /// Whether the save runs inside its caller's transaction, where it asks and shows nothing.
    bool quiet = false;
    /// What the books, as they stand under their lock, and the rows say against saving.
    /// Reads the accounts into `facts` first where `readsAccounts`.
    std::optional<Refusal> refusalUnderLock(VoucherAccounts& facts, bool readsAccounts,
                                            std::vector<sql::Connection::Batch> questions);
    void movePastLockedDays();
    void useCurrenciesOfAccounts();
    VoucherRow& addTo(DataSet& source, LedgerSide side, int account, double amount, bool byCostCentre);

    DescriptionFormula formula;
    /// The last default description, with the name, number and kind's name that it was made of.
    struct KeptDescription {
        QString name, number, kind, text;
    };
    mutable std::optional<KeptDescription> keptDescription;
    std::map<std::tuple<QString, int, QString>, int> accounts;
    /// The positions of the rows, by group, account, side, current account and description.
    std::multimap<std::tuple<int, int, LedgerSide, int, QString>, size_t> index;
};

} // namespace kavrel
