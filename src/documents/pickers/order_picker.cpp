#include "documents/pickers/order_picker.h"

#include "core/documents/document_kinds.h"
#include "core/lookups/quick_search.h"
#include "core/messages/dialogs.h"
#include "core/session/system_parameters.h"
#include "documents/pickers/source_line_fields.h"
#include "documents/pickers/tolerance.h"
#include "platform/ui/screen.h"

#include <cmath>

namespace kavrel {
namespace {

const QString receiverColumns = R"(, T.RECEIVER_NAME, T.RECEIVER_PHONE, T.RECEIVER_GSM, T.RECEIVER_TAXNO,
    T.RECEIVER_TAXOFFICE, T.RECEIVER_EMAIL, T.RECEIVER_ADDRESS1, T.RECEIVER_ADDRESS2, T.RECEIVER_POSTCODE,
    T.RECEIVER_TOWN, T.RECEIVER_CITY, T.RECEIVER_REGION, T.RECEIVER_STATE, T.RECEIVER_COUNTRY, T.RECEIVER_GIBINVTAG,
    T.RECEIVER_GIBDESTAG)";

/// Open lines of open documents whose type does not keep them from being invoiced.
const QString openLines = R"(I.STATUS = 2 AND T.STATUS = 2
    AND ISNULL((SELECT NOTINVOICE FROM DOCUMENTTYPE D
                WHERE D.COMPANYID = T.COMPANYID AND D.DOCUMENTTYPEID = T.RECEIPTTYPE), 0) <> 1)";

/// Who entered the line, the stock's balance, the other party's number of the stock, and the delivered part of the
/// second and third quantities.
QString furtherColumns(const QString& table, int root) {
    const QString otherNumber = root > 100 && root < 200   ? "S.CUSTOMERSTOCKNO"
                                : root > 200 && root < 300 ? "S.SUPPLIERSTOCKNO"
                                                           : "CAST(NULL AS NVARCHAR(30))";
    return ", T.ACTNO, T.ACTNAME" + (table == "ORDERS" ? receiverColumns : QString()) + R"(,
        (SELECT A.USERNAME FROM AUTUSERS A WHERE A.USERID = I.INSERTUSERID) INSERTUSERNAME,
        (SELECT SUM(B.QREM) FROM STOCKBALANCE B WHERE B.COMPANYID = I.COMPANYID AND B.STOCKID = I.STOCKID) STOKBAKIYE,
        (SELECT )" +
           otherNumber + R"( FROM STOCK S WHERE S.COMPANYID = I.COMPANYID AND S.STOCKID = I.STOCKID) OPPSTOCKNO,
        dbo.BOL(I.DQUANTITY, dbo.BOL(I.QUANTITY, I.QUANTITY2)) DQUANTITY2,
        dbo.BOL(I.DQUANTITY, dbo.BOL(I.QUANTITY, I.QUANTITY3)) DQUANTITY3)";
}

} // namespace

TfrmOrderSelection::TfrmOrderSelection() {
    tmpSecilen.calculated("QREM2", ftFloat).DisplayLabel = "Kalan Miktar2";
    tmpSecilen.calculated("QREM3", ftFloat).DisplayLabel = "Kalan Miktar3";
    tmpSecilen.calculated("KARTTIPI", ftWideString).DisplayLabel = "Kart Tipi";
    tmpSecilen.OnCalcFields += [this] {
        for (const char* unit : {"2", "3"})
            tmpSecilen[QString("QREM") + unit] =
                tmpSecilen[QString("QUANTITY") + unit].AsFloat() - tmpSecilen[QString("DQUANTITY") + unit].AsFloat();
        const QString action = tmpSecilen["ACTIONCODE"].AsString();
        tmpSecilen["KARTTIPI"] = action == "EXPREV" ? "Gider" : action == "FIXTURE" ? "Demirbaş" : "Stok";
    };
    tmpSecilen.BeforePost += [this] { tmpSecilenBeforePost(); };
    tmpSecilen["MANUELCLOSE"].OnChange += [this](Field& close) {
        if (close.editedByUser())
            manuelCloseClicked = true;
    };
    edBarkod.OnKeyDown += [this](Control&, KeyEvent& key) {
        if (key.is("Enter")) {
            key.swallow();
            tickByBarcode();
        }
    };
}

