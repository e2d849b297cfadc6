#pragma once

#include "edocuments/providers/provider_module.h"

namespace kavrel {

/// An integrator's module that sends a document to a mailbox and an archive invoice through one routine of its own.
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
    virtual QString send(const Outgoing& document) = 0;
};

} // namespace kavrel
