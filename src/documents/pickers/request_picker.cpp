// Purchase documents take over the open lines of purchase requests, of any requester.
#include "documents/pickers/request_picker.h"
#include "core/data/conditions.h"
#include "core/documents/document_kinds.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/items/item_document.h"
#include "documents/pickers/quantity_picker.h"
#include "documents/pickers/taken_lines.h"
#include "documents/transfers/production_transfers.h"
#include "platform/data/database.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

/// The form codes under which the request pickers keep their layouts.
constexpr int RequestPickerCode = 900004, MaterialRequestPickerCode = 900006;

QString unitName(int position) {
    return QString(R"((SELECT TOP 1 U.UNITNAME FROM STOCKUNITS S JOIN STOCKUNIT U ON U.COMPANYID = S.COMPANYID
        AND U.UNITID = S.UNITID WHERE S.COMPANYID = I.COMPANYID AND S.STOCKID = I.STOCKID AND
        (SELECT COUNT(*) FROM STOCKUNITS E WHERE E.COMPANYID = S.COMPANYID AND E.STOCKID = S.STOCKID
            AND E.ITEMNO < S.ITEMNO) = %1))")
        .arg(position - 1);
}

/// The open lines of the company's purchase requests of the period, dated up to the document's date.
class TfrmSatinalmaTalepSelect final : public TfrmUpMiktarSecimClass {
public:
    void narrow(const QString& condition) { condition_ += " AND " + condition; }

    void DosyaHazirla(int ACTID, int TRANSTYPE, const QDateTime& TRANSDATE) override {
        offerLines();
        TfrmUpMiktarSecimClass::DosyaHazirla(ACTID, TRANSTYPE, TRANSDATE);
    }

private:
    void define() override {
        Caption = "Satınalma Talebi Seçimi";
        offerLines();
        TfrmUpMiktarSecimClass::define();
        for (const Column& column : {Column{"RECEIPTNO", "Talep No"}, Column{"REQUIREDDATE", "İstenen Tarih"},
                                     Column{"UNIT2NAME", "Birim 2"}.hidden(), Column{"UNIT3NAME", "Birim 3"}.hidden()})
            column.build(dbgSecilenBand);
    }

    void offerLines() {
        const QString select = R"(
            SELECT I.*, T.RECEIPTNO, T.DOCUMENTNO, T.TRANSDATE, T.CURRCODE BCURRCODE, T.DEPOTIDREQ BDEPOTID,
                CASE I.ACTIONCODE WHEN 'EXPREV' THEN I.EXPREVNO WHEN 'FIXTURE' THEN I.FIXTURENO ELSE I.STOCKNO END CARDNO,
                CASE I.ACTIONCODE WHEN 'EXPREV' THEN I.EXPREVNAME WHEN 'FIXTURE' THEN I.FIXTURENAME ELSE I.STOCKNAME END
                    CARDNAME, )" +
                               unitName(1) + " UNIT2NAME, " + unitName(2) + R"( UNIT3NAME
            FROM VE_REQUEST T
            JOIN VE_REQUESTITEM I ON I.COMPANYID = T.COMPANYID AND I.CPERIODID = T.CPERIODID AND I.RECEIPTID = T.RECEIPTID)";
        candidates({.sql = select + R"(
            WHERE T.COMPANYID = :QCID AND T.CPERIODID = :QCPID AND T.TRANSDATE <= :QTD AND I.STATUS = 2)" +
                           condition_ + " ORDER BY T.RECEIPTNO, I.ITEMNO",
                    .byId = select + R"(
            WHERE T.COMPANYID = :COMPANYID AND T.CPERIODID = :CPERIODID AND T.RECEIPTID = :RECEIPTID
                AND I.ITEMNO = :ITEMNO)"});
    }

    QString condition_;
};

/// The open lines of the period's open material requests, dated up to the document's date. A request's number
/// scanned into the box chooses its line; the reference of a lot that the line names then adds that lot to it.
class TfrmStokTalepSelect final : public TfrmUpMiktarSecimClass {
public:
    /// Only approved requests, where the company approves them.
    bool approvedOnly = false;
    /// The kind of the calling document. A purchase offer or a purchase request counts as delivered of a line only
    /// what transfers and documents of its own kind took, and is offered only the lines that leave something.
    int SenderTag = 0;
    /// The lots scanned for the request lines, to leave from.
    TupMemoryData& tmpStockLotsSec = add<TupMemoryData>("tmpStockLotsSec")
                                         .with({{"RECEIPTID", ftInteger},
                                                {"ITEMNO", ftInteger},
                                                {"STOCKLOTSID", ftInteger},
                                                {"QUANTITY", ftFloat},
                                                {"DEPOTID", ftInteger}});
    TupTextEdit& edBarkod = add<TupTextEdit>("edBarkod");