QString TfrmOrderSelection::sourceTable(int sourceKind) const {
    using namespace kind;
    return among(sourceKind, {SalesDispatch, PurchaseDispatch}) ? "DELIVERY" : "ORDERS";
}

void TfrmOrderSelection::define() {
    Caption = "Sipariş Seçimi";
    linesOf("ORDERS", "1 = 0", furtherColumns("ORDERS", 0));
    TfrmUpMiktarSecimClass::define();
    for (const Column& column :
         {Column{"RECEIPTNO", "Sipariş No"}, Column{"DELIVERYDATE", "Teslim Tarihi"},
          Column{"TOLERANSRATE", "Tolerans % [+]"}.hidden(), Column{"TOLERANSQTY", "Tolerans Mik. [+]"}.hidden(),
          Column{"TOLRATENEGATIVE", "Tolerans % [-]"}.hidden(), Column{"TOLQTYNEGATIVE", "Tolerans Mik. [-]"}.hidden(),
          Column{"ACTNAME", "Cari Adı"}.hidden()})
        column.build(dbgSecilenBand);
    // What the user may add to the list: the card's kind and balance, the other party's number for it, the second
    // and third units, what was actually delivered, the budget and who entered the line.
    for (const Column& column :
         {Column{"KARTTIPI"}.hidden(), Column{"STOKBAKIYE", "Stok Bakiyesi"}.hidden(),
          Column{"OPPSTOCKNO", "Karşı Stok No"}.hidden(), Column{"QUANTITY2", "Miktar 2"}.hidden(),
          Column{"QUANTITY3", "Miktar 3"}.hidden(), Column{"DQUANTITY2", "Karşılanan Miktar2"}.hidden(),
          Column{"DQUANTITY3", "Karşılanan Miktar3"}.hidden(), Column{"QREM2"}.hidden(), Column{"QREM3"}.hidden(),
          Column{"FQUANTITY", "Fiili Miktar"}.hidden(), Column{"FQUANTITY2", "Fiili Miktar 2"}.hidden(),
          Column{"FQUANTITY3", "Fiili Miktar 3"}.hidden(), Column{"BUDGETNO", "Bütçe No"}.hidden(),
          Column{"BUDGETNAME", "Bütçe Adı"}.hidden(), Column{"INSERTUSERNAME", "Kayıt Eden"}.hidden(),
          Column{"EMPLOYEENAME", "Personel Adı"}.hidden()})
        column.build(dbgSecilenBand);
    // After the base's toggle: the line double-clicked is the choice.
    dbgSecilenBand.OnCellDblClick += [this] {
        if (SelectOnlyOne && !tmpSecilen.IsEmpty() && tmpSecilen["SEC"].AsBoolean())
            get<TupFlatButton>("BtnTamam").Click();
    };
    header(
        Inline{Edit{edBarkod, "Sipariş Barkod"}.width(20).hint("Sipariş numarası, tire ve satır numarası"), Stretch{}});
}

void TfrmOrderSelection::narrow(const QString& condition) { conditions_ << "(" + condition + ")"; }

void TfrmOrderSelection::DosyaHazirla(int ACTID, int TRANSTYPE, const QDateTime& TRANSDATE) {
    DefToleransOnay = isSwitchOn(TRANSTYPE > 199 ? "YESNO_TOLERANS_203" : "YESNO_TOLERANS_103");
    const QString table = sourceTable(TRANSTYPE);
    // The fields that the company added to the source lines are shown after the others.
    const SourceLineFields userFields = sourceLineFields(TRANSTYPE);
    linesOf(table, (QStringList{openLines} + conditions_).join(" AND "),
            furtherColumns(table, PRoot) + userFields.columns());
    for (const auto& [name, caption] : userFields.fields)
        Column{"USR_" + name, caption}.readOnly().build(dbgSecilenBand);
    tmpSecilen.EmptyTable();
    TfrmUpMiktarSecimClass::DosyaHazirla(ACTID, TRANSTYPE, TRANSDATE);
}

// What the user takes

