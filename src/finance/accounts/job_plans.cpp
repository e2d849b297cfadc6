#include "core/data/conditions.h"
#include "core/lookups/value_lists.h"
#include "core/session/clock.h"
#include "forms/slips/slip_form.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

constexpr int OpenVisit = 7501;

/// An employee's customer visits of a day, with what was said, asked and decided, and the order that came of it.
class TfrmIsPlanlari final : public TfrmupFisForm {
    void define() override {
        Caption = "İş Planlamaları";
        master({.table = "VE_DORVJOBPLAN", .key = "DORVJOBPLANID", .lines = "VE_DORVJOBPLANITEM"});
        list({{"DORVJOBPLANID", "Plan Ref."},
              {"TRANSDATE", "Tarih"},
              Column{"EMPLOYEEID", "Personel"}.choice(),
              Column{"CPERIODID", "Dönem"}.hidden()});
        group("Plan", DateEdit{"TRANSDATE", "Tarih"}.required(), Choice{"EMPLOYEEID", "Personel"}.required());
        const ChoiceItems orders = readComboValues(
            nullptr, "SELECT RECEIPTID, CONVERT(VARCHAR(10), TRANSDATE, 104) + ' - ' + RECEIPTNO FROM ORDERS WHERE" +
                         CompanyPeriodCond() + " AND STATUS = 2 ORDER BY TRANSDATE, RECEIPTNO");
        lines({Column{"ITEMNO", "Sıra No"}.readOnly().width(8),
               Column{"STARTTIME", "Baş. Saati"}.format("dd.mm.yyyy hh:nn").width(15),
               Column{"FINISHTIME", "Bitiş Saati"}.format("dd.mm.yyyy hh:nn").width(15),
               Column{"ACTNO", "Cari No"}.lookup().width(12), Column{"ACTNAME", "Cari Adı"}.lookup().width(22),
               Column{"CONTACT", "Araç"}.width(12), Column{"CONTACTNOTE", "Görüşme Notu"}.width(22),
               Column{"ACTREQUEST", "İstekler"}.width(18), Column{"RESULTNOTE", "Sonuç"}.width(18),
               Column{"STATUS", "Durum"}
                   .choice({{7501, "Açık"},
                            {7502, "Kapalı"},
                            {7503, "Proje Aşamasında"},
                            {7504, "Proje Olumlu"},
                            {7505, "Proje Olumsuz"}})
                   .width(14),
               Column{"RECEIPTID", "Sipariş"}.choice(orders).width(20)});
        // The means of travel are a list that the company keeps, as special codes.
        tmpDetail["CONTACT"].LookupKeyFields = "SPECCODE";
        qryMaster.AfterInsert += [this] { qryMaster["TRANSDATE"] = ServerDate(); };
        tmpDetail.AfterInsert += [this] {
            const QDateTime day =
                qryMaster["TRANSDATE"].IsNull() ? ServerNow() : QDateTime(qryMaster["TRANSDATE"].AsDate(), {});
            tmpDetail["STARTTIME"] = day;
            tmpDetail["FINISHTIME"] = day;
            tmpDetail["STATUS"] = OpenVisit;
        };
    }
};

const RegisterForm<TfrmIsPlanlari> jobPlans{"TfrmIsPlanlari"};

} // namespace
} // namespace kavrel
