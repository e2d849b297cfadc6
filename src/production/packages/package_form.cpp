// The packaging form: a package's header and lines, its numbering, its saving with the stock movements that follow
// from it, and its editing and deleting.
#include "production/packages/package_form.h"

#include "core/data/conditions.h"
#include "core/data/number_series.h"
#include "core/data/queries.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/saving/document_draft.h"
#include "documents/saving/document_save.h"
#include "documents/saving/document_withdraw.h"
#include "forms/library/card_facts.h"
#include "platform/data/database.h"
#include "platform/ui/screen.h"
#include "production/packages/package_ports.h"
#include "production/packages/package_rules.h"
#include "production/packages/package_saving.h"
#include "production/packages/package_stock.h"

namespace kavrel {

using namespace production;

namespace {

/// The lines with the numbers of their job order, production receipt and subcontract job order, and the units of
/// their stock.
const char* linesOfPackage = R"(
    SELECT I.*,
        (SELECT J.RECEIPTNO FROM PJOBORDERPROT J WHERE J.COMPANYID = I.COMPANYID AND J.RECEIPTID = I.PJOBORDERID)
            AS PJOBORDERNO,
        (SELECT R.RECEIPTNO FROM PRECEIPTOT R WHERE R.COMPANYID = I.COMPANYID AND R.RECEIPTID = I.PJOBENTRYID)
            AS PJOBENTRYNO,
        (SELECT E.RECEIPTNO FROM PJOBORDERPROTE E WHERE E.COMPANYID = I.COMPANYID AND E.RECEIPTID = I.PJOBORDERIDE)
            AS PJOBORDERNOE,
        (SELECT O.RECEIPTNO FROM ORDERS O WHERE O.COMPANYID = I.COMPANYID AND O.RECEIPTID = I.ORDERSID) AS ORDERSNO,
        (SELECT S.UNITID FROM STOCK S WHERE S.COMPANYID = I.COMPANYID AND S.STOCKID = I.STOCKID) AS UNITID,
        CAST(NULL AS NVARCHAR(20)) AS UNITNAME, CAST(NULL AS NVARCHAR(20)) AS UNIT2NAME,
        CAST(NULL AS NVARCHAR(20)) AS UNIT3NAME
    FROM VE_PPACKAGEITEM I
    WHERE I.COMPANYID = :COMPANYID AND I.CPERIODID = :CPERIODID AND I.PPACKAGEID = :PPACKAGEID
    ORDER BY I.ITEMNO)";

const char* deliveriesOfPackage = R"(
    SELECT D.PDELIVERYNO, D.TRANSDATE, D.ACTNO, D.ACTNAME, 8091 AS ROOT, D.PDELIVERYID AS ROOTID
    FROM PDELIVERYPACK P
    JOIN VE_PDELIVERY D ON D.COMPANYID = P.COMPANYID AND D.CPERIODID = P.CPERIODID AND D.PDELIVERYID = P.PDELIVERYID
    WHERE P.COMPANYID = :COMPANYID AND P.PPACKAGEID = :PPACKAGEID)";

/// The system switch of that name, read by its place among the parameters of the company and period.
bool switchAt(int group, int id) {
    return db().scalar("SELECT PARAMVALUE FROM UPSYSPARAM WHERE " + CompanyCond() +
                           " AND CPERIODID = :CPI AND GROUPID = :GROUP AND UPSYSPARAMID = :ID",
                       session().CPeriodId, group, id)
               .toString()
               .trimmed() == "20";
}

} // namespace

