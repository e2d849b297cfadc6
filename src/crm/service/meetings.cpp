// Meetings of the service desk with the staff who attended them.
#include "core/data/number_series.h"
#include "core/lookups/lookup_fields.h"
#include "core/session/clock.h"
#include "crm/cards/record_card.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

const RecordCardRow meetings{
    .className = "TfrmDorvMeeting",
    .caption = "Dorv Toplantı ",
    .table = {.table = "VE_DORVMEETING", .key = "RECEIPTID", .order = "TRANSDATE"},
    .list = {{"RECEIPTNO", "Fiş No"},
             {"TRANSDATE", "Tarih"},
             Column{"START", "Baş.Saati"}.kind(EditKind::DateTime),
             Column{"FINISH", "Bit.Saati"}.kind(EditKind::DateTime),
             Column{"SPECCODE1", "Türü"}.width(14),
             Column{"DESCRIPTION", "Açıklama"}.width(30)},
    .header = {{"Toplantı",
                {Edit{"RECEIPTNO", "Fiş No"}, DateEdit{"TRANSDATE", "Tarih"}.required(), Edit{"SPECCODE1", "Türü"},
                 Choice{"EMPLOYEEID", "Personel"}, Edit{"DESCRIPTION", "Açıklama"}, Edit{"DOCUMENTNO", "Döküman No"}}},
               {"Zaman",
                {Edit{"START", "Baş.Saati"}.kind(EditKind::DateTime),
                 Edit{"FINISH", "Bit.Saati"}.kind(EditKind::DateTime), Edit{"GROUPCODE", "Grup Kodu"},
                 Edit{"SPECCODE2", "Özel Kod 2"}}}},
};

class TfrmDorvMeeting final : public RecordCard {
public:
    TfrmDorvMeeting() : RecordCard(meetings) {}

private:
    TupMemoryData& tmpAttendees = detail("DORVMEETINGITEM", R"(
        SELECT * FROM VE_DORVMEETINGITEM WHERE COMPANYID = :COMPANYID AND RECEIPTID = :RECEIPTID ORDER BY ITEMNO)");

    void define() override {
        RecordCard::define();
        declareLookup(tmpAttendees, "WORKERID", {"WORKERNO", "WORKERNAME", "EMPLOYEENO", "EMPLOYEENAME"});
        // A line without its attendee is left out.
        tmpAttendees.BeforePost += [this] {
            if (tmpAttendees["ITEMNO"].AsInteger() == 0)
                tmpAttendees["ITEMNO"] = DetailMaxNoFromGrid(tmpAttendees, "ITEMNO");
        };
        tmpAttendees.AfterPost += [this] {
            if (!OnLoadTmp && tmpAttendees["WORKERID"].AsInteger() == 0)
                tmpAttendees.Delete();
        };
    }

    void definePages() override {
        page("Katılımcılar", Grid{tmpAttendees,
                                  {Column{"ITEMNO", "Sıra No"}.readOnly(), Column{"WORKERNO", "Personel No"}.lookup(),
                                   Column{"WORKERNAME", "Personel Adı"}.lookup().width(26),
                                   Column{"EMPLOYEENO", "Çalışan No"}.readOnly(),
                                   Column{"EMPLOYEENAME", "Çalışan Adı"}.readOnly().width(22),
                                   Column{"DESCRIPTION", "Açıklama"}.width(26)}}
                                 .navigator()
                                 .named("grdAttendees"));
    }

    void qryMasterAfterInsert() override {
        RecordCard::qryMasterAfterInsert();
        const QDateTime now = ServerNow();
        qryMaster["TRANSDATE"] = now.date();
        qryMaster["START"] = now;
        qryMaster["FINISH"] = now.addDays(1);
    }

    void prepareSave() override {
        if (qryMaster["RECEIPTNO"].AsString().trimmed().isEmpty())
            qryMaster["RECEIPTNO"] = GetKartLastNo("DORVMEETING", "RECEIPTNO");
        RecordCard::prepareSave();
    }
};

const RegisterForm<TfrmDorvMeeting> registration{"TfrmDorvMeeting"};

} // namespace
} // namespace kavrel
