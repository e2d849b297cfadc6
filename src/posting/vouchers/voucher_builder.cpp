#include "posting/vouchers/voucher_builder.h"

#include "core/data/conditions.h"
#include "core/data/transactions.h"
#include "core/documents/document_kinds.h"
#include "core/log/log.h"
#include "core/messages/catalogue.h"
#include "core/messages/dialogs.h"
#include "core/numbers/currency.h"
#include "core/numbers/rounding.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "posting/accounts/ledger_accounts.h"
#include "posting/record_values.h"
#include "posting/vouchers/document_vouchers.h"
#include "posting/vouchers/voucher_locks.h"
#include "posting/vouchers/voucher_store.h"
#include "posting/vouchers/voucher_window.h"

namespace kavrel {
namespace {

constexpr int DescriptionLength = 50;
/// The values of MUHFISTERSBAKIYE.
const QString Warn = "920", Stop = "921";

double plus(double sum, double amount) { return SimpleRoundTo(sum + amount); }

void roundAmount(double& amount, double& foreign, double rate) {
    if (foreign == 0 && amount > 0 && rate > 0)
        foreign = amount / rate;
    amount = MyRound(amount, RoundToKurus);
}

} // namespace

VoucherBuilder::VoucherBuilder(const TRootRecord& document, bool TopluIslem)
    : Root(document), TopluIslem(TopluIslem),
      header{.TRANSDATE = document.TransDate, .DESCRIPTION = voucherDescriptionOf(document.Root)},
      KaynakAdi(documentKindName(document.Root)), NewSlip(session().edefterSirketi || isSwitchOn("YESNO_YENIFIS")),
      formula(document, "ACCRECEIPTITEM") {}

VoucherRow& VoucherBuilder::SatirYaz(DataSet& Kaynak, LedgerSide BA, int accid, const QString& TotalField) {
    return addTo(Kaynak, BA, accid, Kaynak[TotalField].AsFloat(), true);
}

VoucherRow& VoucherBuilder::SatirYazVal(DataSet& Kaynak, LedgerSide BA, int accid, double TotalFieldValue) {
    return addTo(Kaynak, BA, accid, TotalFieldValue, !isSwitchOn("YESNO_NOACCCOST"));
}

VoucherRow& VoucherBuilder::addTo(DataSet& source, LedgerSide side, int account, double amount, bool byCostCentre) {
    const QString description = (KaynakAciklama.isEmpty() ? SatirAciklama2() : KaynakAciklama).left(DescriptionLength);
    const int party = optionalId(source, "ACTID");
    const int ActId = party > 0 && accountOf("ACT", party) == account ? party : 0;
    const int costCentre = optionalId(source, "ACCCOSTCENTERID");

    // A row also takes the amount when its description only begins with this one.
    const auto keyWith = [&](const QString& text) { return std::tuple(FisRefId, account, side, ActId, text); };
    const auto end = index.upper_bound(keyWith(description + QChar(0xFFFF)));
    for (auto entry = index.lower_bound(keyWith(description)); entry != end; ++entry) {
        VoucherRow& twin = rows[entry->second];
        if (twin.amount() >= 0 && (!byCostCentre || twin.ACCCOSTCENTERID == costCentre)) {
            twin.add(amount);
            return twin;
        }
    }

    index.emplace(keyWith(description), rows.size());
    VoucherRow& row = append(source);
    row.ACCID = account;
    row.ACTID = ActId;
    row.DESCRIPTION = description;
    row.BA = side;
    row.DEBIT = row.CREDIT = row.CURRDEBIT = row.CURRCREDIT = 0;
    row.setAmount(amount);
    return row;
}

VoucherRow& VoucherBuilder::append(DataSet& Kaynak) {
    VoucherRow& row = rows.emplace_back();
    row.readFrom(Kaynak);
    row.ROOTRECEIPTITEMNO = Kaynak.has("ITEMNO") ? row.ITEMNO : 1;
    row.EDEFTEROT = eLedgerKindOf(Root.Root);
    row.FISREF = FisRefId;
    return row;
}

QString VoucherBuilder::SatirAciklama2() const {
    using namespace kind;
    const DataSet& document = *Root.TableMaster;
    const bool byHeader = isInvoice(Root.Root) || among(Root.Root, {SalesReturnDispatch, PurchaseReturnDispatch});
    const DataSet* line = byHeader ? nullptr : Root.TableDetail;
    if (const QString own = line ? optionalText(*line, "DESCRIPTION") : QString(); !own.isEmpty())
        return own;
    const QString name = optionalText(line && !document.has("ACTNAME") ? *line : document, "ACTNAME");
    const QString number = optionalText(document, "RECEIPTNO");
    // The rows of a document mostly give the same name and number: the text is made again when one of them differs.
    if (keptDescription && keptDescription->name == name && keptDescription->number == number &&
        keptDescription->kind == KaynakAdi)
        return keptDescription->text;
    const QString numberAndKind = number + u'-' + KaynakAdi;
    // The books show whose and which document a line is: the name gives way, and only as far as the column needs.
    const int roomForName = std::max<int>(0, DescriptionLength - numberAndKind.size() - 1);
    const QString text =
        name.isEmpty() ? numberAndKind : name.trimmed().left(roomForName).trimmed() + u'-' + numberAndKind;
    keptDescription = {name, number, KaynakAdi, text};
    return text;
}

int VoucherBuilder::accountOf(const QString& card, int id, const QString& column) {
    const auto [known, isNew] = accounts.try_emplace({card, id, column});
    if (isNew)
        known->second = GetAccID(column, card, id, Root);
    return known->second;
}

double VoucherBuilder::totalDebit() const {
    double total = 0;
    for (const VoucherRow& row : rows)
        total = plus(total, row.DEBIT);
    return total;
}

double VoucherBuilder::totalCredit() const {
    double total = 0;
    for (const VoucherRow& row : rows)
        total = plus(total, row.CREDIT);
    return total;
}

std::vector<VoucherGroup> VoucherBuilder::groups() const {
    std::vector<VoucherGroup> found;
    for (const VoucherRow& row : rows) {
        const auto known = std::ranges::find(found, row.FISREF, &VoucherGroup::FISREF);
        VoucherGroup& group = known != found.end() ? *known : found.emplace_back(VoucherGroup{row.FISREF});
        group.rows.push_back(&row);
        group.debit = plus(group.debit, row.DEBIT);
        group.credit = plus(group.credit, row.CREDIT);
    }
    return found;
}

bool VoucherBuilder::finish() {
    prepare();
    return TopluIslem ? save() : reviewVoucher(*this);
}

void VoucherBuilder::prepare() {
    movePastLockedDays();
    if (isSwitchOn("YESNO_MUHFISHESAPDOVIZKULLAN"))
        useCurrenciesOfAccounts();
    int number = 0;
    for (VoucherRow& row : rows) {
        row.ITEMNO = ++number;
        roundAmount(row.DEBIT, row.CURRDEBIT, row.CURREXC);
        roundAmount(row.CREDIT, row.CURRCREDIT, row.CURREXC);
    }
    if (!keepsEmptyRows)
        std::erase_if(rows, [](const VoucherRow& row) { return row.DEBIT == 0 && row.CREDIT == 0; });
    index.clear();
}

void VoucherBuilder::useCurrenciesOfAccounts() {
    accountsSeen = accountsOn(*this);
    for (VoucherRow& row : rows) {
        const QString currency = accountsSeen.contains(row.ACCID) ? accountsSeen.at(row.ACCID).currency : QString();
        if (!currency.isEmpty() && currency != row.CURRCODE)
            row.setCurrency(currency, isLocalCurrency(currency) ? 1 : storedRate(header.TRANSDATE, currency));
    }
}

/// The days that have gone into the e-ledger take no more vouchers.
void VoucherBuilder::movePastLockedDays() {
    if (!session().edefterSirketi)
        return;
    const QDateTime locked =
        db().scalar("SELECT MAX(TRANSDATE) FROM ACCRECEIPT WHERE" + CompanyCond() + " AND EDEFTERLOCKED = 1")
            .toDateTime();
    if (locked.isValid() && header.TRANSDATE <= locked)
        header.TRANSDATE = locked.addDays(1);
}

bool VoucherBuilder::refuse(const QStringList& reasons, bool tell) {
    refusal = reasons.join(u' ');
    if (!tell)
        WriteLog(KaynakAdi + u' ' + Root.RootNo + " : " + refusal);
    else if (!quiet)
        for (const QString& reason : reasons)
            MsgUyar(reason);
    return false;
}

bool VoucherBuilder::save() {
    refusal.clear();
    warnings.clear();
    // A window opened now would hold the caller's transaction, and the books it has locked, while the user reads.
    quiet = InTransaction();
    if (const QString missing = missingDateOrType(*this); !missing.isEmpty())
        return refuse({missing});

    // The balances are weighed before the books are locked, so that their warning is told while nothing is held.
    // Without that check, the accounts of a voucher whose accounts were all read before, as its review reads them,
    // are read again under the lock with the books' other questions.
    const QString balanceCheck = GetSysParam("MUHFISTERSBAKIYE");
    const bool weighsBalances = balanceCheck == Warn || balanceCheck == Stop;
    const bool readsAccountsUnderLock = !weighsBalances && std::ranges::all_of(rows, [&](const VoucherRow& row) {
        return accountsSeen.contains(row.ACCID);
    });
    VoucherAccounts facts = readsAccountsUnderLock ? VoucherAccounts{} : accountsOn(*this);
    const QString reversed = weighsBalances ? reversedBalances(*this, facts) : QString();
    reversesBalance = !reversed.isEmpty() && balanceCheck == Stop;
    if (reversesBalance)
        return refuse({reversed, "Geçici Muhasebe Fişi Oluşturulmadı."});
    if (!reversed.isEmpty() && quiet)
        warnings += reversed;
    else if (!reversed.isEmpty())
        MsgUyar(reversed);

    if (session().edefterSirketi && needsVoucherDescription(Root.Root) && header.DESCRIPTION.trimmed().isEmpty())
        return refuse({messageText("MsgAlanBosGecilemez", {"Açıklama"})});
    movePastLockedDays();

    // The rest is checked under the lock of the books, where another workstation's voucher of the document or its
    // closing of the books cannot come between the checks and the writing; the user is told after the lock.
    std::optional<Refusal> refused;
    int stored = 0;
    runWithoutRaising(
        Access::Write,
        [&] {
            stored = storeVoucher(*this, facts, [&](std::vector<sql::Connection::Batch> readings) {
                refused = refusalUnderLock(facts, readsAccountsUnderLock, std::move(readings));
                return !refused;
            });
        },
        [&](const Error& error) {
            refusal = error.message();
            if (!quiet)
                ShowCustomMessageDlg(" Hata Oluştu.\rHata : " + refusal, mtError, {mrOk});
        });
    if (refused)
        return refuse(refused->reasons, refused->tell);
    if (refusal.isEmpty())
        savedId = stored;
    return refusal.isEmpty();
}

std::optional<VoucherBuilder::Refusal> VoucherBuilder::refusalUnderLock(VoucherAccounts& facts, bool readsAccounts,
                                                                        std::vector<sql::Connection::Batch> questions) {
    // What the checks and the store ask of the stored vouchers and accounts does not depend on another answer, so it
    // goes to the server in one exchange, while the books are locked. The question about sub-accounts needs the
    // accounts' numbers: where the accounts are read here, those read before serve, and a number changed since is
    // asked about again.
    if (readsAccounts)
        questions.push_back(accountsQuestion(*this));
    const VoucherAccounts& numbered = readsAccounts ? accountsSeen : facts;
    for (const auto& question : {closingQuestion(header.TRANSDATE), subAccountQuestion(*this, numbered)})
        if (question)
            questions.push_back(*question);
    db().readAhead(questions);
    if (readsAccounts)
        facts = accountsOn(*this);
    if (MuhasebeFisiVar(Root.Root, Root.RootId))
        return Refusal{{DocumentHasVoucher}};
    if (const QString locked = whyVoucherIsLocked(header.TRANSDATE); !locked.isEmpty())
        return Refusal{{locked}};
    if (rows.empty())
        return Refusal{{"Boş Fiş Kaydedemezsiniz!"}};
    if (const QStringList faults = KayitKontrol(*this, facts); !faults.isEmpty())
        return Refusal{faults, !TopluIslem};
    if (const QString unbalanced = unbalancedGroup(*this); !unbalanced.isEmpty())
        return Refusal{{unbalanced}};
    return {};
}

} // namespace kavrel
