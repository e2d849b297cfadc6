#pragma once

#include "core/documents/root_record.h"
#include "core/messages/dialogs.h"
#include "documents/slips/document_type.h"
#include "documents/slips/slip_ports.h"
#include "forms/base/form_rules.h"
#include "forms/slips/slip_form.h"
#include "platform/os/owned_part.h"

#include <array>
#include <set>

namespace kavrel {

struct DocumentDraft;
struct TableRows;
class Record;
class LastLinePanel;
class LineMenus;
class LinkedDocuments;
class SlipLots;
class SlipSerials;

/// The places of the document bases' standard layout that a descendant fills or changes, instead of finding their
/// controls by name. The level of the bases that lays a place out fills it in its `define()`: the document's places
/// of `TfrmFISCLASS` and, of a money slip, the card, the currency and the totals; an item document's the payment.
/// A place of a field is there only where the document's tables have the field.
enum class Slot {
    ReceiptType,     ///< the document type, in the document group
    TransDate,       ///< the date, in the document group
    Number,          ///< RECEIPTNO, in the document group
    DocumentNumber,  ///< DOCUMENTNO, in the document group of a money slip
    Description,     ///< in the other group
    Employee,        ///< in the other group
    Status,          ///< in the other group
    HeaderGroups,    ///< the row of the header's groups
    HeaderDetails,   ///< the columns of the header page
    Movements,       ///< the "Hareket Bilgileri" group of the header page
    Totals,          ///< the band at the foot of the lines
    CardNo,          ///< the header card's number, in the card group of a money slip
    CardName,        ///< ... and its name
    CurrencyCode,    ///< in the currency group of a money slip
    CurrencyDate,    ///< ... its date
    Rate,            ///< ... and its rate
    DocumentTotals,  ///< TOTAL and CURRTOTAL, in the band of a money slip
    PaymentType,     ///< on account or at once, in the band of an item document
    PaymentTerms,    ///< the payment type of an item document
    CurrencyGroup,   ///< the currency group of a money slip
    Cash,            ///< the cash box of a payment at once, in the band of an item document
    CardAccount,     ///< ... the POS account of its card
    CardAmount,      ///< ... what the card pays
    CardInstalments, ///< ... in how many instalments
};
inline constexpr size_t slotCount = static_cast<size_t>(Slot::CardInstalments) + 1;

/// The base of every document: a slip with a kind, a document type, a number, a note, links to its sources, and lots
/// and serial numbers on its lines.
///
///     void define() override {
///         master({.table = "VE_TRANSFER", .key = "RECEIPTID"}); // only for a kind that ISLEMLER lacks
///         TfrmFISCLASS::define();                               // from here on header and lines have their fields
///         group(documentGroup, Lookup{"DEPOTNO", "Depo"});
///         lines({{"QUANTITY", "Miktar", Footer::Sum}}, "DESCRIPTION");
///         page(headerPage, Edit{"DESCRIPTION2"});
///     }
///
/// Its save is the save of documents: the screen asks its questions with nothing locked, each level adds to `draft()`
/// what it holds of the document, and `saveDocument` stores and posts it in one transaction (`store`). A level that
/// refuses throws `Abort`, so that nothing after it runs.
///
/// A line's card is in the fields of its kind (STOCKID, STOCKNO, STOCKNAME). CARDID, CARDNO and CARDNAME repeat them.
class TfrmFISCLASS : public TfrmupFisForm {
public:
    TfrmFISCLASS();
    ~TfrmFISCLASS() override;

    TRootRecord Root{.Root = ARoot};

    TupMemoryData& tmpNotes = detail(
        "Notes", "SELECT * FROM NOTES WHERE COMPANYID = :COMPANYID AND CPERIODID = :CPERIODID AND NOTESID = :NOTEID");
    TupQuery& qryNotes = stored(tmpNotes);
    TupMemoryData& tmpDeliveryTrans = linkTable("DeliveryTrans", "DELIVERYTRANS");
    TupQuery& qryDeliveryTrans = stored(tmpDeliveryTrans);
    TupMemoryData& tmpStokTalepTrans = linkTable("StokTalepTrans", "STOCKREQTRANS");
    TupQuery& qryStokTalepTrans = stored(tmpStokTalepTrans);
    TupMemoryData& tmpPStrongBoxTrans = linkTable("PStrongBoxTrans", "PSTRONGBOXTRANS"); ///< production crates
    TupQuery& qryPStrongBoxTrans = stored(tmpPStrongBoxTrans);
    // These three are open from the creation on. A row names its line in ROOTRECEIPTITEMNO.
    TupMemoryData& tmpStockLots = add<TupMemoryData>("tmpStockLots");
    TupMemoryData& tmpStockSeries = add<TupMemoryData>("tmpStockSeries");
    TupMemoryData& tmpFasonTrans = ///< links to subcontracting orders
        withRole(DataRole::SourceLinks, add<TupMemoryData>("tmpFasonTrans"));
    TupQuery& qryStockLotsTrans = ownQuery("qryStockLotsTrans"); ///< the stored lot movements

