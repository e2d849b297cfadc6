#pragma once

#include "edocuments/soap/members.h"

/// The messages of the integrators' ledger cloud service (SOAP 1.2, literal): `save` hands over a ledger file.
namespace kavrel::ledger_cloud {

struct Company {
    QString identifier;
    int branchId = 0;
    SOAP_RECORD(Company, identifier, branchId)
};

struct LedgerStream {
    QString fileName;
    QByteArray binaryData;
    QString hash;
    SOAP_RECORD(LedgerStream, fileName, binaryData, hash)
};

struct SaveResponse {
    qint64 ledgerId = 0;
    QString message;
    SOAP_RECORD(SaveResponse, ledgerId, message)
};

struct save {
    using Reply = SaveResponse;
    Company company;
    LedgerStream source;
    SOAP_RECORD(save, company, source)
};

} // namespace kavrel::ledger_cloud
