#pragma once

#include "edocuments/soap/members.h"

/// The messages of the integrators' ledger cloud service (SOAP 1.2, literal): `save` hands over a ledger file.
namespace kavrel::ledger_cloud {

struct Company {
    SOAP_RECORD(Company, (QString)(identifier), (int)(branchId))
};

struct LedgerStream {
    SOAP_RECORD(LedgerStream, (QString)(fileName), (QByteArray)(binaryData), (QString)(hash))
};

struct SaveResponse {
    SOAP_RECORD(SaveResponse, (qint64)(ledgerId), (QString)(message))
};

struct save {
    using Reply = SaveResponse;
    SOAP_RECORD(save, (Company)(company), (LedgerStream)(source))
};

} // namespace kavrel::ledger_cloud
