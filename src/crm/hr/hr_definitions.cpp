// The definitions that trainings and performance evaluations refer to, the training requests, and HR projects.
#include "core/session/clock.h"
#include "crm/cards/record_card.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

const RecordCardRow periods{
    .className = "TfrmHRMPERFPERIOD",
    .caption = "Performans Dönemleri",
    .table = {.table = "VE_HRMPERFPERIOD", .key = "HRMPERFPERIODID", .order = "BEGINDATE"},
    .list = {Column{"DESCRIPTION", "Açıklama"}.width(36),
             {"BEGINDATE", "Baş.Tarihi"},
             {"ENDDATE", "Bit.Tarihi"},
             Column{"STATUS", "Durum"}.choice()},
    .header = {{"Dönem",
                {Edit{"DESCRIPTION", "Açıklama"}.required(), DateEdit{"BEGINDATE", "Baş.Tarihi"}.required(),
                 DateEdit{"ENDDATE", "Bit.Tarihi"}.required(), Choice{"STATUS", "Durum"}}},
               {"Kodlar",
                {Edit{"GRUPCODE", "Grup Kodu"}, Edit{"SPECCODE1", "Özel Kod 1"}, Edit{"SPECCODE2", "Özel Kod 2"}}}},
};

const RecordCardRow awards{
    .className = "TfrmHRMPERFAWARD",
    .caption = "Ödül / Ceza Tanımları",
    .table = {.table = "VE_HRMPERFAWARD", .key = "HRMPERFAWARDID", .order = "DESCRIPTION"},
    .list = {Column{"DESCRIPTION", "Açıklama"}.width(36), Column{"HRMPERFAWARDTYPE", "Tip"}.choice().width(22),
             Column{"STATUS", "Durum"}.choice()},
    .header = {{"Ödül / Ceza",
                {Edit{"DESCRIPTION", "Açıklama"}.required(), Choice{"HRMPERFAWARDTYPE", "Tip"}.required(),
                 Choice{"STATUS", "Durum"}}},
               {"Kodlar",
                {Edit{"GROUPCODE", "Grup Kodu"}, Edit{"SPECCODE1", "Özel Kod 1"}, Edit{"SPECCODE2", "Özel Kod 2"}}}},
};

const RecordCardRow institutions{
    .className = "TfrmHRMEDUCCOMP",
    .caption = "Eğitim Kurumları",
    .table = {.table = "VE_HRMEDUCCOMP", .key = "HRMEDUCCOMPID"},
    .list = {{"HRMEDUCCOMPNO", "No"},
             Column{"HRMEDUCCOMPNAME", "Adı"}.width(32),
             {"CONTACTNAME", "Adı/Soyadı"},
             {"CONTACTPHONE", "Telefon"},
             Column{"STATUS", "Durum"}.choice()},
    .header = {{"Kurum",
                {Edit{"HRMEDUCCOMPNO", "No"}, Edit{"HRMEDUCCOMPNAME", "Adı"}.required(), Choice{"STATUS", "Durum"},
                 Edit{"GROUPCODE", "Grup Kodu"}}},
               {"Adres", {Edit{"ADDRESS1", "Adres 1"}, Edit{"ADDRESS2", "Adres 2"}}}},
    .pages = {{"İletişim Bilgileri",
               {Columns{Rows{Edit{"CONTACTNAME", "Adı/Soyadı"}, Edit{"CONTACTPHONE", "Telefon"},
                             Edit{"CONTACTGSM", "Cep Telefonu"}},
                        Rows{Edit{"CONTACTEMAIL", "E-Posta"}, Edit{"CONTACTWEB", "Web Adresi"}}}}}},
};

const RecordCardRow instructors{
    .className = "TfrmHRMEDUCINST",
    .caption = "Eğitmenler",
    .table = {.table = "VE_HRMEDUCINST", .key = "HRMEDUCINSTID"},
    .list = {{"HRMEDUCINSTNO", "Eğitmen No"},
             Column{"HRMEDUCINSTNAME", "Eğitmen Adı/Soyadı"}.width(30),
             Column{"HRMEDUCCOMPID", "Kurum Adı"}.choice().width(26),
             Column{"PRICE", "Fiyat"}.format("#,##0.00"),
             {"CURRCODE", "Döviz"},
             Column{"STATUS", "Durum"}.choice()},
    .header = {{"Eğitmen",
                {Edit{"HRMEDUCINSTNO", "Eğitmen No"}, Edit{"HRMEDUCINSTNAME", "Eğitmen Adı/Soyadı"}.required(),
                 Choice{"HRMEDUCCOMPID", "Kurum Adı"}, Choice{"EMPLOYEEID", "Personel"}, Choice{"STATUS", "Durum"},
                 Edit{"GROUPCODE", "Grup Kodu"}}},
               {"Fiyat ve İletişim",
                {Number{"PRICE", "Fiyat"}.format("#,##0.00"), Choice{"CURRCODE", "Döviz"},
                 Choice{"HRMEDUCPRICETYPE", "Fiyat Tipi"}, Edit{"PHONE", "Telefon"}, Edit{"GSM", "Cep Tel."},
                 Edit{"EMAIL", "E-Posta"}}}},
};

