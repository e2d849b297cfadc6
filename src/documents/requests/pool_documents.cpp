// Purchase orders and offers made of the pool's ticked lines: lines of one item merge by a key, each request line's
// share is staged as a link row of the new document, and the document opens for the user to complete and save.
#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/screens/rights.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/items/item_document.h"
#include "documents/requests/request_pool.h"
#include "platform/ui/controls/pages.h"
#include "platform/ui/screen.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

constexpr int PurchaseOrder = 203, PurchaseOffer = 213, RequestKind = 322;
constexpr int ContractsTab = 1;

/// What a new document line must not take of the pool line that it is made from.
const QStringList notCopied{"COMPANYID",   "CPERIODID",     "RECEIPTID",     "RECEIPTNO",     "DOCUMENTNO",
                            "TRANSTYPE",   "TRANSDATE",     "ITEMNO",        "DQUANTITY",     "STATUS",
                            "REQSTATUS",   "ROOT",          "ROOTID",        "ROOTRECEIPTNO", "ROOTRECEIPTITEMNO",
                            "SECIM",       "ORDERQUANTITY", "OFFERQUANTITY", "EMPLOYEEID",    "DEPARTMANID",
                            "APPROVEDATE", "ACTID",         "ACTNO",         "ACTNAME",       "QUANTITY",
                            "PRICE",       "TOTAL",         "CURRTOTAL",     "CURRPRICE",     "CURRCODE",
                            "GROUPCODE",   "SPECCODE1",     "SPECCODE2",     "INSERTUSERID",  "INSERTDATE",
                            "EDITUSERID",  "EDITDATE"};

bool isBlank(const Field& date) { return date.IsNull() || !date.AsDateTime().isValid(); }

} // namespace

void TfrmSatinalmaTalepHavuzu::SetKonumBilgileri() {
    if (isSwitchOn("YESNO_HAVUZDASTOKBIRLESTIRME"))
        Alanlar = "STOCKID;GRADEID;PROJECTID;TRANSCODE;DESCRIPTION;ACCCOSTCENTERID;BUDGETID";
    else if (mergesLines_)
        Alanlar = "STOCKID;GRADEID;PROJECTID;ACCCOSTCENTERID;BUDGETID";
    else
        Alanlar = "STOCKID;GRADEID;PROJECTID;DESCRIPTION;ACCCOSTCENTERID;BUDGETID";
    Alanlar += edtTarihleriBirlestir.Checked() ? ";" : ";DELIVERYDATE";
    // The line's own card leads the key.
    Alanlar.remove("STOCKID;");
    const DataSet& line = tmpSatinalmaTalepleri;
    if (line["STOCKID"].AsInteger() >= 1)
        Alanlar.prepend("STOCKID;");
    else if (line["EXPREVID"].AsInteger() >= 1)
        Alanlar.prepend("EXPREVID;");
    else if (line["FIXTUREID"].AsInteger() > 0)
        Alanlar.prepend("FIXTUREID;");
}

void TfrmSatinalmaTalepHavuzu::TransDosyasinaYaz(DataSet& links, int lineNo, double quantity, int root) {
    const DataSet& line = tmpSatinalmaTalepleri;
    const bool fromRequest = line["ROOT"].AsInteger() < 1;
    links.Append();
    links["RECEIPTID"] = line["RECEIPTID"].value();
    links["ITEMNO"] = line["ITEMNO"].value();
    links["QUANTITY"] = quantity;
    links["ROOT"] = root;
    links["ROOTRECEIPTITEMNO"] = lineNo;
    links["TOPROOT"] = fromRequest ? Value(RequestKind) : line["ROOT"].value();
    links["TOPROOTID"] = fromRequest ? line["RECEIPTID"].value() : line["ROOTID"].value();
    links["TOPROOTITEMNO"] = fromRequest ? line["ITEMNO"].value() : line["ROOTRECEIPTITEMNO"].value();
    links.Post();
}

