#pragma once

#include "core/session/session.h"

/// The company and period that the session works in: their values as a log-on takes them, and a stay in another
/// company's period for as long as a document of it is saved there.
namespace kavrel {

/// The company's number, currency and switches, and its e-document registrations.
void enterCompany(TfrmFinansLib& state, int companyId);
/// The period's number and dates; a period without its last day ends with the server's year.
void enterPeriod(TfrmFinansLib& state, int periodId);

/// While it lives, the session is in the company and period given, where they are not the log-on's: their values as
/// a log-on there takes them, and the parameters of both, so that what is done meanwhile is that company's. The
/// log-on's come back at its end. A period that is not the company's is refused with `Error`.
class BooksOf {
public:
    BooksOf(int company, int period);
    ~BooksOf();

    BooksOf(const BooksOf&) = delete;
    BooksOf& operator=(const BooksOf&) = delete;

private:
    TfrmFinansLib kept;
    bool switched = false;
};

} // namespace kavrel
