#include "core/session/passwords.h"
#include "platform/os/error.h"
#include "service/protocol/log_on.h"
#include "service/protocol/message.h"
#include "service/tests/hash_answer.h"
#include "tests/support/company/company_test.h"

#include <gtest/gtest.h>
#include <sodium.h>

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

TEST(LogOn, ThePasswordMeetsTheChallengeAndWhatIsStoredOfItDoesNot) {
    const QString stored = hashUserPassword("Gizli Şifre1");
    EXPECT_TRUE(isUserPasswordKey(stored));
    EXPECT_TRUE(passwordMatches(stored, "gizli şifre1"));
    EXPECT_FALSE(passwordMatches(stored, "Gizli Sifre1"));

    LogOnAttempt attempt("AYSE", stored);
    const Proof proof = answerChallenge(attempt.challenge(), "GİZLİ ŞİFRE1");
    ASSERT_TRUE(attempt.accepts(proof.answer));
    EXPECT_EQ(attempt.sessionKey(), proof.sessionKey);
    EXPECT_FALSE(attempt.accepts(proof.answer)) << "one answer an attempt";

    // Whoever holds the row has its stored key, and no answer that can be made from it meets a challenge.
    const QByteArray storedKey = QByteArray::fromBase64(stored.section('$', -1).toLatin1());
    for (int forgery = 0; forgery < 3; ++forgery) {
        SCOPED_TRACE(forgery);
        LogOnAttempt forged("AYSE", stored);
        const QByteArray signature = hmac(storedKey, "giris:" + forged.challenge().nonce);
        QByteArray answer = forgery == 0 ? signature : storedKey;
        if (forgery == 1)
            for (qsizetype i = 0; i < answer.size(); ++i)
                answer[i] = char(answer[i] ^ signature[i]);
        EXPECT_FALSE(forged.accepts(QString::fromLatin1(answer.toBase64())));
    }
    EXPECT_FALSE(passwordMatches(stored, stored));
}

using LogOnData = CompanyTest;

TEST_F(LogOnData, AnEarlierHashIsNoCredentialBeforeOrAfterItsConversion) {
    const QString earlier = hashPassword("Eski Şifre1");
    db().execute("UPDATE AUTUSERS SET PASS = :PASS, CODE = 1 WHERE USERID = :ID", earlier, UserId);
    const auto stored = [&] { return db().scalar("SELECT PASS FROM AUTUSERS WHERE USERID = :ID", UserId).toString(); };
    const auto consoleTakes = [&](const QString& row, const auto& answer) {
        LogOnAttempt attempt("AYSE", row);
        return attempt.accepts(answer(attempt.challenge()));
    };
    const auto byHash = [&](const Challenge& challenge) { return answerFromHash(challenge, earlier); };
    const auto byPassword = [](const Challenge& challenge) { return answerChallenge(challenge, "eski şifre1").answer; };

    EXPECT_FALSE(consoleTakes(earlier, byHash)) << "before the conversion";
    EXPECT_FALSE(consoleTakes(earlier, byPassword));
    upgradeStoredPasswords();
    const QString converted = stored();
    EXPECT_TRUE(isConvertedPasswordKey(converted));
    EXPECT_FALSE(consoleTakes(converted, byHash)) << "after the conversion";
    EXPECT_FALSE(consoleTakes(converted, byPassword)) << "until the password is typed where it is checked";
    EXPECT_FALSE(checkUserPassword(UserId, earlier)) << "nor on the desktop";
    EXPECT_EQ(stored(), converted);

    ASSERT_TRUE(checkUserPassword(UserId, "ESKİ ŞİFRE1"));
    const QString fresh = stored();
    EXPECT_TRUE(isUserPasswordKey(fresh));
    EXPECT_NE(fresh.section('$', -2, -2), converted.section('$', -2, -2)) << "a salt of its own";
    EXPECT_TRUE(consoleTakes(fresh, byPassword));
    EXPECT_FALSE(consoleTakes(fresh, byHash));
    EXPECT_FALSE(checkUserPassword(UserId, earlier));
    EXPECT_TRUE(checkUserPassword(UserId, "Eski Şifre1"));
    EXPECT_EQ(stored(), fresh) << "a fresh key stays";
}

} // namespace
} // namespace kavrel::service
