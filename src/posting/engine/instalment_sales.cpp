#include "posting/engine/instalment_sales.h"

#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/keys.h"
#include "core/data/number_series.h"
#include "core/data/queries.h"
#include "core/data/standard_columns.h"
#include "core/session/session.h"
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

} // namespace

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
