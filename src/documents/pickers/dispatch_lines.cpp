// "İrsaliye Seç": an invoice, or a return, takes whole dispatches of its account over, each line with a link to the
// dispatch line that it came from.

#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/documents/document_kinds.h"
#include "core/lookups/definitions.h"
#include "core/messages/dialogs.h"
#include "core/numbers/currency.h"
#include "core/numbers/numbers.h"
#include "core/screens/dispatcher.h"
#include "core/screens/screen_roles.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/items/item_document.h"
#include "documents/pickers/line_card.h"
#include "documents/pickers/request_picker.h"
#include "documents/pickers/source_line_fields.h"
#include "documents/pickers/source_line_picker.h"
#include "documents/slips/document_slip.h"
#include "documents/slips/slip_ports.h"
#include "documents/transfers/material_requests.h"
#include "forms/selections/candidate_query.h"
#include "forms/selections/tick_list_form.h"
#include "platform/ui/application.h"
#include "platform/ui/screen.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

using namespace kind;

constexpr int DispatchPickerCode = 900005;

/// The open dispatches of an account, whole.
class TfrmDeliverySelect final : public TfrmUpSecimClass {
public:
    int callerCode = 0; ///< the form code of the document that takes them

    void DosyaHazirla(int ACTID, int TRANSTYPE, const QDateTime& TRANSDATE) override {
        if (among(callerCode, {SalesReturnDispatch, PurchaseReturnDispatch})) {
            const bool lastMonth = isSwitchOn("YESNO_IADEIRSSIPARISDUZELT_" + QString::number(callerCode));
            qrySecilen.sql(select() +
                           (lastMonth ? " AND T.TRANSDATE BETWEEN :QTDBAS AND :QTD"
                                      : " AND T.STATUS = 2 AND T.TRANSDATE <= :QTD") +
                           invoiceable + order);
        } else if (callerCode == PurchaseInvoice && !eInvWithDespatches.empty()) {
            QStringList named;
            for (const Value& number : eInvWithDespatches)
                named << "T.RECEIPTNO LIKE " + quotedLike(number.toString());
            qrySecilen.sql(select() + " AND T.STATUS = 2 AND T.TRANSDATE <= :QTD" + invoiceable + " AND (" +
                           named.join(" OR ") + ")" + order);
            openCandidates(qrySecilen, ACTID, TRANSTYPE, TRANSDATE);
            if (qrySecilen.IsEmpty()) {
                notify("eFatura ile gelen irsaliyeler bulunamadı.");
                qrySecilen.sql(select() + " AND T.STATUS = 2 AND T.TRANSDATE <= :QTD" + invoiceable + order);
            }
        }
        TfrmUpSecimClass::DosyaHazirla(ACTID, TRANSTYPE, TRANSDATE);
    }

