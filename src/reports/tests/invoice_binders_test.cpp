// A binder of printed invoice forms is defined with its number ranges.
#include "tests/support/cards/card_driver.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

class InvoiceBinders : public CompanyTest {};

TEST_F(InvoiceBinders, AreSavedWithTheirRangesFromTheMenu) {
    CardDriver binders = openCard("frmFatCiltTanimlar", 130);
    binders.add().enter({{"BINDERNO", "C1"}, {"BINDERNAME", "Satış Faturaları"}, {"STATUS", "Aktif"}});
    binders.addLine({{"STARTDOCUMENTNO", "A000001"}, {"FINISHDOCUMENTNO", "A000050"}, {"STATUS", "Aktif"}});
    binders.addLine({{"STARTDOCUMENTNO", "A000051"}, {"FINISHDOCUMENTNO", "A000100"}, {"STATUS", "Aktif"}});
    binders.screenshot("invoice_binders");
    binders.save();
    EXPECT_THAT(
        rows("SELECT B.BINDERNO, I.ITEMNO, I.STARTDOCUMENTNO, I.FINISHDOCUMENTNO, I.STATUS FROM INVOICEBINDERDEF B "
             "JOIN INVOICEBINDERDEFITEM I ON I.COMPANYID = B.COMPANYID AND I.BINDERID = B.BINDERID "
             "WHERE B.COMPANYID = 11 ORDER BY I.ITEMNO"),
        ElementsAre("C1|1|A000001|A000050|2", "C1|2|A000051|A000100|2"));
}

} // namespace
} // namespace kavrel
