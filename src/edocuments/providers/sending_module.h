#pragma once

#include "edocuments/providers/provider_module.h"

namespace kavrel {

/// An integrator's module that sends a document to a mailbox and an archive invoice through one sequence: open the
/// document, refuse a second send, ask after one whose send went unanswered, build it under its ETTN, prepare it for
/// later or deliver it once. Each module keeps only its own steps, as the hooks below.
class TdataModuleSending : public TdataModuleDocument {
public:
    QString SendeDocumentData(int receiptId, const QString& receiverTaxNo, const QString& alias,
                              const QString& scenario, TDocumentType kind, bool offline) override;
    QString SendEArchiveData(int receiptId, const QString& scenario, bool offline, const QString& existingEttn,
                             TDocumentType kind) override;

protected:
    /// A document to send: `alias` is the receiver's mailbox, `existingEttn` the number an archive invoice keeps.
    struct Outgoing {
        int receiptId;
        TDocumentType kind;
        QString scenario;
        bool offline;
        QString alias = {}, existingEttn = {};
    };
    /// "ok", or what stopped the send; an empty text when there was no scenario to send under.
    QString send(const Outgoing& document);

    /// Takes the document in hand before it is opened; a text refuses it there.
    virtual QString take(const Outgoing&) { return {}; }
    /// A text refuses the document once it is opened.
    virtual QString refuseOpened(const Outgoing&) { return {}; }
    /// Whether the integrator's session for the kind is open, for a document to go out now.
    virtual bool hasSession(TDocumentType) { return true; }
    /// Whether the integrator holds the document whose earlier send went unanswered, which it then records.
    virtual bool confirmUnanswered(TDocumentType kind, SendRecord& record) { return confirmArrival(kind, record); }
    /// Whether the integrator holds the document just claimed under `UID`, which it then records.
    virtual bool confirmArrival(TDocumentType kind, SendRecord& record) = 0;
    /// The document as the integrator takes it, under `ettn`, saved for later when it is off-line.
    virtual QByteArray build(const Outgoing& document, const QString& ettn);
    /// What a document that could not be built answers.
    virtual QString unbuilt(const QString& reason);
    /// A text answers the built document in place of delivering it.
    virtual QString hold(const Outgoing&) { return {}; }
    /// Claims the document and posts it once.
    virtual QString deliver(const Outgoing& document, const QByteArray& content, SendRecord& record);
    /// Posts the claimed document and records the answer: "ok", or why it was not taken.
    virtual QString post(const Outgoing& document, const QByteArray& content, SendRecord& record) = 0;
    /// What an error that stopped the send answers.
    virtual QString failed(const Outgoing& document, const QString& reason) = 0;
};

} // namespace kavrel
