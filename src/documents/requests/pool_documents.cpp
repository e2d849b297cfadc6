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
#include "documents/slips/document_requests.h"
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

/// The work order of the pool's line, as an order line carries it in TRANSCODE.
QString workOrderCode(const DataSet& pool) {
    return pool["PJOBORDERID"].AsInteger() > 0 ? pool["PJOBORDERID"].AsString() : QString();
}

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

void TfrmSatinalmaTalepHavuzu::TransDosyasinaYaz(TableRows& links, int lineNo, double quantity) {
    const DataSet& line = tmpSatinalmaTalepleri;
    const bool fromRequest = line["ROOT"].AsInteger() < 1;
    links.rows.push_back({{"RECEIPTID", line["RECEIPTID"].value()},
                          {"ITEMNO", line["ITEMNO"].value()},
                          {"QUANTITY", quantity},
                          {"ROOTRECEIPTITEMNO", lineNo},
                          {"TOPROOT", fromRequest ? Value(RequestKind) : line["ROOT"].value()},
                          {"TOPROOTID", fromRequest ? line["RECEIPTID"].value() : line["ROOTID"].value()},
                          {"TOPROOTITEMNO", fromRequest ? line["ITEMNO"].value() : line["ROOTRECEIPTITEMNO"].value()}});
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
            btnTeklifOlusturClick(tmpCari["ACTID"].AsInteger()); // each ticked supplier gets its own offer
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
    if (!GetYetki(PurchaseOrder, RightRun))
        MessageAbort("Erişim Yetkiniz Yok. Sistem Yöneticinizle Görüşünüz.");
    startDocument(*this, requestOf(true, supplierOfActiveTab()));
    ReLoad();
}

void TfrmSatinalmaTalepHavuzu::btnTeklifOlusturClick(int supplier) {
    if (!GetYetki(PurchaseOffer, RightRun))
        MessageAbort("Erişim Yetkiniz Yok. Sistem Yöneticinizle Görüşünüz.");
    startDocument(*this, requestOf(false, supplier > 0 ? supplier : supplierOfActiveTab()));
}

/// A new document of the ticked lines, for the supplier; orders take more of each line than offers. Lines of one key
/// become one line. A line that the offer cannot take is left out, and the others stay; an order stops at it.
DocumentRequest TfrmSatinalmaTalepHavuzu::requestOf(bool order, int supplier) {
    DocumentRequest request{.screen = order ? "frmOrders" : "frmTeklifler",
                            .entersLines = true,
                            .pricedLineColumns = {"STOCKNO", "QUANTITY", "CURRPRICE", "PRICE"},
                            .leavesOutRefusedLines = !order,
                            .fromPool = true};
    DocumentDraft& draft = request.draft;
    draft.kind = order ? PurchaseOrder : PurchaseOffer;
    const QDateTime today(ServerDate(), {});
    Record& header = draft.header;
    header = {{"TRANSDATE", today}, {"EMPLOYEEID", session().EmployeeId}, {"ACTID", supplier}};
    if (!order)
        header["DESCRIPTION"] = VTeklifAciklamasi;
    TableRows links{.table = "REQUESTTRANS"};
    std::vector<Record>& lines = draft.lines;
    for (int row = 0; row < tmpSatinalmaTalepleri.rowCount(); ++row) {
        tmpSatinalmaTalepleri.moveTo(row);
        DataSet& pool = tmpSatinalmaTalepleri;
        if (!pool["SECIM"].AsBoolean())
            continue;
        SetKonumBilgileri();
        const double quantity = pool[order ? "ORDERQUANTITY" : "OFFERQUANTITY"].AsFloat();
        const QStringList keys = Alanlar.split(';', Qt::SkipEmptyParts);
        // The pool line's value of a field of the key: a line's work order is what an order line carries in
        // TRANSCODE (an offer line carries none), so that lines merge by their work order.
        const auto valueOf = [&](const QString& key) {
            if (key == "DELIVERYDATE")
                return pool["REQUIREDDATE"].value();
            if (key == "TRANSCODE")
                return order ? Value(workOrderCode(pool)) : Value();
            return pool.has(key) ? pool[key].value() : Value();
        };
        const auto same = std::ranges::find_if(lines, [&](const Record& line) {
            return std::ranges::all_of(keys, [&](const QString& key) { return line[key] == valueOf(key); });
        });
        if (same != lines.end()) {
            Record& line = *same;
            line["QUANTITY"] = line["QUANTITY"].toDouble() + quantity;
            if (order && !isBlank(pool["REQUIREDDATE"]) &&
                pool["REQUIREDDATE"].AsDateTime() < line["DELIVERYDATE"].toDateTime())
                line["DELIVERYDATE"] = pool["REQUIREDDATE"].value();
            TransDosyasinaYaz(links, static_cast<int>(std::distance(lines.begin(), same)) + 1, quantity);
            continue;
        }
        if (order) {
            if (lines.empty())
                header["DELIVERYDATE"] = isBlank(pool["REQUIREDDATE"]) ? Value(today) : pool["REQUIREDDATE"].value();
            else if (!isBlank(pool["REQUIREDDATE"]) &&
                     header["DELIVERYDATE"].toDateTime() > pool["REQUIREDDATE"].AsDateTime())
                header["DELIVERYDATE"] = pool["REQUIREDDATE"].value();
        }
        lines.push_back(lineOf(order));
        TransDosyasinaYaz(links, static_cast<int>(lines.size()), quantity);
    }
    draft.links.push_back(std::move(links));
    return request;
}