void TfrmPPackage::define() {
    qryDetail.sql(linesOfPackage);
    master({.table = "VE_PPACKAGE", .key = "PPACKAGEID", .lines = "VE_PPACKAGEITEM"});
    Caption = "Üretim Paketleme İşlemleri";
    MasterNoField = "PPACKAGENO";
    list({{"PPACKAGENO", "Paket No"},
          {"TRANSDATE", "Tarih"},
          {"ACTNO", "Müşteri No"},
          Column{"ACTNAME", "Müşteri Adı"}.width(30),
          Column{"STATUS", "Durum"}.choice(),
          {"PRINTCOUNT", "Yazdırma Sayısı"},
          Column{"DEPOTNAMEENTRY", "Giriş Depo"}.hidden(),
          Column{"DEPOTNAMEEXIT", "Çıkış Depo"}.hidden(),
          Column{"TARE", "Dara"}.hidden(),
          Column{"WEIGHT", "Ağırlık"}.hidden(),
          Column{"PORDERSNO", "Ürt.Sip.No"}.hidden(),
          Column{"DESCRIPTION", "Açıklama"}.hidden()});
    byReceipt_ = isSwitchOn("YESNO_PACKPRECEIPT");
    transfers_ = isSwitchOn("YESNO_PPACKAGESTTRANS");
    ungradedOnly_ = switchAt(2000, 25);
    declareLookup(tmpDetail, "STOCKID", {"STOCKNO", "STOCKNAME", "STOCKTYPE", "UNITID"});
    declareLookup(tmpDetail, "GRADEID", {"GRADENAME"});
    declareLookup(tmpDetail, "STOCKLOTSID", {"LOTNO", "BATCHNO"});
    declareLookup(tmpDetail, "PJOBORDERID", {{"PJOBORDERNO", "RECEIPTNO"}}, "PJOBORDERIDO");
    declareLookup(tmpDetail, "PJOBENTRYID", {{"PJOBENTRYNO", "RECEIPTNO"}}, "PPACKAGEJR");
    declareLookup(tmpDetail, "PJOBORDERIDE", {{"PJOBORDERNOE", "RECEIPTNO"}}, "PJOBORDERIDOE");
    declareLookup(tmpDetail, "DELIVERYID", {{"DELIVERYNO", "RECEIPTNO"}}, "DELIVERYIDPURC");
    declareLookup(tmpDetail, "ORDERSID", {{"ORDERSNO", "RECEIPTNO"}}, "SATISSIPARIS");
    declareLookup(tmpDetail, "PPACKAGEIDSOURCE", {{"SOURCEPPACKAGENO", "PPACKAGENO"}}, "PPACKAGEID");
    declareLookup(tmpDetail, "STOCKSERIESID", {"SERIESNO"});
    if (ungradedOnly_) {
        for (const char* field : {"STOCKLOTSID", "LOTNO"})
            tmpDetail[field].Origin = "GRADEID = 0";
    }
    if (!byReceipt_) {
        for (const char* field : {"PJOBENTRYID", "PJOBENTRYNO"})
            tmpDetail[field].Origin = "PJOBORDERID = :PJOBORDERID";
    }
    for (const char* field : {"PPACKAGEIDSOURCE", "SOURCEPPACKAGENO"})
        tmpDetail[field].Origin = "STATUS = 2";

    declareLookup(qryMaster, "DEPOTIDENTRY", {}, "DEPOTID");
    declareLookup(qryMaster, "DEPOTIDEXIT", {}, "DEPOTID");
    group("Paket", Edit{"PPACKAGENO", "Paket No"}, DateEdit{"TRANSDATE", "Tarih"},
          Lookup{"ACTNO", "Müşteri No"}.named("edtACTNO"), Lookup{"ACTNAME", "Müşteri Adı"}.width(30),
          Choice{"STATUS", "Durum"}.readOnly());
    group("Depo ve Tipler", Choice{"DEPOTIDENTRY", "Giriş Depo"}.named("edtDEPOTIDENTRY"),
          Choice{"DEPOTIDEXIT", "Çıkış Depo"}.named("edtDEPOTIDEXIT"), Choice{"LABELID", "Etiket Tipi"},
          Choice{"STOCKPACKAGEID", "Paket Tipi"}, Lookup{"PORDERSNO", "Ürt.Sip.No"},
          Choice{"EMPLOYEEID", "Personel No"});
    scalePanel();
    page("Sevkiyat Bilgileri", Memo{"DESCRIPTION", "Açıklama"}.height(3),
         Grid{qryBagliEvraklar.detailOf(qryMaster).sql(deliveriesOfPackage),
              {{"PDELIVERYNO", "Sevkiyat No"},
               {"TRANSDATE", "Tarih"},
               {"ACTNO", "Müşteri No"},
               Column{"ACTNAME", "Müşteri Adı"}.width(30)}}
             .readOnly());
    page("Notlar", Memo{"NOTES", "Notlar"}.height(8));
    toolbar(Button{BTNBarkod, "Etiket", [this] { BTNBarkodClick(); }}.icon("barcode").hint("Barkod Giriş"));
    toolbar(
        Button{btnFastPackage, "Hızlı", [this] { btnFastPackageClick(); }}.icon("copy").hint("Hızlı Paket Oluştur"));
    toolbar(Button{btnSatisSiparis, "Sipariş", [this] { btnSatisSiparisClick(); }}.icon("cart").hint(
        "Satış Siparişinden Paket Oluştur"));
    toolbar(Button{btnSevkiyat, "Sevkiyat", [this] { btnSevkiyatClick(); }}.icon("truck").hint("Sevkiyat"));
    toolbar(Button{btnTopluYazdir, "Toplu", [this] { btnTopluYazdirClick(); }}
                .icon("print")
                .hint("Toplu Yazdır")
                .tag(100005));
    lines({Column{"ITEMNO", "Sıra No"}.readOnly().width(8), Column{"STOCKNO", "Stok No"}.lookup(),
           Column{"STOCKNAME", "Stok Adı"}.lookup().width(30), Column{"GRADENAME", "Nitelik"}.lookup(),
           Column{"QUANTITY", "Miktar", Footer::Sum}.format("###,##0.#######"),
           Column{"PJOBORDERNO", "İşemri No"}.lookup(),
           // Chosen from the list of receipts in receipt mode; otherwise the lot brings its receipt.
           byReceipt_ ? Column{"PJOBENTRYID", "Üretim Fiş No"}.choice()
                      : Column{"PJOBENTRYNO", "Üretim Fiş No"}.readOnly(),
           Column{"LOTNO", "Lotno"}.lookup(), Column{"BATCHNO", "Ana Parti No"}.readOnly(),
           Column{"PJOBORDERIDE", "Fason İşemri No"}.choice(), Column{"DELIVERYID", "İrsaliye No"}.choice(),
           Column{"ORDERSITEMNO", "Sipariş Satırı"}.readOnly(), Column{"QUANTITY2", "Miktar 2"}.hidden(),
           Column{"QUANTITY3", "Miktar 3"}.hidden(), Column{"UNITNAME", "Birim"}.hidden(),
           Column{"UNIT2NAME", "Birim 2"}.hidden(), Column{"UNIT3NAME", "Birim 3"}.hidden(),
           Column{"ORDERSNO", "Sipariş No"}.hidden(), Column{"SOURCEPPACKAGENO", "Kaynak Paket No"}.hidden(),
           Column{"SERIESNO", "Stok Seri No"}.hidden(), Column{"DQUANTITY", "Sevk Edilen Mik."}.hidden(),
           Column{"DESCRIPTION1", "Açıklama"}.hidden()});
    pmIslemler.item("miIsemrineGit", "İşemrine Git", [this] {
        if (tmpDetail["PJOBORDERID"].AsInteger() > 0)
            openSource("frmPJobOrderO_8022", "PJOBORDERPROT", tmpDetail["PJOBORDERID"].AsInteger());
        else
            openSource("frmPJobOrderOE_8024", "PJOBORDERPROTE", tmpDetail["PJOBORDERIDE"].AsInteger());
    });
    pmIslemler.item("miUretimKaydinaGit", "Üretim Kaydına Git",
                    [this] { openSource("frmPReceiptO_8023", "PRECEIPTOT", tmpDetail["PJOBENTRYID"].AsInteger()); });
}

