#include "admin/users/users.h"
#include "core/session/session.h"
#include "shell/login/login.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/company/company_test.h"

namespace kavrel {
namespace {

class NewCompanyDocuments : public CompanyTest {
protected:
    NewCompanyDocuments() {
        const int year = QDate::currentDate().year();
        setFirstPassword("gizli");
        createCompany({"AK", "Ak Ticaret", {year, 1, 1}, {year, 12, 31}});
        EXPECT_TRUE(logOnAutomatically({.userCode = "ADMIN", .password = "gizli"}));
        loadSession();
    }
};

TEST_F(NewCompanyDocuments, StartWithTheTypeOfTheirKind) {
    struct Kind {
        const char* form;
        int code;
        const char* type;
    };
    // An invoice, whose kind has posting rules; a note that posts itself; the ledger's voucher.
    for (const auto& [form, code, type] :
         {Kind{"frmFaturalar", 101, "Satış Faturası"}, Kind{"frmCariDekont", 414, "Cari Dekont"},
          Kind{"frmMUHFIS", 901, "Muhasebe Fişi"}}) {
        SCOPED_TRACE(form);
        CardDriver document = openCard(form, code).add();
        // A new company's types are described by their own names, which the choice shows with the kind beside them.
        EXPECT_EQ(document.text("EDTRECEIPTTYPE"), QString("%1-%1-(%2)").arg(type).arg(code));
        document.screenshot(QString("new_company_%1").arg(code));
    }
}

} // namespace
} // namespace kavrel
