// Calls from the caller-identification device, through its socket, into the call log.
#include "platform/data/database.h"
#include "restaurant/calls/caller_id.h"
#include "tests/support/company/company_test.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace kavrel::restaurant {
namespace {

using testing::ElementsAre;

struct IncomingCalls : CompanyTest {
    IncomingCalls() {
        insert("ACT", {{"ACTID", 801},
                       {"ACTNO", "C1"},
                       {"ACTNAME", "Ali Veli"},
                       {"GSM", "0 532 111 22 33"},
                       {"ADDRESS1", "Gül Sok. 5"},
                       {"CITY", "İzmir"}});
    }
};

TEST_F(IncomingCalls, TheDeviceSocketBringsCallsThatAreLoggedWithTheirCaller) {
    QTemporaryDir folder;
    std::vector<CallerEvent> calls;
    CallerIdListener listener([&](const CallerEvent& event) { calls.push_back(event); });
    const QString name = folder.filePath("cid");
    ASSERT_TRUE(listener.Start(name));

    QLocalSocket device;
    device.connectToServer(name);
    ASSERT_TRUE(device.waitForConnected(2000));
    device.write("SIGNAL\t1\t2\t3\n01\t1\t5321112233\t29.12 20:15\tDIS HAT\n");
    device.write("01\t2\t' OR 1=1 --\t29.12 20:16\t\n");
    device.flush();
    for (QDeadlineTimer until(3000); calls.size() < 2 && !until.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(calls.size(), 2u) << "the signal line is no call";

    const auto known = takeCall(calls[0]);
    ASSERT_TRUE(known);
    EXPECT_EQ(known->VActId, 801) << "the digits match across the blanks";
    EXPECT_EQ(known->ArayanBilgisi, "5321112233\rAli Veli\rGül Sok. 5\r\r\rİzmir");
    const auto unknown = takeCall(calls[1]);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->VActId, 0) << "a quote in the number stays text";
    EXPECT_FALSE(takeCall({" ", "", "5321112233", "", ""})) << "neither device nor line";

    EXPECT_THAT(rows("SELECT UNIID, DEVICEID, LINE, PHONENUMBER, DATETIME, OTHERTEXT FROM RESTCALLLOG ORDER BY UNIID"),
                ElementsAre("1|01|1|5321112233|29.12 20:15|Ali Veli", "2|01|2|' OR 1=1 --|29.12 20:16|Bulunamadı..."));
}

} // namespace
} // namespace kavrel::restaurant
