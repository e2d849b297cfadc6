// Transfers that serve production: finished lots leaving a production warehouse, and material that production did not
// use coming back from it.
#include "documents/transfers/production_transfers.h"

#include "core/data/field_copy.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/screens/screen_roles.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "documents/pickers/quantity_picker.h"
#include "documents/slips/document_slip.h"
#include "forms/selections/two_list_form.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

constexpr int ExitLot = 2;
constexpr int LotPickerCode = 900043;

/// The lots that a warehouse holds, each with its balance in all three units.
class TfrmPUreTransfer final : public TfrmUpMiktarSecimClass {
public:
    int DepotID = 0; ///< the warehouse whose lots are offered

    void DosyaHazirla(int ACTID, int TRANSTYPE, const QDateTime& TRANSDATE) override {
        qrySecilen.ParamByName("DEPOTID") = DepotID;
        TfrmUpMiktarSecimClass::DosyaHazirla(ACTID, TRANSTYPE, TRANSDATE);
    }

private:
    /// The stock searched for.
    TupMemoryData& tmpTemp =
        add<TupMemoryData>("tmpTemp").with({{"STOCKID", ftInteger}, {"STOCKNAME", ftWideString, 100}});

    void define() override {
        Caption = "Üretim Transfer";
        // Count and count-correction rows have neither entry nor exit quantity in their second and third units.
        candidates({.sql = R"(
            SELECT B.* FROM (
            SELECT T.COMPANYID, T.STOCKID, MAX(S.STOCKNO) STOCKNO, MAX(S.STOCKNAME) STOCKNAME,
                ISNULL(T.GRADEID, 0) GRADEID, MAX(G.GRADENAME) GRADENAME, T.STOCKLOTSID, L.LOTNO, L.OPPLOTNO,
                L.BATCHNO, MAX(S.UNITID) UNITID,
                SUM(ISNULL(T.QENTRY, 0)) - SUM(ISNULL(T.QEXIT, 0)) QUANTITY,
                SUM(CASE WHEN T.QENTRY > 0 OR T.ROOT = 302 OR (T.ROOT = 325 AND T.TRANSTYPE = 3547)
                         THEN ISNULL(T.QUANTITY2, 0) ELSE 0 END)
                    - SUM(CASE WHEN T.QEXIT > 0 OR T.ROOT = 303 OR (T.ROOT = 325 AND T.TRANSTYPE = 3548)
                               THEN ISNULL(T.QUANTITY2, 0) ELSE 0 END) QUANTITY2,
                SUM(CASE WHEN T.QENTRY > 0 OR T.ROOT = 302 OR (T.ROOT = 325 AND T.TRANSTYPE = 3547)
                         THEN ISNULL(T.QUANTITY3, 0) ELSE 0 END)
                    - SUM(CASE WHEN T.QEXIT > 0 OR T.ROOT = 303 OR (T.ROOT = 325 AND T.TRANSTYPE = 3548)
                               THEN ISNULL(T.QUANTITY3, 0) ELSE 0 END) QUANTITY3,
                CAST(0 AS FLOAT) DQUANTITY
            FROM VE_STOCKTRANS T
            JOIN STOCK S ON S.COMPANYID = T.COMPANYID AND S.STOCKID = T.STOCKID
            JOIN STOCKLOTS L ON L.COMPANYID = T.COMPANYID AND L.STOCKLOTSID = T.STOCKLOTSID
            LEFT JOIN STOCKGRADEDEF G ON G.COMPANYID = T.COMPANYID AND G.GRADEID = T.GRADEID
            WHERE T.COMPANYID = :QCID AND T.DEPOTID = :DEPOTID AND T.STOCKLOTSID > 0
            GROUP BY T.COMPANYID, T.STOCKID, ISNULL(T.GRADEID, 0), T.STOCKLOTSID, L.LOTNO, L.OPPLOTNO, L.BATCHNO) B
            WHERE B.QUANTITY > 0 ORDER BY B.STOCKNO, B.LOTNO)",
                    .byId = "SELECT STOCKLOTSID FROM STOCKLOTS WHERE 0 = 1",
                    .key = "STOCKLOTSID",
                    .number = "LOTNO"});
        list({{"STOCKNO", "Stok No"},
              Column{"STOCKNAME", "Stok Adı"}.width(30),
              Column{"GRADENAME", "Nitelik"}.hidden(),
              {"LOTNO", "Lot No"},
              {"OPPLOTNO", "Karşı Lot No"},
              Column{"BATCHNO", "Parti No"}.hidden(),
              Column{"QUANTITY", "Bakiye"}.format("#,##0.###"),
              Column{"QUANTITY2", "Bakiye 2"}.format("#,##0.###"),
              Column{"QUANTITY3", "Bakiye 3"}.format("#,##0.###").hidden(),
              Column{"SQUANTITY", "Transfer Edilecek", Footer::Sum}.editable()});
        dbgSecilenBand.MultiSelect = true;
        declareLookup(tmpTemp, "STOCKID", {"STOCKNAME"});
        tmpTemp["STOCKID"].OnChange += [this] { tmpTempSTOCKIDChange(); };
        header(Inline{Lookup{"STOCKNAME", "Stok Adı"}.on(tmpTemp).width(36), Stretch{}});
    }

    /// Every row stays, in the order of the list: the slip takes those with a quantity.
    void FormClose(TCloseAction& action) override { TfrmupDBForm::FormClose(action); }

    void FormCreate() override {
        TfrmUpMiktarSecimClass::FormCreate();
        tmpTemp.Tag = ManagedByScreen;
        tmpTemp.Open();
        tmpTemp.Append();
    }

    void tmpTempSTOCKIDChange() {
        const int stockId = tmpTemp["STOCKID"].AsInteger();
        if (OnLoadTmp || stockId < 1)
            return;
        dbgSecilenBand.MultiSelect = false;
        const bool found = tmpSecilen.Locate("STOCKID", stockId);
        dbgSecilenBand.MultiSelect = true;
        if (!found)
            MsgUyar("Aradığınız Stok Listede Yok.");
        else if (tmpSecilen["STOCKNAME"].AsString() == tmpTemp["STOCKNAME"].AsString())
            dbgSecilen.SetFocus();
    }
};

