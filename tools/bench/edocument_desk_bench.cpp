#include "core/data/queries.h"
#include "platform/ui/screen.h"
#include "tests/support/company/company_test.h"
#include "tools/bench/bench.h"
#include "tools/bench/direct_statement.h"

namespace kavrel::bench {
namespace {

constexpr int Documents = 10'000;

/// A year (of company 11, period 12) of 10,000 sales e-invoices that wait to be sent, all of them on one list.
class ReadyInvoices : CompanyTest {
public:
    ReadyInvoices() {
        insert("ACT", {{"ACTID", 9001},
                       {"ACTNO", "120.900"},
                       {"ACTNAME", "Alıcı Ticaret A.Ş."},
                       {"TAXNO", "1234567890"},
                       {"EFATURA", true}});
        setParameter("SCREENRECORDCOUNT", QString::number(Documents));
        DirectStatement server(db().address(), "SELECT 1");
        const QByteArray statement = QString(R"sql(
            SET session_replication_role = replica;
            INSERT INTO dbo."INVOICE" ("COMPANYID", "CPERIODID", "RECEIPTID", "RECEIPTNO", "TRANSTYPE", "SALESTYPE",
                                       "EINVTYPE", "ACTID", "TAXNO", "TOTAL", "CURRTOTAL", "CURRCODE", "TRANSDATE")
            SELECT 11, 12, n, 'KVR2026' || lpad(n::text, 9, '0'), 101, 4, 1, 9001, '1234567890', 100 + n, 0, 'TL',
                   DATE '2026-01-01' + (n % 360) * INTERVAL '1 day'
            FROM generate_series(1, %1) n;
            SET session_replication_role = DEFAULT;
            ANALYZE dbo."INVOICE")sql")
                                         .arg(Documents)
                                         .toUtf8();
        server.command(statement.constData());
    }

    /// From the menu's call to a list that holds every document.
    double milliseconds() {
        return millisecondsOf([this] {
            Form& desk = openForm("TfrmEFaturaGiden");
            ProcessMessages();
            listed = desk.get<DataSet>("qryMaster").RecordCount();
            desk.Close();
        });
    }

    int listed = 0;

private:
    void TestBody() override {}
};

const Benchmark desk{"edocument_desk", [] {
                         setUpApplication();
                         ReadyInvoices invoices;
                         invoices.milliseconds(); // the first opening also reads the definitions
                         report("edocument_desk.list_10000", invoices.milliseconds(), "ms");
                         if (invoices.listed != Documents)
                             throw Error(QString("The desk listed %1 documents.").arg(invoices.listed));
                     }};

} // namespace
} // namespace kavrel::bench
