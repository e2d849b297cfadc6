#include "stock/textile/dye_house.h"

#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/keys.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/data/dataset.h"

#include <array>

namespace kavrel {
namespace {

const char* receiptTable(int kind) {
    switch (kind) {
    case dyehouse::ReceiptIn:
        return "TDSTOCKRECEIPTIN";
    case dyehouse::ReceiptOut:
        return "TDSTOCKRECEIPTOUT";
    default:
        return nullptr;
    }
}

bool setInvoiceState(int kind, const DataSet& line, int state) {
    const char* table = receiptTable(kind);
    if (!table)
        return false;
    return db().execute(QString("UPDATE %1 SET FATURAST = :STATE WHERE").arg(table) + CompanyPeriodCond() +
                            " AND RECEIPTID = :RECEIPTID",
                        state, line["RECEIPTID"].value()) > 0;
}

/// The column `preferred` when the dataset has it, otherwise `fallback`.
Field& either(DataSet& data, const char* preferred, const char* fallback) {
    Field* field = data.FindField(preferred);
    return field ? *field : data[fallback];
}

/// For each side (own, entry, exit) the line's column, and the one that stands for it where the line lacks it.
using SideColumns = std::array<std::pair<const char*, const char*>, 3>;

/// Gives the target the line's column of the side that the caller's switch names; other switches leave it.
void assignSide(Field& target, DataSet& line, int side, const SideColumns& columns) {
    if (side < OwnSide || side > ExitSide)
        return;
    const auto& [preferred, fallback] = columns[side];
    target = fallback ? either(line, preferred, fallback) : line[preferred];
}

/// A quality movement is keyed by company, period, roll and item number, which the target may leave to us.
void giveQualityMovementKey(DataSet& movement) {
    if (Field* company = movement.FindField("COMPANYID"); company && company->IsNull())
        *company = session().CompanyId;
    if (Field* period = movement.FindField("CPERIODID"); period && period->IsNull())
        *period = session().CPeriodId;
    if (Field* item = movement.FindField("ITEMNO"); item && item->IsNull())
        TableMaxValueForEdit(movement, "TDQUALITYTRANS", "ITEMNO;COMPANYID;CPERIODID;ROLLID");
}

} // namespace

bool IplikFaturaBos(int Root, const DataSet&, const DataSet& QD) { return setInvoiceState(Root, QD, 0); }

bool IplikFaturaOK(int Root, const DataSet&, const DataSet& QD) { return setInvoiceState(Root, QD, 1); }

bool KHareketKontrol(int StokID, const QDateTime& Tarih) {
    return !db().select("SELECT SH.ITEMNO FROM TDQUALITYTRANS SH WHERE SH.COMPANYID = :pCID AND SH.CPERIODID = :pPID "
                        "AND SH.ROLLID = :pSID AND SH.EDITDATE > :pDATE",
                        session().CompanyId, session().CPeriodId, StokID, Tarih)
                .rows.empty();
}

void KHareketYaz(int FTag, int RollID, int ReceiptID, int ItemNo, DataSet& Hedef, int Durum, const QDateTime& Tarih) {
    if (Durum == DeleteQualityMovement)
        return Hedef.Delete();
    if (Durum != WriteQualityMovement)
        return;
    Hedef.Append();
    Hedef["ROLLID"] = RollID;
    Hedef["ROOT"] = FTag;
    Hedef["ROOTRECEIPTID"] = ReceiptID;
    Hedef["ROOTRECEIPTITEM"] = ItemNo;
    Hedef["EDITDATE"] = Tarih;
    giveQualityMovementKey(Hedef);
    Hedef.Post();
}

void SHareketYaz(int FTag, DataSet& KaynakM, DataSet& KaynakD, DataSet& Hedef, const QString& GC, const QString& gid,
                 int DepotConst, int ItemConst, int ActConst, int StokIDConst) {
    DataSet &H = Hedef, &L = KaynakD, &M = KaynakM;
    const bool entry = GC == "G";
    H["QENTRY"] = entry ? L["QUANTITY"].value() : Value(0);
    H["QEXIT"] = entry ? Value(0) : L["QUANTITY"].value();
    KarsilikliAlanYaz(L, H);

    assignSide(H["DEPOTID"], L, DepotConst,
               {{{"DEPOTID", "DEPONO"}, {"INDEPOTID", "GDEPONO"}, {"OUTDEPOTID", "CDEPONO"}}});
    H["SPECCODE1"] = L["SLOTNO"];
    H["SPECCODE2"] = L["LOTNO"];
    H["TRANSDATE"] = either(M, "TRANSDATE", "TARIH");
    assignSide(H["STOCKID"], L, StokIDConst, {{{"STOCKID", "IPKOD"}, {"STOCKID", "GIPKOD"}, {"OUTSTOCKID", "CIPKOD"}}});
    H["ROOT"] = FTag;
    H["ROOTID"] = L["RECEIPTID"];
    H["ROOTRECEIPTITEMNO"] = L["ITEMNO"];
    assignSide(H["DTRANSTYPE"], L, ItemConst,
               {{{"ITEMTYPE", nullptr}, {"INITEMTYPE", nullptr}, {"OUTITEMTYPE", nullptr}}});
    H["DESCRIPTION"] = " ";
    H["GROUPCODE"] = gid;
    H["EMPLOYEEID"] = either(M, "EMPLOYEEID", "PERSONEL");

    H["UNITID"] = 0;
    for (const char* name : {"PRICE", "KNUMBER", "BNUMBER"})
        AssignFieldValue(H[name], L[name]);
    H["TOTAL"] = 0;
    H["CURRDATE"] = ServerDate();
    H["CURREXC"] = 0;
    H["CURRTOTAL"] = 0;
    assignSide(H["ACTID"], M, ActConst, {{{"ACTID", nullptr}, {"INACTID", nullptr}, {"OUTACTID", nullptr}}});
    for (const char* name : {"GRADEID", "STOCKLOTSID", "COSTPRICE"})
        H[name] = 0;

    // The textile weights travel in movement columns that a yarn movement has no other use for.
    H["EXPENSETOTAL"] = L["KDARAQ"];
    H["DISCOUNTTOTAL"] = L["BDARAQ"];
    H["VAT"] = L["IRSQUANTITY"];
    H["VATTOTAL"] = L["BRUTQUANTITY"];
    H["TAXPRIVATE"] = 0;
    H["TAXPRIVATETOTAL"] = 0;

    H["INSERTUSERID"] = M["INSERTUSERID"];
    H["INSERTDATE"] = L["INSERTDATE"];
    H["EDITUSERID"] = 0;
    H["EDITDATE"] = M["INSERTDATE"];
    H["GLBALERTID"] = 0;
}

} // namespace kavrel
