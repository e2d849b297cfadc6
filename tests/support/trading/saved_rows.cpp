#include "tests/support/trading/saved_rows.h"

#include "platform/data/database.h"
#include "tests/support/company/company_test.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace kavrel {
namespace {

/// The tables that the save of a document writes, or changes the cards of.
const QStringList writtenTables{"INVOICE",
                                "INVOICEITEM",
                                "DELIVERY",
                                "DELIVERYITEM",
                                "ORDERS",
                                "ORDERSITEM",
                                "STOCKRECEIPT",
                                "STOCKRECEIPTITEM",
                                "STOCKTRANS",
                                "ACTTRANS",
                                "CASHTRANS",
                                "BANKTRANS",
                                "EXPREVTRANS",
                                "COSTTRANS",
                                "BONUSTRANS",
                                "FIXTURE",
                                "DCPLAN",
                                "NOTES",
                                "ACCRECEIPT",
                                "ACCRECEIPTITEM",
                                "STOCKLOTSTRANS",
                                "STOCKSERIESTRANS",
                                "DELIVERYTRANS",
                                "ORDERSTRANS",
                                "DCPLANORDERS",
                                "STOCKRESERVE",
                                "STOCKRESERVETRANS",
                                "PURCHOFFER",
                                "PURCHOFFERITEM",
                                "PURCHTRANS",
                                "SALESOFFER",
                                "SALESOFFERITEM",
                                "SALESTRANS",
                                "INVOICETRANS",
                                "INVOICEPAYMENTBANK",
                                "STOCKPRICE",
                                "PDELIVERY",
                                "PDELIVERYTRANS",
                                "PSTRONGBOXTRANS",
                                "REQUEST",
                                "REQUESTITEM",
                                "REQUESTTRANS",
                                "ACTRECEIPT",
                                "ACTRECEIPTITEM",
                                "ACTRECEIPTDC",
                                "ACTRECEIPTDCITEM",
                                "VEHICLETR",
                                "VEHICLETRITEM",
                                "WORKPRO",
                                "WORKPROITEM",
                                "CASHRECEIPT",
                                "CASHRECEIPTITEM",
                                "BANKRECEIPT",
                                "BANKRECEIPTITEM",
                                "BANKDIRECTION",
                                "BANKDIRECTIONITEM",
                                "FIMPORT",
                                "FIMPORTITEM",
                                "PUBLICRECEIPT",
                                "PUBLICRECEIPTITEM",
                                "ACTPASS",
                                "ACTPASSITEM",
                                "WORKERTRANS",
                                "CSRECEIPT",
                                "CSRECEIPTITEM",
                                "CSRECEIPTTRANS",
                                "CSRECEIPTTRANSITEM",
                                "CS",
                                "CSTRANS",
                                "DCPLANITEM",
                                "STOCKTRANSREC",
                                "STOCKTRANSRECITEM",
                                "STOCKVIRMAN",
                                "STOCKVIRMANITEM",
                                "STOCKREQ",
                                "STOCKREQITEM",
                                "PPACKAGE",
                                "PPACKAGEITEM",
                                "PPACKAGEORDERS",
                                "PDELIVERYITEM",
                                "PDELIVERYPACK",
                                "PDELIVERYORDERS",
                                "PDELIVERYPLANTRANS",
                                "PROLLPRO",
                                "STOCKTRANSFERPACK",
                                "STOREHOUSETRANS",
                                "PRECEIPTOT",
                                "PRECEIPTOM",
                                "MUSTAHSIL",
                                "MUSTAHSILITEM",
                                "EXPREVRECEIPT",
                                "EXPREVRECEIPTITEM",
                                "INVOICEPAYMENT",
                                "INVOICEPAYMENTCS",
                                "ROOTTRANS",
                                "STOCKREQTRANS",
                                "STOCKLOTS",
                                "STOCKSERIES",
                                "SPRICEDIFF",
                                "FIXTURECALC",
                                "ACCRECEIPTDUPLICATE",
                                "PENDINGVOUCHER",
                                "DORVGUARANT",
                                "MSERVICETRANS",
                                "PMOULDSITEM",
                                "PMOULDSTRANS",
                                "PORDERSITEM",
                                "CRMINTERVIEW"};

/// What differs by nature between two saves of one document: its keys and numbers (the key of a paper that a slip
/// brings in among them), and when and by whom.
bool differsByNature(const QString& table, const QString& column) {
    static const QStringList columns{"RECEIPTID",     "ROOTID",       "TROOTID",      "RECEIPTNO",
                                     "ROOTRECEIPTNO", "INSERTDATE",   "EDITDATE",     "INSERTUSERID",
                                     "EDITUSERID",    "CHECKMD5SUM",  "NOTEID",       "NOTESID",
                                     "DCPLANID",      "ACCRECEIPTID", "ACCRECEIPTNO", "CSID"};
    // A production package's and a production delivery's own key and number, which their lines and other rows share.
    static const QStringList packageColumns{"PPACKAGEID", "PPACKAGENO"}, deliveryColumns{"PDELIVERYID", "PDELIVERYNO"};
    return columns.contains(column, Qt::CaseInsensitive) || column.compare(table + "ID", Qt::CaseInsensitive) == 0 ||
           (table.startsWith("PPACKAGE") && packageColumns.contains(column, Qt::CaseInsensitive)) ||
           (table.startsWith("PDELIVERY") && table != "PDELIVERYTRANS" &&
            deliveryColumns.contains(column, Qt::CaseInsensitive));
}

} // namespace