    Values eInvWithDespatches;

protected:
    void define() override {
        Caption = "İrsaliye Seçimi";
        candidates({.sql = select() + " AND T.STATUS = 2 AND T.TRANSDATE <= :QTD" + invoiceable + order,
                    .byId = "SELECT T.*" + userNames +
                            " FROM VE_DELIVERY T WHERE T.COMPANYID = :COMPANYID"
                            " AND T.CPERIODID = :CPERIODID AND T.RECEIPTID = :RECEIPTID"});
        list({Column{"RECEIPTID", "İrsaliye Ref."}.hidden(),
              {"RECEIPTNO", "İrsaliye No"},
              {"TRANSDATE", "Tarih"},
              Column{"ACTNO", "Cari No"}.hidden(),
              {"ACTNAME", "Cari Adı"},
              {"DOCUMENTNO", "Evrak No"},
              {"DESCRIPTION", "Açıklama"},
              {"TOTAL", "Toplam"},
              Column{"CURRCODE", "Döviz"}.hidden(),
              Column{"CURRDATE", "Döviz Tarihi"}.hidden(),
              Column{"CURREXC", "Döviz Kuru"}.hidden(),
              Column{"CURRTOTAL", "Döviz Tutar"}.hidden(),
              Column{"DISCOUNT1", "İnd.% 1"}.hidden(),
              Column{"DISCOUNT2", "İnd.%2"}.hidden(),
              Column{"DISCOUNTTOTAL1", "İnd. Tutar 1"}.hidden(),
              Column{"DISCOUNTTOTAL2", "İnd. Tutar 2"}.hidden(),
              Column{"PROJECTID", "Proje Ref."}.hidden(),
              Column{"PROJECTNO", "Proje No"}.hidden(),
              Column{"PROJECTNAME", "Proje Adı"}.hidden(),
              Column{"VEHICLEID", "Araç Ref."}.hidden(),
              Column{"INSERTUSERNAME", "Kayıt Ekleyen"}.hidden(),
              Column{"EDITUSERNAME", "Kaydı Değiştiren"}.hidden(),
              Column{"DELIVERYNOTES", "Not"}.kind(EditKind::Memo).hidden(),
              Column{"RECEIVER_GIBINVTAG", "e-Fatura Alıcı Gib Etiketi "}.hidden(),
              Column{"RECEIVER_GIBDESTAG", "e-İrsaliye Alıcı Gib Etiketi"}.hidden()});
        dbgSecilenBand.MultiSelect = true;
    }

    void FormCloseQuery(bool& canClose) override {
        TfrmUpSecimClass::FormCloseQuery(canClose);
        // The highlighted rows are ticked by the button as well.
        if (canClose && ModalResult == mrOk && dbgSecilenBand.selectedRecords().size() > 1)
            dbgSecilenBand.forEach(dbgSecilenBand.selectedRecords(), [this] { tick(); });
    }

private:
    /// The users by name, and the dispatch's note.
    inline static const QString userNames = R"(,
        (SELECT U.USERNAME FROM AUTUSERS U WHERE U.USERID = T.INSERTUSERID) INSERTUSERNAME,
        (SELECT U.USERNAME FROM AUTUSERS U WHERE U.USERID = T.EDITUSERID) EDITUSERNAME,
        (SELECT CAST(N.NOTES AS NVARCHAR(500)) FROM NOTES N
         WHERE N.COMPANYID = T.COMPANYID AND N.NOTESID = T.NOTEID) DELIVERYNOTES)";
    static QString select() {
        return "SELECT T.*" + userNames +
               " FROM VE_DELIVERY T WHERE T.ACTID = :QACTID AND T.TRANSTYPE = :QTT AND T.COMPANYID = :QCID"
               " AND T.CPERIODID = :QCPID";
    }
    static QString quotedLike(const QString& number) {
        QString escaped = number;
        escaped.replace('\'', "''").replace('[', "[[]").replace('%', "[%]").replace('_', "[_]");
        return "'%" + escaped + "%'";
    }
    inline static const QString invoiceable = R"(
        AND ISNULL((SELECT NOTINVOICE FROM DOCUMENTTYPE
                    WHERE COMPANYID = T.COMPANYID AND DOCUMENTTYPEID = T.RECEIPTTYPE), 0) <> 1)";
    inline static const QString order = " ORDER BY T.TRANSDATE, T.RECEIPTID";
};
const RegisterForm<TfrmDeliverySelect> registration{"TfrmDeliverySelect"};

int dispatchKindFor(int root) {
    switch (root) {
    case SalesInvoice:
    case SalesReturnDispatch:
        return SalesDispatch;
    case SalesReturn:
        return SalesReturnDispatch;
    case PurchaseInvoice:
    case ProducerReceipt:
    case PurchaseReturnDispatch:
        return PurchaseDispatch;
    case PurchaseReturn:
        return PurchaseReturnDispatch;
    default:
        throw Error(QString("%1 türü irsaliye almaz.").arg(root));
    }
}

