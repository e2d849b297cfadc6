#include "core/lookups/definitions.h"
#include "forms/lists/list_form.h"

namespace kavrel {

/// The kinds of document, and the tables that hold them.
class TfrmRootTanim final : public TfrmUpListForm {
    void define() override {
        Caption = "Root Tanım";
        master({.table = "TRANSROOT", .order = "ROOT"});
        qryMaster["ROOT"].Tag = qryMaster["GROUPCODE"].Tag = TagNoLookup;
        list({Column{"ROOT", "Root"}.required().tag(TagNoLookup),
              {"DESCRIPTION", "Açıklama"},
              {"MASTERTABLE", "Master Table"},
              {"MASTERIDFIELD", "Master Field"},
              {"GROUPCODE", "Grup Kodu"},
              {"MASTERDES", "Master Açıklama"},
              {"DETAILDES", "Detay Açıklama"},
              {"LANGDESC", "İngilizce Açıklama"}});
    }
};

const RegisterForm<TfrmRootTanim> documentRoots{"TfrmRootTanim"};

} // namespace kavrel
