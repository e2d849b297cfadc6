// What the cheque slips take from: the company's cheque books, and the drawers of customers' cheques.
#include "forms/lists/list_form.h"
#include "stock/cards/card_class.h"

namespace kavrel {
namespace {

/// A book of the company's own cheques, on one of its bank accounts.
class TfrmCekDefteri final : public TfrmCardClass {
    void define() override {
        Caption = "Firma Çek Defteri Tanımları";
        card({.table = "VE_CSBOOK",
              .key = "CSBOOKID",
              .noun = "Çek Defter",
              .number = "CSBOOKNO",
              .name = "CSBOOKNAME",
              .type = "CSBOOKKIND"});
        get<Control>("EDTNO").Caption = qryMaster["CSBOOKNO"].DisplayLabel = "Çek Defter Baş. No";
        group("Banka Bilgileri", Lookup{"BANKNO", "Banka No"}.required(), Lookup{"BANKNAME", "Banka Adı"},
              Edit{"BANKBRANCH", "Banka Şube"}, Edit{"BANKCITY", "Banka Şehir"}, Edit{"BANKBILLNO", "Banka Hesap No"},
              Edit{"BANKCHEQUENO", "Banka Çek No"});
        group(codesGroup, Choice{"TRANSCODE", "Hareket Kodu"});
        qryMaster["DESCRIPTION"].Required = true;
        list({{"BANKNO", "Banka No"}, Column{"BANKNAME", "Banka Adı"}.width(24), {"BANKCHEQUENO", "Banka Çek No"}});
    }
};

/// The names that customers' cheques are drawn by; a blacklisted one is questioned at the cheque's entry.
class TfrmKesideci final : public TfrmUpListForm {
    void define() override {
        Caption = "Keşideci Tanımları";
        master({.table = "VE_CSKESIDE", .key = "KESIDECI", .order = "KESIDECI"});
        list({Column{"KESIDECI", "Keşideci"}.required().width(40),
              Column{"DESCRIPTION", "Açıklama"}.width(40),
              {"BLACKLIST", "Kara Liste"}});
    }
};

const RegisterForm<TfrmCekDefteri> chequeBooks{"TfrmCekDefteri"};
const RegisterForm<TfrmKesideci> drawers{"TfrmKesideci"};

} // namespace
} // namespace kavrel