void TfrmPPackage::FormCreate() {
    DraftedSlip::FormCreate();

    qryMaster["ACTID"].OnChange += [this] { restrictOrders(); };
    qryMaster["PORDERSID"].OnChange += [this] { productionOrderChanged(); };
    wireLineEntry();
    wirePrinting();
    wireScale();
}

void TfrmPPackage::FormShow() {
    DraftedSlip::FormShow();
    qryBagliEvraklar.Open();
    openScale();
}

void TfrmPPackage::FormClose(TCloseAction& action) {
    closeScale();
    DraftedSlip::FormClose(action);
}

void TfrmPPackage::SetButtons() {
    DraftedSlip::SetButtons();
    BTNBarkod.Enabled = btnFastPackage.Enabled = !qryMaster.editing();
    // Without the quick package selection of the deliveries nothing can be chosen to print.
    btnTopluYazdir.Enabled = !qryMaster.editing() && bool(packageChooser);
    btnSatisSiparis.Enabled = qryMaster.State() == dsInsert;
    // A delivery is made by the delivery slip, which this program may lack.
    btnSevkiyat.Enabled = bool(packageDeliveries);
}

void TfrmPPackage::restrictOrders() {
    const QString condition = "(ACTID=" + QString::number(qryMaster["ACTID"].AsInteger()) + ")";
    for (const char* field : {"ORDERSID", "ORDERSNO"})
        tmpDetail[field].Origin = condition;
}

