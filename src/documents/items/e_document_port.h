#pragma once

#include "core/edocuments/document_kinds.h"
#include "platform/data/port.h"

#include <QString>
#include <optional>
#include <vector>

namespace kavrel {

class TfrmFISPARAMIKTARCLASS;
class TupQuery;

/// A taxpayer in the revenue administration's register of e-document users.
struct RegisteredUser {
    QString unvan;           ///< title
    QString kayitZamani;     ///< when it was registered
    QString etiket;          ///< the label of its mailbox
    bool isDispatch = false; ///< the mailbox receives e-dispatches
};

/// Where a provider takes the series of a document's number from.
struct ProviderSeries {
    bool fromType = false;  ///< the first three letters of the document type
    bool fromGroup = false; ///< the type's ESERI
};

/// What invoices and dispatches ask of the e-document module. They ask only in a company that uses e-documents.
class EDocumentHandling {
public:
    using Document = TfrmFISPARAMIKTARCLASS;

    virtual ~EDocumentHandling() = default;

    /// The form is being defined: the moment for menu items, under `pmIslemler`.
    virtual void addMenuItems(Document& document) = 0;

    // While the document is entered
    virtual void eIrsaliyeAlanlariniDoldur(Document& document) = 0; ///< a new one has been started
    virtual void despatchTimeChanged(Document& document) = 0;
    virtual void SetDocumentTypeByAccount(Document& document) = 0;
    /// May record `account` as a user of e-dispatches. Answers the name for the header.
    virtual QString CheckEDispatchRegistration(Document& document, const QString& taxId, TupQuery& account) = 0;
    /// Nothing when no integrator knows the number.
    virtual std::optional<RegisteredUser> findRegisteredUser(const QString& taxId, TDocumentType kind) = 0;
    /// Every mailbox of e-invoices and e-dispatches that the integrators list for the number, in their order.
    virtual std::vector<RegisteredUser> registeredMailboxes(const QString& taxId) = 0;

    // Before a save, an edit or a delete
    /// Of the default provider; nothing without one.
    virtual std::optional<ProviderSeries> defaultProvider(TDocumentType kind) = 0;
    /// True, after telling the user, when the series has a later document. `table` is INVOICE or DELIVERY.
    virtual bool CheckSeriesDateOrder(Document& document, const QString& series, const QString& table) = 0;
    virtual bool HasZeroVatWithoutExemption(Document& document) = 0;
    /// True, after telling the user, when the operation (RightEdit or RightDelete) is refused.
    virtual bool IsEDocumentLocked(Document& document, int operation) = 0;

    // After the commit, never before: what is sent cannot be rolled back. Both ask the user, and store the result.
    virtual void SendeInvoice(Document& document) = 0;
    virtual void SendEDispatch(Document& document) = 0;
    /// A producer receipt: `sendable` is false for one whose farmer lacks his national id, which is reported.
    virtual void SendEProducerReceipt(Document& document, bool sendable) = 0;
};
inline Port<EDocumentHandling> eDocumentHandling{"e-Belge gönderimi"};

} // namespace kavrel
