// Activities with CRM contacts, with their participants and pictures, and the agenda of appointments.
#include "core/data/keys.h"
#include "core/data/number_series.h"
#include "core/data/standard_columns.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "crm/activities/agenda_reminder.h"
#include "crm/cards/record_card.h"
#include "platform/data/query.h"
#include "platform/ui/screen.h"

#include <QBuffer>
#include <QImage>

namespace kavrel {
namespace {

constexpr int Active = 2510210;

/// The picture in black and white, stored as it came: PNG unless it read as another format.
QByteArray blackAndWhite(const QByteArray& picture) {
    QImage image;
    if (!image.loadFromData(picture))
        return picture;
    QByteArray converted;
    QBuffer buffer(&converted);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_Grayscale8).save(&buffer, "PNG");
    return converted;
}

const RecordCardRow activities{
    .className = "TfrmCRMACTIVITY",
    .caption = "Etkinlikler",
    .table = {.table = "VE_CRMACTIVITY", .key = "CRMACTIVITYID", .order = "ACTIVITYDATE"},
    .list = {{"RECEIPTNO", "Etkinlik No"},
             {"ACTIVITYDATE", "Başlangıç"},
             Column{"ACTIVITYTYPE", "Tipi"}.choice().width(12),
             Column{"CRMCONTACTSFULLNAME", "Müşteri"}.width(26),
             Column{"SUBJECT", "Konu"}.width(30),
             Column{"ATODO", "Sonuç"}.choice(),
             Column{"EMPLOYEEID", "İlgili Pers."}.choice().width(18)},
    .header = {{"Etkinlik",
                {Edit{"RECEIPTNO", "Etkinlik No"}, Lookup{"CRMCONTACTSFULLNAME", "Müşteri"},
                 Choice{"ACTIVITYTYPE", "Tipi"}, Choice{"AINOUT", "Yönü"}, Choice{"ATODO", "Sonuç"},
                 Choice{"PRIORITYID", "Öncelik"}, Choice{"CLASSIFICATIONID", "Sınıfı"}, Edit{"SUBJECT", "Konu"}}},
               {"Zaman ve Yer",
                {Inline{DateEdit{"ACTIVITYDATE", "Başlangıç"}.required(),
                        Edit{"ACTIVITYTIME"}.kind(EditKind::Time).width(8)},
                 Inline{DateEdit{"ACTIVITYENDDATE", "Bitiş"}, Edit{"ACTIVITYENDTIME"}.kind(EditKind::Time).width(8)},
                 Edit{"DURATION", "Süre"}.kind(EditKind::Time), Number{"ALARM", "Gün Önce"},
                 Choice{"EMPLOYEEID", "İlgili Pers."}, Edit{"CITY", "Şehir"}.kind(EditKind::Combo),
                 Edit{"COUNTRY", "Ülke"}, Edit{"REGION", "Bölge"}}},
               {"Kodlar",
                {Choice{"STATUS", "Durum"}, Edit{"GROUPCODE", "Grup Kodu"}, Edit{"SPECCODE1", "Özel Kod 1"},
                 Edit{"SPECCODE2", "Özel Kod 2"}}}},
};

class TfrmCRMACTIVITY final : public RecordCard {
public:
    TfrmCRMACTIVITY() : RecordCard(activities) {}

private:
    TupMemoryData& tmpActors = recordLines("CrmActivityActor", "VE_CRMACTIVITYACTOR");
    TupMemoryData& tmpActivityPicture = recordLines("ActivityPicture", "CRMACTIVITYPICTURE");

    void define() override {
        RecordCard::define();
        declareLookup(qryMaster, "CRMCONTACTSID", {"CRMCONTACTSFULLNAME"});
        for (TupMemoryData* rows : {&tmpActors, &tmpActivityPicture})
            rows->BeforePost += [this, rows] {
                (*rows)["CRMACTIVITYID"] = masterKey().value();
                if ((*rows)["ITEMNO"].AsInteger() == 0)
                    (*rows)["ITEMNO"] = DetailMaxNoFromGrid(*rows, "ITEMNO");
            };
        offerCities();
        pmIslemler.item("SonNoGetir1", "Son No Getir", [this] { SonNoGetir1Click(); });
    }

