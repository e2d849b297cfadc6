// Packages made for a customer's open order lines, and the delivery of a job order's packages.
#include "production/packages/package_form.h"

#include "core/data/conditions.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "forms/cards/user_fields.h"
#include "forms/selections/tick_list_form.h"
#include "platform/data/database.h"
#include "platform/data/formats.h"
#include "platform/ui/screen.h"
#include "production/packages/package_ports.h"
#include "production/packages/package_rules.h"

namespace kavrel {
namespace {

/// Each open line of the customer's open orders with what remains of it once delivered and packed. What is packed
/// counts by order and stock, so that two lines of one order with the same stock share it.
const char* openOrderLines = R"(
    SELECT O.COMPANYID, O.CPERIODID, O.RECEIPTID, O.RECEIPTNO, O.TRANSDATE, O.ACTNO, O.ACTNAME, O.ACTID, I.ITEMNO,
        I.STOCKID, I.STOCKNO, I.STOCKNAME, I.GRADENAME, I.STATUS, I.BARCODE, I.QUANTITY AS QUA1, I.QUANTITY2 AS QUA2,
        I.QUANTITY3 AS QUA3, ISNULL(I.DQUANTITY, 0) AS DQUANTIT, P.PPQ,
        ISNULL(I.QUANTITY, 0) - ISNULL(I.DQUANTITY, 0) - P.PPQ AS QUANTITY, CAST(0 AS FLOAT) AS SECQUANTITY
    FROM VE_ORDERS O
    JOIN VE_ORDERSITEM I ON I.COMPANYID = O.COMPANYID AND I.CPERIODID = O.CPERIODID AND I.RECEIPTID = O.RECEIPTID
    CROSS APPLY (SELECT ISNULL(SUM(K.QUANTITY), 0) AS PPQ FROM PPACKAGEITEM K
                 WHERE K.COMPANYID = O.COMPANYID AND K.CPERIODID = O.CPERIODID AND K.ORDERSID = O.RECEIPTID
                     AND K.STOCKID = I.STOCKID) P
    WHERE O.COMPANYID = :QCID AND O.ACTID = :QACTID AND O.STATUS = 2 AND I.STATUS = 2
        AND ISNULL(I.QUANTITY, 0) - ISNULL(I.DQUANTITY, 0) - P.PPQ > 0
    ORDER BY O.TRANSDATE, O.RECEIPTNO, I.ITEMNO)";

/// "Satış Sipariş Paketleri": the order lines to pack and how much of each, also by scanning their barcodes.
class TfrmPSiparisPaketSecim final : public TfrmUpSecimClass {
public:
    void DosyaHazirla(int ACTID, int TRANSTYPE, const QDateTime& TRANSDATE) override {
        qrySecilen.sql(openOrderLines);
        TfrmUpSecimClass::DosyaHazirla(ACTID, TRANSTYPE, TRANSDATE);
        showPackagesOfLine();
    }

protected:
    void define() override {
        Caption = "Satış Sipariş Paketleri";
        WindowSize = {1220, 600};
        candidates({.sql = openOrderLines,
                    .byId = "SELECT * FROM VE_ORDERS WHERE COMPANYID = :COMPANYID AND CPERIODID = :CPERIODID AND "
                            "RECEIPTID = :RECEIPTID"});
        list({{"RECEIPTNO", "Sipariş No"},
              {"TRANSDATE", "Tarih"},
              {"ITEMNO", "Satır"},
              {"STOCKNO", "Stok No"},
              Column{"STOCKNAME", "Stok Adı"}.width(20),
              Column{"QUA1", "Sipariş Mik."}.format("###,##0.###"),
              Column{"DQUANTIT", "Sevk Edilen"}.format("###,##0.###"),
              Column{"PPQ", "Paketlenen"}.format("###,##0.###"),
              Column{"QUANTITY", "Paket Miktar"}.format("###,##0.###"),
              Column{"SECQUANTITY", "Seç.Miktar"}.format("###,##0.###").editable(),
              Column{"BARCODE", "Barkod"}.hidden(),
              Column{"GRADENAME", "Nitelik"}.hidden()});
        header(Edit{edtBarkod, "Barkod Numrası"}.width(24));
        insertAfter(dbgSecilen,
                    Group{"Sevk Edilen Paket Detayları", Grid{qryPackages,
                                                              {{"ITEMNO", "Sıra"},
                                                               Column{"PACKAGENAME", "Paket Adı"}.width(24),
                                                               Column{"STOCKNAME", "Stok Adı"}.width(30),
                                                               Column{"QUANTITY", "Miktar"}.format("###,##0.###"),
                                                               Column{"PPACKAGEID"}.hidden(),
                                                               Column{"STOCKID"}.hidden(),
                                                               Column{"STOCKNO"}.hidden()}}
                                                             .readOnly()
                                                             .height(5)});
        qryPackages.sql("SELECT * FROM VE_ORDERSPACKAGES WHERE COMPANYID = :CI AND CPERIODID = :CPI AND "
                        "RECEIPTID = :ID AND ITEMNO = :ITEMNO ORDER BY ITEMNO");
        edtBarkod.OnKeyDown += [this](Control&, KeyEvent& key) {
            if (key.is("Enter")) {
                key.swallow();
                barcodeScanned();
            }
        };
        tmpSecilen.AfterScroll += [this] { showPackagesOfLine(); };
    }