void TfrmSatinalmaTalepHavuzu::btnIslemSiparisClick(bool order) {
    const Override running(InIslemYapiliyor, true);
    const auto finish = qScopeGuard([this] {
        if (const int row = tmpCari.findRow("SEC", {true}); row >= 0) {
            tmpCari.moveTo(row);
            tmpCari.Edit();
            tmpCari["SEC"] = false;
            tmpCari.Post();
        }
    });
    tmpCari.CheckBrowseMode();
    tmpSatinalmaTalepleri.CheckBrowseMode();
    if (pcCari.ActivePageIndex() == 0 && tmpCari.findRow("SEC", {true}) < 0) {
        MsgUyar("Cari Listesi Ekranından Seçim Yapmanız Gerekiyor");
        return;
    }
    if (!tmpSatinalmaTalepleri.IsEmpty() && tmpSatinalmaTalepleri.findRow("SECIM", {true}) < 0) {
        MsgUyar("Seçim Yapmanız Gerekiyor");
        return;
    }
    const QString column = edtIslemTipi.EditValue().toString();
    if (column.isEmpty()) {
        if (order)
            return btnSiparisOlusturClick();
        VTeklifAciklamasi = ShowInputBox("Açıklama", "Teklif Açıklaması Giriniz").value_or(QString());
        for (int row = 0; row < tmpCari.rowCount(); ++row) {
            if (!tmpCari.valueAt(row, tmpCari["SEC"]).toBool())
                continue;
            tmpCari.moveTo(row);
            btnTeklifOlusturClick();
        }
        return;
    }
    if (order) {
        const int row = tmpSatinalmaTalepleri.findRow("SECIM", {true});
        const int supplier = tmpSatinalmaTalepleri.valueAt(row, tmpSatinalmaTalepleri[column]).toInt();
        btnSiparisOlusturClick();
        if (IlkCariyiBulveTumunuSec(column) == 0) {
            MsgUyar("Cari Seçimi Yapmanız Gerekiyor");
            return;
        }
        // The group was ordered whole: the next one follows at once.
        if (supplier > 0 && tmpSatinalmaTalepleri.findRow(column, {supplier}) < 0)
            btnIslemSiparisClick(order);
        return;
    }
    if (IlkCariyiBulveTumunuSec(column) == 0) {
        MsgUyar("Cari Seçimi Yapmanız Gerekiyor");
        return;
    }
    btnTeklifOlusturClick();
}

void TfrmSatinalmaTalepHavuzu::btnSiparisOlusturClick() {
    dispatcher().OnExecuteFormTag = PurchaseOrder;
    dispatcher().OnExecuteFormParam = QString::number(PurchaseOrder);
    if (!GetYetki(PurchaseOrder, RightRun))
        MessageAbort("Erişim Yetkiniz Yok. Sistem Yöneticinizle Görüşünüz.");
    const int supplier = supplierOfActiveTab();
    const Owned<> form = makeFormWithCode("TfrmOrders", PurchaseOrder, this);
    auto& document = dynamic_cast<TfrmFISPARAMIKTARCLASS&>(*form);
    fill(document, true, supplier);
    document.ShowModal();
    ReLoad();
}

void TfrmSatinalmaTalepHavuzu::btnTeklifOlusturClick() {
    dispatcher().OnExecuteFormTag = PurchaseOffer;
    dispatcher().OnExecuteFormParam = QString::number(PurchaseOffer);
    if (!GetYetki(PurchaseOffer, RightRun))
        MessageAbort("Erişim Yetkiniz Yok. Sistem Yöneticinizle Görüşünüz.");
    const int supplier = supplierOfActiveTab();
    const Owned<> form = makeFormWithCode("TfrmTeklifler", PurchaseOffer);
    auto& document = dynamic_cast<TfrmFISPARAMIKTARCLASS&>(*form);
    fill(document, false, supplier);
    document.ShowModal();
}