QStringList savedDocumentRows(const QStringList& alsoOf) {
    QStringList all;
    for (const QString& table : writtenTables + alsoOf) {
        const auto info = db().tableInfo(table);
        if (!info)
            continue;
        QStringList columns;
        for (const sql::Column& column : info->columns)
            if (!differsByNature(table, column.name))
                columns << column.name;
        for (const QString& row : CompanyTest::rows("SELECT " + columns.join(", ") + " FROM " + table)) {
            // Named, so that a row that differs says where.
            QStringList values = row.split('|');
            // A column left to its table's 0 and one stored empty by a screen both say none.
            static const QRegularExpression zero("^0(\\.0+)?$");
            for (qsizetype place = 0; place < values.size(); ++place)
                values[place] = columns.value(place) + "=" + QString(values[place]).replace(zero, "");
            all << table + ": " + values.join(' ');
        }
    }
    all.sort();
    return all;
}

const QStringList& cardTables() {
    // and what the save remembers on them: the drawers of cheques, the last number of a cheque book, the drivers of
    // an account's dispatches, what a guarantee letter has paid, a bank's credit periods
    static const QStringList cards{"ACT",      "STOCK",  "CASH",        "BANK",          "EXPREV",
                                   "CSKESIDE", "CSBOOK", "ACTCONTACTS", "BANKGUARANTEE", "BANKCREDITPER"};
    return cards;
}

QStringList withoutOwnColumns(const QStringList& rows, const std::vector<OwnColumns>& own) {
    QStringList kept;
    for (QString row : rows) {
        bool whole = false;
        for (const OwnColumns& table : own) {
            if (!row.startsWith(table.table + ": "))
                continue;
            whole = table.columns.isEmpty();
            // A value runs up to the next column's name.
            for (const QString& column : table.columns)
                row.replace(QRegularExpression("\\b" + column + "=.*?(?= [A-Z0-9_]+=|$)"), column + "=");
        }
        if (!whole)
            kept << row;
    }
    return kept;
}

void expectSameRows(const QStringList& expected, const QStringList& actual) {
    for (const QString& row : expected)
        EXPECT_TRUE(actual.contains(row)) << "missing: " << row.toStdString();
    for (const QString& row : actual)
        EXPECT_TRUE(expected.contains(row)) << "more: " << row.toStdString();
}

} // namespace kavrel