    void DosyaHazirla(int ACTID, int TRANSTYPE, const QDateTime& TRANSDATE) override {
        // Every slip that takes material requests, a transfer as well as a goods document, asks for their approval.
        if (const auto* slip = dynamic_cast<const TfrmFISCLASS*>(Owner()); slip && slip->DefMalzemeTalepOnay)
            approvedOnly = true;
        offerLines();
        TfrmUpMiktarSecimClass::DosyaHazirla(ACTID, TRANSTYPE, TRANSDATE);
    }

private:
    void define() override {
        Caption = "Malzeme Talepleri Seçimi";
        offerLines();
        TfrmUpMiktarSecimClass::define();
        // The stock's balance over all warehouses and in the one asked to deliver, and what the whole balance
        // leaves once the request is met.
        for (const Column& column :
             {Column{"RECEIPTNO", "Talep No"}, Column{"STOKBAKIYE", "Stok Bakiyesi"}.format("#,##0.00").readOnly(),
              Column{"DEPOTQUANTITY", "Depo Miktar"}.format("#,##0.00").readOnly(),
              Column{"FARK", "(Stok Bak.-Mik.)"}.format("#,##0.00").readOnly(),
              Column{"PORDERSID", "Üre.Sipariş Ref."}.readOnly().hidden(),
              Column{"PORDERSNO", "Üre.Sipariş No"}.readOnly()})
            column.build(dbgSecilenBand);
        // What was delivered of a line is its quantity less what remains. Squeezed to fit, the balances would cut
        // the date and the card's name short: the columns keep the widths that show their values whole.
        dbgSecilenBand.findColumn("DQUANTITY")->Visible = false;
        dbgSecilenBand.ColumnAutoWidth = false;
        header(Inline{Edit{edBarkod, "Barkod"}.width(20).hint("Talep numarası ya da lotun referansı"), Stretch{}});
        edBarkod.OnKeyDown += [this](Control&, KeyEvent& key) {
            if (key.is("Enter")) {
                key.swallow();
                edBarkodPropertiesEditValueChanged();
            }
        };
    }

    void FormCreate() override {
        TfrmUpMiktarSecimClass::FormCreate();
        tmpStockLotsSec.Tag = ManagedByScreen;
        tmpStockLotsSec.Open();
    }

    void edBarkodPropertiesEditValueChanged() {
        const QString scanned = edBarkod.Text().trimmed();
        if (!scanned.isEmpty() && !tmpSecilen.IsEmpty()) {
            if (tmpSecilen.Locate("RECEIPTNO", scanned))
                chooseRequestLine();
            else
                addLot(scanned);
        }
        edBarkod.SetFocus();
        edBarkod.SelectAll();
    }

    /// Its lots are scanned next, and give it its quantity.
    void chooseRequestLine() {
        tmpSecilen.Edit();
        tmpSecilen["SEC"] = true;
        {
            const Override quiet(OnLoadTmp, true);
            tmpSecilen["SQUANTITY"] = 0;
        }
        tmpSecilen.Post();
    }