/// What belongs to the dispatch line alone.
const QStringList ownFields{"COMPANYID", "CPERIODID",    "RECEIPTID",  "ITEMNO",     "DQUANTITY",
                            "STATUS",    "INSERTUSERID", "INSERTDATE", "EDITUSERID", "EDITDATE"};

bool ratesFromSource() {
    return isSwitchOn("YESNO_KURLARBAGLIEVRAKLARDAN") || isSwitchOn("YESNO_KURLARBAGLIEVRAK_102");
}

class DispatchTakeOver {
public:
    explicit DispatchTakeOver(TfrmFISCLASS& slip) : slip(slip), root(slip.Root.Root) {}

    void run() {
        const Owned<> form = makeFormWithCode("TfrmDeliverySelect", DispatchPickerCode, &slip);
        auto& picker = roleOf<TfrmDeliverySelect>(*form);
        picker.callerCode = slip.Tag;
        picker.tmpTrans = &slip.tmpDeliveryTrans;
        picker.RootId = "RECEIPTID";
        picker.eInvWithDespatches = slip.eInvWithDespatches;
        picker.DosyaHazirla(slip.qryMaster["ACTID"].AsInteger(), dispatchKindFor(root),
                            slip.qryMaster["TRANSDATE"].AsDateTime());
        if (picker.ShowModal() != mrOk)
            return;
        take(picker.tmpSecilen);
    }

private:
    void take(DataSet& chosen) {
        DataSet& header = slip.qryMaster;
        const auto recalculate = qScopeGuard([this] { guarded([this] { slip.BaslikHesapla(); }); });
        {
            const Override taking(slip.OnIslemSecim, true);
            const Override notYet(slip.OnBaslikHesapla, true);
            if (slip.Tag == SalesInvoice && !chosen.IsEmpty())
                CopyFieldsContaining(chosen, header, "RECEIVER_");
            dropEarlierPicks();
            double discounts = 0;
            for (DataSet& dispatch : chosen) {
                discounts += dispatch["DISCOUNTTOTAL1"].AsFloat();
                takeLinesOf(dispatch["RECEIPTID"].AsInteger());
            }
            if (chosen.RecordCount() == 1)
                takeTermsOf(chosen);
            if (root == SalesInvoice && isSwitchOn("YESNO_IRSFATURAGENELISKTASI") &&
                header["DISCOUNTTOTAL1"].AsFloat() != 0)
                header["DISCOUNTTOTAL1"] = discounts;
        }
        settleLines();
        slip.DBGDetail.SetFocus();
    }

    void dropEarlierPicks() {
        DataSet& links = slip.tmpDeliveryTrans;
        DataSet& lines = slip.tmpDetail;
        lines.Cancel();
        while (!links.IsEmpty()) {
            links.First();
            if (lines.Locate("ITEMNO", links["ROOTRECEIPTITEMNO"]))
                lines.Delete();
            links.Delete();
        }
    }

    void takeLinesOf(int dispatchId) {
        DataSet& lines = slip.tmpDetail;
        for (DataSet& source : TupQuery("SELECT * FROM VE_DELIVERYITEM WHERE " + CompanyPeriodCond() +
                                            " AND RECEIPTID = :ID ORDER BY ITEMNO",
                                        dispatchId)) {
            lines.Cancel();
            const bool joins = slip.DefMergeSameStockDel && findEqualLine(source);
            if (joins) {
                lines.Edit();
                for (const char* name : {"QUANTITY", "QUANTITY2"})
                    lines[name] = lines[name].AsFloat() + source[name].AsFloat();
            } else {
                lines.Append();
                const Override copying(lines.Tag, TagFilledByCode);
                lines.copyRecordFrom(source,
                                     ratesFromSource() ? ownFields : ownFields + QStringList{"CURRDATE", "CURREXC"});
            }
            setCard(source);
            if (!joins) {
                // Answered as if the price were typed, so that the line follows.
                const Override asTyped(slip.OnIslemSecim, false);
                slip.SozlesmeFiyatDegisikligiKontrolEt(lines, contractAnswer_);
            }
            lines.Post();
            link(source);
            DigerKayitlariAktar(slip, "USRVE_DELIVERYITEM", source["RECEIPTID"].value(), source["ITEMNO"].value());
        }
    }