    /// The submenu of the lines' menu that takes lines over from other documents; hidden until a descendant shows it.
    /// It holds "miIrsaliye", "miStokTalep", and "miSiparis", which descendants give its handler.
    MenuItem& miIslemler = pmIslemler.item("miIslemler", "İşlemler").hidden();

    // Settings of the kind and of the document type
    int DefTransType = 0;
    int DefDepotID = 0;
    int DefStockPriceTypeAyar = 0;     ///< of the system parameter
    bool IslemsizKayitYok = false;     ///< a stock line needs a source line
    bool IslemsizEvrakYok = false;     ///< every line does
    bool LotNoFisNoDan = false;        ///< new lots are numbered after the document
    bool DefMergeSameStockDel = false; ///< a dispatch line joins an equal line
    bool DefMalzemeTalepOnay = false;  ///< material requests need approval
    bool AskAboutPriceChange = false;
    TDontAskAgain DontAskAgain; ///< the answer to that question

    // What the form is in the middle of
    bool InToplamlariHesapla = false;                   ///< calculating the totals
    bool OnIslemSecim = false;                          ///< taking lines over from a source
    bool HavuzSecim = false, StokAktarimModule = false; ///< from a pool, a transfer
    bool PLotEnabled = true;                            ///< false keeps the lot dialogs shut

    int NoteId = 0;
    Values eInvWithDespatches; ///< the dispatches that the incoming e-invoice of this document names

    /// The control in that place of the layout; raises when the document's layout has none there.
    template <class T = Control>
    T& slot(Slot place) const {
        T* control = dynamic_cast<T*>(slots_[static_cast<size_t>(place)].get());
        if (!control)
            raiseMissingSlot(place);
        return *control;
    }
    /// Whether the bases laid that place out: a place of a field is there only where the document's tables have it.
    bool hasSlot(Slot place) const { return slots_[static_cast<size_t>(place)].get() != nullptr; }

    /// What the document's kind is and does, and what its screen does; `form_rules.cpp` tells each kind's.
    bool kindHas(KindTrait trait) const { return hasTrait(Root.Root, trait); }
    bool screenHas(FormRule rule) const { return hasRule(Tag, rule); }
    int documentId() const { return qryMaster[MasterAutoIncName].AsInteger(); } ///< 0 until a new one is saved
    /// The document as the features behind the ports see it.
    SlipRecord asSlipRecord();
    DataSet* recordNotes() override { return &tmpNotes; }
    DataSet* lotRows() override { return &tmpStockLots; }
    DataSet* serialRows() override { return &tmpStockSeries; }
    /// The document's links to orders and to purchase requests, on a document that takes lines from them.
    virtual const DataSet* orderLinks() const { return nullptr; }
    virtual const DataSet* requestLinks() const { return nullptr; }
    DataSet* storedNotes() override { return &qryNotes; }
    /// The settings of the header's document type; all empty without one.
    const DocumentType& documentType() const;
    /// Lends the row that `documentType` has read to the posting of the document, which need not read it again.
    void handOnDocumentType(TRootRecord& document) const;
    /// The fields that the grid's card columns show: those of the kind's line card, or the CARD fields.
    Field& lineCard() { return tmpDetail[lineCardStem + "ID"]; }
    Field& lineCardNo() { return tmpDetail[lineCardStem + "NO"]; }
    Field& lineCardName() { return tmpDetail[lineCardStem + "NAME"]; }

    // Set-up
    /// Takes the tables, the cards and the caption from ISLEMLER. `define()` runs it.
    void IslemFisiniDuzenle();
    void ReceiptTypeCombosunuDoldur(int root);
    int GetDefaultReceiptType();
    int GetDefaultPriceType();
    /// Reads the settings of the document type, whenever it changes or another document is shown.
    virtual void SetDefaultSetting();

