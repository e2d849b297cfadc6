#include "documents/numbering/e_document_numbers.h"

#include "core/edocuments/tax_numbers.h"
#include "core/session/session.h"
#include "documents/numbering/slip_numbers.h"
#include "platform/data/query.h"
#include "platform/sql/connection.h"
#include "tests/support/company/company_test.h"

namespace kavrel {
namespace {

class EDocumentNumbers : public CompanyTest {
protected:
    enum Type { EInvoice = 1, EArchive, Paper, ShortSeries };

    EDocumentNumbers() {
        insert("DOCUMENTTYPE", {{"ROOT", 101},
                                {"DOCUMENTTYPEID", EInvoice},
                                {"DOCUMENTTYPE", "EFATURA"},
                                {"ESERI", "ABC"},
                                {"EFAT", true}});
        insert("DOCUMENTTYPE", {{"ROOT", 101}, {"DOCUMENTTYPEID", EArchive}, {"DOCUMENTTYPE", "A"}, {"EARS", true}});
        insert("DOCUMENTTYPE", {{"ROOT", 101}, {"DOCUMENTTYPEID", Paper}, {"DOCUMENTTYPE", "KAGIT"}, {"ESERI", "ABC"}});
        insert("DOCUMENTTYPE",
               {{"ROOT", 101}, {"DOCUMENTTYPEID", ShortSeries}, {"DOCUMENTTYPE", "X"}, {"ESERI", "X"}, {"EFAT", true}});
        insert("INVOICE", {{"RECEIPTID", 1}, {"TRANSTYPE", 104}, {"RECEIPTNO", "ABC2023000000499"}});
        insert("INVOICE", {{"RECEIPTID", 2}, {"TRANSTYPE", 201}, {"RECEIPTNO", "ABC2023000009999"}});
    }

    DataSet& header(int type, int year, const QString& number = {}) {
        invoice.Cancel();
        invoice.Append();
        invoice["RECEIPTTYPE"] = type;
        invoice["TRANSDATE"] = QDate(year, 6, 1);
        invoice["RECEIPTNO"] = number;
        return invoice;
    }

    TupQuery invoice{"SELECT * FROM INVOICE WHERE 0 = 1"};
    const EDocumentNumbering byGroup{.kind = 101, .eInvoiceUser = true, .seriesFromGroup = true};
};

TEST_F(EDocumentNumbers, CountBySeriesAndYear) {
    const struct {
        int type, year;
        EDocumentNumbering numbering;
        const char *before, *after;
        int salesType;
    } cases[] = {
        {EInvoice, 2023, byGroup, "", "ABC2023000000500", 4},
        {EInvoice, 2024, byGroup, "", "ABC2024000000001", 4},
        {EInvoice, 2024, byGroup, "ABC2024000000007", "ABC2024000000007", 4},
        {ShortSeries, 2024, byGroup, "", "X002024000000001", 4},
        {Paper, 2024, byGroup, "17", "17", 0},
        {EArchive, 2024, {.kind = 101, .eArchiveCount = 1, .seriesFromGroup = true}, "", "AAA2024000000001", 5},
        {EArchive, 2024, {.kind = 101, .seriesFromGroup = true}, "17", "17", 5},
        {EInvoice,
         2024,
         {.kind = 101, .eInvoiceUser = true, .seriesFromReceiptType = true, .renumber = true},
         "ABC2024000000007",
         "EFA2024000000001",
         4},
    };
    for (const auto& one : cases) {
        EvrakNoOlustur(header(one.type, one.year, one.before), one.numbering);
        EXPECT_EQ(invoice["RECEIPTNO"].AsString(), one.after);
        EXPECT_EQ(invoice["SALESTYPE"].AsInteger(), one.salesType) << one.after;
    }
}

TEST_F(EDocumentNumbers, AMalformedLastNumberIsNamed) {
    insert("INVOICE", {{"RECEIPTID", 3}, {"TRANSTYPE", 101}, {"RECEIPTNO", "ABCD-12"}});
    expectMessage("(Satış Faturası-ABCD-12)");
    EXPECT_THROW(EvrakNoOlustur(header(EInvoice, 2024), byGroup), Abort);
}

TEST_F(EDocumentNumbers, TheAccountDecidesWhichProviderNumbers) {
    insert("ACT", {{"ACTID", 5}, {"ACTNO", "5"}, {"TAXNO", "1234567890"}});
    for (const int id : {1, 2})
        insert("EINVENTEGRATOR", {{"UNIID", id},
                                  {"ENTEGRATORCODE", "DTP_eArsiv"},
                                  {"EARSIVREGISTERDATE", QDate(2020, 1, 1)},
                                  {"ISDEFAULT", id == 2},
                                  {"SERIEFROMRECEIPTTYPE", id == 2}});
    header(EArchive, 2024)["ACTID"] = 5;
    EXPECT_EQ(numberByDefaultProvider(invoice, 101), "A002024000000001");
    db().execute("UPDATE ACT SET EFATURA = 1");
    EXPECT_EQ(numberByDefaultProvider(invoice, 101), "");
}

TEST_F(EDocumentNumbers, ASlipTakesTheSeriesOfItsTypeOrItsProvidersNumber) {
    insert("DOCUMENTTYPE", {{"ROOT", 101}, {"DOCUMENTTYPEID", 9}, {"DOCUMENTTYPE", "S"}, {"RECEIPTNO", "S009"}});
    insert("ACT", {{"ACTID", 5}, {"ACTNO", "5"}, {"TAXNO", "1234567890"}});
    for (const int id : {1, 2})
        insert("EINVENTEGRATOR", {{"UNIID", id},
                                  {"ENTEGRATORCODE", "DTP_eArsiv"},
                                  {"EARSIVREGISTERDATE", QDate(2020, 1, 1)},
                                  {"ISDEFAULT", id == 2},
                                  {"SERIEFROMRECEIPTTYPE", id == 2}});
    const SlipNumbering sales{.kind = 101, .formCode = 101, .transType = 101};
    const auto typeNumber = [](int type) {
        return db().scalar("SELECT RECEIPTNO FROM DOCUMENTTYPE WHERE DOCUMENTTYPEID = :ID", type).toString();
    };
    const auto reset = qScopeGuard([] { session().iseDocCompany = false; });
    Transaction save{db()};

    EXPECT_EQ(drawSlipNumber(header(9, 2024), sales), "S010");
    // Whether the type is an e-document's is read with its number: that read, with its lock, and the update.
    const qint64 before = db().statementCount();
    EXPECT_EQ(drawSlipNumber(header(9, 2024), sales), "S011");
    EXPECT_EQ(db().statementCount() - before, 2);
    EXPECT_EQ(typeNumber(9), "S011");

    session().iseDocCompany = true;
    header(EArchive, 2024)["ACTID"] = 5;
    EXPECT_EQ(drawSlipNumber(invoice, sales), "A002024000000001");
    session().iseDocCompany = false;
    EXPECT_EQ(drawSlipNumber(header(EArchive, 2024), sales), "000001") << "from the counter of the kind";
    EXPECT_EQ(typeNumber(EArchive), "");
}

TEST(TaxNumbers, HaveCheckDigits) {
    EXPECT_TRUE(IsValidTaxNo("1234567890", true));
    EXPECT_FALSE(IsValidTaxNo("1234567891", true));
    EXPECT_TRUE(IsValidTaxNo("10000000146", false) && IsValidTaxNo("11111111111", false));
    EXPECT_FALSE(IsValidTaxNo("10000000147", false) || IsValidTaxNo("1234567890", false));
}

} // namespace
} // namespace kavrel