    void FormCreate() override {
        TfrmUpSecimClass::FormCreate();
        tmpSecilen["SEC"].OnChange += [this] { ticked(); };
        tmpSecilen["SECQUANTITY"].OnChange += [this] { chosen(); };
    }

private:
    TupTextEdit& edtBarkod = add<TupTextEdit>("edtBarkod");
    TupQuery& qryPackages = add<TupQuery>("qryPackages");
    bool settling = false;

    void showPackagesOfLine() {
        if (!tmpSecilen.Active() || !tmpSecilen.has("ITEMNO"))
            return;
        qryPackages.Close();
        qryPackages.open(session().CompanyId, session().CPeriodId, tmpSecilen["RECEIPTID"].AsInteger(),
                         tmpSecilen["ITEMNO"].AsInteger());
    }

    // A tick without a quantity takes what remains; a quantity ticks the line, and none unticks it.
    void ticked() {
        if (settling || OnLoadTmp)
            return;
        const Override settlingNow(settling, true);
        if (tmpSecilen["SEC"].AsBoolean() && tmpSecilen["SECQUANTITY"].AsFloat() <= 0)
            tmpSecilen["SECQUANTITY"] = tmpSecilen["QUANTITY"].AsFloat();
    }

    void chosen() {
        if (settling || OnLoadTmp)
            return;
        const Override settlingNow(settling, true);
        const double quantity =
            production::chosenOrderQuantity(tmpSecilen["SECQUANTITY"].AsFloat(), tmpSecilen["QUANTITY"].AsFloat());
        tmpSecilen["SECQUANTITY"] = quantity;
        tmpSecilen["SEC"] = quantity > 0;
    }

    void barcodeScanned() {
        const QString typed = edtBarkod.Text().trimmed();
        if (typed.isEmpty())
            return;
        int found = -1;
        for (const char* field : {"BARCODE", "STOCKNAME", "STOCKNO", "RECEIPTNO"}) {
            for (int row = 0; row < tmpSecilen.rowCount() && found < 0; ++row) {
                if (tmpSecilen.valueAt(row, tmpSecilen[field])
                        .toString()
                        .trimmed()
                        .compare(typed, Qt::CaseInsensitive) == 0)
                    found = row;
            }
        }
        if (found < 0)
            return void(MsgUyar("Kayıt Bulunamadı"));
        tmpSecilen.moveTo(found);
        tmpSecilen.Edit();
        {
            const Override settlingNow(settling, true);
            tmpSecilen["SECQUANTITY"] =
                production::scannedOrderQuantity(tmpSecilen["SECQUANTITY"].AsFloat(), tmpSecilen["QUANTITY"].AsFloat());
            tmpSecilen["SEC"] = true;
        }
        tmpSecilen.Post();
        edtBarkod.setEditValue(QString());
        edtBarkod.SetFocus();
    }
};

const RegisterForm<TfrmPSiparisPaketSecim> orderLinePicker{"TfrmPSiparisPaketSecim"};

} // namespace

