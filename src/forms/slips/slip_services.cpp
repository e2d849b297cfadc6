// What the slip form offers the document bases: balance closings, shelves, budgets and barcodes.
#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/keys.h"
#include "core/data/queries.h"
#include "core/data/standard_columns.h"
#include "core/data/transactions.h"
#include "core/messages/dialogs.h"
#include "core/session/clock.h"
#include "core/session/system_parameters.h"
#include "forms/base/form_ports.h"
#include "forms/base/form_rules.h"
#include "forms/slips/closings.h"
#include "forms/slips/slip_form.h"
#include "forms/slips/slip_ports.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

void writeShelfMovements(DataSet& chosen, bool exit) {
    TupQuery movements("SELECT * FROM STOREHOUSETRANS WHERE 0 = 1");
    for (DataSet& row : chosen) {
        const double quantity = row[exit ? "CIKILACAKMIKTAR" : "QUANTITY"].AsFloat();
        if (exit ? !row["SEC"].AsBoolean() || quantity <= 0 : row["STOREHOUSEID"].AsInteger() <= 0)
            continue;
        movements.Append();
        KarsilikliAlanYaz(row, movements);
        DNTableBeforePostEvent(movements);
        movements["ITEMNO"] = GetMaxId("STOREHOUSETRANS", "ITEMNO");
        movements["TRANSDATE"] = ServerDate();
        movements["QENTRY"] = exit ? 0 : quantity;
        movements["QEXIT"] = exit ? quantity : 0;
        movements.Post();
    }
}

} // namespace

// Balance closings

const QString closedDocumentWarning = "Bakiye Kapama Yapılmış.\rLütfen Bakiye Kapama İşlemini Geri Alın.";

bool closingsName(int kind, int id, int itemNo) {
    return TableHasRecord("ACTREMTRANS", CompanyPeriodCond() + R"( AND (
                (TROOT = :ROOT AND TROOTID = :ROOTID AND (:ITEMNO = 0 OR TROOTITEMNO = :ITEMNO)) OR
                (ROOT = :ROOT AND ROOTID = :ROOTID AND (:ITEMNO = 0 OR ROOTITEMNO = :ITEMNO))))",
                          {kind, id, itemNo});
}

bool TfrmupFisForm::OtomatikKapanmis(int VRoot, int vRootItemNo) {
    return !closingsName(VRoot, masterKey().AsInteger(), vRootItemNo);
}

bool TfrmupFisForm::BakiyeKapamaKontrol(int VRoot) {
    if (hasRule(VRoot, FormRule::ChangesDespiteClosings) || OtomatikKapanmis(VRoot, 0))
        return true;
    MsgUyar(closedDocumentWarning);
    return false;
}

bool TfrmupFisForm::BakiyeKapamaKontrolItem(int VRoot, int vRootItemNo) {
    if (!OtomatikKapanmis(VRoot, vRootItemNo))
        MessageAbort(closedDocumentWarning);
    return true;
}

void TfrmupFisForm::OtoBakiyeKapamaSil(int VRoot, int VRootID, const QString& Nereden) {
    if (!balanceCloser || hasRule(Tag, FormRule::KeepsClosings) || (Nereden == "Kaydet" && !OtomatikKapanmis(VRoot, 0)))
        return;
    balanceCloser->DeleteActRemTrans(VRoot, VRootID);
    balanceCloser->DeleteDcPlan(VRoot, VRootID);
}

void TfrmupFisForm::OtoBakiyeKapama(int VRoot) {
    if (!balanceCloser || hasRule(Tag, FormRule::NoAutomaticClosing) || !isSwitchOn("YESNO_OTOBAKIYEKAPA"))
        return;
    const int document = masterKey().AsInteger();
    OtoBakiyeKapamaSil(VRoot, document, "Kaydet");
    // Bank and cash slips have the column in their header too, but name their accounts on the lines.
    const int ofHeader = FieldValueOrDefault(qryMaster, "ACTID", 0).toInt();
    std::set<int> accounts{ofHeader};
    if (qryDetail.has("ACTID") && (ofHeader == 0 || hasRule(Tag, FormRule::ClosesLineAccountsToo)))
        for (DataRow line : qryDetail.rows())
            accounts.insert(line["ACTID"].AsInteger());
    accounts.erase(0);
    for (const int account : accounts)
        balanceCloser->closeAutomatically(VRoot, document, account);
}