    void addLot(const QString& scanned) {
        const auto warn = [](const QString& text) { MsgUyar(text, mtWarning); };
        bool isNumber = false;
        const int lotId = scanned.toInt(&isNumber);
        if (isNumber && tmpStockLotsSec.findRow("STOCKLOTSID", {lotId}) >= 0)
            return warn("Lot Seçilmiş");
        const TupQuery named(R"(
            SELECT SUM(QUANTITY) QUANTITY FROM VE_STOCKLOTSTRANS WHERE COMPANYID = :CI AND STOCKLOTSID = :LOT
                AND ROOT = 315 AND ROOTID = :ID AND ROOTRECEIPTITEMNO = :ITEMNO HAVING COUNT(*) > 0)",
                             session().CompanyId, lotId, tmpSecilen["RECEIPTID"].value(), tmpSecilen["ITEMNO"].value());
        if (!isNumber || named.IsEmpty())
            return warn("Kayıt Bulunamadı");
        const double balance = db().scalar(R"(
                SELECT SUM(ISNULL(QENTRY, 0) - ISNULL(QEXIT, 0)) FROM STOCKTRANS WHERE COMPANYID = :CI
                    AND STOCKID = :STOCKID AND ISNULL(GRADEID, 0) = :GRADEID AND STOCKLOTSID = :LOT AND DEPOTID = :DEPOTID)",
                                           session().CompanyId, tmpSecilen["STOCKID"].value(),
                                           tmpSecilen["GRADEID"].AsInteger(), lotId, tmpSecilen["DEPOTID"].AsInteger())
                                   .toDouble();
        const double asked = named["QUANTITY"].AsFloat();
        if (balance < asked)
            return warn("Lot Bakiyesi Yetersiz");
        const double taken = tmpSecilen["SQUANTITY"].AsFloat() > balance ? balance : asked;
        tmpStockLotsSec.Append();
        tmpStockLotsSec["RECEIPTID"] = tmpSecilen["RECEIPTID"].value();
        tmpStockLotsSec["ITEMNO"] = tmpSecilen["ITEMNO"].value();
        tmpStockLotsSec["STOCKLOTSID"] = lotId;
        tmpStockLotsSec["DEPOTID"] = tmpSecilen["DEPOTID"].value();
        tmpStockLotsSec["QUANTITY"] = taken;
        tmpStockLotsSec.Post();
        tmpSecilen.Edit();
        tmpSecilen["SQUANTITY"] = tmpSecilen["SQUANTITY"].AsFloat() + taken;
        tmpSecilen.Post();
    }

    bool countsOwnKindOnly() const { return SenderTag == kind::PurchaseOffer || SenderTag == kind::PurchaseRequest; }

    /// The line's columns, with what was delivered of it counted by the links of transfers and of the caller's kind.
    QString lineColumns() const {
        if (!countsOwnKindOnly())
            return "I.*";
        QStringList columns;
        const auto line = db().columnsOfNothing("SELECT * FROM VE_STOCKREQITEM WHERE 0 = 1");
        for (const sql::Column& column : line.value())
            if (column.name.compare("DQUANTITY", Qt::CaseInsensitive) != 0)
                columns << "I." + column.name;
        return columns.join(", ") + ", " + deliveredByOwnKind() + " DQUANTITY";
    }

    QString deliveredByOwnKind() const {
        return QString(R"(ISNULL((SELECT SUM(L.QUANTITY) FROM STOCKREQTRANS L WHERE L.COMPANYID = I.COMPANYID
                AND L.RECEIPTID = I.RECEIPTID AND L.ITEMNO = I.ITEMNO AND L.ROOT IN (%1, %2)), 0))")
            .arg(kind::StockTransfer)
            .arg(SenderTag);
    }

    /// What the caller asks of the requests: their approval, and for a purchase offer or request that something be
    /// left of the line. A purchase request asks the approval where the company approves material requests; an offer
    /// lists the unapproved ones too.
    QString callersConditions() const {
        const bool approved =
            countsOwnKindOnly() ? SenderTag == kind::PurchaseRequest && isSwitchOn("YESNO_APPROVE_315") : approvedOnly;
        QString condition = approved ? " AND T.APPROVE = 1" : "";
        if (countsOwnKindOnly())
            condition += " AND I.QUANTITY - " + deliveredByOwnKind() + " > 0";
        return condition;
    }

    void offerLines() {
        const QString select = QString(R"(
            SELECT B.*, B.STOKBAKIYE - B.QUANTITY FARK FROM (
            SELECT %1, T.RECEIPTNO, T.DOCUMENTNO, T.TRANSDATE, T.DEPOTIDREQ BDEPOTID, T.PORDERSID, T.PORDERSNO, I.STOCKNO CARDNO,
                I.STOCKNAME CARDNAME,
                ISNULL((SELECT SUM(ISNULL(S.QENTRY, 0) - ISNULL(S.QEXIT, 0)) FROM STOCKTRANS S
                        WHERE S.COMPANYID = I.COMPANYID AND S.CPERIODID = I.CPERIODID AND S.STOCKID = I.STOCKID
                          AND ISNULL(S.GRADEID, 0) = ISNULL(I.GRADEID, 0)), 0) STOKBAKIYE,
                ISNULL((SELECT SUM(ISNULL(S.QENTRY, 0) - ISNULL(S.QEXIT, 0)) FROM STOCKTRANS S
                        WHERE S.COMPANYID = I.COMPANYID AND S.CPERIODID = I.CPERIODID AND S.STOCKID = I.STOCKID
                          AND ISNULL(S.GRADEID, 0) = ISNULL(I.GRADEID, 0) AND S.DEPOTID = I.DEPOTID), 0) DEPOTQUANTITY
            FROM VE_STOCKREQ T
            JOIN VE_STOCKREQITEM I ON I.COMPANYID = T.COMPANYID AND I.CPERIODID = T.CPERIODID
                AND I.RECEIPTID = T.RECEIPTID)")
                                   .arg(lineColumns());
        candidates({.sql = select + R"(
            WHERE T.COMPANYID = :QCID AND T.CPERIODID = :QCPID AND T.TRANSDATE <= :QTD AND T.STATUS = 2
                AND I.STATUS = 2
                AND (ISNULL(T.APPROVE, 0) = 1 OR ISNULL((SELECT D.APPROVE FROM DOCUMENTTYPE D
                     WHERE D.COMPANYID = T.COMPANYID AND D.DOCUMENTTYPEID = T.RECEIPTTYPE), 0) <> 1))" +
                           callersConditions() + ") B ORDER BY B.RECEIPTNO, B.ITEMNO",
                    .byId = select + R"(
            WHERE T.COMPANYID = :COMPANYID AND T.CPERIODID = :CPERIODID AND T.RECEIPTID = :RECEIPTID
                AND I.ITEMNO = :ITEMNO) B)"});
    }
};

