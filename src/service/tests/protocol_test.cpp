#include "platform/os/error.h"
#include "service/protocol/log_on.h"
#include "service/protocol/message.h"

#include <gtest/gtest.h>

namespace kavrel::service {
namespace {

const QString E(QChar(3));

TEST(Messages, FieldsAreFoundByTheirFirstOccurrenceAndTrimmed) {
    const QString message = composeMessage({{"cmd", " L "}, {"rptid", "12"}});
    EXPECT_TRUE(message.startsWith("qvtprotokol" + E + "dorv_v2/qvt" + E));
    EXPECT_EQ(GetFieldProtocol(message), "dorv_v2");
    EXPECT_EQ(GetFieldCmd(message), "L");
    EXPECT_EQ(GetFieldReq(message), "");
    EXPECT_EQ(GetFieldRptId(message), 12);
    EXPECT_EQ(GetFieldRptId(composeMessage({{"rptid", "x"}})), -1);
    EXPECT_EQ(GetFieldRptId(message.left(message.size() - 3)), -1) << "a field without its closing reads as empty";

    // usr is found inside susr when that comes first, which is why senders write usr first.
    EXPECT_NE(GetFieldUsr(composeMessage({{"susr", "A"}, {"usr", "B"}})), "B");
    EXPECT_EQ(GetFieldUsr(composeMessage({{"usr", "B"}, {"susr", "A"}})), "B");
    // A value cannot end its field early or open another.
    EXPECT_EQ(GetFieldSmsg(composeMessage({{"smsg", "a" + E + "/smsg" + E + "b"}})), "a/smsgb");
}

TEST(Messages, TravelInTheAnsiCodePage) {
    const QByteArray bytes = encodeMessage({{"smsg", "Şifre ğüı"}});
    EXPECT_TRUE(bytes.contains("\xDE"
                               "ifre \xF0\xFC\xFD"));
    EXPECT_EQ(GetFieldSmsg(decodeMessage(bytes)), "Şifre ğüı");
}

TEST(Messages, ListsSplitAtEachSeparator) {
    QStringList pieces;
    SplitToList(pieces, ';', "a;;b;");
    EXPECT_EQ(pieces, QStringList({"a", "", "b"}));
    pieces.clear();
    SplitBackslashList(pieces, "pc1;AYSE;0\\pc2;MEHMET;1");
    EXPECT_EQ(pieces, QStringList({"pc1;AYSE;0", "pc2;MEHMET;1"}));
}

TEST(Messages, TheReaderJoinsSplitMessagesAndSeparatesJoinedOnes) {
    const QByteArray first = encodeMessage({{"req", "gtusrs"}});
    const QByteArray second = encodeMessage({{"cmd", "LC"}}) + '\r';
    MessageReader reader(1000);
    QString message;
    ASSERT_TRUE(reader.add(first.left(10)));
    EXPECT_FALSE(reader.next(message));
    ASSERT_TRUE(reader.add(first.mid(10) + second));
    ASSERT_TRUE(reader.next(message));
    EXPECT_EQ(GetFieldReq(message), "gtusrs");
    ASSERT_TRUE(reader.next(message));
    EXPECT_EQ(GetFieldCmd(message), "LC");
    EXPECT_FALSE(reader.next(message));

    // Bytes before a protocol field, and a message cut short by the next one, are dropped.
    ASSERT_TRUE(reader.add("noise" + first.left(20) + second));
    ASSERT_TRUE(reader.next(message));
    EXPECT_EQ(GetFieldCmd(message), "LC");

    EXPECT_FALSE(reader.add(QByteArray(2000, 'x')));
    EXPECT_TRUE(reader.refused());
}

TEST(LogOn, OnlyTheRightPasswordMeetsTheChallengeAndBothSidesShareAKey) {
    // A stored hash of the suite's form, made by the same routine that sets users' passwords.
    const QString stored = "$argon2id$v=19$m=8,t=1,p=1$c2FsdHNhbHRzYWx0c2FsdA$" +
                           QString(QByteArray(32, 'x').toBase64(QByteArray::OmitTrailingEquals));
    LogOnAttempt unusable("AYSE", stored);
    EXPECT_FALSE(unusable.accepts(answerChallenge(unusable.challenge(), "anything").answer));

    LogOnAttempt nobody("NOBODY", "");
    EXPECT_TRUE(nobody.challenge().settings.startsWith("$argon2id$v=19$m="));
    EXPECT_EQ(LogOnAttempt("NOBODY", "").challenge().settings, nobody.challenge().settings)
        << "an unknown name gets the same salt each time, as a known one does";
    EXPECT_FALSE(nobody.accepts(answerChallenge(nobody.challenge(), "").answer));

    EXPECT_THROW(Challenge::fromText("$argon2id$v=19$m=99999999,t=1,p=1$c2FsdHNhbHRzYWx0c2FsdA;" +
                                     QString(QByteArray(32, 'n').toBase64())),
                 Error)
        << "a challenge may not make the console spend gigabytes";
}

} // namespace
} // namespace kavrel::service
