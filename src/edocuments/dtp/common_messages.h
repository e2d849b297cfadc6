#pragma once
// What DTP's three services share.

#include "edocuments/soap/members.h"

namespace kavrel::dtp {

SOAP_ENUM(Result, Successful, Error)

struct InvoiceOption {
    SOAP_RECORD(InvoiceOption, (int)(index), (QString)(Key, Value))
};

struct GetFormsAuthenticationTicket {
    using Reply = QString;
    SOAP_RECORD(GetFormsAuthenticationTicket, (QString)(CorporateCode, LoginName, Password))
};

} // namespace kavrel::dtp