// Shelves

void TfrmupFisForm::moveOnShelves(bool exit) {
    if (qryMaster.IsEmpty())
        return;
    if (exit && qryMaster.has("DEPOTID") &&
        !TableHasRecord("DEPOT", CompanyCond() + " AND STOREHOUSEDEPOT = 1 AND DEPOTID = :DEPOTID",
                        {qryMaster["DEPOTID"]}))
        return;
    const ShelfChooser::Request request{Tag, masterKey().AsInteger(), qryMaster["RECEIPTNO"].AsString(), exit};
    if (!shelfChooser->choose(request,
                              [exit](DataSet& rows) { inTransaction([&] { writeShelfMovements(rows, exit); }); }))
        MsgUyar(exit ? "Raf Çıkışı yapılacak kayıt bulunamadı!" : "Raflanacak kayıt bulunamadı!");
}

// Budgets

void TfrmupFisForm::countInBudgets(const QString& table, bool counted) {
    db().execute(QString("UPDATE %1 SET MULTIPLIER = :MULTIPLIER WHERE RECEIPTID = :RECEIPTID AND %2")
                     .arg(table, CompanyPeriodCond()),
                 counted ? 1 : 0, masterKey().AsInteger());
}

void TfrmupFisForm::SetMultiplier(bool Value, bool UpdateBudget, bool UpdateReverse) {
    const auto count = [this](bool counted) {
        if (const char* table = multiplierTable(Tag); table && tmpDetail.has("MULTIPLIER"))
            countInBudgets(table, counted);
    };
    inTransaction([&] {
        count(Value);
        if (UpdateBudget && budgetUpdater) {
            budgetUpdater->collectBudgets(Tag, UpdateBudgetList, qryMaster, &qryDetail);
            budgetUpdater->recalculate(Tag, UpdateBudgetList, &qryMaster, false);
        }
        if (UpdateReverse)
            count(!Value);
    });
}

// Barcodes

void TfrmupFisForm::BarcodeDegisimi(const QString& Barcode) {
    if (InKayitYapistir || Barcode.trimmed().isEmpty())
        return;
    const Override scanning(BarkodluGiris, true);
    const auto readyForNextScan = qScopeGuard([this] {
        BarkodluGiris = false;
        if (tmpDetail.State() == dsBrowse && ScanStartsNextLine) {
            DBGDetailBand.ClearSelection();
            guarded([this] { tmpDetail.Append(); });
        }
    });

    // The barcode of an assortment reads "AS...-id".
    if (Barcode.startsWith("AS") && Barcode.contains('-')) {
        const Value stock =
            db().scalar("SELECT STOCKID FROM ASORTI WHERE " + CompanyCond() + " AND BARCODE = :BARCODE", Barcode);
        if (!stock.isNull())
            return addAssortment(stock.toInt(), Barcode.section('-', 1, 1).toInt());
    }
    tmpDetail.Edit();
    if (tmpDetail["QUANTITY"].AsFloat() == 0)
        tmpDetail["QUANTITY"] = 1;
    barcodeResolver->fillLine(Barcode, tmpDetail, FieldValueOrDefault(tmpDetail, "QUANTITY2", 0).toDouble());
    if (GridColumn* column = DBGDetailBand.findColumn("BARCODE"); column && Showing()) {
        DBGDetail.SetFocus();
        DBGDetailBand.setFocusedColumn(*column);
    }
}

void TfrmupFisForm::addAssortment(int stockId, int assortmentId) {
    const std::vector<AssortmentContents::Share> shares = assortmentContents->sharesOf(stockId, assortmentId);
    tmpDetail.Cancel();
    const Override totalsLater(OnBaslikHesapla, true);
    for (const AssortmentContents::Share& share : shares) {
        tmpDetail.Append();
        tmpDetail["STOCKID"] = share.stockId;
        TmpDetailSatirAlanDegisti(tmpDetail["STOCKNO"]);
        tmpDetail["QUANTITY"] = share.quantity;
        TmpDetailSatirAlanDegisti(tmpDetail["QUANTITY"]);
        tmpDetail.Post();
    }
}

} // namespace kavrel
