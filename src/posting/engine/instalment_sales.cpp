#include "posting/engine/instalment_sales.h"

#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/keys.h"
#include "core/data/number_series.h"
#include "core/data/queries.h"
#include "core/data/standard_columns.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "posting/engine/descriptions.h"
#include "posting/engine/movement_rows.h"

namespace kavrel {
namespace {

constexpr int CustomerCheque = 502, CustomerNote = 510;
constexpr int ChequeInPortfolio = 1500, NoteInPortfolio = 3300;
constexpr int CustomerChequeEntry = 3514, CustomerNoteEntry = 3533;
constexpr int OwnCheque = 1600, OwnNote = 3200, LowestRisk = 1900;
constexpr int PlannedCheque = 1, PlannedNote = 2;
constexpr int CardIsOpen = 2;

const QStringList paymentTables{"INVOICEPAYMENT", "INVOICEPAYMENTBANK", "INVOICEPAYMENTCS"};

/// A movement of the card: its columns under the same names, of the type that enters it.
void copyCard(DataSet& card, DataSet& row, int type) {
    KarsilikliAlanYaz(card, row, "ITEMNO;DESCRIPTION");
    row["TRANSTYPE"] = type;
}

void makeCards(const TRootRecord& VRoot, int planned, int CsType, int LastPosition) {
    TupQuery papers("SELECT * FROM VE_INVOICEPAYMENTCS WHERE" + CompanyCond() +
                        " AND CPERIODID = :CPERIODID"
                        " AND RECEIPTID = :RECEIPTID AND CSTYPE = :CSTYPE ORDER BY ITEMNO",
                    session().CPeriodId, VRoot.RootId, planned);
    papers.forEach([&] { TaksitliSatisCSOlustur(VRoot, papers, CsType, LastPosition); });
}

constexpr int InstalmentSale = 3554, CashCollection = 3519, CardSale = 3551;
constexpr int PaidAtSale = 5001;
constexpr int InstalmentSales = 112;

/// What every movement of the sale takes from its header.
void fromHeader(DataSet& header, DataSet& row) {
    for (const char* column :
         {"TRANSDATE",       "GROUPCODE",    "SPECCODE1",    "SPECCODE2",  "TRANSCODE",  "EMPLOYEEID", "PROJECTID",
          "ACCCOSTCENTERID", "SID",          "RECEIPTTYPE",  "CURRCODE",   "CURRDATE",   "CURREXC",    "CURRCODETRANS",
          "CURRDATETRANS",   "CURREXCTRANS", "INSERTUSERID", "INSERTDATE", "EDITUSERID", "EDITDATE"})
        if (row.has(column) && header.has(column))
            row[column] = header[column].value();
    row["ROOT"] = header["TRANSTYPE"].value();
    row["ROOTID"] = header["RECEIPTID"].value();
    row["ROOTRECEIPTNO"] = header["RECEIPTNO"].value();
}

void setAmount(DataSet& row, const QString& side, double amount) {
    for (const QString& prefix : {QString(), QString("CURR")})
        for (const QString& column : {QString("DEBIT"), QString("CREDIT")})
            row[prefix + column] = column == side ? amount : 0;
    for (const QString& column : {QString("DEBIT"), QString("CREDIT")})
        if (row.has("CURR" + column + "TRANS"))
            row["CURR" + column + "TRANS"] = column == side ? amount : 0;
}

void postInstalmentSale(int COMPANYID, int CPERIODID, int RECEIPTID, bool partySales) {
    if (RECEIPTID <= 0)
        return;
    const QString headerTable = partySales ? "PARTYSALES" : "INVOICE";
    const QString lineTable = partySales ? "PARTYSALESITEM" : "INVOICEITEM";
    const QString keys = " WHERE COMPANYID = :CI AND CPERIODID = :CPI AND RECEIPTID = :ID";
    TupQuery header("SELECT H.*, (SELECT E.ACTNAME FROM ACT E WHERE E.COMPANYID = H.COMPANYID AND E.ACTID = H.EMPACTID)"
                    " AS ACTNAMEEMP FROM " +
                        headerTable + " H" +
                        QString(keys)
                            .replace("COMPANYID", "H.COMPANYID")
                            .replace("CPERIODID", "H.CPERIODID")
                            .replace("RECEIPTID", "H.RECEIPTID"),
                    COMPANYID, CPERIODID, RECEIPTID);
    if (header.IsEmpty())
        return;
    TupQuery payment("SELECT * FROM INVOICEPAYMENT" + keys, COMPANYID, CPERIODID, RECEIPTID);
    const double cash = payment.IsEmpty() ? 0 : payment["CASHTOTAL"].AsFloat();
    const double cards = payment.IsEmpty() ? 0 : payment["BANKTOTAL"].AsFloat();
    const QString number = header["RECEIPTNO"].AsString(), employee = header["ACTNAMEEMP"].AsString();
    const int account = header["ACTID"].AsInteger();

    MovementRows accounts("ACT");
    QString description =
        (header["DESCRIPTION"].AsString().left(50) + " " + number + " Nolu TS - " + employee).left(50);
    const auto accountRow = [&](int type, const QString& side, double amount) {
        accounts.Append();
        fromHeader(header, accounts);
        accounts["ACTID"] = account;
        accounts["TRANSTYPE"] = type;
        accounts["ROOTRECEIPTITEMNO"] = 0;
        accounts["DESCRIPTION"] = description;
        setAmount(accounts, side, amount);
        for (const char* column : {"CASHID", "BANKID", "DUEDATE", "DUEDAY", "DUEOPSDATE"})
            accounts[column] = header[column].value();
        accounts["EXPREVID"] = 0;
        accounts.Post();
    };
    accountRow(InstalmentSale, "DEBIT", header["TOTAL"].AsFloat());
    const bool paidAtSale = header["PAYMENTTYPE"].AsInteger() == PaidAtSale;
    for (const auto& [type, amount] : {std::pair{CashCollection, cash}, std::pair{CardSale, cards}})
        if (paidAtSale && amount > 0) {
            description = (description + " " + number + " Nolu TS İstinaden - " + employee).left(50);
            accountRow(type, "CREDIT", amount);
        }
    accounts.write();

    if (cash > 0) {
        MovementRows box("CASH");
        box.Append();
        fromHeader(header, box);
        box["CASHID"] = header["CASHID"].value();
        box["ACTID"] = account;
        box["BANKID"] = 0;
        box["EXPREVID"] = 0;
        box["TRANSTYPE"] = CashCollection;
        box["ROOTRECEIPTITEMNO"] = 0;
        if (partySales)
            description = (description + " " + number + " Nolu TS Tahsilatı").left(50);
        box["DESCRIPTION"] = description;
        setAmount(box, "DEBIT", cash);
        box.Post();
        box.write();
    }

    // Each card payment is spread over the bank's instalments, and the bank keeps its commission of each.
    MovementRows banks("BANK");
    TupQuery cardRows(
        "SELECT P.*, B.PARTPAYMENT, B.POSPAYMENTDAY, B.POSOTHERPAYDAY,"
        " (SELECT ISNULL(I.RATE, 0) + ISNULL(I.OTHERRATE, 0) FROM BANKPOSINFO I"
        "  WHERE I.COMPANYID = P.COMPANYID AND I.BANKID = P.BANKID AND I.[MONTH] = P.PARTCOUNT) AS COMMISSION"
        " FROM INVOICEPAYMENTBANK P LEFT JOIN BANK B ON B.COMPANYID = P.COMPANYID AND B.BANKID = P.BANKID"
        " WHERE P.COMPANYID = :CI AND P.CPERIODID = :CPI AND P.RECEIPTID = :ID ORDER BY P.ITEMNO",
        COMPANYID, CPERIODID, RECEIPTID);
    cardRows.forEach([&] {
        const double amount = cardRows["TOTAL"].AsFloat() + cardRows["BRUTDIFFTOTAL"].AsFloat();
        const int parts = cardRows["PARTCOUNT"].AsInteger();
        const int n = !cardRows["PARTPAYMENT"].AsBoolean() || parts <= 0 ? 1 : parts;
        const double rate = cardRows["COMMISSION"].AsFloat();
        const int firstDay = cardRows["POSPAYMENTDAY"].AsInteger(), nextDays = cardRows["POSOTHERPAYDAY"].AsInteger();
        if (partySales)
            description = cardRows["DESCRIPTION"].AsString();
        for (int k = 1; k <= n && amount / n > 0; ++k) {
            banks.Append();
            fromHeader(header, banks);
            banks["BANKID"] = cardRows["BANKID"].value();
            banks["TRANSTYPE"] = InstalmentSale;
            banks["ROOTRECEIPTITEMNO"] = 0;
            banks["DESCRIPTION"] = description;
            setAmount(banks, "DEBIT", amount / n);
            banks["CUTTOTAL"] = amount * rate / 100 / n;
            banks["DUEDATE"] = header["TRANSDATE"].AsDateTime().addDays(n == 1 ? firstDay : firstDay + nextDays * k);
            banks["ACTID"] = account;
            banks["CASHID"] = header["CASHID"].value();
            for (const char* column : {"BANKNAME", "BANKBRANCH", "BANKCITY", "BANKBILLNO"})
                if (banks.has(column))
                    banks[column] = QString();
            banks["ACTBANKID"] = 0;
            banks["TRANSBANKID"] = 0;
            banks["EXPREVID"] = 0;
            banks.Post();
        }
    });
    banks.write();

    const int receiving = db().scalar("SELECT ISNULL(MAX(DEPOTIDENTRY), 0) FROM DOCUMENTTYPE WHERE COMPANYID = :CI"
                                      " AND ROOT = :ROOT AND DOCUMENTTYPEID = :TYPE",
                                      COMPANYID, InstalmentSales, header["RECEIPTTYPE"].AsInteger())
                              .toInt();
    if (partySales && receiving <= 0)
        return;
    MovementRows stock("STOCK");
    TupQuery lines("SELECT * FROM " + lineTable + keys + " AND STOCKID > 0 ORDER BY ITEMNO", COMPANYID, CPERIODID,
                   RECEIPTID);
    const auto stockRow = [&](int depot, bool entry) {
        stock.Append();
        fromHeader(header, stock);
        for (const char* column : {"STOCKID", "UNITID", "QUANTITY2", "QUANTITY3", "FQUANTITY", "FQUANTITY2",
                                   "FQUANTITY3", "UNITIDTRANS", "GRADEID", "DISCOUNTTOTAL", "VAT", "VATTOTAL",
                                   "TAXPRIVATE", "TAXPRIVATETOTAL", "POSKASA", "POSKASIYER", "POSDEPARTMAN"})
            if (stock.has(column) && lines.has(column))
                stock[column] = lines[column].value();
        if (lines.has("TRANSCODE"))
            stock["TRANSCODE"] = lines["TRANSCODE"].value();
        const double quantity = lines["QUANTITY"].AsFloat(), price = lines["NETPRICE"].AsFloat();
        stock["TRANSTYPE"] = InstalmentSale;
        stock["DTRANSTYPE"] = 0;
        stock["ROOTRECEIPTITEMNO"] = lines["ITEMNO"].value();
        stock["QEXIT"] = stock["QEXITTRANS"] = entry ? 0 : quantity;
        stock["QENTRY"] = stock["QENTRYTRANS"] = entry ? quantity : 0;
        stock["PRICE"] = stock["CURRPRICE"] = stock["CURRPRICETRANS"] = price;
        stock["TOTAL"] = stock["CURRTOTAL"] = stock["CURRTOTALTRANS"] = price * quantity;
        stock["DEPOTID"] = depot;
        stock["ACTID"] = account;
        stock["DESCRIPTION"] = description;
        for (const char* column : {"STOCKLOTSID", "COSTPRICE", "EXPENSETOTAL", "KNUMBER", "BNUMBER"})
            stock[column] = 0;
        stock.Post();
    };
    lines.forEach([&] {
        stockRow(lines["DEPOTID"].AsInteger(), false);
        if (receiving > 0)
            stockRow(receiving, true);
    });
    stock.write();
}

} // namespace

void cmdTaksitliSatisEntegre(int COMPANYID, int CPERIODID, int RECEIPTID) {
    postInstalmentSale(COMPANYID, CPERIODID, RECEIPTID, false);
}

void cmdPartySalesEntegre(int COMPANYID, int CPERIODID, int RECEIPTID) {
    postInstalmentSale(COMPANYID, CPERIODID, RECEIPTID, true);
}

void TaksitliSatisKapamaIslemleri(const TRootRecord& VRoot, const QString& IslemTipi) {
    if (IslemTipi == "Sil") {
        for (const QString& table : paymentTables)
            ExecuteTempSQL("DELETE FROM " + table + " WHERE COMPANYID = :CI AND CPERIODID = :CPI AND RECEIPTID = :ID",
                           {session().CompanyId, session().CPeriodId, VRoot.RootId});
        return;
    }
    // Writing a movement keeps the balances of the cash box and the account right by itself.
    makeCards(VRoot, PlannedCheque, CustomerCheque, ChequeInPortfolio);
    makeCards(VRoot, PlannedNote, CustomerNote, NoteInPortfolio);
}

void TaksitliSatisCSOlustur(const TRootRecord& VRoot, DataSet& VData, int CsType, int LastPosition) {
    DataSet& header = *VRoot.TableMaster;
    TupQuery card("SELECT * FROM CS WHERE 0 = 1");
    card.Append();
    KarsilikliAlanYaz(header, card);
    for (const char* column : {"CASHID", "TOTAL", "CURRCODE", "CURRTOTAL", "CURRDATE", "CURREXC", "DUEDATE"})
        card[column] = VData[column].value();
    card["DUEOPSDATE"] = VData["DUEDATE"].value();
    const QDateTime due = VData["DUEDATE"].AsDateTime();
    card["DUEDAY"] = due.isValid() ? header["TRANSDATE"].AsDateTime().date().daysTo(due.date()) : 0;
    card["ROOT"] = VRoot.Root;
    card["ROOTID"] = VRoot.RootId;
    card["ROOTRECEIPTNO"] = header["RECEIPTNO"].value();
    card["ROOTRECEIPTITEMNO"] = 1;
    card["LASTPOSITION"] = LastPosition;
    card["STATUS"] = CardIsOpen;
    card["CSTYPE"] = CsType;
    card["SELFENDORSE"] = CsType == CustomerNote ? OwnNote : OwnCheque;
    card["REVRISK"] = LowestRisk;
    TableMaxValue(card, "CS", "CSID");
    card["CSNO"] = KartNoDuzenle("CSNO_" + QString::number(CsType));
    DNTableBeforePostEvent(card);
    card.Post();

    const int type = CsType == CustomerNote ? CustomerNoteEntry : CustomerChequeEntry;
    MovementRows account("ACT");
    account.Append();
    copyCard(card, account, type);
    account["DEBIT"] = 0;
    account["CREDIT"] = card["TOTAL"].AsFloat();
    account["CURRDEBIT"] = 0;
    account["CURRCREDIT"] = card["CURRTOTAL"].AsFloat();
    account["DESCRIPTION"] = GetHareketAciklama(VRoot, "ACTTRANS");
    account.Post();
    account.write();

    MovementRows portfolio("CASH");
    portfolio.Append();
    copyCard(card, portfolio, type);
    portfolio["DEBIT"] = card["TOTAL"].AsFloat();
    portfolio["CREDIT"] = 0;
    portfolio["CURRDEBIT"] = card["CURRTOTAL"].AsFloat();
    portfolio["CURRCREDIT"] = 0;
    portfolio["DESCRIPTION"] = GetHareketAciklama(VRoot, "CASHTRANS");
    portfolio.Post();
    portfolio.write();

    TupQuery position("SELECT * FROM CSTRANS WHERE 0 = 1");
    position.Append();
    KarsilikliAlanYaz(card, position, "ITEMNO");
    position["CSID"] = card["CSID"].value();
    TableMaxValue(position, "CSTRANS", "ITEMNO");
    position["LASTPOSITION"] = LastPosition;
    DNTableBeforePostEvent(position);
    position.Post();
}

} // namespace kavrel
