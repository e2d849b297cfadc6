#include "core/session/session.h"
#include "documents/saving/document_save.h"
#include "documents/saving/document_withdraw.h"
#include "documents/saving/tests/draft_fixture.h"
#include "platform/data/database.h"
#include "tests/support/trading/saved_rows.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using namespace drafts;

/// Pens follow serial numbers.
class SerialNumbers : public TradingTest {
protected:
    SerialNumbers() { db().execute("UPDATE STOCK SET FOLLOWSERIAL = 1 WHERE STOCKID = :ID", firm::Pen); }

    static QString statusOf(const QString& number) {
        return db().scalar("SELECT STATUS FROM STOCKSERIES WHERE SERIESNO = :NO", number).toString();
    }

    static int keyOf(const QString& number) {
        return db().scalar("SELECT STOCKSERIESID FROM STOCKSERIES WHERE SERIESNO = :NO", number).toInt();
    }

    /// A pen of the serial number, bought or sold (by its key) or returned, on a dispatch: its key.
    static int moved(int kind, const QString& number) {
        const bool comesIn = kind != 102;
        DocumentDraft draft = draftOf(kind, kind == 202 ? firm::Supplier : firm::Customer, {{firm::Pen, 1, 6}});
        draft.serials = {comesIn
                             ? Record{{"ROOTRECEIPTITEMNO", 1}, {"SERIESNO", number}, {"ENTRYEXIT", 1}}
                             : Record{{"ROOTRECEIPTITEMNO", 1}, {"STOCKSERIESID", keyOf(number)}, {"ENTRYEXIT", 2}}};
        return saveDocument(draft).id;
    }

    static void expectRefused(const std::function<void()>& save, const QString& refusal) {
        try {
            save();
            ADD_FAILURE() << "not refused: " << refusal;
        } catch (const SaveRefused& refused) {
            EXPECT_EQ(refused.message(), refusal);
        }
    }
};

/// A serial number at its column's width is stored whole, and only one in stock goes out: once, whoever saves the
/// document that takes it, and again by a change of that document.
TEST_F(SerialNumbers, OnlyOneInStockGoesOutAndAChangeOfItsExitKeepsIt) {
    const QString number(30, 'S');
    moved(202, number);
    EXPECT_EQ(statusOf(number), "2");
    const int sold = moved(102, number);
    EXPECT_EQ(statusOf(number), "3");
    DocumentDraft change = loadDraft(102, sold);
    saveDocument(change);
    EXPECT_EQ(statusOf(number), "3") << "the sale's own exit counts as its own";

    const QStringList before = savedDocumentRows();
    expectRefused([&] { moved(102, number); }, number + " Nolu Seri Stokta Yok. Çıkış Yapamazsınız");
    expectSameRows(before, savedDocumentRows());
    EXPECT_EQ(statusOf(number), "3");
}

/// A purchase whose serial number was sold neither goes nor lets go of it; once the pen has come back, it may.
TEST_F(SerialNumbers, AnEntryWhoseSerialHasGoneOutStaysWithIt) {
    const int bought = moved(202, "S1");
    moved(102, "S1");
    const QStringList before = savedDocumentRows();
    expectRefused([&] { withdrawDocument({.kind = 202, .id = bought}); }, "Kullanılan Seriler Var. Silemezsiniz");
    expectRefused([&] { withdrawDocument({.kind = 202, .id = bought, .cancels = true}); },
                  "Kullanılan Seriler Var. Silemezsiniz");
    DocumentDraft dropped = loadDraft(202, bought);
    dropped.serials.clear();
    expectRefused([&] { saveDocument(dropped); }, "Bu Seri Kullanılmış Silemezsiniz.");
    expectSameRows(before, savedDocumentRows());
    EXPECT_EQ(statusOf("S1"), "3");

    DocumentDraft kept = loadDraft(202, bought);
    saveDocument(kept);
    EXPECT_EQ(statusOf("S1"), "3");
    moved(120, "S1");
    EXPECT_EQ(statusOf("S1"), "2");
    withdrawDocument({.kind = 202, .id = bought});
    EXPECT_EQ(count("STOCKSERIESTRANS", QString("ROOT = 202 AND ROOTID = %1").arg(bought)), 0);
}

} // namespace
} // namespace kavrel
