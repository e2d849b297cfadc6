#pragma once

#include "forms/selections/tick_list_form.h"

namespace kavrel {

/// A dialog in which a document takes over lines of earlier ones, each with the quantity that is still open or with
/// a part of it. After OK, `tmpSecilen` holds the ticked lines in the order of ticking, with SQUANTITY to be taken.
///
///     picker->tmpTrans = &tmpInvoiceTrans;
///     picker->DosyaHazirla(accountId, kind::SalesInvoice, date);
///     if (picker->ShowModal() == mrOk) ...
class TfrmUpMiktarSecimClass : public TfrmUpSecimClass {
public:
    TfrmUpMiktarSecimClass();

    /// The fields of `tmpTrans` that name a source line.
    QString ReceiptId = "RECEIPTID", ItemNo = "ITEMNO";
    /// What the caller has taken already counts as delivered, so that more can be taken beside it.
    bool SipBol = false;
    /// The date of the calling document.
    QDateTime MasterTransDate;

    /// Offers the open lines of any kind of document that is linked through ROOTTRANS, or with a condition on
    /// RECEIPTID all lines of those documents. Answers the kind's header table.
    QString SecimSqlHazirla(int SelectRoot, const QString& SQLWhere = {});
    void DosyaHazirla(int ACTID, int TRANSTYPE, const QDateTime& TRANSDATE = {}) override;
    void KayitHazirla() override;
    void MainPopupMenuOnPopup() override;

protected:
    /// In `define()`: offers the lines of "VE_" + table + "ITEM" that meet a condition on the header T and the line I.
    /// They come with CARDNO and CARDNAME, and with the header's BCURRCODE, BDEPOTID, BDUEDATE and PAYMENTTYPE.
    void linesOf(const QString& table, const QString& condition, const QString& furtherColumns = {});
    /// The user has typed a quantity to take.
    virtual void tmpSecilenSQUANTITYChange() {}
    /// A quantity typed in the unit numbered 1 to 3: the others follow the stock's conversions, and the line is ticked.
    virtual void MiktarIslemleri(int unit);

    void define() override;
    void FormClose(TCloseAction& action) override;

private:
    void takeRemainder();
    bool findOrFetchLine(const Value& id, const Value& itemNo);

    int ticks_ = 0;
};

} // namespace kavrel
