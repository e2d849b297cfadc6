#include "documents/invoices/invoice_pickers.h"

#include "core/data/conditions.h"
#include "core/messages/dialogs.h"
#include "core/session/system_parameters.h"
#include "platform/ui/screen.h"

namespace kavrel {

void TfrmFaturaSelect::define() {
    Caption = "Fatura Seçim";
    linesOf("INVOICE", "ISNULL(I.STATUS, 0) IN (0, 2) AND ISNULL(T.STATUS, 0) IN (0, 2)");
    TfrmUpMiktarSecimClass::define();
    for (const Column& column :
         {Column{"RECEIPTNO", "Fatura No"}, Column{"DQUANTITY", "İade Edilen Miktar"},
          Column{"SQUANTITY", "İade Edilecek Miktar", Footer::Sum}, Column{"DEPOTID", "İade Depo"}.choice().width(12)})
        column.build(dbgSecilenBand);
}

void TfrmFaturaSelect::tmpSecilenSQUANTITYChange() {
    if (tmpSecilen["SQUANTITY"].AsFloat() > tmpSecilen["QREM"].AsFloat() && isSwitchOn("YESNO_SATISFATIADEKONT")) {
        MsgUyar("Satış miktarından fazlasını iade alamazsınız!");
        tmpSecilen["SQUANTITY"] = tmpSecilen["QREM"];
    }
}

void TfrmFaturaSec::define() {
    Caption = "Fatura Seçimi";
    candidates({.sql = "SELECT T.* FROM VE_INVOICE T WHERE 0 = 1",
                .byId = "SELECT * FROM VE_INVOICE WHERE COMPANYID = :COMPANYID AND CPERIODID = :CPERIODID"
                        " AND RECEIPTID = :RECEIPTID"});
    list({Column{"RECEIPTID", "Fatura Ref."}.hidden(),
          {"RECEIPTNO", "Fatura No"},
          {"TRANSDATE", "Tarih"},
          {"ACTNAME", "Cari Adı"},
          {"DOCUMENTNO", "Evrak No"},
          {"TOTAL", "Toplam"},
          Column{"DUEDAY", "Vade Gün"}.hidden(),
          Column{"CURRCODE", "Döviz"}.hidden(),
          Column{"CURRDATE", "Döviz Tarihi"}.hidden(),
          Column{"CURREXC", "Döviz Kuru"}.hidden(),
          Column{"CURRTOTAL", "Döviz Tutar"}.hidden(),
          Column{"DISCOUNT1", "İnd.% 1"}.hidden(),
          Column{"DISCOUNTTOTAL1", "İnd. Tutar 1"}.hidden(),
          Column{"DISCOUNT2", "İnd.%2"}.hidden(),
          Column{"DISCOUNTTOTAL2", "İnd. Tutar 2"}.hidden()});
    dbgSecilenBand.MultiSelect = true;
    tmpFiltre.Tag = ManagedByScreen;
    tmpFiltre.Open();
    tmpFiltre.Append();
    header(Inline{Edit{edtNumber, "Fatura No"}.width(20), Lookup{"ACTNAME", "Cari Adı"}.on(tmpFiltre),
                  Button{"btnBul", "Bul", [this] { btnBulClick(); }}.icon("search")});
}

void TfrmFaturaSec::btnBulClick() {
    qrySecilen.sql("SELECT * FROM VE_INVOICE T WHERE " + AliasCompanyPeriodCond("T") + R"(
        AND TRANSTYPE = :KIND AND RECEIPTNO LIKE :NUMBER AND :ACCOUNT IN (0, ACTID)
        AND NOT EXISTS (SELECT 1 FROM DOCUMENTTYPE D
                        WHERE D.COMPANYID = T.COMPANYID AND D.DOCUMENTTYPEID = T.RECEIPTTYPE AND D.NOTINVOICE = 1)
        ORDER BY TRANSDATE)");
    qrySecilen.setParams({FaturaTag, likePrefix(edtNumber.Text()), tmpFiltre["ACTID"].AsInteger()});
    DosyaHazirla(0, FaturaTag);
}

namespace {
const RegisterForm<TfrmFaturaSelect> linePicker{"TfrmFaturaSelect"};
const RegisterForm<TfrmFaturaSec> finder{"TfrmFaturaSec"};
} // namespace

} // namespace kavrel
