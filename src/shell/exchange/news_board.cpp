#include "forms/cards/card_form.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

/// Short announcements of the company, each valid from one day to another.
class TfrmJeltNews final : public TfrmUpKartForm {
    void define() override {
        Caption = "Haberler";
        master({.table = "VE_JELTNEWS", .key = "JELTNEWSID", .order = "STARTDATE DESC"});
        list({Column{"JELTNEWSID", "Ref."}.hidden(), Column{"SUBJECT", "Konu"}.width(30),
              Column{"NEWSNOTE", "Haber"}.width(40), Column{"STARTDATE", "Baş.Tarih"}, Column{"ENDDATE", "Bit.Tarih"},
              Column{"STATUS", "Durum"}.choice()});
        group("Haber", Edit{"SUBJECT", "Konu"}.required(), DateEdit{"STARTDATE", "Baş.Tarih"}.required(),
              DateEdit{"ENDDATE", "Bit.Tarih"}.required(), Choice{"STATUS", "Durum"});
        group("Özel Kodlar", Choice{"GROUPCODE", "Grup"}, Choice{"SPECCODE1", "Özel 1"}, Choice{"SPECCODE2", "Özel 2"});
        page("Haber", Memo{"NEWSNOTE", "Haber"}.noLabel());
    }
};

const RegisterForm<TfrmJeltNews> registration{"TfrmJeltNews"};

} // namespace
} // namespace kavrel