/// A dye house weighs fabric and counts it in metres: kilograms × 100 × 1000 ÷ (width in cm × grams a square metre).
void TfrmOrderSelection::MiktarIslemleri(int unit) {
    if (OnLoadTmp || unit == 3 || !IsErpTypeIn("B") || !tmpSecilen.has("WIDTH") || !tmpSecilen.has("GRAMS"))
        return TfrmUpMiktarSecimClass::MiktarIslemleri(unit);
    const double width = tmpSecilen["WIDTH"].AsFloat(), grams = tmpSecilen["GRAMS"].AsFloat();
    if (unit == 1) {
        {
            const Override following(OnLoadTmp, true);
            tmpSecilen["SQUANTITY2"] =
                width == 0 || grams == 0 ? 0.0 : tmpSecilen["SQUANTITY"].AsFloat() * 100 * 1000 / (width * grams);
        }
        return TfrmUpMiktarSecimClass::MiktarIslemleri(unit);
    }
    const Override following(OnLoadTmp, true);
    // The metres give the weight and nothing else; the line is taken as one whose weight is typed.
    tmpSecilen["SQUANTITY"] = tmpSecilen["SQUANTITY2"].AsFloat() * width / 100 * grams / 1000;
    tmpSecilen["SEC"] = tmpSecilen["SQUANTITY"].AsFloat() > 0;
}

void TfrmOrderSelection::tmpSecilenBeforePost() {
    const auto refuse = [this] {
        const Override quiet(OnLoadTmp, true);
        tmpSecilen["SQUANTITY"] = 0;
        tmpSecilen["MANUELCLOSE"] = false;
        tmpSecilen["SEC"] = false;
        manuelCloseClicked = false;
        throw Abort();
    };
    if (OnLoadTmp)
        return;
    const double taking = tmpSecilen["SQUANTITY"].AsFloat();
    if (taking > tmpSecilen["QREM"].AsFloat() + 1e-9 && !DefToleransOnay &&
        isSwitchOn("YESNO_SIPARISSECIMMIKTAR_102")) {
        MsgUyar("Karşılanacak Miktar Kalan Miktardan Büyük Olamaz.");
        refuse();
    }
    if (!manuelCloseClicked && taking > 0 && !withinTolerance())
        refuse();
    if (checksDeliveryDates() && PRoot != kind::StockTransfer && tmpSecilen["SEC"].AsBoolean() &&
        isSwitchOn("YESNO_SIPARISSECIMTARIH_" + QString::number(PRoot)) &&
        tmpSecilen["DELIVERYDATE"].AsDateTime() > MasterTransDate &&
        !MsgSor("İleri Tarihli bir sipariş seçtiniz. Sipariş Tarihini Kontrol Ediniz. Eminmisiniz?"))
        refuse();
    manuelCloseClicked = false;
}

bool TfrmOrderSelection::withinTolerance() {
    const Tolerances tolerances{tmpSecilen["TOLERANSRATE"].AsFloat(), tmpSecilen["TOLERANSQTY"].AsFloat(),
                                tmpSecilen["TOLRATENEGATIVE"].AsFloat(), tmpSecilen["TOLQTYNEGATIVE"].AsFloat()};
    const auto closeByHand = [this](bool close) {
        if (tmpSecilen["MANUELCLOSE"].AsBoolean() != close) {
            const Override quiet(OnLoadTmp, true);
            tmpSecilen["MANUELCLOSE"] = close;
        }
    };
    switch (judgeQuantity(tmpSecilen["QUANTITY"].AsFloat(), tmpSecilen["DQUANTITY"].AsFloat(),
                          tmpSecilen["SQUANTITY"].AsFloat(), tolerances, DefToleransOnay)) {
    case ToleranceVerdict::TakesTheRest:
        closeByHand(true);
        return true;
    case ToleranceVerdict::Partial:
        closeByHand(false);
        return true;
    case ToleranceVerdict::WithinBand:
        closeByHand(MsgSor("Tolerans Aralığına girdi\rSipariş Manuel Kapatılsın mı?"));
        return true;
    case ToleranceVerdict::TooMuch:
        closeByHand(false);
        MsgUyar("Girilen miktar Tolerans Değerlerinden büyük!");
        return false;
    }
    return true;
}