    /// A line of the same card and terms.
    bool findEqualLine(const DataSet& source) {
        const DataSet& lines = slip.tmpDetail;
        const auto same = [&](int row, const QString& name) {
            if (!lines.has(name) || !source.has(name))
                return true;
            const Value& value = lines.valueAt(row, lines[name]);
            return lines[name].isNumber() ? SameFloat(value.toDouble(), source[name].AsFloat())
                                          : value.toString() == source[name].AsString();
        };
        const QStringList keys{"STOCKID",   "EXPREVID",  "FIXTUREID", "DESCRIPTION", "GRADEID",   "PROJECTID",
                               "CURRCODE",  "BUDGETID",  "VEHICLEID", "PRICE",       "CURRPRICE", "DISCOUNT1",
                               "DISCOUNT2", "DISCOUNT3", "DISCOUNT4", "DISCOUNT5",   "DISCOUNT6"};
        for (int row = 0; row < lines.rowCount(); ++row) {
            if (std::ranges::all_of(keys, [&](const QString& name) { return same(row, name); })) {
                slip.tmpDetail.moveTo(row);
                return true;
            }
        }
        return false;
    }

    /// An invoice's or a return dispatch's line is of the card kind that the dispatch line names: a dispatch line that
    /// names none, as one saved by code may, is of its stock.
    void setCard(const DataSet& source) {
        DataSet& line = slip.tmpDetail;
        if (line.has("ACTIONCODE") && (isInvoice(root) || hasTrait(root, KindTrait::ReturnsDispatchedGoods))) {
            const double quantity = line["QUANTITY"].AsFloat();
            const QString action = source["FIXTUREID"].AsInteger() > 0  ? "FIXTURE"
                                   : source["EXPREVID"].AsInteger() > 0 ? "EXPREV"
                                                                        : "STOCK";
            if (line["ACTIONCODE"].AsString() != action)
                line["ACTIONCODE"] = action;
            if (!SameFloat(line["QUANTITY"].AsFloat(), quantity))
                line["QUANTITY"] = quantity;
        }
        takeOverLineCard(line, source);
    }

    void link(const DataSet& source) {
        DataSet& links = slip.tmpDeliveryTrans;
        const Value line = slip.tmpDetail["ITEMNO"].value();
        const Values key{source["RECEIPTID"].value(), source["ITEMNO"].value(), line};
        if (links.Locate("RECEIPTID;ITEMNO;ROOTRECEIPTITEMNO", key)) {
            links.Edit();
        } else {
            links.Append();
            links["RECEIPTID"] = key[0];
            links["ITEMNO"] = key[1];
            links["ROOT"] = root;
            links["ROOTID"] = slip.documentId();
            links["ROOTRECEIPTITEMNO"] = line;
        }
        for (const char* name : {"QUANTITY", "QUANTITY2"})
            if (links.has(name))
                links[name] = source[name];
        links.Post();
    }

    void takeTermsOf(DataSet& chosen) {
        chosen.First();
        TupQuery dispatch("SELECT * FROM DELIVERY WHERE " + CompanyPeriodCond() + " AND RECEIPTID = :ID",
                          chosen["RECEIPTID"]);
        DataSet& header = slip.qryMaster;
        productSum_ = dispatch["PRODUCTSUM"].AsFloat();
        QStringList names{"DISCOUNTTOTAL1", "DISCOUNTTOTAL2",    "DISCOUNT1",  "DISCOUNT2",
                          "ADDRESSID",      "DELIVERYADDRESSID", "ROTATETOTAL"};
        if (ratesFromSource())
            names << "CURRCODE"
                  << "CURREXC";
        if (dispatch["CURRDISCOUNTTOTAL1"].AsFloat() > 0)
            names << "CURRDISCOUNTTOTAL1";
        for (const QString& name : names)
            if (header.has(name) && header[name].value() != dispatch[name].value())
                header[name] = dispatch[name];
        if (slip.Tag == PurchaseInvoice && isSwitchOn("YESNO_MOVEDUEDATE_203") &&
            header["TRANSDATE"].AsDateTime() < dispatch["DUEDATE"].AsDateTime())
            header["DUEDATE"] = dispatch["DUEDATE"];
    }