/// What a job order received of a lot by the transfers that fulfilled its material requests in the last 15 days, what
/// its production receipts consumed of it, and what was brought back already.
const QString sentToProduction = R"(
    SELECT B.*, B.QUANTITY - B.QEXIT - B.QENTRY QREM, CAST(0 AS FLOAT) QUANTITYNEW FROM (
    SELECT A.*,
        ISNULL((SELECT SUM(L.QUANTITY) FROM STOCKLOTSTRANS L
                JOIN PRECEIPTOT R ON R.COMPANYID = L.COMPANYID AND R.CPERIODID = L.CPERIODID AND R.RECEIPTID = L.ROOTID
                JOIN PRECEIPTOM M ON M.COMPANYID = R.COMPANYID AND M.CPERIODID = R.CPERIODID
                    AND M.RECEIPTID = R.RECEIPTID AND M.ITEMNO = L.ROOTRECEIPTITEMNO
                WHERE L.COMPANYID = A.COMPANYID AND L.ROOT = 8023 AND L.STOCKLOTSID = A.STOCKLOTSID
                    AND R.PJOBORDERID = A.PJOBORDERID), 0) QEXIT,
        ISNULL((SELECT SUM(L.QUANTITY) FROM STOCKLOTSTRANS L
                JOIN STOCKTRANSRECITEM I ON I.COMPANYID = L.COMPANYID AND I.CPERIODID = L.CPERIODID
                    AND I.RECEIPTID = L.ROOTID AND I.ITEMNO = L.ROOTRECEIPTITEMNO
                WHERE L.COMPANYID = A.COMPANYID AND L.ROOT = 304 AND L.ENTRYEXIT = 2
                    AND L.STOCKLOTSID = A.STOCKLOTSID AND I.PJOBORDERID = A.PJOBORDERID
                    AND I.DEPOTIDENTRY = A.DEPOTIDEXIT), 0) QENTRY
    FROM (
    SELECT I.COMPANYID, I.STOCKID, MAX(S.STOCKNO) STOCKNO, MAX(S.STOCKNAME) STOCKNAME, ISNULL(I.GRADEID, 0) GRADEID,
        MAX(G.GRADENAME) GRADENAME, L.STOCKLOTSID, MAX(SL.LOTNO) LOTNO,
        I.DEPOTIDEXIT, MAX(DX.DEPOTNO) DEPOTNOEXIT, I.DEPOTIDENTRY, MAX(DE.DEPOTNO) DEPOTNOENTRY,
        Q.PJOBORDERID, MAX(J.RECEIPTNO) RECEIPTNO, SUM(L.QUANTITY) QUANTITY
    FROM STOCKTRANSREC T
    JOIN STOCKTRANSRECITEM I ON I.COMPANYID = T.COMPANYID AND I.CPERIODID = T.CPERIODID AND I.RECEIPTID = T.RECEIPTID
    JOIN STOCKREQTRANS R ON R.COMPANYID = I.COMPANYID AND R.CPERIODID = I.CPERIODID AND R.ROOT = 304
        AND R.ROOTID = I.RECEIPTID AND R.ROOTRECEIPTITEMNO = I.ITEMNO
    JOIN STOCKREQITEM Q ON Q.COMPANYID = R.COMPANYID AND Q.CPERIODID = R.CPERIODID AND Q.RECEIPTID = R.RECEIPTID
        AND Q.ITEMNO = R.ITEMNO
    JOIN PJOBORDERPROT J ON J.COMPANYID = Q.COMPANYID AND J.RECEIPTID = Q.PJOBORDERID
    JOIN VE_STOCKLOTSTRANS L ON L.COMPANYID = I.COMPANYID AND L.CPERIODID = I.CPERIODID AND L.ROOT = 304
        AND L.ROOTID = I.RECEIPTID AND L.ROOTRECEIPTITEMNO = I.ITEMNO AND L.ENTRYEXIT = 2
    JOIN STOCK S ON S.COMPANYID = I.COMPANYID AND S.STOCKID = I.STOCKID
    JOIN STOCKLOTS SL ON SL.COMPANYID = L.COMPANYID AND SL.STOCKLOTSID = L.STOCKLOTSID
    LEFT JOIN STOCKGRADEDEF G ON G.COMPANYID = I.COMPANYID AND G.GRADEID = I.GRADEID
    LEFT JOIN DEPOT DX ON DX.COMPANYID = I.COMPANYID AND DX.DEPOTID = I.DEPOTIDEXIT
    LEFT JOIN DEPOT DE ON DE.COMPANYID = I.COMPANYID AND DE.DEPOTID = I.DEPOTIDENTRY
    WHERE T.COMPANYID = :QCID AND ISNULL(R.TRANSDATE, T.TRANSDATE) >= DATEADD(DAY, -15, GETDATE())
    GROUP BY I.COMPANYID, I.STOCKID, ISNULL(I.GRADEID, 0), I.DEPOTIDEXIT, I.DEPOTIDENTRY, L.STOCKLOTSID,
        Q.PJOBORDERID) A) B
    WHERE B.QUANTITY - B.QEXIT - B.QENTRY >= 1
    ORDER BY B.RECEIPTNO, B.STOCKNO, B.LOTNO)";

