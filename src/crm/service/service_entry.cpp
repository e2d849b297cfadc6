// What was done at a service visit: trainings, reports, software work and the tasks left to both sides, beside the
// customer's agreement and its hours.
#include "core/lookups/lookup_fields.h"
#include "core/session/session.h"
#include "crm/cards/record_card.h"
#include "crm/service/agreement_hours.h"
#include "crm/service/program_modules.h"
#include "platform/data/query.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

const ChoiceItems taskStates{{0, ""}, {1, "Bekliyor"}, {2, "Tamamlandı"}};

/// Up to five program functions worked on, each with its minutes.
Item modules() {
    ContainerItem rows = Rows{};
    for (int n = 1; n <= 5; ++n) {
        const QString suffix = n == 1 ? QString() : QString::number(n);
        rows.add(Inline{Choice{"TAGNO" + suffix, QString("Modül %1").arg(n)},
                        Number{"TAGNOTIME" + suffix, "Süre [dk]"}.width(8)});
    }
    return rows;
}

const RecordCardRow entries{
    .className = "TfrmDorvServisNew",
    .caption = "Kavrel Servis Hizmetleri",
    .table = {.table = "VE_DORVSERVICE", .key = "DORVSERVICEID", .order = "TRANSDATE"},
    .list = {{"DORVSERVICENO", "Servis No"},
             {"TRANSDATE", "Tarih"},
             {"ACTNO", "Cari No"},
             Column{"ACTNAME", "Cari Adı"}.width(26),
             Column{"EMPLOYEEID", "Personel"}.choice().width(18),
             Column{"SERVICESUBJECT", "Yapılanlar"}.width(30)},
    .header = {{" Evrak Bilgileri ",
                {DateEdit{"TRANSDATE", "Tarih"}.required(), Choice{"EMPLOYEEID", "Personel"},
                 Inline{Lookup{"ACTNO", "Cari No"}.width(14), Lookup{"ACTNAME", "Cari Adı"}},
                 Choice{"PROGRAMID", "Program"}, Choice{"WHOISERROR", "Servis Nedeni"},
                 Edit{"DORVSERVICENO", "Servis No"}}},
               {" Anlaşma Bilgileri ",
                {Edit{"AGREEMENTTYPE", "Tipi"}.readOnly(), Number{"TIMETOTAL", " Müşteri Hizmet"}.readOnly(),
                 Number{"TIMETOTALHOUR", "Saat Cinsi"}.readOnly(), Number{"REALTIMETOTAL", "Gerçekleşen "}.readOnly(),
                 Number{"REMTIMETOTAL", "Kalan"}.readOnly(), Number{"OFFTIMETOTAL", "Ofisten Hizmet"}.readOnly(),
                 Number{"REALOFFTIMETOTAL", "Gerçekleşen  "}.readOnly(), Number{"REMOFFTIMETOTAL", "Kalan "}.readOnly(),
                 Label{"Müşteride Hizmet = (Servisin Şekli = 'Müşteride'), (U/G/Y <> 'Ücretli'), (Fiyat = 0)\nOfisten "
                       "Hizmet = (Servisin Şekli <> 'Müşteride'), (U/G/Y <> 'Ücretli'), (Fiyat = 0)"}
                     .wrap()}}},
    .pages = {{"Eski Bilgiler",
               {Columns{Rows{Edit{"CONTACT", "Servis Alan"}, Choice{"CONTACTDEPART", "Departman"},
                             Choice{"SERVICEWHR", "Servisin Şekli"}, Number{"OTHERWORKTIME", "Diğer Süreler"},
                             Edit{"FORMNO", "Servis Form No"}, Edit{"STARTTIME", "Başlangıç"}.kind(EditKind::Time),
                             Edit{"FINISHTIME", "Bitiş"}.kind(EditKind::Time), Number{"HOUR", "Saat"}.readOnly(),
                             Number{"MIN", "Dakika"}.readOnly()},
                        Rows{Memo{"SERVICESUBJECT", "Yapılanlar"}.height(4), Edit{"DESCRIPTION", "Açıklama"}},
                        modules()}}},
              {"Diğer",
               {Columns{Rows{Edit{"DEFECTDESC", "Arıza"}, Edit{"STOCKSERIESNO", "Seri No"},
                             Edit{"DEFECTSTOCK", "Arızalı Ürün"}, Edit{"UGY", "Ü/G/Y"},
                             Number{"DEFECTPRICE", "Fiyat"}.format("#,##0.00"), Edit{"DEFECTCAUSE", "Arıza Nedeni"}},
                        Rows{Edit{"DESCRIPTION2", "Açıklama 2"}, Edit{"DESCRIPTION3", "Açıklama 3"},
                             Edit{"DESCRIPTION4", "Açıklama 4"}, Choice{"EMPLOYEEID1", "Personel 1"},
                             Choice{"EMPLOYEEID2", "Personel 2"}, Choice{"EMPLOYEEID3", "Personel 3"},
                             Choice{"EMPLOYEEID4", "Personel 4"}}}}}},
};

