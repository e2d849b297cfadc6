#include "core/screens/source_records.h"

#include "core/screens/form_registry.h"
#include "core/screens/rights.h"
#include "forms/cards/card_form.h"
#include "tests/support/company/company_test.h"

namespace kavrel {
namespace {

constexpr int SourceKind = 98765;

class TfrmSourceCard final : public TfrmUpKartForm {
    void define() override {
        master({.table = "DEPOT", .key = "DEPOTID"});
        header(Fields{Edit{"DEPOTNAME", "Depo Adı"}});
    }
};
const RegisterForm<TfrmSourceCard> registration{"TfrmSourceCard"};

using SourceRecords = CompanyTest;

TEST_F(SourceRecords, OpenOnTheirRecordForThoseWhoMayRunTheScreen) {
    insert("DEPOT", {{"DEPOTID", 1}, {"DEPOTNAME", "Merkez"}});
    insert("DEPOT", {{"DEPOTID", 2}, {"DEPOTNAME", "Şube"}});
    mnuMenu().item("actfrmSourceCard", "Kaynak").tag(SourceKind);

    whenShown("TfrmSourceCard", [](Screen card) {
        EXPECT_EQ(card.text("DEPOTNAME"), "Şube");
        EXPECT_TRUE(card.as<TfrmUpKartForm>().isDetailPageShown());
        card.close();
    });
    KaynakAc(SourceKind, "RECEIPTID", 2);
    // A report opens the source by its RECEIPTID, or by the key that it names.
    for (const QString& key : {QString(), QString("DEPOTID")}) {
        whenShown("TfrmSourceCard", [](Screen card) {
            EXPECT_EQ(card.text("DEPOTNAME"), "Merkez");
            card.close();
        });
        OpenSourceDocumentBy(SourceKind, 1, key);
    }
    expectMessage("Kayıt Bulunamadı");
    EXPECT_THROW(KaynakAc(SourceKind, "DEPOTID", 3), Abort);
    EXPECT_FALSE(GetForm(SourceKind + 1, "DEPOTID", 1));

    deny(SourceKind, RightRun);
    expectMessage("Yetkiniz bulunmadı.");
    EXPECT_THROW(KaynakAc(SourceKind, "DEPOTID", 1), Abort);
    mnuMenu().Clear();
}

} // namespace
} // namespace kavrel