/// The lots of job orders that production may give back; the quantity typed on either side is kept on both.
class TfrmStTraUreGeriAl final : public TfrmupSecimTmpClass {
    bool OnKaynakPost = false, OnSecilenPost = false; ///< one side's write runs: the other does not mirror it back

    void define() override {
        Caption = "Üretimden Malzeme Geri Alma Ekranı";
        WindowSize = {1340, 640};
        candidates(sentToProduction);
        // Both lists have the same widths, whichever of them is filled first.
        const std::vector<Column> columns{Column{"RECEIPTNO", "İşemri No"}.width(10),
                                          Column{"PJOBORDERID", "İşemri Ref."}.hidden(),
                                          Column{"STOCKNO", "Stok No"}.width(10),
                                          Column{"STOCKNAME", "Stok Adı"}.width(24),
                                          Column{"GRADENAME", "Nitelik"}.hidden(),
                                          Column{"LOTNO", "Lot No"}.width(10),
                                          Column{"DEPOTNOEXIT", "Çıkış Depo No"}.width(14),
                                          Column{"DEPOTNOENTRY", "Giriş Depo No"}.width(14),
                                          Column{"QUANTITY", "Transfer Miktar"}.format("#,##0.###"),
                                          Column{"QEXIT", "Çıkılan Miktar"}.format("#,##0.###"),
                                          Column{"QENTRY", "Geri Alınan"}.format("#,##0.###"),
                                          Column{"QREM", "Bakiye"}.format("#,##0.###"),
                                          Column{"QUANTITYNEW", "Yeni Miktar", Footer::Sum}.editable()};
        sourceList(columns);
        chosenList(columns);
        TblKaynak.BeforePost += [this] { TblKaynakBeforePost(); };
        tblSecilen.BeforePost += [this] { tblSecilenBeforePost(); };
    }