    // Lines and totals
    void TmpDetailSatirAlanDegisti(Field& field) override;
    /// Fills the units, the warehouse and the price of the line after that field has changed.
    void DetayTutarIslemleri(Field& field);
    virtual void TmpDetailSatirTopla() {} ///< a line was posted or deleted
    virtual void BaslikHesapla() {}
    /// Sets the header fields ("A;B") to the sums of the line fields.
    void HizliToplam(const QString& MasterAlanlar, const QString& DetayAlanlar);
    /// Asks `VMesaj`, and writes the header's value of the field into all lines. 0 counts only with `Bos_Olabilir`.
    void DetaydakiAlaniDegistir(const QString& VAlanAdi, const QString& VMesaj, bool Bos_Olabilir = false);
    /// Offers the account's contract price for the current line. An answer for all lines stays in
    /// `answerForAllLines`, which the caller sets to `mrNone` before its pass over the lines.
    void SozlesmeFiyatDegisikligiKontrolEt(DataSet& tmpDetay, TModalResult& answerForAllLines);
    /// True, after listing them, when lines in lira have two different prices.
    bool CheckPriceWithCurrPrice();
    void BirimCevir(bool Cevir);
    void ShowSonIslem();
    void BagliDosyalariGetir();
    /// For the change handlers of APPROVE and APPROVE2 to APPROVE5: keeps the levels in their order.
    void OnayKontrol(Field& approval);
    /// The check box of the last approval level, on a screen that shows the levels; disabled when the user may not
    /// approve at that level.
    const Control* finalApprovalBox = nullptr;

    // Link rows
    /// Removes those of the line that is about to be deleted; aborts when the user keeps it.
    virtual void TransTableBeforeDelete();

    // Lots and serial numbers. The dialogs work on the current line of `tmpDetail`.
    /// Whether the stock in `qryStock` needs lots on this document.
    bool LotluTakip();
    void tmpStockLotsDoldur();
    void StokLotGirisForm(bool fromMenu = false);
    /// True when the line's lots are settled.
    bool StokLotCikisForm(bool fromMenu = false);
    void StokSeriGirForm(bool fromMenu = false);
    void StokSeriCikForm(bool fromMenu = false);

    // The document
    void BTNYeniClick() override;
    void BTNDuzeltClick() override;
    void btnVazgecClick() override;
    void BTNSilClick() override;
    /// Also locks the books for a delete.
    void StartTrans(const QString& FormName) override;
    void RollBackTrans() override;
    /// Only the checks, which abort; descendants build the voucher after them.
    virtual void btnMuhKayitAtClick();
    /// What the checks of `btnMuhKayitAtClick` that follow the reading of the record read, which goes with it.
    virtual std::vector<sql::Connection::Batch> readingsBeforeVoucher() { return {}; }
    void btnMuhKayitSilClick();
    void btnMuhFisBulClick();
    void miBakiyeKapamaClick();
    /// After the save of a payment: lets the user match it with open items, when the company does that by hand.
    void BakiyeKapa();

    void TablesDelete() override;
    void TableLoadAllTemp() override;
    void OnAfterScroll(DataSet& data) override;
    void MainPopupMenuOnPopup() override;
    void KayitYapistir(int kayitsayisi, bool yazdir) override;
    void SetButtons() override;
    void BaslikFocus() override;

protected:
    void countInBudgets(const QString& table, bool counted) override;
    void runSavedProcedure(const QString& procedure) override;

    // The captions by which `group()` and `page()` add to the standard layout
    static constexpr auto documentGroup = "Evrak Bilgileri"; ///< EDTRECEIPTTYPE, EDTTRANSDATE, EDTNO
    static constexpr auto otherGroup = "Diğer Bilgiler";     ///< EDTDESCRIPTION, EDTEMPLOYEEID, EDTSTATUS
    static constexpr auto headerPage = "Başlık Bilgileri";   ///< cxTabSheet1

    // Settings and state that only the document bases use
    int DefCashId = 0;
    bool CutingType = false;         ///< a subcontracting type
    bool OnSatirAlanDegisti = false; ///< following a changed line field
    bool MasterKurChange = false;    ///< writing a header value into all lines
    bool FasonSecim = false;         ///< taking lines over from a subcontract
    bool RiskKontrolYapildi = false;
    double EskiTutar = 0, EskiKurTutar = 0; ///< TOTAL and CURRTOTAL before this edit

