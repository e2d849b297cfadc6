// Reconciliation reports are mailed per account: each its own PDF, marked sent only once the server took it.
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/os/files.h"
#include "platform/report/report.h"
#include "reports/mailing/reconciliation_mail.h"
#include "tests/support/company/company_test.h"
#include "tests/support/mail/smtp_server.h"

#include <QTemporaryDir>

namespace kavrel {
namespace {

using testing::ElementsAre;

/// The mail's text, from whichever of its parts holds the greeting.
QString bodyOf(QByteArray mail) {
    mail.replace("\r\n", "\n");
    for (const QString& part : QString::fromLatin1(mail).split("\n\n")) {
        QString encoded = part.section("\n--", 0, 0);
        encoded.remove('\n');
        const QString decoded = QString::fromUtf8(QByteArray::fromBase64(encoded.toLatin1()));
        if (decoded.contains("Sayın"))
            return decoded;
    }
    return {};
}

constexpr auto LinesOfTheRun = R"(SELECT D.ACTNAME, D.TAXNO, D.TCNO, I.ACTID, I.ACTRECONCILEID, I.SENDEDMAILS,
    I.CURRREMTOTAL FROM ACTRECONCILEITEM I JOIN ACT D ON D.COMPANYID = I.COMPANYID AND D.ACTID = I.ACTID
    WHERE I.COMPANYID = 11 order by d.ACTNAME)";

class ReconciliationMail : public CompanyTest {
protected:
    ReconciliationMail() {
        useMailServer(server.address());
        storeMailAccount("Ofis", "ofis@firma.test", SmtpServer::password);
        db().execute("UPDATE COMPANY SET ERECONCILEURL = 'https://mutabakat.test/onay' WHERE COMPANYID = 11");
        account(1, "Ak Ltd", "1234567890", "", "ak@musteri.test");
        account(2, "Bora Şahıs", "1111111111", "11111111110", "bora@musteri.test"); // known by the national id alone
        account(3, "Zirve", "9876543210", "", "nobody@musteri.test");               // the server refuses it
        insert("ACTRECONCILE", {{"ACTRECONCILEID", 1}});
        writeFile(folder.filePath("eCariEkstreDvz.fr3"), R"(<Report title="Cari Mutabakat"><Page>
            <Data dataset="QRapor"><Column caption="Cari">[ACTNAME]</Column>
            <Column caption="Bakiye">[CURRREMTOTAL]</Column></Data></Page></Report>)");
        report.LoadFromFile(folder.filePath("eCariEkstreDvz.fr3"));
        report.bind("QRapor", report.add<TupQuery>("qrySorgu").sql(LinesOfTheRun));
    }

    static void account(int id, const QString& name, const QString& taxNo, const QString& idNo, const QString& mail) {
        insert(
            "ACT",
            {{"ACTID", id}, {"ACTNO", QString("120.%1").arg(id)}, {"ACTNAME", name}, {"TAXNO", taxNo}, {"TCNO", idNo}});
        insert("ACTCONTACTS", {{"ACTID", id}, {"ACTCONTACTID", id}, {"EMAIL", mail}, {"SEND_EXTRE", 1}});
        insert(
            "ACTRECONCILEITEM",
            {{"ACTRECONCILEID", 1}, {"ITEMNO", id}, {"ACTID", id}, {"SENDEDMAILS", mail}, {"CURRREMTOTAL", id * 100}});
    }

    const SmtpServer server;
    QTemporaryDir folder;
    report::Report report;
};

TEST_F(ReconciliationMail, EachAccountGetsItsOwnLetterAndAFailureStopsTheRun) {
    ASSERT_TRUE(reconciliationKind(report.FileName()));
    for (int mail = 0; mail < 3; ++mail)
        answer(Yes).to("Eposta gönderilsin mi?");
    expectMessage("550 no such mailbox");
    try {
        mailReconciliations(report, *reconciliationKind(report.FileName()));
        ADD_FAILURE() << "the refused mail was not reported";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(),
                  "Zirve için mutabakat epostası gönderilemedi; gönderim durduruldu (2 eposta gönderildi).");
    }

    const auto mails = server.deliveries();
    ASSERT_EQ(mails.size(), 2);
    EXPECT_THAT(mails[0].to, ElementsAre("ak@musteri.test"));
    EXPECT_THAT(mails[1].to, ElementsAre("bora@musteri.test"));
    const QString first = bodyOf(mails[0].text);
    EXPECT_TRUE(first.contains("Sayın Ak Ltd; ")) << first.toStdString();
    EXPECT_TRUE(first.contains("https://mutabakat.test/onay?Params=" + QByteArray("1234567890|11|1|CARI").toBase64()));
    EXPECT_TRUE(bodyOf(mails[1].text).contains("Sayın Bora Şahıs; "));
    // Only what went out is marked sent.
    EXPECT_THAT(
        rows("SELECT ACTID, ISNULL(SENDED, 0), ISNULL(RECONCILE_STATUS, 0) FROM ACTRECONCILEITEM ORDER BY ACTID"),
        ElementsAre("1|1|3", "2|1|3", "3|0|0"));
    EXPECT_EQ(report.get<TupQuery>("qrySorgu").SQL, LinesOfTheRun); // the report is left as it was
}

TEST(ReconciliationReports, AreToldByTheirNameAndNarrowedToOneAccount) {
    EXPECT_EQ(reconciliationKind("Rapor/BABSMutabakat.fr3")->tag, "BABS");
    EXPECT_EQ(reconciliationKind("eCariEkstreDvz2.fr3")->tag, "CARI");
    EXPECT_FALSE(reconciliationKind("CariEkstreDvz.fr3"));
    const ReconciliationKind kind = *reconciliationKind("ecariekstredvz.fr3");
    EXPECT_EQ(restrictedToRow(kind, "SELECT * FROM X D WHERE 1 = 1 ORDER BY d.ACTNAME"),
              "SELECT * FROM X D WHERE 1 = 1  AND D.ACTNAME = :RECONCILETITLE AND (TAXNO = :RECONCILETAXNO OR TCNO = "
              ":RECONCILEIDNO) ORDER BY d.ACTNAME");
    EXPECT_EQ(restrictedToRow(kind, "SELECT * FROM X ORDER BY ACTNAME"), ""); // no "d." title: nothing is mailed
}

} // namespace
} // namespace kavrel