/// Completes a service row of a request or list with what was done at the visit. It makes no rows itself.
class TfrmDorvServisNew final : public RecordCard {
public:
    TfrmDorvServisNew() : RecordCard(entries) {}

private:
    TupMemoryData& tmpTrainings = detail("DORVSERTRAING", R"(
        SELECT * FROM VE_DORVSERTRAING WHERE DORVSERVICEID = :DORVSERVICEID ORDER BY ITEMNO)");
    TupMemoryData& tmpReports = detail("DORVSERREPORT", R"(
        SELECT * FROM VE_DORVSERREPORT WHERE DORVSERVICEID = :DORVSERVICEID ORDER BY ITEMNO)");
    TupMemoryData& tmpSoftware = detail("DORVSERSOFT", R"(
        SELECT * FROM VE_DORVSERSOFT WHERE DORVSERVICEID = :DORVSERVICEID ORDER BY ITEMNO)");
    TupMemoryData& tmpCustomerTasks = detail("DORVSERCUSTTASK", R"(
        SELECT * FROM VE_DORVSERCUSTTASK WHERE DORVSERVICEID = :DORVSERVICEID)");
    TupMemoryData& tmpOwnTasks = detail("DORVSERTRTASK", R"(
        SELECT * FROM VE_DORVSERTRTASK WHERE DORVSERVICEID = :DORVSERVICEID)");
    Value programBefore_;

    void define() override {
        RecordCard::define();
        BTNYeni.Visible = false;
        for (const char* box : {"AGREEMENTTYPE"})
            qryMaster.calculated(box, ftString, 20);
        for (const char* hours : {"TIMETOTAL", "TIMETOTALHOUR", "REALTIMETOTAL", "REMTIMETOTAL", "OFFTIMETOTAL",
                                  "REALOFFTIMETOTAL", "REMOFFTIMETOTAL"})
            qryMaster.calculated(hours, ftInteger);
        qryMaster.OnCalcFields += [](DataSet& row) { showAgreement(row); };
        for (const char* code : {"PROGRAMID", "WHOISERROR", "CONTACTDEPART", "SERVICEWHR"})
            qryMaster[code].LookupKeyFields = "SPECCODE";
        offerModules();
        for (TupMemoryData* rows : {&tmpTrainings, &tmpReports, &tmpSoftware, &tmpCustomerTasks, &tmpOwnTasks}) {
            if (rows->has("ITEMNO"))
                rows->BeforePost += [rows] {
                    if ((*rows)["ITEMNO"].AsInteger() == 0)
                        (*rows)["ITEMNO"] = DetailMaxNoFromGrid(*rows, "ITEMNO");
                };
            stored(*rows).BeforePost += [this](DataSet& row) {
                row["DORVSERVICEID"] = masterKey().value();
                row["COMPANYID"] = session().CompanyId;
                row["CPERIODID"] = session().CPeriodId;
            };
        }
        qryMaster["ACTID"].OnChange += [this] {
            const TupQuery account("SELECT CONTACTNAME FROM ACT WHERE COMPANYID = :CI AND ACTID = :ID",
                                   session().CompanyId, qryMaster["ACTID"].AsInteger());
            if (!account.IsEmpty())
                qryMaster["CONTACT"] = account["CONTACTNAME"].value();
        };
        qryMaster["FINISHTIME"].OnChange += [this] {
            const qint64 seconds = qryMaster["STARTTIME"].AsDateTime().secsTo(qryMaster["FINISHTIME"].AsDateTime());
            const QTime span = QTime(0, 0).addSecs(static_cast<int>((seconds % 86400 + 86400) % 86400));
            qryMaster["HOUR"] = span.hour();
            qryMaster["MIN"] = span.minute();
        };
        qryMaster.BeforeInsert += [this] { programBefore_ = qryMaster["PROGRAMID"].value(); };
    }