    void define() override;
    /// Adds the header groups between the first and the last. When there are any, the special codes move from the
    /// header to `headerPage`.
    virtual void defineMainGroups() {}
    /// As `detail`, for the rows of a link table that point at this document. Stored rows get the header's company,
    /// period, kind, key, number and date, and their TRANSITEMNO. The withdraw of documents takes them back by the
    /// kind's rules.
    TupMemoryData& linkTable(const QString& name, const QString& table);
    /// The item of that place of the layout: named after it, it fills the place once it is built. Only the level of
    /// the bases that offers a place lays it out.
    template <class I>
    I inSlot(Slot place, I item) {
        item.named(slotName(place)).with([this, place](Control& control) { fillSlot(place, control); });
        return item;
    }
    /// Makes a control that the bases have built the one in that place.
    void fillSlot(Slot place, Control& control);
    /// As `lines`, but leaves out the columns of fields that the lines lack.
    void linesIfPresent(const std::vector<Column>& columns, const QString& before = {});
    /// "STOCK", "EXPREV", "BANK": the kind of the current line's card; empty when the lines do not say.
    QString lineCardKind() const;
    /// What the price routines call the column of a line field.
    QString columnNameOf(const Field& field);
    /// Whether each line chooses its kind of card in ACTIONCODE; the grid then shows that, CARDNO and CARDNAME.
    virtual bool mixesLineCards() { return false; }
    /// The stem of the card columns' fields: "CARD" for such lines, else the kind's line card. `define()` sets it.
    QString lineCardStem;

    void FormCreate() override;
    /// Run by `FormCreate` before and after its base's.
    virtual void upFormBeforeCreate();
    virtual void upFormAfterCreate();
    void aroundSave(const std::function<void()>& save) override;
    /// Before anything is locked, so that no other workstation waits for this user's answers.
    void askBeforeLocking() override;
    /// The save of the document: its lines checked, its draft given to the save of documents, which locks, numbers,
    /// writes, links and posts it, and the document read back as stored; what the save tells follows.
    void store() override;
    /// The document as it is being edited: its header, lines, note and links, with what the stored one was read as.
    /// A level adds what it holds of the document; what the screen writes with it is `writeWithDraft`.
    virtual DocumentDraft draft();
    /// In the transaction of the save, once the document is stored and the screen's record holds its key and number:
    /// what a screen still writes with it beside what the kind's rules write (an order's configured products).
    virtual void writeWithDraft() {}
    /// The rows of a link table that the draft gives the save, with the table's name.
    void addLinks(DocumentDraft& document, const DataSet& links, const QString& table);
    /// The rows of another table that the document is saved with, as `table` names them: given also when there are
    /// none, so that a change leaves none stored.
    void addRows(DocumentDraft& document, const DataSet& rows, TableRows table);
    /// The lines' lots that the draft gives the save, as the screen's save writes them (`SlipLots::drafted`).
    virtual void draftLots(DocumentDraft& document);
    /// The lines whose lots going out the save weighs against them (`SlipLots::linesWeighingExits`).
    std::set<int> linesWeighingExitLots() const;
    /// Refuses a draft of a document that holds rows which the save of documents does not write.
    static void requireEmptyForDraft(const DataSet& rows);
    void requireAllDrafted() const;
    /// Whether the screen's row of the document type is the one that the save's number read, but for its counter.
    bool holdsTypeAsStored(const Record& stored) const;
    /// What the save's choice of its order reads (whether the lines' stocks follow lots), for a level that sends its
    /// readings ahead; none when the order needs none.
    std::optional<sql::Connection::Batch> saveOrderReading();
    /// Takes what `saveOrderReading` reads, for the save that follows, and answers whether a line's stock follows free
    /// serials, which the same statement reads.
    bool askSaveOrderAhead();
    /// A document without a payment type is on account.
    void completeRecord() override;
    void afterSaveCommitted() override;
    void saveRolledBack() override;
    std::vector<sql::Connection::Batch> readingsAfterDetails() override;

    virtual void pcMainChange() {}
    virtual void pcAyrintiChange();
    virtual void DBGDetailEnter() {}
    /// The user's value is in the field already.
    virtual void DBGDetailBandEditValueChanged(GridColumn& column);
    void FormKeyDown(KeyEvent& key) override;