/// A new document of the ticked lines, for the supplier; orders take more of each line than offers.
void TfrmSatinalmaTalepHavuzu::fill(TfrmFISPARAMIKTARCLASS& document, bool order, int supplier) {
    DataSet& header = document.qryMaster;
    DataSet& lines = document.tmpDetail;
    const Override poolFilling(document.HavuzSecim, true);
    const Override quiet(document.MiktarElleDegismedi, order);
    {
        const Override withoutTotals(document.DetaySatirToplama, order);
        document.BTNYeniClick();
        header["TRANSDATE"] = QDateTime(ServerDate(), {});
        header["EMPLOYEEID"] = session().EmployeeId;
        header["ACTID"] = supplier;
        if (!order)
            header["DESCRIPTION"] = VTeklifAciklamasi;
        const QDateTime today(ServerDate(), {});
        for (int row = 0; row < tmpSatinalmaTalepleri.rowCount(); ++row) {
            tmpSatinalmaTalepleri.moveTo(row);
            DataSet& pool = tmpSatinalmaTalepleri;
            if (!pool["SECIM"].AsBoolean())
                continue;
            SetKonumBilgileri();
            const double quantity = pool[order ? "ORDERQUANTITY" : "OFFERQUANTITY"].AsFloat();
            const QStringList keys = Alanlar.split(';', Qt::SkipEmptyParts);
            Values wanted;
            for (const QString& key : keys)
                wanted.push_back(key == "DELIVERYDATE" ? pool["REQUIREDDATE"].value()
                                 : pool.has(key)       ? pool[key].value()
                                                       : Value());
            try {
                if (const int match = lines.findRow(keys.join(';'), wanted); match >= 0) {
                    lines.moveTo(match);
                    lines.Edit();
                    lines["QUANTITY"] = lines["QUANTITY"].AsFloat() + quantity;
                    document.DetayTutarIslemleri(lines["QUANTITY"]);
                    if (order && !isBlank(pool["REQUIREDDATE"]) &&
                        pool["REQUIREDDATE"].AsDateTime() < lines["DELIVERYDATE"].AsDateTime())
                        lines["DELIVERYDATE"] = pool["REQUIREDDATE"].value();
                    lines.Post();
                    TransDosyasinaYaz(document.tmpTalepTrans, lines["ITEMNO"].AsInteger(), quantity,
                                      order ? PurchaseOrder : PurchaseOffer);
                    continue;
                }
                if (order) {
                    if (lines.IsEmpty())
                        header["DELIVERYDATE"] =
                            isBlank(pool["REQUIREDDATE"]) ? Value(today) : pool["REQUIREDDATE"].value();
                    else if (!isBlank(pool["REQUIREDDATE"]) &&
                             header["DELIVERYDATE"].AsDateTime() > pool["REQUIREDDATE"].AsDateTime())
                        header["DELIVERYDATE"] = pool["REQUIREDDATE"].value();
                }
                lines.Append();
                const QString code = pool["ACTIONCODE"].AsString().isEmpty() ? "STOCK" : pool["ACTIONCODE"].AsString();
                lines["ACTIONCODE"] = code;
                for (const char* card : {"STOCKID", "EXPREVID", "FIXTUREID"})
                    if (lines.has(card))
                        lines[card] = pool[card].value();
                if (const int id = pool[code + "ID"].AsInteger(); id > 0 && lines.has("CARDID")) {
                    lines["CARDID"] = id;
                    TupQuery card("SELECT " + code + "NO, " + code + "NAME FROM VE_" + code + " WHERE " +
                                      CompanyCond() + " AND " + code + "ID = :ID",
                                  id);
                    if (!card.IsEmpty()) {
                        lines["CARDNO"] = card[code + "NO"].value();
                        lines["CARDNAME"] = card[code + "NAME"].value();
                    }
                }
                if (order) {
                    const Value itemNo = lines["ITEMNO"].value();
                    lines.copyRecordFrom(pool, notCopied);
                    lines["ITEMNO"] = itemNo;
                }
                if (lines.has("STOCKID"))
                    lines["STOCKID"] = pool["STOCKID"].value();
                if (pool["STOCKID"].AsInteger() > 0)
                    document.DetayTutarIslemleri(lines["STOCKNO"]);
                lines["DESCRIPTION"] = pool["DESCRIPTION"].value();
                lines["GRADEID"] = pool["GRADEID"].value();
                if (order) {
                    lines["QUANTITY3"] = pool["ISTENENMIKTAR3"].value();
                    lines["QUANTITY2"] = pool["ISTENENMIKTAR2"].value();
                }
                lines["QUANTITY"] = quantity;
                document.DetayTutarIslemleri(lines["QUANTITY"]);
                lines["PROJECTID"] = pool["PROJECTID"].value();
                lines["BUDGETID"] = pool["BUDGETID"].value();
                if (pool["CURRPRICE"].AsFloat() > 0) {
                    lines["CURRCODE"] = pool["CURRCODE"].value();
                    lines["CURRPRICE"] = pool["CURRPRICE"].value();
                    document.DetayTutarIslemleri(lines["CURRPRICE"]);
                }
                if (pool["DEPOTID"].AsInteger() >= 1)
                    lines["DEPOTID"] = pool["DEPOTID"].value();
                else if (pool["GIRISDEPOTID"].AsInteger() > 0)
                    lines["DEPOTID"] = pool["GIRISDEPOTID"].value();
                if (order) {
                    lines["SPECCODE1"] = pool["SPECCODE1"].value();
                    lines["SPECCODE2"] = pool["SPECCODE2"].value();
                    if (lines.has("TRANSCODE"))
                        lines["TRANSCODE"] =
                            pool["PJOBORDERID"].AsInteger() > 0 ? pool["PJOBORDERID"].AsString() : QString();
                }
                if (!pool["DESCRIPTION"].AsString().isEmpty())
                    lines["DESCRIPTION"] = pool["DESCRIPTION"].value();
                lines["DELIVERYDATE"] = isBlank(pool["REQUIREDDATE"]) ? Value(today) : pool["REQUIREDDATE"].value();
                lines["ACCCOSTCENTERID"] = pool["ACCCOSTCENTERID"].value();
                if (pcCari.ActivePageIndex() == ContractsTab && qryActStock.Active() && !qryActStock.IsEmpty()) {
                    lines["PRICE"] = qryActStock["TLFIYAT"].AsFloat();
                    document.DetayTutarIslemleri(lines["PRICE"]);
                }
                lines.Post();
                TransDosyasinaYaz(document.tmpTalepTrans, lines["ITEMNO"].AsInteger(), quantity,
                                  order ? PurchaseOrder : PurchaseOffer);
            } catch (const Error&) {
                // An offer goes on without the line that could not be taken; an order stops.
                if (order)
                    throw;
                if (lines.editing())
                    lines.Cancel();
            }
        }
    }
    document.TmpDetailSatirTopla();
}

} // namespace kavrel