    Values keyOf(const DataSet& row) const { return {row["PJOBORDERID"].value(), row["STOCKLOTSID"].value()}; }

    void TblKaynakBeforePost() {
        if (OnDosyaHazirla || OnSecilenPost)
            return;
        const Override posting(OnKaynakPost, true);
        const bool chosen = tblSecilen.Locate("PJOBORDERID;STOCKLOTSID", keyOf(TblKaynak));
        if (TblKaynak["QUANTITYNEW"].AsFloat() <= 0) {
            if (chosen)
                tblSecilen.Delete();
            return;
        }
        chosen ? tblSecilen.Edit() : tblSecilen.Append();
        KarsilikliAlanYaz(TblKaynak, tblSecilen);
        tblSecilen.Post();
    }

    void tblSecilenBeforePost() {
        if (OnDosyaHazirla || OnKaynakPost)
            return;
        const Override posting(OnSecilenPost, true);
        if (tblSecilen["QUANTITYNEW"].AsFloat() <= 0) {
            const bool stored = tblSecilen.State() == dsEdit;
            tblSecilen.Cancel();
            if (stored)
                tblSecilen.Delete();
            throw Abort();
        }
        if (!TblKaynak.Locate("PJOBORDERID;STOCKLOTSID", keyOf(tblSecilen)))
            return;
        TblKaynak.Edit();
        KarsilikliAlanYaz(tblSecilen, TblKaynak);
        TblKaynak.Post();
    }
};

const RegisterForm<TfrmPUreTransfer> lotPicker{"TfrmPUreTransfer"};
const RegisterForm<TfrmStTraUreGeriAl> takeBack{"TfrmStTraUreGeriAl"};

/// A line that its lot dialog refused goes, and takes the rest of the choice with it.
void postTakenLine(DataSet& lines) {
    try {
        lines.Post();
    } catch (const Abort&) {
        lines.Cancel();
        throw;
    }
}

} // namespace

void appendExitLot(TfrmFISCLASS& slip, int lotId, double quantity) {
    const DataSet& line = slip.tmpDetail;
    const TupQuery lot("SELECT LOTNO, OPPLOTNO, BATCHNO FROM STOCKLOTS WHERE COMPANYID = :CI AND STOCKLOTSID = :ID",
                       session().CompanyId, lotId);
    DataSet& lots = slip.tmpStockLots;
    lots.Append();
    lots["COMPANYID"] = session().CompanyId;
    lots["STOCKID"] = line["STOCKID"].value();
    lots["GRADEID"] = line["GRADEID"].AsInteger();
    lots["STOCKLOTSID"] = lotId;
    for (const char* name : {"LOTNO", "OPPLOTNO", "BATCHNO"})
        lots[name] = lot[name].value();
    lots["ENTRYEXIT"] = ExitLot;
    lots["INSERTUSERID"] = session().UserId;
    lots["INSERTDATE"] = ServerNow();
    lots["ROOT"] = slip.Root.Root;
    lots["ROOTID"] = slip.documentId();
    lots["ROOTRECEIPTNO"] = slip.qryMaster["RECEIPTNO"].value();
    lots["ROOTRECEIPTITEMNO"] = line["ITEMNO"].value();
    lots["DEPOTID"] = line[line.has("DEPOTIDEXIT") ? "DEPOTIDEXIT" : "DEPOTID"].value();
    lots["QUANTITY"] = quantity;
    lots["QUANTITY2"] = 0;
    lots["QUANTITY3"] = 0;
    lots["GLBALERTID"] = 0;
    lots["FASON"] = false;
    lots.Post();
}

