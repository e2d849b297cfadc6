#pragma once

#include "edocuments/soap/members.h"

#include <QDateTime>

/// The messages of DTP's ledger service (SOAP 1.1, document/literal), of which the desk asks what the integrator
/// received. Every field of a message type is optional.
namespace kavrel::dtp_ledger {

SOAP_ENUM(Result, Successful, Error)

struct WsNetbook {
    QString Description;
    QDateTime EndDate;
    int Id = 0;
    QString InputFile;
    QDateTime StartDate;
    SOAP_RECORD(WsNetbook, Description, EndDate, Id, InputFile, StartDate)
};

struct WsNetbookResult {
    int ErrorCode = 0;
    bool HasError = false;
    Result ServiceResult = Result::Error;
    QString ServiceResultDescription;
    std::vector<WsNetbook> ObjectList;
    SOAP_RECORD(WsNetbookResult, ErrorCode, HasError, ServiceResult, ServiceResultDescription, ObjectList)
};

struct WsNetbookDocument {
    QString BookPath;
    int Id = 0, NetbookId = 0;
    QDateTime PeriodCoveredEnd, PeriodCoveredStart;
    QString StatusMessage, Type, UniqueId, WarrantPath;
    SOAP_RECORD(WsNetbookDocument, BookPath, Id, NetbookId, PeriodCoveredEnd, PeriodCoveredStart, StatusMessage, Type,
                UniqueId, WarrantPath)
};

struct WsNetbookDocumentResult {
    int ErrorCode = 0;
    bool HasError = false;
    Result ServiceResult = Result::Error;
    QString ServiceResultDescription;
    std::vector<WsNetbookDocument> ObjectList;
    SOAP_RECORD(WsNetbookDocumentResult, ErrorCode, HasError, ServiceResult, ServiceResultDescription, ObjectList)
};

struct GetFormsAuthenticationTicket {
    using Reply = QString;
    QString corporateCode, loginName, password;
    SOAP_RECORD(GetFormsAuthenticationTicket, corporateCode, loginName, password)
};

struct GetNetbooks {
    using Reply = WsNetbookResult;
    QString ticket;
    int year = 0, month = 0;
    SOAP_RECORD(GetNetbooks, ticket, year, month)
};

struct GetNetbookDocumentsByNetbookId {
    using Reply = WsNetbookDocumentResult;
    QString ticket;
    int netbookId = 0;
    SOAP_RECORD(GetNetbookDocumentsByNetbookId, ticket, netbookId)
};

} // namespace kavrel::dtp_ledger
