#pragma once

#include "documents/slips/document_slip.h"

namespace kavrel {

/// A document that moves money between the card of its header and the cards of its lines, and that the posting engine
/// posts. The kinds of both cards come from ISLEMLER. As it stands it is the screen of the cash, bank, current-account
/// and salary vouchers.
///
///     void define() override {
///         trMasterCaption = "Müşteri";
///         TfrmFISPARACLASS::define();
///         group(cardGroup(), Edit{"TAXNO", "Vergi No"});
///         lines({{"QUANTITY", "Miktar"}, {"PRICE", "Fiyat"}}, "TOTAL");
///         totalsBefore(Fields{Number{"VATSUM", "KDV"}.readOnly()});
///     }
class TfrmFISPARACLASS : public TfrmFISCLASS {
public:
    QString trMasterCaption, trDetayCaption; ///< what the user calls the header's card and the lines'
    QString DefaultAciklama;                 ///< of new lines
    QString OldMasterCurr;                   ///< the header's currency before this edit
    int DefPAYMENTTYPE = 0;
    bool DefVATINOUT = false;
    bool DefOtoAcc = false; ///< without a document type, the voucher follows the save

    /// ACTID, ACTNO and ACTNAME when the header's card is an account. Their edits are EDTCARDNO and EDTCARDNAME.
    Field& headerCard() { return qryMaster[Root.BaslikCard + "ID"]; }
    Field& headerCardNo() { return qryMaster[Root.BaslikCard + "NO"]; }
    Field& headerCardName() { return qryMaster[Root.BaslikCard + "NAME"]; }

    /// Ties the card fields of header and lines to their lookups, and names them. `define()` runs it.
    virtual void IslemKartiniDuzenle();
    static QString EtiketNo(const QString& cardKind);

    /// Describes the stored document in `Root`, for the posting engine.
    void fillRootRecord() { describeStored(Root); }
    /// The same in `document`, which keeps what it held of the document's kind.
    void describeStored(TRootRecord& document);
    /// Whether another document has taken lines of this one, by that link table.
    bool EvrakBagli(const QString& DosyaAdi);
    /// Whether this is a dispatch that has been invoiced.
    bool IrsaliyeBaglimi();
    /// Whether stock transfer slips have been chosen for the lines; a document without such links has none.
    virtual bool EvraktaStokTransferFisiSecildi() const { return false; }

    void SetDefaultSetting() override;
    void TmpDetailSatirAlanDegisti(Field& field) override;
    void TmpDetailSatirTopla() override;
    void OnDovizFieldChange(Field& Sender) override;
    void MainPopupMenuOnPopup() override;

    void Kaydet(DataSet& Dosya) override;
    void BTNDuzeltClick() override;
    void BTNSilClick() override;
    void BTNYazClick() override;
    void btnMuhKayitAtClick() override;
    std::vector<sql::Connection::Batch> readingsBeforeVoucher() override;
    std::vector<sql::Connection::Batch> readingsAfterCommit() override;
    bool reviewsVoucherAfterCommit() override;

protected:
    static constexpr auto currencyGroup = "Döviz Bilgileri"; ///< EDTCURRCODE, EDTCURRDATE, EDTCURREXC
    QString cardGroup() const;
    /// A rate typed into the header works CURRTOTAL out again; a document whose header is recalculated as a whole
    /// turns it off.
    bool rateRecalculatesCurrencyTotal = true;

    // Settings of the document type that only the bases use
    int DefVat = 0;
    bool DefStockDueDate = false;

    void define() override;
    void defineMainGroups() override;
    /// Adds a column of edits to the left of gbEvrakToplam, which shows TOTAL and CURRTOTAL.
    Control& totalsBefore(const Item& item);
    /// True when the stored lines have ACTIONCODE.
    bool mixesLineCards() override;
    /// False for a document that this level must not post.
    bool postsOnSave();
    /// Adds to `document` what only this screen knows of it (such as `PostedByInstalmentSale`), for the posting
    /// engine, which asks nothing of the screen. `describeStored` ends with it.
    virtual void describeForPosting(TRootRecord& document);

    void upFormBeforeCreate() override;
    void prepareSave() override;
    /// The header takes its number as its document number where that is not typed; the voucher after the commit
    /// follows the document type, or the kind's switch without one.
    DocumentDraft draft() override;
    /// How the save of the document posts it where its kind's rules leave that to the draft (`posting`), which "Toplu
    /// Hareket Oluştur" follows too; `draft()` ends with it. By default, by the posting engine; a cash transfer that
    /// the cash closing wrote, as the closing posted it.
    virtual void draftPosting(DocumentDraft& document);
    /// A posting that fails in the save of the draft is told as this level tells one of its own.
    void store() override;
    void afterSaveCommitted() override;

    void qryMasterAfterInsert() override;
    void qryMasterAfterEdit() override;
    void qryMasterRECEIPTTYPEChange() override;
    virtual void qryMasterCARDIDChange(Field& Sender);
    virtual void qryMasterCURREXCChange();

    void tmpDetailAfterInsert() override;
    void tmpDetailAfterCancel() override;
    /// Empties the card, and narrows the card and budget lookups to the new kind.
    void tmpDetailACTIONCODEChange();
    /// On lines with ACTIONCODE, also takes the card's description, unit, currency and VAT; at every level.
    void tmpDetailCARDIDChange(Field& Sender) override;
    bool lineLacksCard() override;
    void qryDetailBeforeDelete() override;

private:
    bool makesVoucherAfterSave();
    // Settings and state that only this level uses
    QString GroupCodeAct;     ///< the group that the document type wants the account to be in
    bool DefActCheck = false; ///< the document posts to the current account
    bool DovizChange = false;

    void defineMoneyLines();
    void restrictAccountsToGroup();
    void spreadRateOverLines();
    void updateCurrencyTotal();
    void offerShelves();
    void repostListedDocuments();
};

} // namespace kavrel
