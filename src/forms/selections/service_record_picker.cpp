#include "forms/selections/tick_list_form.h"

namespace kavrel {

/// The open service records of an account, or of a contact that has none.
class TfrmRootSelect final : public TfrmUpSecimClass {
    void define() override {
        Caption = "Arıza Seçimi";
        RootId = "ROOTID";
        candidates(
            {.sql = R"(
            SELECT T.* FROM VE_DORVSERVICE T
            WHERE T.COMPANYID = :QCID AND (T.ACTID = :QACTID OR (T.ACTID = 0 AND T.CRMCONTACTSID = :QACTID))
              AND T.STATUS <> 3)",
             .byId =
                 "SELECT T.* FROM VE_DORVSERVICE T WHERE T.COMPANYID = :COMPANYID AND T.DORVSERVICEID = :DORVSERVICEID",
             .key = "DORVSERVICEID",
             .number = "DORVSERVICENO"});
        list({{"DORVSERVICEID", "Ref. No"},
              {"DORVSERVICENO", "Arıza No"},
              {"TRANSDATE", "Tarih"},
              {"ACTNAME", "Cari Adı"},
              {"CRMCONTACTSFULLNAME", "Müşteri Adı Soyadı"},
              {"DESCRIPTION", "Açıklama"},
              {"DEFECTPRICE", "Arıza Bedeli"}});
        dbgSecilenBand.MultiSelect = true;
    }
};

const RegisterForm<TfrmRootSelect> serviceRecordPicker{"TfrmRootSelect"};

} // namespace kavrel
