#include "documents/risk/credit_risk.h"

#include "core/data/conditions.h"
#include "core/documents/document_kinds.h"
#include "core/messages/dialogs.h"
#include "core/numbers/rounding.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "forms/base/form_ports.h"
#include "platform/data/formats.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

enum Mode { Warn = 920, Refuse = 921 };

qint64 blacklistMode() { return GetSysParamInt("STOKMIKTARKONTROL_BLACKLIST"); }
qint64 limitMode() { return GetSysParamInt("STOKMIKTARKONTROL_RISKKONTROL"); }
bool isOn(qint64 mode) { return mode == Warn || mode == Refuse; }

/// What tells the documents that raise the account's debt from those that raise ours.
struct Side {
    int oppositeBalance; ///< the REMTYPE of a balance that gives room under the credit limit
    const char* paperTypes;
    const char* riskColumn;
    const char* riskReason;
};
constexpr Side debit{551, "502, 510", "DEBITRISK", " Carisine Tanımlanan Borç Riski aşıldı."};
constexpr Side credit{552, "506, 514", "CREDITRISK", " Carisine Tanımlanan Alacak Riski aşıldı."};

const Side* sideOfDocument(int root) {
    if (root / 100 == 1 || kind::among(root, {303, 403, 404, 421, 603, 802}))
        return &debit;
    return root / 100 == 2 || kind::among(root, {302, 406, 407, 420, 602, 803}) ? &credit : nullptr;
}

const Side* sideOfChequeSlip(int root) {
    return kind::among(root, {503, 511}) ? &debit : kind::among(root, {504, 507, 513, 515}) ? &credit : nullptr;
}

QString accountText() {
    return "SELECT ACTNAME, REMTYPE, REMTYPENAME, REMTOTAL, CURRREMTOTAL, CREDITLIMIT, DEBITRISK, CREDITRISK, BLACKLIST, "
           "RISKACTCURR, CURRCODE FROM VE_ACT WHERE " +
           CompanyCond() + " AND ACTID = :ACTID";
}

class Exposure {
public:
    explicit Exposure(int actId)
        : actId(actId), account(accountText(), actId),
          balance(account[inOwnCurrency() ? "CURRREMTOTAL" : "REMTOTAL"].AsFloat()) {}

    bool inOwnCurrency() const { return account["RISKACTCURR"].AsBoolean(); }
    bool blacklisted() const { return account["BLACKLIST"].AsBoolean(); }

    /// The limit that a document of this kind would exceed; empty when none.
    QString exceededLimit(int root, double amount) {
        if (const Side* side = sideOfChequeSlip(root))
            return exceededRisk(*side, amount);
        const Side* side = sideOfDocument(root);
        if (!side)
            return {};
        // A balance on the other side gives room, under the risk as under the credit limit.
        if (account["REMTYPE"].AsInteger() == side->oppositeBalance)
            balance = -balance;
        if (account["CREDITLIMIT"].AsFloat() <= 0)
            return exceededRisk(*side, amount + balance);
        return exceeds(amount + balance, "CREDITLIMIT") ? " Carisine Tanımlanan Kredi Limiti aşıldı." : "";
    }

    /// The balance is shown as it entered the comparison: one on the other side counts against the limit.
    QString told(const QString& reason) const {
        const QString currency = inOwnCurrency() ? account["CURRCODE"].AsString() : session().SystemDoviz;
        const auto money = [](double amount) { return formatNumber(amount, "###,###,##0.00"); };
        const auto limit = [&](const char* column) { return money(account[column].AsFloat()) + " " + currency; };
        return QStringList{
            "'" + account["ACTNAME"].AsString() + "' " + reason + ".",
            "",
            "Bakiyesi\t\t: \t" + money(balance) + " " + currency + " " + account["REMTYPENAME"].AsString(),
            "Tahsil Edilmemiş Ç/S: \t" + money(openPapers(debit)),
            "Kredisi\t\t: \t" + limit("CREDITLIMIT"),
            "Borç Riski   \t: \t" + limit("DEBITRISK"),
            "Alacak Riski\t: \t" + limit("CREDITRISK"),
            "",
        }
            .join("\r\n");
    }

private:
    bool exceeds(double amount, const char* limit) const {
        return withoutBinaryNoise(amount) > account[limit].AsFloat();
    }

    QString exceededRisk(const Side& side, double amount) const {
        const bool limited = account[side.riskColumn].AsFloat() > 0;
        return limited && exceeds(amount + openPapers(side), side.riskColumn) ? side.riskReason : "";
    }

    /// The cheques and notes that have been neither paid nor given back.
    double openPapers(const Side& side) const {
        return db()
            .scalar(QString(R"(
                SELECT SUM(%1) FROM CS A
                WHERE %2 AND A.ACTID = :ACTID AND A.CSTYPE IN (%3)
                  AND ISNULL(A.LASTPOSITION, 0) NOT IN (1501, 1509, 2512, 3310, 3301)
                  AND NOT (ISNULL(A.LASTPOSITION, 0) = 1508 AND EXISTS (
                      SELECT 1 FROM CSTRANS T WHERE T.COMPANYID = A.COMPANYID AND T.CSID = A.CSID AND T.LASTPOSITION = 2004)))")
                        .arg(inOwnCurrency() ? "A.CURRTOTAL" : "A.TOTAL", AliasCompanyCond("A"), side.paperTypes),
                    actId)
            .toDouble();
    }

    const int actId;
    const TupQuery account;
    double balance;
};

class BlacklistCheck final : public AccountRisk {
    bool mayUseAccount(int actId) override { return !isOn(blacklistMode()) || CariRiskKontrol(actId, 0, 0, 0); }
};

[[maybe_unused]] const auto& connected = accountRisk.connect<BlacklistCheck>();

} // namespace

bool isRiskChecked() { return isOn(blacklistMode()) || isOn(limitMode()); }

std::optional<std::pair<QString, Values>> accountRiskReading(int actId) {
    if (actId == 0 || !isRiskChecked())
        return {};
    return std::pair(accountText(), Values{actId});
}

std::vector<SaveFinding> creditRiskFindings(int actId, int kind, double amount, double currencyAmount) {
    std::vector<SaveFinding> findings;
    if (actId == 0 || !isRiskChecked())
        return findings;
    Exposure exposure(actId);
    const auto found = [&](const QString& reason, bool refuses) {
        findings.push_back({.weight = refuses ? SaveFinding::Weight::Refuses : SaveFinding::Weight::Asks,
                            .text = exposure.told(reason)});
    };
    if (exposure.blacklisted() && blacklistMode() == Refuse) {
        found("Kara Liste. İşlem yapamazsınız!", true);
    } else if (exposure.blacklisted() && blacklistMode() == Warn) {
        found("Kara Listede.", false);
        return findings;
    }
    if ((amount == 0 && currencyAmount == 0) || !isOn(limitMode()))
        return findings;
    if (const QString reason = exposure.exceededLimit(kind, exposure.inOwnCurrency() ? currencyAmount : amount);
        !reason.isEmpty())
        found(reason, limitMode() == Refuse);
    return findings;
}

bool CariRiskKontrol(int actId, int kind, double amount, double currencyAmount) {
    bool refused = false;
    for (const SaveFinding& finding : creditRiskFindings(actId, kind, amount, currencyAmount)) {
        MsgUyar(finding.text);
        refused = refused || finding.weight == SaveFinding::Weight::Refuses;
    }
    return !refused;
}

} // namespace kavrel
