#include "core/session/connection.h"
#include "core/session/session.h"
#include "platform/os/code_pages.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/sms/sms_gateway.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>

namespace kavrel {
namespace {

/// A customer that takes its supplier's invoices as data files, into a folder of its own.
class CustomerDataFileTest : public TradingTest {
protected:
    CustomerDataFileTest() {
        db().execute("UPDATE COMPANY SET COMPANYNAME = 'Kırtasiye Ltd', EDICODE = 'E77', ADRESS1 = 'Çarşı 1', "
                     "TAXNO = '123 456' WHERE COMPANYID = :CI",
                     session().CompanyId);
        db().execute("UPDATE ACT SET SUPPLIERCODE = 'S9', CUSTOMERCODE = 'C5', FACTORYCODE = 'F3', EDICODE = 'A1', "
                     "ESPECCODE1 = 'Ön', EINVOICE = 1, ACTNAME2 = 'OTOMOTIV', EINVOICEPATH = :PATH "
                     "WHERE ACTNO = '120.001'",
                     folder.path() + "/");
    }

    QByteArray file(const QString& name) const {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder;
};

TEST_F(CustomerDataFileTest, ASavedSalesInvoiceWritesBothFilesByteForByte) {
    auto invoice = openDocuments(101);
    invoice.add().type("120.001\n");
    invoice.command("AltPanel");
    invoice.type("KALEM\n\n3\n12,5\n20\n");
    invoice.save();
    ASSERT_FALSE(invoice.editing());

    const QString receiptNo = db().scalar("SELECT RECEIPTNO FROM INVOICE").toString();
    const QByteArray automaker = file("Kirtasiye_" + receiptNo + ".inv");
    ASSERT_FALSE(automaker.isEmpty()) << QDir(folder.path()).entryList(QDir::Files).join(",").toStdString();
    const QList<QByteArray> records = automaker.split('\n');
    ASSERT_EQ(records.size(), 8) << automaker.toStdString();
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(records[i].endsWith('\r')) << i;
    EXPECT_THAT(records[0].toStdString(), testing::StartsWith("MID " + receiptNo.rightJustified(17).toStdString()));
    EXPECT_EQ(records[0].size(), 3 + 1 + 17 + 1 + 12 + 35 + 52 + 1 + 52 + 1);
    EXPECT_TRUE(records[1].startsWith("BDT C5" + QByteArray(12, ' ')));
    EXPECT_TRUE(records[1].contains("On ")) << "in ASCII";
    EXPECT_TRUE(records[2].contains("123456")) << "the tax number without blanks";
    EXPECT_TRUE(records[2].endsWith("TR   S9" + QByteArray(15, ' ') + "\r"));
    EXPECT_TRUE(records[4].startsWith("INS TRY4    1 "));
    // The price of 12.5 goes out in thousandths; the line has no dispatch behind it.
    EXPECT_TRUE(records[5].startsWith("LIN 1     "));
    EXPECT_TRUE(records[5].contains(" " + QByteArray(6, ' ') + "12500 " + QByteArray(6, ' ') + "37500 "));
    EXPECT_TRUE(records[5].endsWith("20000 200 \r") || records[5].endsWith("20000 200\r"));
    EXPECT_TRUE(records[6].startsWith("CSG F3"));
    // The totals are the header's: the account's discount leaves 30 of the 37.50, and 6 of VAT.
    EXPECT_EQ(records[7], "FAT       30000       30000    20000 200         6000       36000");

    const QByteArray data = file("OTO" + QDate::currentDate().toString("MMyyyy") +
                                 db().scalar("SELECT RECEIPTID FROM INVOICE").toString() + ".txt");
    const QList<QByteArray> rows = data.split('\n');
    ASSERT_EQ(rows.size(), 6) << data.toStdString();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(rows[i].size(), 181) << i;
    const QByteArray today = QDate::currentDate().toString("yyyyMMdd").toLatin1();
    EXPECT_EQ(rows[0].trimmed(), "1THOTOM" + today);
    const QByteArray head = "OTOM" + QDate::currentDate().toString("yyyyMMdd").toLatin1();
    // The document number "101-00001" is cut to its six characters.
    EXPECT_EQ(rows[1].trimmed(), "2FH" + head + "101-00" + "000000000030.00" + "0000000006.00");
    EXPECT_EQ(rows[2].trimmed(), "3DE" + head + "101-00" + "       ALEM" + "0000000012.50" + "00000003.00" +
                                     "000000000037.50" + "0000000006.00" + "001");
    EXPECT_EQ(rows[3].trimmed(), "4FF" + head + "101-00" + "001");
    EXPECT_EQ(rows[4].trimmed(), "5TF" + head);

    // Saved again, both files are written anew.
    QFile::remove(folder.filePath("Kirtasiye_" + receiptNo + ".inv"));
    invoice.change();
    invoice.save();
    EXPECT_EQ(file("Kirtasiye_" + receiptNo + ".inv"), automaker);
}

// The buyer's record carries the address as it stands; the invoice and consignee records move the postal line up.
TEST_F(CustomerDataFileTest, TheDeliveryAddressGoesToTheBuyerAsItStandsAndToTheInvoiceWithItsPostalLineMovedUp) {
    insert("GLBADDRESS", {{"CARDTYPE", 1},
                          {"CARDID", firm::Customer},
                          {"GLBADDRESSID", 9},
                          {"GLBADDRESSNO", "DEPO"},
                          {"DELIVERY", true},
                          {"ADDRESS1", "Sanayi Cad. 5"},
                          {"POSTALCODE", "16000"},
                          {"TOWN", "Nilüfer"},
                          {"CITY", "Bursa"}});
    auto invoice = openDocuments(101);
    invoice.add().type("120.001\n");
    invoice.command("AltPanel");
    invoice.type("KALEM\n\n1\n10\n20\n");
    invoice.save();
    ASSERT_FALSE(invoice.editing());
    const QString name = "Kirtasiye_" + db().scalar("SELECT RECEIPTNO FROM INVOICE").toString() + ".inv";
    const auto addressFields = [&](int record, int from) {
        const QList<QByteArray> records = file(name).split('\n');
        QStringList fields;
        for (int field = 0; field < 4 && records.size() > record; ++field)
            fields << records[record].mid(from + field * 36, 35).trimmed();
        return fields;
    };
    const int afterCode = 4 + 18;
    enum { BDT = 1, INV = 3, CSG = 6 };
    EXPECT_THAT(addressFields(BDT, afterCode), testing::ElementsAre("Sanayi Cad. 5", "", "", ""));
    for (const int record : {INV, CSG})
        EXPECT_THAT(addressFields(record, afterCode),
                    testing::ElementsAre("Sanayi Cad. 5", "", "16000 Nilufer Bursa", ""))
            << record;

    db().execute("UPDATE GLBADDRESS SET ADDRESS3 = 'Kat 2'");
    invoice.change();
    invoice.save();
    EXPECT_THAT(addressFields(BDT, afterCode), testing::ElementsAre("Sanayi Cad. 5", "", "Kat 2", ""));
    EXPECT_THAT(addressFields(INV, afterCode),
                testing::ElementsAre("Sanayi Cad. 5", "16000 Nilufer Bursa", "Kat 2", ""));
}

TEST_F(CustomerDataFileTest, AnAccountWithoutTheFlagOrCodeGetsNoFile) {
    db().execute("UPDATE ACT SET SUPPLIERCODE = NULL, EINVOICE = 0 WHERE ACTNO = '120.001'");
    auto invoice = openDocuments(101);
    invoice.add().type("120.001\n");
    invoice.command("AltPanel");
    invoice.type("KALEM\n\n1\n10\n20\n");
    invoice.save();
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(CustomerDataFileTest, AfterTheVoucherTheCustomerIsReadWithTheHeaderAsItStandsThen) {
    setDocumentType(101, {{"AUTOACC", true}});
    // Another workstation takes the customer's supplier code and e-invoice flag away while the voucher is reviewed.
    whenShown("TfrmMuhFisTmp", [&](Screen voucher) {
        sql::Connection other(db().address());
        other.execute("UPDATE ACT SET SUPPLIERCODE = NULL, EINVOICE = 0 WHERE ACTNO = '120.001'");
        voucher.click("BTNKaydet");
    });
    auto invoice = openDocuments(101);
    invoice.add().type("120.001\n");
    invoice.command("AltPanel");
    invoice.type("KALEM\n\n1\n10\n20\n");
    qint64 headerRow = -1, supplierCode = -2, eInvoice = -3;
    db().observeEmittedSql([&](const QString& text) {
        if (text.startsWith(R"(SELECT _t1."COMPANYID", _t1."CPERIODID", _t1."RECEIPTID", _t1."TRANSTYPE",)") &&
            text.contains(R"(FROM dbo."INVOICE")"))
            headerRow = db().statementCount();
        if (text.startsWith(R"(SELECT _t1."SUPPLIERCODE" FROM dbo."ACT")"))
            supplierCode = db().statementCount();
        if (text.startsWith(R"(SELECT _t1."ACTNAME2", _t1."EINVOICE")"))
            eInvoice = db().statementCount();
    });
    invoice.save();
    db().observeEmittedSql({});
    EXPECT_FALSE(invoice.editing());
    EXPECT_EQ(count("ACCRECEIPT"), 1);
    EXPECT_EQ(supplierCode, headerRow) << "in the exchange of the header's row after the voucher";
    EXPECT_EQ(eInvoice, headerRow);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(CustomerDataFileTest, AFolderThatCannotBeWrittenIsNamedInTheMessage) {
    db().execute("UPDATE ACT SET EINVOICEPATH = :P WHERE ACTNO = '120.001'", folder.filePath("missing") + "/");
    auto invoice = openDocuments(101);
    invoice.add().type("120.001\n");
    invoice.command("AltPanel");
    invoice.type("KALEM\n\n1\n10\n20\n");
    expectMessage("Dosyası Oluşturulamadı. Hata:");
    invoice.save();
    EXPECT_FALSE(invoice.editing());
}

/// A dispatch to a customer that takes dispatch data goes to its service first and then into its folder.
TEST_F(CustomerDataFileTest, ASavedSalesDispatchIsPostedAndWrittenWithItsPackages) {
    SmsGateway service;
    service.answer("OK");
    db().execute("UPDATE ACT SET EDELIVERY = 1, EDELIVERYPATH = :PATH, EDISRVLINK = :URL, DESCRIPTION = 'Depo 2' "
                 "WHERE ACTNO = '120.001'",
                 folder.path() + "/", "http://" + service.host() + "/irsaliye");
    db().execute("INSERT INTO STOCKPACKAGE (COMPANYID, STOCKPACKAGEID, PACKAGENAME) VALUES (:CI, 7, 'Koli')",
                 session().CompanyId);
    db().execute(
        "UPDATE STOCK SET STOCKPACKAGEID = 7, PACKAGEQUANTITY = 2, GROUPCODE = ' GR ' WHERE STOCKNO = 'KALEM'");
    expectMessage("/irsaliye' bağlantısından dönen yanıt : \r\rOK");
    issue(102, "120.001", {{"KALEM", 5, 10}}, {{"DOCUMENTNO", "A-17"}});

    const int id = db().scalar("SELECT RECEIPTID FROM DELIVERY").toInt();
    const QString name = "120" + QString::number(id).rightJustified(7, u'0');
    EXPECT_TRUE(QFile::exists(folder.filePath(name + ".ok")));
    const QString text = fromCodePage(file(name + ".txt"));
    const QStringList records = text.split("\r\n");
    ASSERT_EQ(records.size(), 3) << text.toStdString();
    EXPECT_EQ(records[1], "#1");
    EXPECT_EQ(records[2], "");
    QStringList fields = records[0].split(u';');
    ASSERT_EQ(fields.size(), 24);
    EXPECT_EQ(fields.takeLast(), "");
    const QString date = QDate::currentDate().toString("ddMMyyyy");
    const QString unit = db().scalar("SELECT UNITNAME FROM STOCKUNIT U, STOCK S WHERE U.COMPANYID = S.COMPANYID AND "
                                     "U.UNITID = S.UNITID AND S.STOCKNO = 'KALEM'")
                             .toString()
                             .left(2);
    EXPECT_EQ(fields[7].size(), 8);
    EXPECT_EQ(fields[8].size(), 6);
    fields[7] = fields[8] = "*";
    // Five pieces two to a package make three packages.
    EXPECT_EQ(fields,
              QStringList({name.mid(3), "OTOMOTIV", "Depo 2", "129",  "A-17", date, "", "*",  "*", "", "", "KALEM",
                           "S",         unit,       "5",      "Koli", "2",    "3",  "", date, "",  "", ""}));

    ASSERT_EQ(service.requests().size(), 1u);
    const SmsGateway::Request posted = service.requests()[0];
    EXPECT_TRUE(posted.headers.contains("application/x-www-form-urlencoded"));
    const QUrlQuery form(posted.body);
    EXPECT_EQ(form.queryItemValue("firmaNo", QUrl::FullyDecoded), "OTOMOTIV");
    const QString json = form.queryItemValue("irsaliyeData", QUrl::FullyDecoded);
    EXPECT_THAT(json.toStdString(), testing::StartsWith("{\"rampaNoktasi\":\"\",\"dosyaTarihi\":\""));
    EXPECT_THAT(json.toStdString(),
                testing::HasSubstr("\"dosyaNo\":\"" + name.mid(3).toStdString() + "\",\"seferNo\":\"\""));
    EXPECT_THAT(json.toStdString(),
                testing::HasSubstr("\"irsDetayList\":[{\"muhendislikNo\":\"\",\"parcaTuru\":\"GR\",\"olcuBirimi\":\"" +
                                   unit.toStdString() +
                                   "\",\"not1\":\"\",\"ambalajAdedi\":\"3\",\"not2\":\"\",\"resimNo\":\"KALEM\","
                                   "\"miktar\":\"5\",\"parcaUretimTarihi\":\"" +
                                   QDate::currentDate().toString("dd.MM.yyyy").toStdString() +
                                   "\",\"ambalajIcAdedi\":\"2\",\"odmNo\":\"\",\"ambalajKodu\":\"Koli\"}],"
                                   "\"irsaliyeNo\":\"A-17\",\"firmaNo\":\"OTOMOTIV\",\"aracPlaka\":\"\","
                                   "\"paketKodu\":\"\",\"alici\":\"Depo 2\",\"siparisNo\":\"129\"}"));
}

TEST_F(CustomerDataFileTest, APackageFilledExactlyIsCountedOnce) {
    db().execute("UPDATE ACT SET EDELIVERY = 1, EDELIVERYPATH = :PATH WHERE ACTNO = '120.001'", folder.path() + "/");
    db().execute("INSERT INTO STOCKPACKAGE (COMPANYID, STOCKPACKAGEID, PACKAGENAME) VALUES (:CI, 7, 'Koli')",
                 session().CompanyId);
    db().execute("UPDATE STOCK SET STOCKPACKAGEID = 7, PACKAGEQUANTITY = 0.7 WHERE STOCKNO = 'KALEM'");
    issue(102, "120.001", {{"KALEM", 2.1, 10}, {"KALEM", 1, 10}});
    const QString name = "120" + db().scalar("SELECT RECEIPTID FROM DELIVERY").toString().rightJustified(7, u'0');
    QStringList counts;
    for (const QString& record : fromCodePage(file(name + ".txt")).split("\r\n"))
        if (const QStringList fields = record.split(u';'); fields.size() == 24)
            counts << fields[14] + " in " + fields[17];
    EXPECT_THAT(counts, testing::ElementsAre("2,1 in 3", "1 in 2"));
}

TEST_F(CustomerDataFileTest, ADispatchFolderThatIsMissingIsNamedAndNothingIsWritten) {
    db().execute("UPDATE ACT SET EDELIVERY = 1, EDELIVERYPATH = :PATH WHERE ACTNO = '120.001'",
                 folder.filePath("yok") + "/");
    expectMessage("yolu bulunamadı.");
    issue(102, "120.001", {{"KALEM", 1, 10}});
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

} // namespace
} // namespace kavrel