const RegisterForm<TfrmSatinalmaTalepSelect> requests{"TfrmSatinalmaTalepSelect"};
const RegisterForm<TfrmStokTalepSelect> materialRequests{"TfrmStokTalepSelect"};

/// The line that a material request's line joins: of its stock, grade and project, and where the lines keep them, of
/// its warehouses, or else of its budget and the day it is needed; of its work order too where the kind keeps each
/// work order's lines apart.
std::function<bool(const DataSet&, int)> joinsMaterialRequestLine(const TfrmFISCLASS& document, const DataSet& chosen) {
    const DataSet& taken = document.tmpDetail;
    const bool byJobOrder = taken.has("PJOBORDERID") && isSwitchOn("YESNO_ISEMRIAYRISATIR_322");
    // Each field of the line, with the field of the request line that means the same.
    QList<std::pair<QString, QString>> key{{"STOCKID", "STOCKID"}, {"GRADEID", "GRADEID"}, {"PROJECTID", "PROJECTID"}};
    if (taken.has("DEPOTIDENTRY"))
        key << std::pair{"DEPOTIDEXIT", "DEPOTID"} << std::pair{"DEPOTIDENTRY", "DEPOTIDREQ"};
    if (byJobOrder)
        key << std::pair{"PJOBORDERID", "PJOBORDERID"};
    if (!taken.has("DEPOTIDENTRY"))
        key << std::pair{"BUDGETID", "BUDGETID"}
            << std::pair{document.Root.Root == kind::PurchaseRequest ? "REQUIREDDATE" : "DELIVERYDATE", "REQUIREDDATE"};
    return [&chosen, key](const DataSet& lines, int row) {
        return std::ranges::all_of(key, [&](const std::pair<QString, QString>& pair) {
            if (!lines.has(pair.first))
                return true;
            const Value& mine = lines.valueAt(row, lines[pair.first]);
            const Value theirs = chosen.has(pair.second) ? chosen[pair.second].value() : Value();
            return lines[pair.first].isDate() ? mine.toDate() == theirs.toDate() : mine.toInt() == theirs.toInt();
        });
    };
}

const QString materialRequestLineMissing = "Stok Talep Detayına Ait Satır Bulunamadı İşlemleri yeniden yapınız";

/// The lots scanned in the picker for a request line leave with the line that took it, unless that line has them.
void takeScannedLots(TfrmFISCLASS& document, TfrmStokTalepSelect& picker) {
    const DataSet& scanned = picker.tmpStockLotsSec;
    const DataSet& links = document.tmpStokTalepTrans;
    DataSet& lines = document.tmpDetail;
    for (int row = 0; row < scanned.rowCount(); ++row) {
        const Value request = scanned.valueAt(row, scanned["RECEIPTID"]),
                    item = scanned.valueAt(row, scanned["ITEMNO"]);
        const Value lotId = scanned.valueAt(row, scanned["STOCKLOTSID"]);
        const int link = links.findRow("RECEIPTID;ITEMNO", {request, item});
        if (link < 0 || !lines.Locate("ITEMNO", {links.valueAt(link, links["ROOTRECEIPTITEMNO"])}) ||
            document.tmpStockLots.findRow("ROOTRECEIPTITEMNO;STOCKLOTSID;ENTRYEXIT",
                                          {lines["ITEMNO"].value(), lotId, 2}) >= 0)
            continue;
        appendExitLot(document, lotId.toInt(), scanned.valueAt(row, scanned["QUANTITY"]).toDouble());
    }
}

