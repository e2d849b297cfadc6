// The lists that CRM contacts are classified by, and the captions of the contact card's reserved fields.
#include "core/data/keys.h"
#include "forms/definitions/definition_form.h"

namespace kavrel {
namespace {

class TfrmCRMTanimlar final : public TfrmupSablonTanim {
    void define() override {
        Caption = "CRM Tanımlar";
        section("Müşteri");
        definition({.key = "Master", .caption = {}, .heading = "Tip"},
                   {Column{"DESCRIPTION", "Açıklama"}.required().width(40)});
        entry("Master__CRMPSECTOR", "Sektörler");
        entry("Master__CRMPOCCUPATION", "Meslekler");
        entry("Master__CRMPREVENUE", "Gelir Aralıkları");
        entry("Master__CRMPIMPDATE", "Önemli Tarihler");
        section("Etkinlikler");
        entry("Master__CRMPCLASSIFICATION", "Etkinlik Sınıfları");
        section({});
        TupQuery& captions = definition({.key = "ETIKETLER",
                                         .caption = "Ayrılmış Alanlar",
                                         .table = "CRMFRMOBJECTS",
                                         .where = "FORMNAME = 'CRMCONTACTS' AND OBJTYPE = 1",
                                         .order = "ITEMNO",
                                         .heading = "Kullanıcı Tanımlı Etiketler"},
                                        {Column{"OBJORJVALUE", "Orjinal Etiket"}.readOnly().width(30),
                                         Column{"OBJVALUE", "Görünecek Etiket"}.width(30)});
        // The captions come with the database: they are renamed, never added or removed.
        captions.BeforeInsert += [] { throw Abort(); };
        captions.BeforeDelete += [] { throw Abort(); };
    }

    void qryMasterBeforePost(TupQuery& query) override {
        TfrmupSablonTanim::qryMasterBeforePost(query);
        if (query.Name == "qryMaster" && !MasterTblName.isEmpty() && query["REFID"].AsInteger() == 0)
            query["REFID"] = GetMaxId(MasterTblName, "REFID");
    }
};

const RegisterForm<TfrmCRMTanimlar> registration{"TfrmCRMTanimlar"};

} // namespace
} // namespace kavrel