void TfrmPPackage::openSource(const QString& formName, const QString& table, int id) {
    if (tmpDetail.IsEmpty() || id <= 0 || !TableHasRecord(table, CompanyCond() + " AND RECEIPTID = :ID", {id}))
        return;
    keepUntilClosed(OpenCardFormByKey(this, formName, "RECEIPTID", true, id)).showAsChild();
}

void TfrmPPackage::productionOrderChanged() {
    if (OnLoadTmp || !qryMaster.editing())
        return;
    const int customer = db().scalar("SELECT ACTID FROM PORDERS WHERE " + CompanyCond() + " AND PORDERSID = :ID",
                                     qryMaster["PORDERSID"].AsInteger())
                             .toInt();
    if (customer >= 1)
        qryMaster["ACTID"] = customer;
}

// The record

void TfrmPPackage::BTNYeniClick() {
    // Consecutive packages keep their customer, warehouses, label and package type.
    std::vector<std::pair<QString, Value>> kept;
    for (const char* name : {"DEPOTIDENTRY", "DEPOTIDEXIT", "LABELID", "ACTID", "STOCKPACKAGEID"})
        kept.emplace_back(name, qryMaster.Active() && !qryMaster.IsEmpty() ? qryMaster[name].value() : Value());
    DraftedSlip::BTNYeniClick();
    if (qryMaster.State() != dsInsert)
        return;
    qryMaster["TRANSDATE"] = ServerDate();
    for (const auto& [name, value] : kept) {
        if (!value.isNull())
            qryMaster[name] = value;
    }
    restrictOrders();
}

void TfrmPPackage::refuseWhenShipped(const QString& what) {
    // A delivery saved elsewhere may have closed it since it was read.
    const int status = db().scalar("SELECT STATUS FROM PPACKAGE WHERE " + CompanyCond() + " AND PPACKAGEID = :ID",
                                   masterKey().AsInteger())
                           .toInt();
    if (status == PackageClosed)
        MessageAbort("Bu Paket Sevk Edilmiş. " + what);
}

void TfrmPPackage::BTNDuzeltClick() {
    if (qryMaster.Active() && !qryMaster.IsEmpty()) {
        refuseWhenShipped("Değiştiremezsiniz");
        if (isOnShelves(masterKey().AsInteger()) &&
            !MsgSor("Raf'a yerleştirilmiş satırlar var\rDevam ederseniz raf yerleştirmeleri silinecek!"))
            throw Abort();
    }
    DraftedSlip::BTNDuzeltClick();
    restrictOrders();
}

bool TfrmPPackage::mayDelete() {
    refuseWhenShipped("Silemezsiniz");
    return DraftedSlip::mayDelete();
}

// In the delete's transaction, once the user has confirmed it: the package goes by the withdraw of documents, which
// takes back what it did beside its rows by its kind's rules, or nothing goes.
void TfrmPPackage::deleteRecord() {
    try {
        withdrawDocument({.kind = PackageKind,
                          .id = masterKey().AsInteger(),
                          .table = "PPACKAGE",
                          .formCode = Tag,
                          .deleteProcedure = deleteProcedure()});
    } catch (const SaveRefused& refusal) {
        throw Error(refusal.message());
    }
    recordWithdrawn();
}

// Saving