    void definePages() override {
        page("Katılımcılar", Grid{tmpActors,
                                  {Column{"ITEMNO", "Sıra No"}.readOnly(),
                                   Column{"EMPLOYEEID", "Personel"}.choice().required().width(30)}}
                                 .navigator()
                                 .named("grdActors"));
        page("Resimler",
             Columns{Grid{tmpActivityPicture, {Column{"ITEMNO", "Sıra No"}.readOnly(), {"STRETCH", "Sığdır"}}}
                         .navigator()
                         .named("grdPictures"),
                     Rows{Picture{"PICTURE"}.on(tmpActivityPicture).height(10),
                          Button{"btnMono", "Siyah-Beyaz", [this] { btnMonoClick(); }}}});
    }

    void offerCities() {
        ChoiceItems cities;
        const TupQuery found("SELECT DISTINCT CITY FROM ACT WHERE COMPANYID = :CI AND CITY <> '' ORDER BY CITY",
                             session().CompanyId);
        for (DataRow city : found.rows())
            cities.push_back({city["CITY"].value(), city["CITY"].AsString()});
        get<CustomEdit>("edtCITY").Properties.setItems(cities);
    }

    void qryMasterAfterInsert() override {
        qryMaster["CRMACTIVITYID"] = GetMaxId("CRMACTIVITY", "CRMACTIVITYID");
        RecordCard::qryMasterAfterInsert();
        const QDateTime now = ServerNow();
        qryMaster["ACTIVITYDATE"] = now.date();
        qryMaster["ACTIVITYENDDATE"] = now.date();
        qryMaster["ACTIVITYTIME"] = now;
        qryMaster["ACTIVITYENDTIME"] = now.addSecs(8 * 3600);
        qryMaster["COMPANYID"] = session().CompanyId;
    }

    void prepareSave() override {
        if (qryMaster["RECEIPTNO"].AsString().trimmed().isEmpty())
            qryMaster["RECEIPTNO"] = KartNoDuzenle("RECEIPTNO_2503");
        RecordCard::prepareSave();
    }

    void SonNoGetir1Click() {
        if (qryMaster.editing())
            qryMaster["RECEIPTNO"] = KartNoDuzenle("RECEIPTNO_2503", {}, {}, false);
    }

    void btnMonoClick() {
        if (qryMaster.State() != dsEdit || tmpActivityPicture.IsEmpty())
            return;
        if (!MsgSor("Seçili resmi Siyah-Beyaz formata dönüştürmek istiyormusunuz?"))
            return;
        tmpActivityPicture.Edit();
        tmpActivityPicture["PICTURE"] = blackAndWhite(tmpActivityPicture["PICTURE"].AsBytes());
        tmpActivityPicture.Post();
    }
};

const ChoiceItems leadTimes{
    {0, "Hatırlatma Yok"},  {5, "5 Dakika Önce"},   {10, "10 Dakika Önce"}, {15, "15 Dakika Önce"},
    {30, "30 Dakika Önce"}, {45, "45 Dakika Önce"}, {60, "1 Saat Önce"},    {120, "2 Saat Önce"},
    {180, "3 Saat Önce"},   {1440, "1 Gün Önce"},   {2880, "2 Gün Önce"},   {4320, "3 Gün Önce"},
    {5760, "4 Gün Önce"},   {7200, "5 Gün Önce"},   {8640, "6 Gün Önce"},   {10080, "1 Hafta Önce"}};

const RecordCardRow agenda{
    .className = "TfrmCRMAGENDA",
    .caption = "Ajanda",
    .table = {.table = "VE_CRMAGENDA", .key = "CRMAGENDAID", .order = "AGENDADATE"},
    .list = {{"AGENDADATE", "Tarih"},
             Column{"AGENDATIME", "Saat"}.kind(EditKind::Time),
             Column{"AGENDATYPE", "Tipi"}.choice().width(12),
             Column{"SUBJECT", "Konu"}.width(30),
             Column{"CRMCONTACTSFULLNAME", "Müşteri"}.width(24),
             {"REMINDERDATE", "Hatırlatma"},
             Column{"ASTATUS", "Durum"}.choice()},
    .header = {{"Randevu",
                {Choice{"AGENDATYPE", "Tipi"}.required(), Choice{"ASTATUS", "Durum"}, Edit{"SUBJECT", "Konu"},
                 Inline{DateEdit{"AGENDADATE", "Tarih"}.required(), Edit{"AGENDATIME"}.kind(EditKind::Time).width(8)},
                 Edit{"DURATION", "Süre"}.kind(EditKind::Time), Lookup{"CRMCONTACTSFULLNAME", "Müşteri"},
                 Choice{"EMPLOYEEID", "Personel"}}},
               {"Yer ve Hatırlatma",
                {Check{"ATHOMEOFFICE", "Ofiste mi?"}, Edit{"ROOM", "Oda"}, Edit{"ADDRESS1", "Adres 1"},
                 Edit{"ADDRESS2", "Adres 2"}, Edit{"TELEPHONE", "Telefon"},
                 Choice{"REMDURATION", "Hatır.Süre", leadTimes}, Edit{"REMINDERDATE", "Hatırlatma"}.readOnly(),
                 Check{"REMINDER", "Hatırlat"}.readOnly()}}},
    .notePage = false,
};

/// Appointments, meetings and reminders, each with the moment it reminds at.
class TfrmCRMAGENDA final : public RecordCard {
public:
    TfrmCRMAGENDA() : RecordCard(agenda) {}

private:
    /// The entry's note is a row of the program's notes.
    TupMemoryData& tmpNotes = detail("Notes", "SELECT * FROM NOTES WHERE COMPANYID = :COMPANYID AND NOTESID = :NOTEID");
    int noteId_ = 0;