/// Takes the lines of material requests that the user ticks, by the rules that the document gives for them. Where
/// the document's lots go out, the lots scanned for a request line go with its line; the lines are then posted once
/// more, so that a lot-tracked line without them asks for its lots.
void takeMaterialRequests(TfrmFISCLASS& document, const std::function<TakeOverRules(const DataSet& chosen)>& rulesFor) {
    const Owned<> form = makeFormWithCode("TfrmStokTalepSelect", MaterialRequestPickerCode, &document);
    auto& picker = dynamic_cast<TfrmStokTalepSelect&>(*form);
    picker.approvedOnly = document.DefMalzemeTalepOnay;
    picker.SenderTag = document.Root.Root;
    picker.tmpTrans = &document.tmpStokTalepTrans;
    picker.DosyaHazirla(0, 0, document.qryMaster["TRANSDATE"].AsDateTime());
    if (picker.ShowModal() != mrOk)
        return;
    takeChosenLines(document, picker, rulesFor(picker.tmpSecilen));
    if (document.kindHas(KindTrait::IssuesLots))
        takeScannedLots(document, picker);
    DataSet& lines = document.tmpDetail;
    lines.forEach([&] {
        lines.Edit();
        document.DetayTutarIslemleri(lines["QUANTITY"]);
        lines.Post();
    });
    document.DBGDetail.SetFocus();
}

} // namespace

void takeRequestLines(TfrmFISPARAMIKTARCLASS& document) {
    const Owned<> form = makeFormWithCode("TfrmSatinalmaTalepSelect", RequestPickerCode, &document);
    auto& picker = dynamic_cast<TfrmSatinalmaTalepSelect&>(*form);
    if (isSwitchOn("YESNO_APPROVE_322"))
        picker.narrow("T.APPROVE = 1");
    picker.tmpTrans = &document.tmpTalepTrans;
    DataSet& header = document.qryMaster;
    picker.DosyaHazirla(document.accountId(), 0, header["TRANSDATE"].AsDateTime());
    if (picker.ShowModal() != mrOk)
        return;
    DataSet& lines = document.tmpDetail;
    const DataSet& chosen = picker.tmpSecilen;
    const auto fill = [&] {
        const QDateTime needed = chosen["REQUIREDDATE"].AsDateTime();
        if (needed.isValid() && header["TRANSDATE"].AsDateTime() < needed && header.has("DUEDATE"))
            header["DUEDATE"] = needed;
        if (lines.has("DELIVERYDATE"))
            lines["DELIVERYDATE"] = chosen["REQUIREDDATE"].value();
        lines["DEPOTID"] = chosen["DEPOTID"].AsInteger() != 0 ? chosen["DEPOTID"].value() : chosen["BDEPOTID"].value();
        lines["DESCRIPTION"] = chosen["DESCRIPTION"].value();
    };
    // Lines join only when they are needed on the same day.
    const auto sameDay = [&](const DataSet& taken, int row) {
        return !taken.has("DELIVERYDATE") ||
               taken.valueAt(row, taken["DELIVERYDATE"]).toDate() == chosen["REQUIREDDATE"].AsDate();
    };
    takeChosenLines(document, picker,
                    {.joinsEqualLines = document.DefMergeSameStockOrd,
                     .lineMissing = "Satınalma Talep Detayına Ait Satır Bulunamadı İşlemleri yeniden yapınız",
                     .sourceFields = "USRVE_REQUESTITEM",
                     .fillNewLine = fill,
                     .alsoEqual = sameDay});
    lines.forEach([&] {
        lines.Edit();
        document.DetayTutarIslemleri(lines["PRICE"]);
        lines.Post();
    });
    document.DBGDetail.SetFocus();
}

void takeMaterialRequestLines(TfrmFISPARAMIKTARCLASS& document) {
    takeMaterialRequests(document, [&](const DataSet& chosen) {
        DataSet& header = document.qryMaster;
        return TakeOverRules{.joinsEqualLines = document.DefMergeSameStockOrd,
                             .lineMissing = materialRequestLineMissing,
                             .sourceFields = "USRVE_STOCKREQITEM",
                             .beforeNewLine = [&] {
                                 if (chosen["DEPOTIDREQ"].AsInteger() > 0 && header.has("DEPOTID"))
                                     header["DEPOTID"] = chosen["DEPOTIDREQ"].value();
                             }};
    });
}

void takeMaterialRequestsIntoSlip(TfrmFISCLASS& document) {
    takeMaterialRequests(document, [&](const DataSet& chosen) {
        return TakeOverRules{.joinsEqualLines = true,
                             .takesAfresh = true,
                             .lineMissing = materialRequestLineMissing,
                             .sourceFields = "USRVE_STOCKREQITEM",
                             .sameKey = joinsMaterialRequestLine(document, chosen)};
    });
}

} // namespace kavrel
