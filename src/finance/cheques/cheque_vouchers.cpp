// The accounting vouchers of cheque and note slips.
#include "core/data/conditions.h"
#include "core/numbers/rounding.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "platform/data/database.h"
#include "posting/cheques/booked_value.h"
#include "posting/cheques/cheque_rules.h"
#include "posting/cheques/last_place.h"
#include "posting/ledger_side.h"
#include "posting/vouchers/stored_documents.h"
#include "posting/vouchers/voucher_builder.h"

namespace kavrel {
namespace {

using enum LedgerSide;

constexpr int VoucherType = 4203;

/// The debit and credit card of an entry or issue slip, and the name of its kind in descriptions.
struct EntryAccounts {
    int root;
    const char *debit, *credit, *source;
};
constexpr EntryAccounts entryAccounts[] = {{503, "CASH", "ACT", "Çek Girişi"},
                                           {507, "ACT", "BANK", "Çek Çıkış"},
                                           {511, "CASH", "ACT", "Senet Girişi"},
                                           {515, "ACT", "CASH", "Senet Çıkış"}};

QString chequeNumber(const DataSet& line) {
    const QString bankNumber = line["BANKCHEQUENO"].AsString().trimmed();
    return bankNumber.isEmpty() ? line["CSNO"].AsString() : bankNumber;
}

QString withOwnDescription(QString text, const DataSet& line) {
    if (const QString own = line["DESCRIPTION"].AsString().trimmed(); !own.isEmpty())
        text += "-" + own;
    return text;
}

int parameterAccount(const QString& name, bool required) {
    const QString value = GetSysParam(name).trimmed();
    bool number = false;
    const int account = value.toInt(&number);
    if (required && (!number || account <= 0))
        throw Error(name + " parametresinde muhasebe hesabı tanımlı değil.");
    return number ? account : 0;
}

class Vouchers final : public ChequeVouchers {
    bool CSGirisMuhasebe(const TRootRecord& ROOT, bool TopluIslem) override {
        const EntryAccounts* kind = std::ranges::find(entryAccounts, ROOT.Root, &EntryAccounts::root);
        VoucherBuilder voucher(ROOT, TopluIslem);
        voucher.header.TRANSTYPE = VoucherType;
        DataSet &header = *ROOT.TableMaster, &line = *ROOT.TableDetail;
        const bool known = kind != std::end(entryAccounts);
        voucher.KaynakAdi = known ? kind->source : "";
        const auto accountOf = [&](const char* card) {
            return known ? voucher.accountOf(card, header[QString(card) + "ID"].AsInteger()) : 0;
        };
        const int debit = known ? accountOf(kind->debit) : 0, credit = known ? accountOf(kind->credit) : 0;
        line.forEach([&] {
            QString text = voucher.formulaText(Debit);
            if (text.isEmpty())
                text = withOwnDescription(header["ACTNAME"].AsString().left(20) + "-" + chequeNumber(line) + " Nolu " +
                                              voucher.KaynakAdi,
                                          line);
            voucher.KaynakAciklama = text;
            voucher.SatirYaz(line, Debit, debit, "TOTAL");
            voucher.SatirYaz(line, Credit, credit, "TOTAL");
        });
        return voucher.finish();
    }

    bool CSHareketMuhasebe(const TRootRecord& ROOT, bool TopluIslem) override {
        MovementVoucher voucher(ROOT, TopluIslem);
        return voucher.build();
    }

    class MovementVoucher {
    public:
        MovementVoucher(const TRootRecord& ROOT, bool TopluIslem)
            : voucher(ROOT, TopluIslem), header(*ROOT.TableMaster), line(*ROOT.TableDetail), root(ROOT.Root),
              kind(header["TRANSTYPE"].AsInteger()), rule(chequeRuleOf(kind)), company(root == 508 || root == 516) {}

        bool build() {
            voucher.header.TRANSTYPE = VoucherType;
            voucher.KaynakAdi =
                db().scalar("SELECT DESCRIPTION FROM UPSYSSPECTYPE WHERE UPSYSSPECTYPEID = :ID", kind).toString();
            const bool exchangeDifferences = postsChequeExchangeDifferences();
            line.forEach([&] { addLine(exchangeDifferences); });
            return voucher.finish();
        }