/// The document's line of the pool's line at hand, its columns in the order in which the screen is to take them.
Record TfrmSatinalmaTalepHavuzu::lineOf(bool order) {
    const DataSet& pool = tmpSatinalmaTalepleri;
    const double quantity = pool[order ? "ORDERQUANTITY" : "OFFERQUANTITY"].AsFloat();
    // What the screen works out from a column follows the columns before it, as when they were typed in this order.
    Record line;
    const auto after = [&line](const QString& column, const Value& value) {
        line.remove(column);
        line[column] = value;
    };
    const QString code = pool["ACTIONCODE"].AsString().isEmpty() ? "STOCK" : pool["ACTIONCODE"].AsString();
    line["ACTIONCODE"] = code;
    for (const char* card : {"STOCKID", "EXPREVID", "FIXTUREID"})
        line[card] = pool[card].value();
    QString stockNo;
    if (const int id = pool[code + "ID"].AsInteger(); id > 0) {
        line["CARDID"] = id;
        TupQuery card("SELECT " + code + "NO, " + code + "NAME FROM VE_" + code + " WHERE " + CompanyCond() + " AND " +
                          code + "ID = :ID",
                      id);
        if (!card.IsEmpty()) {
            line["CARDNO"] = card[code + "NO"].value();
            line["CARDNAME"] = card[code + "NAME"].value();
            if (code == "STOCK")
                stockNo = card["STOCKNO"].AsString();
        }
    }
    if (order)
        for (const Field* field : pool.Fields())
            if (!notCopied.contains(field->FieldName()))
                line[field->FieldName()] = field->value();
    after("STOCKID", pool["STOCKID"].value());
    // The stock's price from its list, as its number names it.
    if (const int stock = pool["STOCKID"].AsInteger(); stock > 0)
        after("STOCKNO",
              stockNo.isEmpty()
                  ? db().scalar("SELECT STOCKNO FROM VE_STOCK WHERE " + CompanyCond() + " AND STOCKID = :ID", stock)
                  : Value(stockNo));
    line["DESCRIPTION"] = pool["DESCRIPTION"].value();
    line["GRADEID"] = pool["GRADEID"].value();
    if (order) {
        line["QUANTITY3"] = pool["ISTENENMIKTAR3"].value();
        line["QUANTITY2"] = pool["ISTENENMIKTAR2"].value();
    }
    after("QUANTITY", quantity);
    line["PROJECTID"] = pool["PROJECTID"].value();
    line["BUDGETID"] = pool["BUDGETID"].value();
    if (pool["CURRPRICE"].AsFloat() > 0) {
        after("CURRCODE", pool["CURRCODE"].value());
        after("CURRPRICE", pool["CURRPRICE"].value());
    }
    if (pool["DEPOTID"].AsInteger() >= 1)
        line["DEPOTID"] = pool["DEPOTID"].value();
    else if (pool["GIRISDEPOTID"].AsInteger() > 0)
        line["DEPOTID"] = pool["GIRISDEPOTID"].value();
    if (order) {
        line["SPECCODE1"] = pool["SPECCODE1"].value();
        line["SPECCODE2"] = pool["SPECCODE2"].value();
        line["TRANSCODE"] = workOrderCode(pool);
    }
    // A description of its own stands over what the line's card and price gave it.
    if (!pool["DESCRIPTION"].AsString().isEmpty())
        after("DESCRIPTION", pool["DESCRIPTION"].value());
    line["DELIVERYDATE"] =
        isBlank(pool["REQUIREDDATE"]) ? Value(QDateTime(ServerDate(), {})) : pool["REQUIREDDATE"].value();
    line["ACCCOSTCENTERID"] = pool["ACCCOSTCENTERID"].value();
    if (pcCari.ActivePageIndex() == ContractsTab && qryActStock.Active() && !qryActStock.IsEmpty())
        after("PRICE", qryActStock["TLFIYAT"].AsFloat());
    return line;
}

} // namespace kavrel