/// An unticked line of a ticked line's stock that is due earlier.
bool TfrmOrderSelection::earlierLineLeftOut() {
    const Field &ticked = tmpSecilen["SEC"], &stock = tmpSecilen["STOCKID"], &due = tmpSecilen["DELIVERYDATE"];
    for (int row = 0; row < tmpSecilen.rowCount(); ++row) {
        if (!tmpSecilen.valueAt(row, ticked).toBool())
            continue;
        const int stockId = tmpSecilen.valueAt(row, stock).toInt();
        const QDateTime date = tmpSecilen.valueAt(row, due).toDateTime();
        for (int other = 0; other < tmpSecilen.rowCount() && stockId != 0; ++other) {
            const QDateTime earlier = tmpSecilen.valueAt(other, due).toDateTime();
            if (!tmpSecilen.valueAt(other, ticked).toBool() && tmpSecilen.valueAt(other, stock).toInt() == stockId &&
                earlier.isValid() && earlier < date) {
                MsgUyar(date.toString("dd.MM.yyyy") + "Tarihinden Önce Sipariş Var.");
                return true;
            }
        }
    }
    return false;
}

void TfrmOrderSelection::FormShow() {
    TfrmUpMiktarSecimClass::FormShow();
    if (!SelectOnlyOne)
        return;
    {
        const Override quiet(OnLoadTmp, true);
        for (DataSet& line : tmpSecilen) {
            if (!line["SEC"].AsBoolean())
                continue;
            line.Edit();
            line["SEC"] = false;
            line.Post();
        }
    }
    lstFisId.clear();
    tmpSecilen.First();
    dbgSecilenBand.column("MANUELCLOSE").Editing = false;
    dbgSecilenBand.column("SEC").Hidden = true;
}

void TfrmOrderSelection::FormCloseQuery(bool& canClose) {
    // One line is chosen by the button too: the one in focus; without one there is no choice.
    if (SelectOnlyOne && ModalResult == mrOk) {
        if (tmpSecilen.IsEmpty() || dbgSecilenBand.FocusedRowIndex() < 0)
            ModalResult = mrAbort;
        else if (!tmpSecilen["SEC"].AsBoolean())
            tick();
    }
    if (SelectOnlyOne && ModalResult != mrOk) {
        if (!MsgSor("Herhangi bir seçim yapılmadı. Listeyi kapatmak istiyor musunuz")) {
            canClose = false;
            ModalResult = mrNone;
            return;
        }
    }
    TfrmUpMiktarSecimClass::FormCloseQuery(canClose);
    if (canClose && ModalResult == mrOk && isSwitchOn("YESNO_SIPARISSECIMTARIH_" + QString::number(PRoot)) &&
        earlierLineLeftOut())
        canClose = false;
}

/// An order's number, a hyphen and the number of its line. The numbers of documents have hyphens of their own, so
/// the line's number is what follows the last one.
void TfrmOrderSelection::tickByBarcode() {
    const QString scanned = edBarkod.Text().trimmed();
    const qsizetype hyphen = scanned.lastIndexOf('-');
    bool isNumber = false;
    const int line = hyphen < 0 ? 0 : scanned.mid(hyphen + 1).toInt(&isNumber);
    if (isNumber && tmpSecilen.Locate("RECEIPTNO;ITEMNO", {scanned.left(hyphen), line}))
        tick();
    edBarkod.SelectAll();
}

// Offers

void TfrmTeklifSelect::define() {
    TfrmOrderSelection::define();
    Caption = "Teklif Seçimi";
    linesOf("SALESOFFER", "1 = 0", furtherColumns("SALESOFFER", 0));
    for (const Column& column : {Column{"RECEIPTNO", "Teklif No"}, Column{"DQUANTITY", "İşlem Yapılan Miktar"}})
        column.build(dbgSecilenBand);
}

QString TfrmTeklifSelect::sourceTable(int sourceKind) const {
    return sourceKind == kind::SalesOffer ? "SALESOFFER" : "PURCHOFFER";
}

namespace {
const RegisterForm<TfrmOrderSelection> orders{"TfrmOrderSelection"};
const RegisterForm<TfrmTeklifSelect> offers{"TfrmTeklifSelect"};
} // namespace

} // namespace kavrel
