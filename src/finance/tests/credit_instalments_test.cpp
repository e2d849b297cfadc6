#include "finance/banks/credit_instalments.h"

#include "platform/data/memory_data.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

TEST(CreditInstalments, ThePlanReplacesTheRowsAndEachInstalmentIsPaidByItsNumber) {
    TupMemoryData account({{"COMPANYID", ftInteger},
                           {"BANKID", ftInteger},
                           {"PARENTBILLID", ftInteger},
                           {"CURRCODE", ftWideString},
                           {"CREDITDATE", ftDateTime},
                           {"CREDITAMOUNT", ftFloat},
                           {"CREDITRATE", ftFloat},
                           {"INSTCOUNT", ftInteger},
                           {"REFOUNDPERIOD", ftInteger},
                           {"RATEKKDF", ftFloat},
                           {"RATEBSMV", ftFloat}});
    account.append({{"COMPANYID", 11},
                    {"BANKID", 5},
                    {"PARENTBILLID", 4},
                    {"CURRCODE", "TL"},
                    {"CREDITDATE", QDate(2026, 1, 15)},
                    {"CREDITAMOUNT", 10000},
                    {"CREDITRATE", 1},
                    {"INSTCOUNT", 12},
                    {"REFOUNDPERIOD", 30},
                    {"RATEKKDF", 15},
                    {"RATEBSMV", 5}});
    TupMemoryData instalments({{"COMPANYID", ftInteger},
                               {"BANKID", ftInteger},
                               {"ITEMNO", ftInteger},
                               {"STATUS", ftInteger},
                               {"CREDITRATE", ftFloat},
                               {"RATEKKDF", ftFloat},
                               {"RATEBSMV", ftFloat},
                               {"PAYMENTDATE", ftDateTime},
                               {"CURRTOTAL", ftFloat},
                               {"CURRCODE", ftWideString},
                               {"INTERESTTOTAL", ftFloat},
                               {"TOTALKKDF", ftFloat},
                               {"TOTALBSMV", ftFloat},
                               {"REMCURRTOTAL", ftFloat},
                               {"BANKRECEIPTID", ftInteger}});
    instalments.append({{"ITEMNO", 1}, {"STATUS", InstalmentClosed}});

    fillCreditPlan(instalments, account, creditTermsOf(account));
    ASSERT_EQ(instalments.rowCount(), 12);
    EXPECT_FALSE(hasClosedInstalment(instalments));
    instalments.moveTo(2);
    EXPECT_EQ(instalments["COMPANYID"].AsInteger(), 11);
    EXPECT_EQ(instalments["BANKID"].AsInteger(), 5);
    EXPECT_EQ(instalments["CURRCODE"].AsString(), "TL");
    EXPECT_EQ(instalments["INTERESTTOTAL"].AsFloat(), 84.31);

    TupMemoryData header({{"CURRCODE", ftWideString}, {"CURRDATE", ftDateTime}, {"BANKID", ftInteger}});
    TupMemoryData lines(
        {{"BANKID", ftInteger}, {"CURRTOTAL", ftFloat}, {"TOTAL", ftFloat}, {"BANKCREDITPERITEMNO", ftInteger}});
    header.Append();
    fillInstalmentTransfer(header, lines, account, instalments);
    EXPECT_EQ(header["BANKID"].AsInteger(), 5);
    EXPECT_EQ(header["CURRDATE"].AsDate(), QDate(2026, 4, 15));
    ASSERT_EQ(lines.rowCount(), 1);
    EXPECT_EQ(lines["BANKID"].AsInteger(), 4) << "paid from the account that the credit hangs under";
    EXPECT_EQ(lines["TOTAL"].AsFloat(), 899.75);
    EXPECT_EQ(lines["BANKCREDITPERITEMNO"].AsInteger(), 3);

    instalments.First();
    closeInstalment(instalments, 3, 77);
    closeInstalment(instalments, 13, 78);
    EXPECT_FALSE(currentInstalmentIsOpen(instalments));
    EXPECT_EQ(instalments["ITEMNO"].AsInteger(), 3);
    EXPECT_EQ(instalments["BANKRECEIPTID"].AsInteger(), 77);
    EXPECT_EQ(instalments.sum("BANKRECEIPTID"), 77);
    EXPECT_TRUE(hasClosedInstalment(instalments));
}

} // namespace
} // namespace kavrel