void takeLotsOfExitDepot(TfrmFISCLASS& slip) {
    DataSet& header = slip.qryMaster;
    if (!header.editing())
        return;
    if (header["DEPOTIDEXIT"].AsInteger() < 1)
        MessageAbort("Çıkış Depo Seçiniz", mtWarning);
    if (header["DEPOTIDENTRY"].AsInteger() < 1)
        MessageAbort("Giriş Depo Seçiniz", mtWarning);
    DataSet& lines = slip.tmpDetail;
    if (lines.State() == dsInsert)
        lines.Cancel();
    const Owned<> form = makeFormWithCode("TfrmPUreTransfer", LotPickerCode, &slip);
    auto& picker = roleOf<TfrmPUreTransfer>(*form);
    picker.DepotID = header["DEPOTIDEXIT"].AsInteger();
    picker.DosyaHazirla(header.has("ACTID") ? header["ACTID"].AsInteger() : 0, 0, header["TRANSDATE"].AsDateTime());
    if (picker.ShowModal() != mrOk)
        return;
    const Override taking(slip.OnIslemSecim, true);
    picker.tmpSecilen.CheckBrowseMode();
    for (DataSet& row : picker.tmpSecilen) {
        const double quantity = row["SQUANTITY"].AsFloat();
        // A quantity below zero takes nothing: its line would turn positive and leave its lot row negative.
        if (quantity <= 0)
            continue;
        lines.Append();
        lines["STOCKID"] = row["STOCKID"].value();
        lines["GRADEID"] = row["GRADEID"].value();
        lines["QUANTITY"] = quantity;
        lines["DEPOTIDEXIT"] = header["DEPOTIDEXIT"].value();
        lines["DEPOTIDENTRY"] = header["DEPOTIDENTRY"].value();
        postTakenLine(lines);
        appendExitLot(slip, row["STOCKLOTSID"].AsInteger(), quantity);
    }
}

void takeBackFromProduction(TfrmFISCLASS& slip) {
    DataSet& header = slip.qryMaster;
    if (!header.editing())
        return;
    const Owned<> form = makeFormWithCode("TfrmStTraUreGeriAl", 0, &slip);
    auto& dialog = roleOf<TfrmStTraUreGeriAl>(*form);
    dialog.DosyaHazirla(0, 0, header["TRANSDATE"].AsDateTime());
    if (dialog.ShowModal() != mrOk)
        return;
    DataSet& lines = slip.tmpDetail;
    const Override taking(slip.OnIslemSecim, true);
    for (DataSet& row : dialog.tblSecilen) {
        const double quantity = row["QUANTITYNEW"].AsFloat();
        if (quantity <= 0)
            continue;
        if (lines.State() == dsInsert && lines["STOCKID"].AsInteger() < 1)
            lines.Cancel();
        // Back the way it came: from the warehouse that the lot was sent to into the one that sent it.
        lines.Append();
        lines["STOCKID"] = row["STOCKID"].value();
        lines["GRADEID"] = row["GRADEID"].value();
        lines["PJOBORDERID"] = row["PJOBORDERID"].value();
        lines["DEPOTIDEXIT"] = row["DEPOTIDENTRY"].value();
        lines["DEPOTIDENTRY"] = row["DEPOTIDEXIT"].value();
        lines["QUANTITY"] = quantity;
        postTakenLine(lines);
        appendExitLot(slip, row["STOCKLOTSID"].AsInteger(), quantity);
    }
}

} // namespace kavrel
