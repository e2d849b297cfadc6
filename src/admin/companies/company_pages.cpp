#include "admin/companies/company_pages.h"

#include "platform/ui/screen.h"

#include <QTimeZone>

namespace kavrel::company_pages {
namespace {

ChoiceItems phoneTypes() {
    ChoiceItems items;
    for (const QString type : {"Muhasebeci", "Denetim", "Direkt", "Fax", "Yatırımcı", "Merkez", "Santral", "Diğer"})
        items.push_back({type == "Yatırımcı" ? "Yatrımcı" : type, type}); // existing rows hold that spelling
    return items;
}

ChoiceItems timeZones() {
    ChoiceItems items{{"", ""}};
    for (const QByteArray& zone : QTimeZone::availableTimeZoneIds())
        items.push_back({QString::fromLatin1(zone), QString::fromLatin1(zone)});
    return items;
}

Item adviser(const QString& caption, const QString& prefix) {
    return Group{caption,
                 Edit{prefix + "VERGINO", "Vergi No"},
                 Edit{prefix + "ADI", "Adı"},
                 Edit{prefix + "SOYADI", "Soyadı"},
                 Edit{prefix + "TCKIMLIKNO", "TC Kimlik No"},
                 Edit{prefix + "TICSICILINO", "Oda Sicil No"},
                 Edit{prefix + "EMAIL", "E-Posta"},
                 Inline{Edit{prefix + "ALANKODU", "Telefon"}.width(5), Edit{prefix + "TELNO"}}};
}

} // namespace

Item generalInformation() {
    return Columns{
        Group{"Adres", Edit{"ADRESS1", "Adres 1"}, Edit{"ADRESS2", "Adres 2"}, Edit{"ADRESS3", "Adres 3"},
              Edit{"TOWN", "İlçe"}, Edit{"CITY", "Şehir"}, Edit{"POSTCODE", "Posta Kodu"}, Edit{"COUNTRY", "Ülke"}},
        Group{"İletişim", Edit{"CONTACTNAME", "İlgili"},
              Inline{Edit{"PHONEAREACODE", "Telefon 1"}.width(5), Edit{"PHONE1"}}, Edit{"PHONE2", "Telefon 2"},
              Edit{"FAX", "Faks"}, Edit{"GSM", "Cep Telefonu"}, Edit{"EMAIL", "E-Posta"}, Edit{"WEB", "Web Adresi"}},
        Group{"Vergi ve Sicil", Inline{Edit{"TAXOFFICE", "Vergi Daire / No"}, Edit{"TAXNO"}.width(12).hint("Vergi No")},
              Edit{"TAXOFFICECODE", "Vergi Dairesi Kodu"}, Edit{"TAXCITY", "Vergi Dairesi İli"},
              Edit{"TCKIMLIKNO", "TC Kimlik No"}.format("0;0; "), Edit{"TICSICILNO", "Ticaret Sicil No"},
              Edit{"TICSICILYERI", "Ticaret Sicil Müdürlüğü"}, Edit{"MERSISNO", "Mersis No"},
              Edit{"EDICODE", "EDI Kodu"},
              // The chart of a new period holds the cost accounts of this choice only.
              Choice{"COSTACCOUNTS",
                     "Maliyet Hesapları",
                     {{"7/A", "7/A: fonksiyon esaslı (71-78)"}, {"7/B", "7/B: çeşit esaslı (79)"}}}},
    };
}

Item advisers() {
    return Columns{
        adviser("Mali Müşavir (SM, SMMM)", "MM"),
        adviser("Yeminli Mali Müşavir (YMM)", "YMM"),
        Group{" Ek SM (eDefter) Bilgileri ", Inline{Edit{"MMSOZTUR", "Sözleşme Türü"}, Edit{"MMSOZNO", "No"}},
              Edit{"MMSOZTARIHI", "Sözleşme Tarihi"},
              Inline{Edit{"MMCADDE", "Cadde"}, Edit{"MMBINAKAPINO", "Kapı No"}.width(5)}, Edit{"MMSOKAK", "Sokak"},
              Inline{Edit{"MMSEHIR", "Şehir"}, Edit{"MMPOSTAKODU", "Posta Kodu"}.width(6)}, Edit{"MMULKE", "Ülke"},
              Choice{"MMTELTURU", "Telefon Türü", phoneTypes()}, Edit{"MMFAXNO", "Faks"}}
            .named("gbEkSM"),
    };
}

Item logos() {
    return Group{" Logoyu Yüklemek İçin Mouse'un Sağ Tuşuna Basınız ",
                 Columns{Rows{Label{"Şirket logosu (300 x 210)"}, Picture{"COMPANYLOGO"}},
                         Rows{Label{"e-Belge imzası (300 x 90)"}, Picture{"COMPANYSIGNLOGO"}}}};
}

Item eLedger() {
    return Columns{
        Group{"İş Yeri", Edit{"NACE", "NACE Kodu"}, Edit{"SUBEKODU", "Şube Kodu"}, Edit{"SUBEADI", "Şube Adı"},
              Choice{"TELTURU", "Telefon Türü", phoneTypes()}, Edit{"BINAKAPINO", "Bina Kapı No"}},
        Group{"Yevmiye", Edit{"EDEFTER_DEVAM_NO", "Yevmiye Başlangıç No"},
              DateEdit{"EDEFTER_DEVAM_TARIH", "Yevmiye Tarihi"}},
    };
}

Item regionalSettings() {
    return Group{" Bölgesel Ayarlar ", Choice{"ZONENAME", "Saat Dilimi Bölgesi", timeZones()},
                 Edit{"TIMEOFFSET", "Saat Farkı"}.hint("UTC'ye göre, saat olarak"),
                 Label{"NOT : ZelvoReportingService bu saat dilimi için her sabah 04:00 te sorgulama yaparak saat "
                       "farkını güncelleyecektir."}
                     .style(TextStyle::Muted)
                     .wrap()}
        .named("gbBolgesel");
}

Item folderEdit(const QString& field, const QString& caption) {
    return Edit{field, caption}.with([](CustomEdit& edit) {
        edit.Properties.PickerButton = true;
        edit.Properties.PickerIcon = "folder";
        edit.Properties.OnButtonClick += [&edit] {
            if (!edit.canModify())
                return;
            const QString folder = dialogs().chooseFile(
                {.kind = FileRequest::Folder, .title = "Lütfen bir klasör seçin", .path = edit.Text()});
            if (!folder.isEmpty())
                edit.setEditValue(folder);
        };
    });
}

} // namespace kavrel::company_pages