const RecordCardRow places{
    .className = "TfrmHRMEDUCPLACE",
    .caption = "Eğitim Yerleri",
    .table = {.table = "VE_HRMEDUCPLACE", .key = "HRMEDUCPLACEID"},
    .list = {{"HRMEDUCPLACENO", "Eğitim Yeri No"},
             Column{"HRMEDUCPLACENAME", "Eğitim Yeri Adı"}.width(30),
             Column{"HRMEDUCCOMPID", "Eğitim Kurumu"}.choice().width(26),
             {"PARTICMAXCOUNT", "En Fazla K.S."},
             Column{"STATUS", "Durum"}.choice()},
    .header = {{"Eğitim Yeri",
                {Edit{"HRMEDUCPLACENO", "Eğitim Yeri No"}, Edit{"HRMEDUCPLACENAME", "Eğitim Yeri Adı"}.required(),
                 Choice{"HRMEDUCCOMPID", "Eğitim Kurumu"}, Choice{"STATUS", "Durum"}, Edit{"GROUPCODE", "Grup Kodu"},
                 Edit{"DESCRIPTION", "Açıklama"}}},
               {"Fiyat ve Kapasite",
                {Number{"PRICE", "Fiyat"}.format("#,##0.00"), Choice{"CURRCODE", "Döviz"},
                 Choice{"HRMEDUCPRICETYPE", "Birim"}, Number{"PARTICCOUNT", "Katılımcı Sayısı"},
                 Number{"PARTICMAXCOUNT", "En Fazla K.S."}}}},
};

const RecordCardRow requests{
    .className = "TfrmHRMEDUCREQ",
    .caption = "Eğitim Talepleri",
    .table = {.table = "VE_HRMEDUCREQ", .key = "HRMEDUCREQID"},
    .list = {{"HRMEDUCREQNO", "Talep No"},
             Column{"HRMEDUCREQNAME", "Talep Adı"}.width(30),
             Column{"REQEMPLOYEEID", "Talep Eden"}.choice().width(24),
             {"REQDATE", "Talep Tarihi"},
             {"APPROVAL", "Onay"},
             Column{"ATODO", "Durum"}.choice()},
    .header = {{"Talep",
                {Edit{"HRMEDUCREQNO", "Talep No"}, Edit{"HRMEDUCREQNAME", "Talep Adı"}.required(),
                 Choice{"ATODO", "Durum"}, Choice{"REQEMPLOYEEID", "Talep Eden"}, DateEdit{"REQDATE", "Talep Tarihi"},
                 Edit{"DESCRIPTION", "Açıklama"}}},
               {"Onay",
                {Choice{"APPEMPLOYEEID", "Onaylayan"}, Check{"APPROVAL", "Onay"}, DateEdit{"APPDATE", "Onay Tarihi"},
                 Edit{"GROUPCODE", "Grup Kodu"}, Edit{"SPECCODE1", "Özel Kod 1"}, Edit{"SPECCODE2", "Özel Kod 2"}}}},
};

const RecordCardRow activities{
    .className = "TfrmHRMPROACTIVITY",
    .caption = "Proje Etkinlikleri",
    .table = {.table = "VE_HRMPROACTIVITY", .key = "HRMPROACTIVITYID"},
    .list = {{"HRMPROACTIVITYNO", "Etkinlik No"},
             Column{"HRMPROACTIVITYNAME", "Etkinlik Adı"}.width(36),
             Column{"STATUS", "Durum"}.choice()},
    .header = {{"Etkinlik",
                {Edit{"HRMPROACTIVITYNO", "Etkinlik No"}, Edit{"HRMPROACTIVITYNAME", "Etkinlik Adı"}.required(),
                 Choice{"STATUS", "Durum"}}},
               {"Kodlar",
                {Edit{"GROUPCODE", "Grup Kodu"}, Edit{"SPECCODE1", "Özel Kod 1"}, Edit{"SPECCODE2", "Özel Kod 2"}}}},
};