void TfrmPPackage::btnSatisSiparisClick() {
    if (qryMaster.State() != dsInsert)
        return;
    const int type = qryMaster["STOCKPACKAGEID"].AsInteger();
    if (qryMaster["ACTID"].AsInteger() == 0 || type == 0)
        return void(MsgUyar("Müşteri adı veya paket tipi seçilmemiş!"));
    const Owned<TfrmPSiparisPaketSecim> form = makeForm<TfrmPSiparisPaketSecim>(this);
    TfrmPSiparisPaketSecim& picker = *form;
    picker.DosyaHazirla(qryMaster["ACTID"].AsInteger(), 0, qryMaster["TRANSDATE"].AsDateTime());
    if (picker.ShowModal() != mrOk || picker.tmpSecilen.IsEmpty())
        return;
    DataSet& chosen = picker.tmpSecilen;
    if (!MsgSor(formatNumber(chosen["SECQUANTITY"].AsFloat(), "###,##0.###") + "\r" + "adet paket oluşturulacak" +
                "\r" + "Eminmisiniz?"))
        return;
    tmpDetail.CheckBrowseMode();
    for (const auto& row : chosen.rows()) {
        if (row["SECQUANTITY"].AsFloat() <= 0)
            continue;
        tmpDetail.Append();
        tmpDetail["STOCKID"] = row["STOCKID"].AsInteger();
        tmpDetail["QUANTITY"] = row["SECQUANTITY"].AsFloat();
        tmpDetail["ORDERSID"] = row["RECEIPTID"].AsInteger();
        tmpDetail["ORDERSITEMNO"] = row["ITEMNO"].AsInteger();
        tmpDetail.Post();
    }
    chosen.Last();
    qryMaster["ORDERSID"] = chosen["RECEIPTID"].AsInteger();
    qryMaster["ORDERSPITEMNO"] = chosen["ITEMNO"].AsInteger();
    salesOrderMode_ = true;
    OnKayitKopyalaOzel = true; // from now on a pasted package is not multiplied
    btnKaydetClick();
    BTNDuzeltClick();
}

// Delivering a job order's packages

bool TfrmPPackage::CreateDeliveryForJobOrder(int jobOrder) {
    const auto packages = db().select(R"(
        SELECT P.PPACKAGENO, P.ACTID, P.DEPOTIDENTRY
        FROM VE_PPACKAGE P
        JOIN PPACKAGEITEM I ON I.COMPANYID = P.COMPANYID AND I.CPERIODID = P.CPERIODID AND I.PPACKAGEID = P.PPACKAGEID
        WHERE P.COMPANYID = :CI AND P.CPERIODID = :CPI AND P.STATUS = 2 AND I.PJOBORDERID = :ORDER)",
                                      session().CompanyId, session().CPeriodId, jobOrder);
    if (packages.rows.empty())
        return false;
    PackagesToDeliver delivery{.actId = packages.rows[0][1].toInt(), .exitDepotId = packages.rows[0][2].toInt()};
    for (const Values& row : packages.rows)
        delivery.packageNos << row[0].toString();
    delivery.printChoice = db().scalar(R"(
        SELECT TOP 1 D.DESCRIPTION2 FROM GLBSPECDEF D JOIN ACT A ON A.COMPANYID = D.COMPANYID
        WHERE D.COMPANYID = :CI AND A.ACTID = :ACT AND D.ROOT = 'VE_ACT' AND D.ROOTFIELD = 'SPECCODE3'
            AND D.CODE = A.SPECCODE3)",
                                       session().CompanyId, delivery.actId)
                               .toString()
                               .trimmed();
    // The report that the customer's code chooses prints under the packaging form's own rules of the user; one that
    // refuses leaves the saved delivery unprinted.
    delivery.mayPrintChoice = [this] {
        try {
            return userFields().allows(UserEvent::BeforePrint);
        } catch (const Abort&) {
            return false;
        } catch (const Error& refusal) {
            MsgUyar(refusal.message());
            return false;
        }
    };
    const QString number = packageDeliveries->deliverPackages(*this, delivery);
    MsgUyar("Paketlerin " + number + " nolu sevkiyat fişi oluşturuldu.");
    return true;
}

void TfrmPPackage::btnSevkiyatClick() {
    if (qryMaster.editing())
        btnKaydetClick();
    if (!isDetailPageShown())
        DetayKayitAc();
    if (tmpDetail.IsEmpty())
        return;
    const int jobOrder = tmpDetail["PJOBORDERID"].AsInteger();
    if (!AskYesNo(tmpDetail["PJOBORDERNO"].AsString() +
                  " nolu İş emrine ait Aktif paketlerin sevkiyatı oluşturulacak!" + "\r" +
                  "Devam etmek istiyormusunuz?"))
        return;
    try {
        if (CreateDeliveryForJobOrder(jobOrder)) {
            qryMasterReOpen(masterKey().AsInteger());
            qryMasterListReOpen(masterKey().value());
        } else {
            MsgUyar("Sevkiyat Oluşturmada Hata Oluştu.");
        }
    } catch (const Abort&) {
        throw;
    } catch (const Error& error) {
        MsgUyar("Sevkiyat Oluşturmada Hata Oluştu." + error.message(), mtError);
        return;
    }
    madePackage_ = false;
    lastJobOrder_ = 0;
}

} // namespace kavrel
