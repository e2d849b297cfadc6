// The message templates of SMS sends, and the picker of the account fields that they can hold.

#include "core/messages/captions.h"
#include "core/sms/sms_messages.h"
#include "forms/base/data_form.h"
#include "forms/lists/list_form.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "platform/sql/value.h"

#include <algorithm>

namespace kavrel {
namespace {

const QString sampleTemplate = "Sayın  :ACTNAME. Firmamıza olan toplam borcunuz :REMTOTAL TL dir.";

class TfrmSMSSablon final : public TfrmUpListForm {
    void define() override {
        Caption = "SMS Şablon Tanımları";
        master({.table = "SMSTEMPLATE", .key = "SMSTEMPLATEID", .order = "SMSTEMPLATEID"});
        Field& letters = qryMaster.calculated("COUNT", ftInteger);
        qryMaster.OnCalcFields += [this, &letters] { letters = int(qryMaster["MSJ"].AsString().size()); };
        list({Column{"SMSTEMPLATEID", "Ref. No"}.kind(EditKind::Number).readOnly().width(8),
              Column{"SMSTEMPLATENO", "Şablon Açıklama"}.required().width(40),
              Column{"COUNT", "Karakter Sayısı"}.readOnly().width(10)});
        footer(Group{"Mesaj İçeriği", Memo{"MSJ"}.height(5)});
        footer(Group{"Örnek", Label{"Örnek Şablon      : " + sampleTemplate},
                     Label{"Görülecek Şekli  : Sayın  ÖRNEK TİCARET LTD. ŞTİ.. Firmamıza olan toplam borcunuz "
                           "1.250,00 TL dir."}});
    }
};

/// The columns of the account table that have a title of their own, by title.
class TfrmSMSAlanEkle final : public TfrmupDBForm {
public:
    TupMemoryData& tmpAlan =
        add<TupMemoryData>("tmpAlan").with({{"ALANADI", ftWideString, 30}, {"ACIKLAMA", ftWideString, 100}});

private:
    void define() override {
        Caption = "Alan Ekle";
        Tag = 0;
        WindowSize = {460, 480};
        layout({Grid{tmpAlan, {Column{"ALANADI", "Alan Adı"}.width(16), Column{"ACIKLAMA", "Açıklaması"}.width(30)}}
                    .named("grdAlan")
                    .readOnly(),
                Buttons{OkButton{{}, "Ekle"}.named("btnEkle"), CancelButton{"Vazgeç"}}});
    }

    void FormCreate() override {
        TfrmupDBForm::FormCreate();
        std::vector<std::pair<QString, QString>> fields;
        TupQuery columns("SELECT * FROM ACT WHERE 0 = 1");
        for (const Field* field : columns.Fields()) {
            const QString title = GetFieldTitle(field->FieldName());
            if (title != field->FieldName())
                fields.emplace_back(title, field->FieldName());
        }
        std::ranges::sort(fields,
                          [](const auto& left, const auto& right) { return compareText(left.first, right.first) < 0; });
        for (const auto& [title, name] : fields)
            tmpAlan.append({{"ALANADI", name}, {"ACIKLAMA", title}});
        tmpAlan.First();
    }
};

const RegisterForm<TfrmSMSSablon> templates{"TfrmSMSSablon"};
const RegisterForm<TfrmSMSAlanEkle> fieldPicker{"TfrmSMSAlanEkle"};

} // namespace
} // namespace kavrel