    void qryMasterBeforeInsert() override;
    void qryMasterAfterInsert() override;
    void qryMasterBeforeEdit() override;
    void qryMasterAfterEdit() override;
    void qryMasterAfterPost() override;
    /// What the screen alone holds of the document that it deletes through the withdraw, taken back just before it,
    /// inside the delete's transaction.
    virtual void beforeWithdraw() {}
    /// The master table of a document of no kind, which its draft and its withdraw name; empty for the kind's own.
    virtual QString tableOfNoKind() const { return {}; }
    /// Of a delete through the withdraw: its accounting voucher goes with it, where the user may delete it.
    bool mayDelete() override;
    void deleteRecord() override;
    virtual void qryMasterRECEIPTTYPEChange();
    virtual void qryMasterTRANSDATEChange();
    /// Offers to give all lines the header's new project.
    virtual void qryMasterPROJECTIDChange();

    void tmpDetailBeforeInsert() override;
    void tmpDetailAfterInsert() override;
    virtual void tmpDetailBeforeEdit() {}
    void tmpDetailBeforePost() override;
    void tmpDetailAfterPost() override;
    void tmpDetailBeforeCancel() override;
    virtual void tmpDetailAfterCancel() {}
    void tmpDetailBeforeDelete() override;
    void tmpDetailAfterDelete() override;
    virtual void tmpDetailCalcFields() {}
    /// The line has got another card, by whatever way; its number and name are filled. `Sender` is the key field.
    virtual void tmpDetailCARDIDChange(Field& Sender);
    void addAssortment(int stockId, int assortmentId) override;
    /// Whether the line being posted lacks a card that it needs.
    virtual bool lineLacksCard();

private:
    /// The memory tables whose rows the last draft carries as links.
    std::vector<const DataSet*> drafted_;
    /// The readings of the lines' lots and serial numbers that loading the memory tables would run now.
    std::vector<sql::Connection::Batch> storedAttachments() const;
    friend class SlipLots;
    // Settings and state that only this level and its lots use
    QString FisTransTypeList;
    QString StokKontol;             ///< what a negative stock leads to
    int DefStockPriceType = 0;      ///< in force
    int DefStockPriceTypeEvrak = 0; ///< of the document type
    int FasonDepotID = 0;           ///< the subcontractors' warehouse
    bool LotMerge = false;
    bool GradeLotSel = false;
    bool PYESNO_MOVEDUEDATE = false;
    QString Notes2;

    std::array<Watched<Control>, slotCount> slots_;

    // slip_layout.cpp
    static QString slotName(Slot place);
    [[noreturn]] void raiseMissingSlot(Slot place) const;
    void defineList();
    void defineHeader();
    void defineLines();
    void definePages();
    void defineMenus();
    void chooseLineCard();
    // document_slip.cpp
    void wireEvents();
    void wireLinks();
    void readKindSettings();
    void restrictProjects();
    void takeNoteOfDocumentType();
    // slip_lines.cpp
    void wireLineEvents();
    void repeatCard();
    void followRepeatedCard();
    void goToQuantityOnceCardIsKnown(const GridColumn& column);
    bool tabbing_ = false; ///< the key being handled is Tab
    void offerTakeOversOnTheNewLine();
    bool takeOverByKey(KeyEvent& key);
    void keepLineNumber(Field& number);
    void askForLotsAndSerials();
    // slip_saving.cpp
    bool mayWriteRowsFirst();
    void checkRequiredFields();
    bool stockAllowsDelete();
    bool userAcceptsLinks(const QString& intention);
    /// Whether the document has voucher rows, which its delete takes with it.
    bool hasOwnVoucher();
    bool voucherGoes_ = false; ///< the delete's withdraw takes the document's voucher with it

    OwnedPart<SlipLots> lots_;
    OwnedPart<SlipSerials> serials_;
    OwnedPart<LinkedDocuments> linkedDocuments_;
    OwnedPart<LastLinePanel> lastLine_;
    OwnedPart<LineMenus> lineMenus_;
    TupQuery& qryDocumentType =
        ownQuery("qryDocumentType", "SELECT * FROM DOCUMENTTYPE WHERE COMPANYID = :COMPANYID AND DOCUMENTTYPEID = :ID");
    mutable quint64 documentTypeMark = 0; ///< of the rows of DOCUMENTTYPE, as qryDocumentType was read
    mutable DocumentType documentType_;   ///< as read from qryDocumentType
    int typeLockedBy_ = 0; ///< the server process under whose lock the save read qryDocumentType with its number
};

} // namespace kavrel
