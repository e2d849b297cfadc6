// References of applications made for the business: their number, date, program, who prepared them and where their
// Word and PDF documents lie.

#include "core/screens/window_services.h"
#include "core/settings/settings.h"
#include "forms/cards/card_form.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

class TfrmDorvAppRef final : public TfrmUpKartForm {
    void define() override {
        Caption = "Dorv Başvuru Referansları";
        master({.table = "VE_DORVAPPREF", .key = "DORVAPPREFID", .order = "TRANSDATE DESC"});
        list({Column{"DORVAPPREFID", "Ref ID"}, Column{"APPREFNO", "Başvuru Ref No"}.width(20),
              Column{"TRANSDATE", "Tarih"}, Column{"MODULE", "Program"}.width(16), Column{"COMPANYID", "Şirket Ref"},
              Column{"DESCRIPTION", "Açıklama"}.width(36), Column{"EMPLOYEEID", "Hazırlayan"}.choice().width(20),
              Column{"STATUS", "Durum"}.choice(), Column{"WORDPATH", "Word Dosya Yolu"}.width(30),
              Column{"PDFPATH", "PDF Dosya Yolu"}.width(30)});
        group("Başvuru", Edit{"APPREFNO", "Başvuru Ref No"}.required(), DateEdit{"TRANSDATE", "Tarih"},
              Choice{"MODULE", "Program"}, Edit{"COMPANYID", "Şirket Ref"}, Choice{"EMPLOYEEID", "Hazırlayan"},
              Choice{"STATUS", "Durum"}, Edit{"DESCRIPTION", "Açıklama"}.width(50));
        group(
            "Dokümanlar", Edit{"WORDPATH", "Word Dosya Yolu"}.width(50).onButton([this] {
                WORDPATHPropertiesButtonClick("WORDPATH");
            }),
            Edit{"PDFPATH", "PDF Dosya Yolu"}.width(50).onButton([this] { WORDPATHPropertiesButtonClick("PDFPATH"); }));
        page("Notlar", Memo{"DESCRIPTION2", "Notlar"}.noLabel());
    }

    /// The "Seç" of a path: a file of the folder that the settings name for these documents.
    void WORDPATHPropertiesButtonClick(const QString& field) {
        const QString current = qryMaster[field].AsString().trimmed();
        const QString chosen = SelectOpenFile(
            current.isEmpty() ? IniReadString("Program", "BasvuruDokumanKlasoru") : current, OpenFilter::All);
        if (chosen.isEmpty())
            return;
        qryMaster.Edit();
        qryMaster[field] = chosen;
    }
};

const RegisterForm<TfrmDorvAppRef> registration{"TfrmDorvAppRef"};

} // namespace
} // namespace kavrel