void TfrmPPackage::prepareSave() {
    deliveredBeforeSave_ = false;
    if (qryMaster.State() == dsInsert)
        offerDeliveryOfPreviousJobOrder();
    if (qryMaster.State() == dsInsert) {
        if (qryMaster["PPACKAGENO"].AsString().trimmed().isEmpty())
            numberPackage();
        madePackage_ = true;
        lastJobOrder_ = tmpDetail.IsEmpty() ? 0 : tmpDetail["PJOBORDERID"].AsInteger();
    }
    if (transfers_)
        checkWarehouses();
    checkContent();
    DraftedSlip::prepareSave();
}

/// A packer who starts on another job order may ship the packages of the one before.
void TfrmPPackage::offerDeliveryOfPreviousJobOrder() {
    const int jobOrder = tmpDetail.IsEmpty() ? 0 : tmpDetail["PJOBORDERID"].AsInteger();
    if (!madePackage_ || lastJobOrder_ == 0 || jobOrder == lastJobOrder_ || !packageDeliveries)
        return;
    const int previous = std::exchange(lastJobOrder_, 0);
    if (!MsgSor(
            "Bir öncekinden farklı bir işemri paketlenmeye başlanıyor\rÖnceki paketlemenin Sevk İşlemi yapılsınmı?"))
        return;
    // A delivery that fails has said why, or is told here; the new package is saved all the same.
    try {
        deliveredBeforeSave_ = CreateDeliveryForJobOrder(previous);
    } catch (const Abort&) {
    } catch (const Error& error) {
        MsgUyar("Sevkiyat Oluşturmada Hata Oluştu." + error.message(), mtError);
    }
}

void TfrmPPackage::numberPackage() {
    QString number;
    if (isSwitchOn("YESNO_PACKNOAUTOINC")) {
        number = GetKartLastNo("VE_PPACKAGE", "PPACKAGENO");
        if (number.trimmed().isEmpty())
            number = "00000001";
    } else {
        number = GetKartLastNoTarih("VE_PPACKAGE", "PPACKAGENO", qryMaster["TRANSDATE"].AsDate());
    }
    qryMaster["PPACKAGENO"] = number;
}

void TfrmPPackage::checkWarehouses() {
    if (qryMaster["DEPOTIDENTRY"].AsInteger() == 0) {
        get<Control>("edtDEPOTIDENTRY").SetFocus();
        MessageAbort("Giriş Depo Yazınız");
    }
    if (qryMaster["DEPOTIDEXIT"].AsInteger() == 0) {
        get<Control>("edtDEPOTIDEXIT").SetFocus();
        MessageAbort("Çıkış Depo Yazınız");
    }
}

void TfrmPPackage::checkContent() {
    const int type = qryMaster["STOCKPACKAGEID"].AsInteger();
    if (type <= 0)
        return;
    const auto contents =
        db().select("SELECT STOCKID, ISNULL(GRADEID, 0), STOCKNO, ISNULL(GRADENAME, ''), ISNULL(QUANTITY, 0) "
                    "FROM VE_STOCKPACKAGESTOCK WHERE " +
                        CompanyCond() + " AND STOCKPACKAGEID = :TYPE AND PACKAGESTOCK = 1 ORDER BY STOCKID, GRADEID",
                    type);
    std::vector<ExpectedContent> expected;
    for (const Values& row : contents.rows)
        expected.push_back({row[0].toInt(), row[1].toInt(), row[2].toString(), row[3].toString(), row[4].toDouble()});
    std::vector<PackedLine> packed;
    for (const auto& line : tmpDetail.rows())
        packed.push_back({line["STOCKID"].AsInteger(), line["GRADEID"].AsInteger(), line["QUANTITY"].AsFloat()});
    if (const auto refusal = contentRefusal(expected, packed))
        MessageAbort(*refusal);
}

int TfrmPPackage::draftKind() const { return PackageKind; }

DocumentDraft TfrmPPackage::draft() {
    DocumentDraft document = DraftedSlip::draft();
    draftAsPackage(document);
    document.rows.push_back({.table = "PPACKAGEORDERS",
                             .rows = Record::allOf(tmpPackOrders),
                             .byColumn = "PPACKAGEID",
                             .name = "qryPackOrders"});
    return document;
}

const RegisterForm<TfrmPPackage> packaging{"TfrmPPackage"};

} // namespace kavrel