    void define() override {
        RecordCard::define();
        stored(tmpNotes).BeforePost += [this](DataSet& note) {
            if (note["NOTESID"].AsInteger() == 0)
                note["NOTESID"] = GetMaxId("NOTES", "NOTESID");
            DNTableBeforePostEvent(note);
            noteId_ = note["NOTESID"].AsInteger();
        };
        declareLookup(qryMaster, "CRMCONTACTSID", {"CRMCONTACTSFULLNAME"});
        qryMaster["REMINDERDATE"].DisplayFormat = "dd.mm.yyyy hh:nn";
        qryMaster["ATHOMEOFFICE"].OnChange += [this] { showPlace(); };
    }

    void qryMasterAfterInsert() override {
        RecordCard::qryMasterAfterInsert();
        qryMaster["ASTATUS"] = Active;
        noteId_ = 0;
        showPlace();
    }

    void qryMasterAfterEdit() override {
        RecordCard::qryMasterAfterEdit();
        noteId_ = 0;
    }

    void definePages() override { page("Not", Memo{"NOTES"}.noLabel().height(8).on(tmpNotes).named("memoNot")); }

    void OnAfterScroll(DataSet& data) override {
        RecordCard::OnAfterScroll(data);
        showPlace();
    }

    void qryMasterBeforePost() override {
        if (noteId_ != 0)
            qryMaster["NOTEID"] = noteId_;
        else if (!tmpNotes.IsEmpty())
            qryMaster["NOTEID"] = tmpNotes["NOTESID"].value();
        RecordCard::qryMasterBeforePost();
        const AgendaReminder reminder =
            agendaReminder(qryMaster["AGENDADATE"].AsDate(), qryMaster["AGENDATIME"].AsDateTime().time(),
                           qryMaster["REMDURATION"].AsInteger(), ServerNow());
        qryMaster["REMDURATION"] = reminder.lead;
        qryMaster["REMINDERDATE"] = reminder.at;
        qryMaster["REMINDER"] = reminder.on;
    }

    /// A room in the office, or an address outside it.
    void showPlace() {
        const bool office = qryMaster["ATHOMEOFFICE"].AsBoolean();
        get<CustomEdit>("edtROOM").Visible = office;
        get<CustomEdit>("edtADDRESS1").Visible = !office;
        get<CustomEdit>("edtADDRESS2").Visible = !office;
    }
};

const RegisterFormAs registrations[] = {
    {activities.className, [] { return std::make_unique<TfrmCRMACTIVITY>(); }},
    {agenda.className, [] { return std::make_unique<TfrmCRMAGENDA>(); }},
};

} // namespace
} // namespace kavrel
