#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

/// What a movement of cheques and notes does: its rule, a row of CSENT a kind of movement. The rows are data; a kind
/// without one moves nothing and writes nothing.
namespace kavrel {

/// A rule as its 140-byte image in CSENT.DETAY holds it. Sides are "B" debit, "A" credit, "BA" both, empty none.
/// Places say where a row takes its card: "M" the slip's header, "LP" the paper's last place, "P" the parent account
/// of the bank at the last place.
struct TCSTRANSTYPE {
    int LastPosition = 0; ///< the position that the movement gives each paper
    QString CariBA, BankBA, KasaBA;
    int ACTTRANSTYPE = 0, CASHTRANSTYPE = 0, BANKTRANSTYPE = 0;
    bool ACTVISIBLE = false, CASHVISIBLE = false, BANKVISIBLE = false; ///< the header asks for that card
    QString CSTRANSYER; ///< the holder that the history row names: "K" cash box, "C" account, "B" bank
    QString BCashYer, ACashYer, BBankYer, ABankYer, AACTYer, BACTYer;
    QString BMuhHesap, AMuhHesap; ///< the voucher's debit and credit account codes ("MK", "LPB" ...)
    QString SecimPosition2;       ///< the positions that a paper may be taken from, separated by ";"

    /// The positions of `SecimPosition2`.
    QList<int> positions() const;
    bool admits(int position) const { return positions().contains(position); }
};

/// The rule of a kind of movement: the company's own row, else the shipped one; an empty rule without either.
void ReadCSEntDetail(int QTT, TCSTRANSTYPE& Rec);
TCSTRANSTYPE chequeRuleOf(int transType);

/// The rule from its stored image; an empty rule for an empty image.
TCSTRANSTYPE decodeChequeRule(const QByteArray& image);

} // namespace kavrel