    void definePages() override {
        const std::vector<Column> work{Column{"MODUL", "Modül"}.width(14),
                                       Column{"SUBMODUL", "Alt Modül"}.width(14),
                                       Column{"CUSTEMPLOYEE", "Müşteri Personeli"}.width(18),
                                       {"DURATION", "Süre Dk."},
                                       {"PAID", "Ücretli"}};
        const auto grid = [&](TupMemoryData& rows, std::vector<Column> columns, const QString& name) {
            columns.insert(columns.begin(), Column{"ITEMNO", "Sıra No"}.readOnly());
            return Grid{rows, columns}.navigator().named(name);
        };
        std::vector<Column> trainings = work;
        trainings.push_back({"TRAININGSUF", "Yeterli"});
        std::vector<Column> reports{Column{"DESCRIPTION", "Açıklama"}.width(30)};
        reports.insert(reports.end(), work.begin(), work.end());
        reports.push_back(Column{"FILENAME", "Dosya Adı"}.width(16));
        std::vector<Column> software = work;
        software.insert(software.begin() + 3, Column{"DESCRIPTION", "Açıklama"}.width(30));
        page(" Eğitimler ", grid(tmpTrainings, trainings, "grdTrainings"));
        page(" Raporlar", grid(tmpReports, reports, "grdReports"));
        page(" Yazılım ", grid(tmpSoftware, software, "grdSoftware"));
        page(" Müşteri Görevleri ", Grid{tmpCustomerTasks,
                                         {Column{"DESCRIPTION", "Açıklama"}.required().width(40),
                                          Column{"CUSTEMPLOYEE", "Müşteri Personeli"}.width(18),
                                          {"DUEDATE", "Termin"},
                                          Column{"TASKSTATUS", "İş Durumu"}.choice(taskStates),
                                          {"COMPLETEDATE", "Tamamlanma Tarihi"}}}
                                        .navigator()
                                        .named("grdCustomerTasks"));
        page(" Pelnor Yazılım Görevleri", Grid{tmpOwnTasks,
                                               {Column{"DESCRIPTION", "Açıklama"}.required().width(40),
                                                Column{"EMPLOYEEID", "Personel"}.choice().width(18),
                                                Column{"CUSTEMPLOYEE", "Müşteri Personeli"}.width(18),
                                                {"DUEDATE", "Termin"},
                                                Column{"TASKSTATUS", "İş Durumu"}.choice(taskStates),
                                                {"COMPLETEDATE", "Tamamlanma Tarihi"}}}
                                              .navigator()
                                              .named("grdOwnTasks"));
    }

    /// The program functions worked on, by the menus they stand in.
    void offerModules() {
        ChoiceItems functions{{0, ""}};
        forEachProgramFunction([&functions](const QString& menu, const QString& caption, int code) {
            functions.push_back({code, menu + " - " + caption});
        });
        for (int n = 1; n <= 5; ++n)
            get<CustomEdit>(QString("edtTAGNO%1").arg(n == 1 ? QString() : QString::number(n)))
                .Properties.setItems(functions);
    }

    /// The agreement that covers the row's date, with its hours.
    static void showAgreement(DataSet& row) {
        const TupQuery agreement("SELECT TOP 1 * FROM DORVACTCONT WHERE ACTID = :ACTID AND STARTDATE <= :DAY AND "
                                 "STOPDATE >= :DAY ORDER BY DORVACTCONTID",
                                 row["ACTID"].AsInteger(), row["TRANSDATE"].AsDate());
        if (agreement.IsEmpty()) {
            for (const char* box : {"AGREEMENTTYPE", "TIMETOTAL", "TIMETOTALHOUR", "OFFTIMETOTAL"})
                row[box].Clear();
            for (const char* hours : {"REALTIMETOTAL", "REMTIMETOTAL", "REALOFFTIMETOTAL", "REMOFFTIMETOTAL"})
                row[hours] = 0;
            return;
        }
        const AgreementHours hours = agreementHours({.accountId = agreement["ACTID"].AsInteger(),
                                                     .type = agreement["DORVACTCONTTYPE"].AsString(),
                                                     .siteAmount = agreement["TIMETOTAL"].AsInteger(),
                                                     .officeHours = agreement["OFFTIMETOTAL"].AsInteger(),
                                                     .start = agreement["STARTDATE"].AsDate(),
                                                     .stop = agreement["STOPDATE"].AsDate()});
        row["AGREEMENTTYPE"] = agreement["DORVACTCONTTYPE"].value();
        row["TIMETOTAL"] = agreement["TIMETOTAL"].value();
        row["TIMETOTALHOUR"] = hours.granted;
        row["REALTIMETOTAL"] = hours.used;
        row["REMTIMETOTAL"] = hours.left;
        row["OFFTIMETOTAL"] = hours.officeGranted;
        row["REALOFFTIMETOTAL"] = hours.officeUsed;
        row["REMOFFTIMETOTAL"] = hours.officeLeft;
    }

    void BTNYeniClick() override {}

    void qryMasterAfterInsert() override {
        RecordCard::qryMasterAfterInsert();
        qryMaster["PROGRAMID"] = programBefore_;
    }

    /// The times fall on the service's date, and the number defaults to the id.
    void prepareSave() override {
        const QDate day = qryMaster["TRANSDATE"].AsDate();
        for (const char* time : {"STARTTIME", "FINISHTIME"})
            if (!qryMaster[time].IsNull())
                qryMaster[time] = QDateTime(day, qryMaster[time].AsDateTime().time());
        if (qryMaster["DORVSERVICENO"].AsString().trimmed().isEmpty())
            qryMaster["DORVSERVICENO"] = masterKey().AsString();
        RecordCard::prepareSave();
    }
};

const RegisterForm<TfrmDorvServisNew> registration{"TfrmDorvServisNew"};

} // namespace
} // namespace kavrel
