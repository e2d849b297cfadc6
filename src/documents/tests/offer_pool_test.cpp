#include "core/session/clock.h"
#include "platform/ui/grid/grid.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;
using namespace firm;

constexpr int Ada = 65, Bora = 66; // beside the firm's supplier Cem

/// Three suppliers' offers for the goods of one purchase request line, and one offer that no request asked for.
class OfferPool : public TradingTest {
protected:
    OfferPool() {
        insert("ACT", {{"ACTID", Ada}, {"ACTNO", "320.002"}, {"ACTNAME", "Ada Ambalaj"}, {"ACTTYPE", 501}});
        insert("ACT", {{"ACTID", Bora}, {"ACTNO", "320.003"}, {"ACTNAME", "Bora Kırtasiye"}, {"ACTTYPE", 501}});
        offer(901, Ada, "Kırtasiye Talebi", {{Pen, 10, 12.5}, {Notebook, 5, 0}, {Paper, 3, 0}});
        offer(902, Bora, "Kırtasiye Talebi", {{Pen, 10, 11.9}, {Paper, 3, 30}});
        offer(903, Supplier, "Kırtasiye Talebi", {{Pen, 8, 11.9}, {Notebook, 5, 0}});
        offer(904, Supplier, "Telefonla", {{Notebook, 2, 24}});
        insert("REQUEST", {{"RECEIPTID", 800},
                           {"RECEIPTNO", "T-800"},
                           {"TRANSTYPE", 322},
                           {"TRANSDATE", QDateTime(ServerDate(), {})},
                           {"STATUS", 2}});
        insert("REQUESTITEM", {{"RECEIPTID", 800}, {"ITEMNO", 1}, {"STOCKID", Pen}, {"QUANTITY", 10}, {"STATUS", 2}});
        for (int id : {901, 902, 903})
            insert("REQUESTTRANS", {{"RECEIPTID", 800},
                                    {"ITEMNO", 1},
                                    {"TRANSITEMNO", id},
                                    {"ROOT", 213},
                                    {"ROOTID", id},
                                    {"ROOTRECEIPTITEMNO", 1},
                                    {"QUANTITY", 10}});
    }

    struct Offered {
        int stock;
        double quantity, price;
    };

    static void offer(int id, int supplier, const QString& description, const std::vector<Offered>& lines) {
        insert("PURCHOFFER", {{"RECEIPTID", id},
                              {"RECEIPTNO", QString::number(id)},
                              {"TRANSTYPE", 213},
                              {"TRANSDATE", QDateTime(ServerDate(), {})},
                              {"ACTID", supplier},
                              {"CURRCODE", "TL"},
                              {"DESCRIPTION", description},
                              {"STATUS", 2}});
        int item = 0;
        for (const Offered& line : lines)
            insert("PURCHOFFERITEM", {{"RECEIPTID", id},
                                      {"ITEMNO", ++item},
                                      {"ACTIONCODE", "STOCK"},
                                      {"STOCKID", line.stock},
                                      {"QUANTITY", line.quantity},
                                      {"PRICE", line.price},
                                      {"NETPRICE", line.price},
                                      {"VAT", 20},
                                      {"CURRCODE", "TL"},
                                      {"DEPOTID", MainDepot},
                                      {"STATUS", 2}});
    }

    static QStringList comparison(const Screen& pool) {
        return pool.rows("dbgSecim", {"VCARDNO", "ASECADET_65", "ASECADET_66", "ASECADET_63", "MINPRICE"});
    }

    static std::vector<bool> bandsShown(const Screen& pool) {
        std::vector<bool> shown;
        for (const GridBand& band : pool.form().get<TupAdvGrid>("dbgSecim").view().bands())
            shown.push_back(band.Visible);
        return shown;
    }
};

TEST_F(OfferPool, EachCardStartsWithItsCheapestSupplierAndTheChoiceBecomesAnOrderForEachSupplier) {
    CardDriver pool = openCard("frmTeklifHavuzu", 217);
    EXPECT_THAT(pool.rows("dbgGruplar", {"GRUP"}), ElementsAre("Kırtasiye Talebi", "Manuel Açılan Teklifler"));
    // The first of two suppliers at the lowest price wins; a price of 0 never does.
    EXPECT_THAT(comparison(pool), ElementsAre("DEFTER|0|0|0|", "KAGIT|0|1|0|30,00", "KALEM|0|1|0|11,90"));
    pool.screenshot("offer_pool");

    pool.clickCell("dbgSecim", 2, "SEC_65").press("Down");
    EXPECT_THAT(comparison(pool).value(2), "KALEM|1|0|0|11,90") << "ticking another supplier unticks the first";

    // One supplier ticked in the list shows every band; two show only theirs.
    pool.clickCell("clbAct", 0, "SEC");
    EXPECT_THAT(bandsShown(pool), ElementsAre(true, true, true, true, true));
    pool.clickCell("clbAct", 1, "SEC");
    EXPECT_THAT(bandsShown(pool), ElementsAre(true, true, true, false, true));

    for (int order = 0; order < 2; ++order)
        whenShown("TfrmOrders", [](Screen screen) {
            CardDriver order(screen);
            EXPECT_FALSE(order.save().editing());
            order.close();
        });
    pool.click("btnSiparisOlustur");
    EXPECT_THAT(rows("SELECT O.ACTID, I.ITEMNO, I.STOCKID, I.QUANTITY, I.PRICE FROM ORDERS O JOIN ORDERSITEM I "
                     "ON I.RECEIPTID = O.RECEIPTID WHERE O.TRANSTYPE = 203 ORDER BY O.ACTID"),
                ElementsAre("65|1|41|10|12.5", "66|1|43|3|30"))
        << "each order holds only its own rows' offer lines, at the row's price";
    EXPECT_THAT(rows("SELECT P.RECEIPTID, P.ITEMNO, P.ROOT, P.ROOTRECEIPTITEMNO, P.QUANTITY FROM PURCHTRANS P "
                     "ORDER BY P.RECEIPTID"),
                ElementsAre("901|1|203|1|10", "902|2|203|1|3"));
}

TEST_F(OfferPool, OffersThatNoRequestAskedForAreComparedInTheirOwnGroup) {
    CardDriver pool = openCard("frmTeklifHavuzu", 217);
    pool.clickCell("dbgGruplar", 1, "GRUP");
    EXPECT_THAT(pool.rows("dbgSecim", {"VCARDNO", "ASECADET_63", "MINPRICE"}), ElementsAre("DEFTER|1|24,00"));
    EXPECT_THAT(bandsShown(pool), ElementsAre(true, true, true)) << "the card, Cem's band and the lowest price";
}

TEST_F(OfferPool, AnOfferAndARequestOfTheGroupOpenFromTheirGrids) {
    CardDriver pool = openCard("frmTeklifHavuzu", 217);
    whenShown("TfrmTeklifler", [](Screen offer) {
        EXPECT_EQ(CardDriver(offer)["RECEIPTID"].AsInteger(), 902) << "the offer of the focused band's supplier";
        offer.close();
    });
    pool.clickCell("dbgSecim", 1, "FIYAT_66").chooseFromMenu("dbgSecim", "miTeklifAc");
    whenShown("TfrmSatinalmaTalepleri", [](Screen request) {
        EXPECT_EQ(CardDriver(request)["RECEIPTNO"].AsString(), "T-800");
        request.close();
    });
    pool.clickCell("dbgTalepler", 0, "RECEIPTNO").chooseFromMenu("dbgTalepler", "miTalebeGit");
}

} // namespace
} // namespace kavrel
