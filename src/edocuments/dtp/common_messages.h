#pragma once
// What DTP's three services share.

#include "edocuments/soap/members.h"

namespace kavrel::dtp {

SOAP_ENUM(Result, Successful, Error)

struct InvoiceOption {
    int index = 0;
    QString Key, Value;
    SOAP_RECORD(InvoiceOption, index, Key, Value)
};

struct GetFormsAuthenticationTicket {
    using Reply = QString;
    QString CorporateCode, LoginName, Password;
    SOAP_RECORD(GetFormsAuthenticationTicket, CorporateCode, LoginName, Password)
};

} // namespace kavrel::dtp
