// Maintenance agreements of customers, with the service hours they grant, have used and have left.
#include "crm/cards/record_card.h"
#include "crm/service/agreement_hours.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

const RecordCardRow agreements{
    .className = "TfrmDorvBakimAnt",
    .caption = "Bakım Sözleşmeleri",
    .table = {.table = "VE_DORVACTCONT", .key = "DORVACTCONTID", .order = "STARTDATE"},
    .list = {{"DORVACTCONTID", "Anl. Ref."},
             {"ACTNO", "Müşteri No"},
             Column{"ACTNAME", "Müşteri Adı"}.width(28),
             {"TRANSDATE", "Anl. Tarihi"},
             {"STARTDATE", "Başlangıç Tarihi"},
             {"STOPDATE", "Bitiş Tarihi"},
             Column{"DORVACTCONTTYPE", "Tipi"}.width(14),
             {"TIMETOTAL", "Müşteride Hizmet"},
             {"OFFTIMETOTAL", "Ofisten Hizmet Saat"},
             Column{"STATUS", "Durum"}.choice()},
    .header = {{"Anlaşma",
                {Inline{Lookup{"ACTNO", "Müşteri No"}.required().width(14), Lookup{"ACTNAME", "Müşteri Adı"}},
                 DateEdit{"TRANSDATE", "Antlaşma Tarihi"}, DateEdit{"STARTDATE", "Başlangıç Tarihi"}.required(),
                 DateEdit{"STOPDATE", "Bitiş Tarihi"}.required(), Choice{"STATUS", "Durum"},
                 Choice{"DORVACTCONTTYPE", "Tipi"}, Edit{"SPECCODE1", "Özel Kod 1"}, Edit{"VERSIONNO", "Versiyon"}}},
               {"Hizmet Saatleri",
                {Number{"TIMETOTAL", "Müşteride Hizmet"}, Number{"TIMETOTALHOUR", "Saat Olarak"}.readOnly(),
                 Number{"REALTIMETOTAL", "Gerçekleşen"}.readOnly(), Number{"REMTIMETOTAL", "Kalan"}.readOnly(),
                 Number{"OFFTIMETOTAL", "Ofisten Hizmet Saat"}, Number{"REALOFFTIMETOTAL", "Gerçekleşen "}.readOnly(),
                 Number{"REMOFFTIMETOTAL", "Kalan "}.readOnly()}}},
    .pages = {{" Açıklama ", {Memo{"DESCRIPTION"}.noLabel().height(8)}}},
};

/// The hours follow the agreement shown: its customer's unpaid service rows within its dates.
class TfrmDorvBakimAnt final : public RecordCard {
public:
    TfrmDorvBakimAnt() : RecordCard(agreements) {}

private:
    void define() override {
        RecordCard::define();
        for (const char* hours :
             {"TIMETOTALHOUR", "REALTIMETOTAL", "REMTIMETOTAL", "REALOFFTIMETOTAL", "REMOFFTIMETOTAL"})
            qryMaster.calculated(hours, ftInteger);
        // Agreement types are special codes of the agreements' own list.
        qryMaster["DORVACTCONTTYPE"].LookupKeyFields = "SPECCODE";
        qryMaster.OnCalcFields += [](DataSet& agreement) {
            const AgreementHours hours = agreementHours({.accountId = agreement["ACTID"].AsInteger(),
                                                         .type = agreement["DORVACTCONTTYPE"].AsString(),
                                                         .siteAmount = agreement["TIMETOTAL"].AsInteger(),
                                                         .officeHours = agreement["OFFTIMETOTAL"].AsInteger(),
                                                         .start = agreement["STARTDATE"].AsDate(),
                                                         .stop = agreement["STOPDATE"].AsDate()});
            agreement["TIMETOTALHOUR"] = hours.granted;
            agreement["REALTIMETOTAL"] = hours.used;
            agreement["REMTIMETOTAL"] = hours.left;
            agreement["REALOFFTIMETOTAL"] = hours.officeUsed;
            agreement["REMOFFTIMETOTAL"] = hours.officeLeft;
        };
    }
};

const RegisterForm<TfrmDorvBakimAnt> registration{"TfrmDorvBakimAnt"};

} // namespace
} // namespace kavrel