    /// Each line is priced and calculated as if typed; the fixed discounts of one dispatch go by the part taken.
    void settleLines() {
        DataSet& lines = slip.tmpDetail;
        double goods = 0;
        {
            const Override taking(slip.OnIslemSecim, true);
            const Override notYet(slip.OnBaslikHesapla, true);
            for (DataSet& line : lines) {
                line.Edit();
                const QString description = line["DESCRIPTION"].AsString();
                if (line["PRICE"].AsFloat() == 0 && line["STOCKID"].AsInteger() > 0 && line["TOTAL"].AsFloat() == 0) {
                    // Pricing the stock gives it the default warehouse: the goods are where the dispatch left them.
                    const int warehouse = line.has("DEPOTID") ? line["DEPOTID"].AsInteger() : 0;
                    slip.DetayTutarIslemleri(line["STOCKNO"]);
                    if (warehouse > 0 && line["DEPOTID"].AsInteger() != warehouse)
                        line["DEPOTID"] = warehouse;
                }
                if (!isLocalCurrency(slip.qryMaster["CURRCODE"].AsString()))
                    slip.DetayTutarIslemleri(line["CURRPRICE"]);
                slip.DetayTutarIslemleri(line["QUANTITY"]);
                if (line["DESCRIPTION"].AsString() != description)
                    line["DESCRIPTION"] = description;
                goods += line["QUANTITY"].AsFloat() * line["PRICE"].AsFloat();
                line.Post();
            }
        }
        slip.BaslikHesapla();
        if (productSum_ > 0) {
            DataSet& header = slip.qryMaster;
            const Override notYet(slip.OnBaslikHesapla, true);
            for (const char* name : {"DISCOUNTTOTAL1", "DISCOUNTTOTAL2"})
                if (header[name].AsFloat() > 0)
                    header[name] = header[name].AsFloat() * goods / productSum_;
        }
    }

    TfrmFISCLASS& slip;
    const int root;
    double productSum_ = 0;
    TModalResult contractAnswer_ = mrNone; ///< an answer for all lines, about the contract's price
};

class Picker final : public SourceLinePicker {
    // The lines are taken through the slip's own line entry, which prices and checks each as it is typed.
    void pickDispatchLines(const SlipRecord& slip) override {
        auto* screen = screenOf<TfrmFISCLASS>(slip.header);
        if (!screen)
            throw Error("İrsaliye satırları yalnız bir evrak ekranına alınabilir.");
        DispatchTakeOver(*screen).run();
    }
    /// Goods documents and purchase requests take material requests as lines of their own; a transfer takes them
    /// between their warehouses.
    void pickMaterialRequestLines(const SlipRecord& slip) override {
        if (auto* goods = screenOf<TfrmFISPARAMIKTARCLASS>(slip.header))
            return takeMaterialRequestLines(*goods);
        auto* screen = screenOf<TfrmFISCLASS>(slip.header);
        if (!screen)
            raiseMissingFeature("Malzeme talepleri");
        if (screen->Root.Root == kind::StockTransfer)
            return takeMaterialRequestsIntoTransfer(*screen);
        takeMaterialRequestsIntoSlip(*screen);
    }
};

[[maybe_unused]] const auto& connected = sourceLinePicker.connect<Picker>();

} // namespace

void connectSourceLinePicker() { sourceLinePicker.connect<Picker>(); }
} // namespace kavrel
