#pragma once

#include "edocuments/providers/provider_module.h"
#include "forms/lists/list_form.h"

namespace kavrel {

class TupPageControl;

/// What one outgoing desk lists and sends.
struct OutgoingDeskKind {
    TDocumentType kind;
    QString view;                         ///< "VE_INVOICE"
    QString columns;                      ///< those of its own that the list reads besides the common ones
    QString uuidColumn, hiddenUuidColumn; ///< the list's UUID, and the one of the other kind of invoice
    QString stateColumn, stateTextColumn; ///< "EINVSTATUS", "EINVSTATUSDESC"
    QString typeColumn;                   ///< edited on the ready page: "EINVTYPE"
    int salesRoot, returnRoot;            ///< 101 and 204
    QString salesPage, returnPage;        ///< the captions of the outer pages
    QString sendCaption;                  ///< "e-Fatura Gönder"
    QString sendButton;                   ///< its name
    QString noun;                         ///< "Fatura", "İrsaliye": in the captions of the buttons
    QString confirmName;                  ///< "e-Fatura", in the question before a send
    /// Of the columns that every desk lists, those that its view lacks: a producer receipt keeps no receiver.
    QStringList lacks = {};
};

/// The desks of documents that go out: saved documents listed as ready to send or sent, the integrator to send them by,
/// and what the integrator answers of them. A descendant sends and retrieves.
class OutgoingDesk : public TfrmUpListForm, public EDocumentDesk {
public:
    explicit OutgoingDesk(const OutgoingDeskKind& kind);
    ~OutgoingDesk() override;

    /// Whether an integrator is chosen; without one the caption says so, and the box, when given, blinks.
    bool CheckModuleSelected(bool flashBox = false);
    /// The account of the integrator in the box, or null.
    ProviderRef GetSelectedProvider() const;
    QString GetSelectedProviderName();
    void CheckProviderList();

    int Root = 0;
    TdataModuleDocument* module() const { return fModule.get(); }

protected:
    void define() override;
    void FormCreate() override;
    /// A listed document is stored: what the desk or its user changes on its row (its type, the receiver's mailboxes,
    /// the outcome of a send, when its goods leave) is marked on it, never written as a save of it.
    void qryMasterBeforePost() override;
    void FormShow() override;
    void FormClose(TCloseAction& action) override;
    void openDataSets() override { BuildListQuery(onSentPage()); }
    /// Reads the list of the pages in front.
    virtual void BuildListQuery(bool sent);
    void SetButtons() override;
    void MainPopupMenuOnPopup() override;

    /// The conditions of the list, after the company's and period's; each begins with " AND ".
    virtual QString listConditions(bool sent) const;
    /// What a descendant adds to the toolbar of the right.
    virtual std::vector<Item> commands() = 0;
    /// The rows just listed on the ready page.
    virtual void afterListed(bool /*sent*/) {}

    bool onSentPage() const;
    /// Rebuilds the list for the pages in front.
    void pcIslemlerChange();
    /// The selected rows' RECEIPTIDs, in the list's order.
    std::vector<qint64> selectedIds() const;
    /// Makes each selected row current in turn.
    void forEachSelected(const std::function<void()>& visit);
    void focusId(qint64 id);
    /// The receiver's numbers and mailbox of the current row's account.
    TupQuery& qryCariKart();
    /// Whether the provider's service answers; says so when not.
    bool reachable(const tEProvider& provider, const QString& address);
    /// Whether the user agrees to send by a test account.
    bool confirmTestAccount(const tEProvider& provider);
    /// Whether the row is too short a number to go, after the warning; `collected` takes the warning instead.
    bool refuseShortNumber(QStringList* collected = nullptr);
    /// The receiver's tax or identity number: of the account, else of the document.
    QString receiverNumber(QString& alias, const QString& aliasColumn);
    /// Writes the mailboxes of the manual receiver from the register of e-document users.
    void adjustReceiverTags(bool invoiceTag);
    /// "ok", "PersonEmpty" or a failure, as the state text of the row.
    void recordOutcome(const QString& result, const QString& personEmptyText);
    /// Asks the integrator of each selected document's state.
    void askStates(bool allRows, bool showEach);
    /// Closes the current document by hand: it went out by another way.
    void closeByHand();
    void flashIntegratorBox();
    /// A button of the right-hand toolbar, which needs the desks' right.
    Button command(const char* name, const QString& caption, std::function<void()> run);
    /// The popup item that closes the current document by hand.
    void offerClosingByHand(const QString& caption);
    /// The customer that the question before a send names: the account, or the receiver typed in its place.
    QString customerText() const;
    /// The amount that the question before a send names: the currency total with its code, or nothing.
    QString amountText() const;
    /// The send button works on a selection of documents that have a customer.
    void actGonderUpdate();
    void miEBelgeGonderClick();

    const OutgoingDeskKind deskKind;
    TupMemoryData& tmpSecim;
    QString FormCaption;
    ProviderModule fModule;

private:
    void tmpSecimENTEGRATORCODEChange();
    void chooseFirstIntegrator();
    QString providerFilter() const;

    std::unique_ptr<TupQuery> cariKart_;
    QString filter_;
    bool creating_ = true;
};

/// The mailbox that a document without a receiver's own goes to in a test run; a setting of the deployment.
QString testAlias();

/// The mailbox that a customer card names so that nothing is sent to it.
inline const QString NoSendAlias = "NoSend!";

/// Tells the user the outcome of one send.
void showSendOutcome(const QString& result, const QString& personEmptyText);

} // namespace kavrel
