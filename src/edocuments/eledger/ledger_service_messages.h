#pragma once

#include "edocuments/soap/members.h"

#include <QDateTime>

/// The messages of DTP's ledger service (SOAP 1.1, document/literal), of which the desk asks what the integrator
/// received. Every field of a message type is optional.
namespace kavrel::dtp_ledger {

/// Error first: a reply that leaves its result out is no success.
SOAP_ENUM(Result, Error, Successful)

struct WsNetbook {
    SOAP_RECORD(WsNetbook, (QString)(Description), (QDateTime)(EndDate), (int)(Id), (QString)(InputFile),
                (QDateTime)(StartDate))
};

struct WsNetbookResult {
    SOAP_RECORD(WsNetbookResult, (int)(ErrorCode), (bool)(HasError), (Result)(ServiceResult),
                (QString)(ServiceResultDescription), (std::vector<WsNetbook>)(ObjectList))
};

struct WsNetbookDocument {
    SOAP_RECORD(WsNetbookDocument, (QString)(BookPath), (int)(Id, NetbookId),
                (QDateTime)(PeriodCoveredEnd, PeriodCoveredStart),
                (QString)(StatusMessage, Type, UniqueId, WarrantPath))
};

struct WsNetbookDocumentResult {
    SOAP_RECORD(WsNetbookDocumentResult, (int)(ErrorCode), (bool)(HasError), (Result)(ServiceResult),
                (QString)(ServiceResultDescription), (std::vector<WsNetbookDocument>)(ObjectList))
};

struct GetFormsAuthenticationTicket {
    using Reply = QString;
    SOAP_RECORD(GetFormsAuthenticationTicket, (QString)(corporateCode, loginName, password))
};

struct GetNetbooks {
    using Reply = WsNetbookResult;
    SOAP_RECORD(GetNetbooks, (QString)(ticket), (int)(year, month))
};

struct GetNetbookDocumentsByNetbookId {
    using Reply = WsNetbookDocumentResult;
    SOAP_RECORD(GetNetbookDocumentsByNetbookId, (QString)(ticket), (int)(netbookId))
};

} // namespace kavrel::dtp_ledger
