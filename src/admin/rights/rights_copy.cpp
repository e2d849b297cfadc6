#include "admin/rights/rights_copy.h"

#include "admin/rights/stored_rights.h"
#include "core/data/transactions.h"
#include "core/messages/dialogs.h"

namespace kavrel {

void TfrmYetkiKopyala::define() {
    Caption = "Yetki Kopyala";
    const auto copyToAll = [this] {
        Values everybody;
        for (const ChoiceItem& item : edtHedef.Properties.Items())
            everybody.push_back(item.value);
        copyTo(everybody);
    };
    layout({
        Fields{Choice{edtKaynak, "Yetkilerin Alınacağı Kullanıcı"},
               Choice{edtHedef, "Yetkileri Aktarılacağı Kullanıcı"}},
        Check{cbTumOzellikler, "Kullanıcıya Ait Tüm Özellikler Kopyalansın"},
        Label{"[Görünüm ayarları, default raporlar vs.]"}.style(TextStyle::Muted),
        Buttons{Button{"btnAktar", "Kopyala", [this] { copyTo({edtHedef.EditValue()}); }}.primary(),
                Button{"btnTumKullanicilara", "Tüm Kullanıcılara Kopyala", copyToAll},
                CancelButton{"Kapat"}.named("btnTamam")},
    });
}

void TfrmYetkiKopyala::FormShow() {
    TfrmUpForm::FormShow();
    ChoiceItems accounts;
    for (DataSet& row :
         TupQuery("SELECT USERID, USERCODE FROM AUTUSERS WHERE ISNULL(ROLES, 0) = :ROLE ORDER BY USERCODE", Role))
        accounts.push_back({row["USERID"], row["USERCODE"].AsString()});
    edtKaynak.Properties.setItems(accounts);
    edtHedef.Properties.setItems(accounts);
}

void TfrmYetkiKopyala::copyTo(const Values& targets) {
    if (edtKaynak.EditValue().isNull() || targets.empty() || targets.front().isNull())
        MessageAbort("Eksik Seçim");
    if (!MsgSor(" Eminmisiniz?"))
        return;
    const int source = edtKaynak.EditValue().toInt();
    inTransaction([&] {
        for (const Value& target : targets) {
            copyRights(SirketId, source, target.toInt());
            if (cbTumOzellikler.Checked())
                copyPersonalSettings(source, target.toInt());
        }
    });
    MsgUyar("İşlem Başarı İle Tamamlandı.");
}

} // namespace kavrel