    private:
        /// The account of a code of the rule: M the header's card, LP that of the paper's last place, P the parent
        /// bank of the last place's bank; K cash box, B bank, C current account, CB the later of the last two.
        int accountOf(const QString& code) {
            const int cheque = line["CSID"].AsInteger();
            int actItemNo = 0, bankItemNo = 0;
            const auto last = [&](const char* column) {
                return GetCSTransLastPlace(header, root, cheque, column, actItemNo, bankItemNo);
            };
            if (code == "MK")
                return voucher.accountOf("CASH", header["CASHID"].AsInteger());
            if (code == "MB")
                return voucher.accountOf("BANK", header["BANKID"].AsInteger());
            if (code == "MC")
                return voucher.accountOf("ACT", header["ACTID"].AsInteger());
            if (code == "LPK")
                return voucher.accountOf("CASH", last("CASHID"));
            if (code == "LPB")
                return voucher.accountOf("BANK", last("BANKID"));
            if (code == "LPC")
                return voucher.accountOf("ACT", last("ACTID"));
            if (code == "PB") {
                const int parent =
                    db().scalar("SELECT PARENTID FROM BANK WHERE" + CompanyCond() + " AND BANKID = :ID", last("BANKID"))
                        .toInt();
                return voucher.accountOf("BANK", parent);
            }
            if (code == "LPCB") {
                const int account = last("ACTID"), bank = last("BANKID");
                return bankItemNo >= actItemNo && bank > 0 ? voucher.accountOf("BANK", bank)
                                                           : voucher.accountOf("ACT", account);
            }
            return 0;
        }

        QString description() {
            QString text = voucher.formulaText(Debit);
            if (text.isEmpty())
                text = withOwnDescription(chequeNumber(line) + " Nolu " + (company || root == 504 ? "ÇEK" : "SENET") +
                                              " - " + voucher.KaynakAdi,
                                          line);
            return text;
        }

        VoucherRow& write(LedgerSide side, int account, double amount) {
            VoucherRow& row = voucher.SatirYazVal(line, side, account, amount);
            row.setCurrency(line["CSCURRCODE"].AsString(), line["CURREXC"].AsFloat());
            return row;
        }

        void addLine(bool exchangeDifferences) {
            int debit = accountOf(rule.BMuhHesap), credit = accountOf(rule.AMuhHesap);
            // Only what a cash box or a bank gives up is restated at its booked value; an account's side has the
            // day's value, as the account's own row does.
            bool restates = true;
            if (kind == 2401 && lastPlaceOf(header, root, line["CSID"].AsInteger(), "POZİSYON",
                                            ExcludedDocument{root, header["RECEIPTID"].AsInteger()}) == 3103) {
                // A bounced own cheque paid from a bank pays the supplier, whom the bounce owed it again.
                debit = accountOf("LPC");
                restates = false;
            } else if (kind == 2306) {
                credit = debit;
                debit = parameterAccount("ACCID_KARSILIKSIZCEK", true);
            } else if (kind == 2310 || kind == 2505) {
                const int position = lastPlaceOf(header, root, line["CSID"].AsInteger(), {});
                restates = position == 1503 || position == 1504 || position == 3303 || position == 3304;
                // A bounced cheque comes back from the account that its bounce charged; a protested note from the
                // customer's, as its protest did.
                credit =
                    restates ? accountOf("LPB")
                    : position == 1502 || position == 1500 || position == 3302 || position == 3300 || position == 3306
                        ? accountOf("LPC")
                    : position == 1506 ? parameterAccount("ACCID_KARSILIKSIZCEK", true)
                                       : 0;
            }
            voucher.KaynakAciklama = description();
            const double total = line["TOTAL"].AsFloat();
            const LedgerSide first = company ? Credit : Debit;
            write(first, first == Debit ? debit : credit, total);
            // The portfolio's side, which an exchange difference restates.
            const LedgerSide second = company ? Debit : Credit;
            const auto booked = exchangeDifferences && restates ? bookedValueOf(header, line, root) : std::nullopt;
            if (!booked) {
                write(second, second == Debit ? debit : credit, total);
                voucher.KaynakAciklama.clear();
                return;
            }
            const auto [value, oldRate] = *booked;
            const QString differenceText = voucher.KaynakAciklama + " " + chequeNumber(line) + " Nolu Kambiyo Farkı";
            VoucherRow& restated = write(second, second == Debit ? debit : credit, value);
            const bool lower = total < value;
            if (lower == !company)
                restated.setCurrency(line["CSCURRCODE"].AsString(), oldRate);
            voucher.KaynakAciklama = differenceText;
            const int gain = parameterAccount("ACCID_KAMBIYOKAR", false),
                      loss = parameterAccount("ACCID_KAMBIYOZARAR", false);
            const double difference = RoundTo(std::abs(total - value), -2);
            const LedgerSide side = company == lower ? Credit : Debit;
            VoucherRow& row = voucher.SatirYazVal(line, side, side == Credit ? gain : loss, difference);
            if (side == Credit)
                row.setCurrency(line["CSCURRCODE"].AsString(), line["CURREXC"].AsFloat());
            else
                row.setCurrency({}, 0);
            voucher.KaynakAciklama.clear();
        }

        VoucherBuilder voucher;
        DataSet &header, &line;
        const int root, kind;
        const TCSTRANSTYPE rule;
        const bool company;
    };
};

[[maybe_unused]] const auto& connected = chequeVouchers.connect<Vouchers>();

} // namespace
} // namespace kavrel