const RecordCardRow projects{
    .className = "TfrmHRMPROJECT",
    .caption = "Proje Kayıtları",
    .table = {.table = "VE_HRMPROJECT", .key = "HRMPROJECTID"},
    .list = {{"HRMPROJECTNO", "Proje No"},
             Column{"HRMPROJECTNAME", "Proje Adı"}.width(36),
             Column{"HRMPROJECTTYPE", "Proje Tipi"}.choice(),
             {"PLANDATEBEGIN", "Pln.Baş.Tarihi"},
             {"PLANDATEEND", "Pln.Bit.Tarihi"},
             Column{"HRMPLANSTATUS", "Durum"}.choice()},
    .header = {{"Proje",
                {Edit{"HRMPROJECTNO", "Proje No"}, Edit{"HRMPROJECTNAME", "Proje Adı"}.required(),
                 Choice{"HRMPROJECTTYPE", "Proje Tipi"}, Choice{"HRMPLANSTATUS", "Durum"},
                 Choice{"EMPLOYEEIDPLAN", "Planlayan"}}},
               {"Tarihler",
                {DateEdit{"PLANDATEBEGIN", "Pln.Baş.Tarihi"}, DateEdit{"PLANDATEEND", "Pln.Bit.Tarihi"},
                 DateEdit{"REALDATEBEGIN", "Ger.Baş.Tarihi"}, DateEdit{"REALDATEEND", "Ger.Bit.Tarihi"},
                 Edit{"GROUPCODE", "Grup Kodu"}, Edit{"DESCRIPTION", "Açıklama"}}}},
};

/// An HR project with its planned and actual activities.
class TfrmHRMPROJECT final : public RecordCard {
public:
    TfrmHRMPROJECT() : RecordCard(projects) {}

private:
    TupMemoryData& tmpItems = detail("HrmProjectItem", R"(
        SELECT * FROM VE_HRMPROJECTITEM WHERE COMPANYID = :COMPANYID AND HRMPROJECTID = :HRMPROJECTID
        ORDER BY ITEMNO)");

    void define() override {
        RecordCard::define();
        chooseEmployees(tmpItems, {"EMPLOYEEIDPLAN"});
        tmpItems.BeforePost += [this] {
            if (tmpItems["ITEMNO"].AsInteger() == 0)
                tmpItems["ITEMNO"] = DetailMaxNoFromGrid(tmpItems, "ITEMNO");
        };
    }

    void definePages() override {
        page("Etkinlikler", Grid{tmpItems,
                                 {Column{"ITEMNO", "Sıra No"}.readOnly(),
                                  Column{"HRMPROACTIVITYID", "Etkinlik"}.choice().required().width(22),
                                  Column{"EMPLOYEEID", "Personel"}.choice().width(20),
                                  Column{"EMPLOYEEIDPLAN", "Planlayan Personel"}.choice().width(20),
                                  {"PLANDATE", "Plan Tarihi"},
                                  Column{"APPROVALSTATUS", "Onay Durumu"}.choice().width(16),
                                  Column{"DESCRIPTION", "Açıklama"}.width(24),
                                  Column{"PLANBEGINDATE", "Pln.Baş.Tarihi"}.band("Plan"),
                                  Column{"PLANBEGINTIME", "Pln.Baş.Saati"}.kind(EditKind::Time).band("Plan"),
                                  Column{"PLANENDDATE", "Pln.Bit.Tarihi"}.band("Plan"),
                                  Column{"PLANENDTIME", "Pln.Bit.Saati"}.kind(EditKind::Time).band("Plan"),
                                  Column{"PLANDURATION", "Planlanan Süre"}.band("Plan"),
                                  Column{"HRMPLANSTATUS", "Plan Durumu"}.choice().band("Plan"),
                                  Column{"REALBEGINDATE", "Ger.Baş.Tarihi"}.band("Gerçekleşen"),
                                  Column{"REALBEGINTIME", "Ger.Baş.Saati"}.kind(EditKind::Time).band("Gerçekleşen"),
                                  Column{"REALENDDATE", "Ger.Bit.Tarihi"}.band("Gerçekleşen"),
                                  Column{"REALENDTIME", "Ger.Bit.Saati"}.kind(EditKind::Time).band("Gerçekleşen"),
                                  Column{"REALDURATION", "Ger. Süre"}.band("Gerçekleşen"),
                                  Column{"HRMPLANDURTYPE", "Süre Tipi"}.choice().band("Gerçekleşen")}}
                                .named("grdHrmProjectItem"));
    }

    void qryMasterAfterInsert() override {
        RecordCard::qryMasterAfterInsert();
        qryMaster["PLANDATEBEGIN"] = ServerDate();
    }
};

const RegisterFormAs registrations[] = {
    {periods.className, [] { return std::make_unique<RecordCard>(periods); }},
    {awards.className, [] { return std::make_unique<RecordCard>(awards); }},
    {institutions.className, [] { return std::make_unique<RecordCard>(institutions); }},
    {instructors.className, [] { return std::make_unique<RecordCard>(instructors); }},
    {places.className, [] { return std::make_unique<RecordCard>(places); }},
    {requests.className, [] { return std::make_unique<RecordCard>(requests); }},
    {activities.className, [] { return std::make_unique<RecordCard>(activities); }},
    {projects.className, [] { return std::make_unique<TfrmHRMPROJECT>(); }},
};

} // namespace
} // namespace kavrel
