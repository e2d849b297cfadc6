// Deployment projects that follow a customer's order for the program: the trainings to give, the meetings due and
// the reports to deliver; and the modules whose program functions an ordered product brings.
#include "core/data/keys.h"
#include "core/messages/dialogs.h"
#include "core/screens/form_registry.h"
#include "core/screens/window_services.h"
#include "core/session/session.h"
#include "crm/cards/record_card.h"
#include "crm/service/program_modules.h"
#include "crm/service/project_stages.h"
#include "platform/data/query.h"
#include "platform/ui/screen.h"

#include <set>

namespace kavrel {
namespace {

constexpr int Planned = 3, MeetingPlanned = 2;

const RecordCardRow modules{
    .className = "TfrmDorvModul",
    .caption = "Modül Tanımları",
    .table = {.table = "VE_DORVMODULS", .key = "DORVMODULSID", .order = "DORVMODULSNAME"},
    .list = {Column{"DORVMODULSNAME", "Modül Adı"}.width(36), Column{"STATUS", "Durum"}.choice()},
    .header = {{"Modül",
                {Edit{"DORVMODULSNAME", "Modül Adı"}.required(), Choice{"STATUS", "Durum"},
                 Edit{"DESCRIPTION", "Açıklama"}}}},
};

/// A module with the program functions that it brings.
class TfrmDorvModul final : public RecordCard {
public:
    TfrmDorvModul() : RecordCard(modules) {}

private:
    TupMemoryData& tmpItems = detail("DORVMODULSITEM", R"(
        SELECT * FROM VE_DORVMODULSITEM WHERE COMPANYID = :COMPANYID AND DORVMODULSID = :DORVMODULSID ORDER BY ITEMNO)");

    void define() override {
        RecordCard::define();
        tmpItems.BeforePost += [this] {
            if (tmpItems["ITEMNO"].AsInteger() == 0)
                tmpItems["ITEMNO"] = DetailMaxNoFromGrid(tmpItems, "ITEMNO");
        };
    }

    void definePages() override {
        ChoiceItems functions{{0, ""}};
        forEachProgramFunction([&functions](const QString& menu, const QString& caption, int code) {
            functions.push_back({code, menu + " - " + caption});
        });
        page("Program İşlevleri", Grid{tmpItems,
                                       {Column{"ITEMNO", "Sıra No"}.readOnly(),
                                        Column{"FORMTAG", "Program İşlevi"}.choice(functions).required().width(44)}}
                                      .navigator()
                                      .named("grdItems"));
    }
};

constexpr int StageDone = 2;

const RecordCardRow projects{
    .className = "TfrmDorvProjeTakip",
    .caption = "Proje Takibi",
    .table = {.table = "VE_DORVPRJ", .key = "DORVPRJID", .order = "TRANSDATE"},
    .list = {{"DORVPRJID", "Proje Ref."},
             {"TRANSDATE", "Tarih"},
             {"ACTNO", "Müşteri No"},
             Column{"ACTNAME", "Müşteri Adı"}.width(26),
             {"STARTDATE", "Başlangıç Tarihi"},
             {"STOPDATE", "Bitiş Tarihi"},
             Column{"EMPLOYEEID", "Proje Sorumlusu"}.choice().width(18)},
    .header = {{"Proje",
                {Number{"DORVPRJID", "Proje Ref."}.readOnly(), DateEdit{"TRANSDATE", "Tarih"}.required(),
                 Number{"RECEIPTID", "Sipariş Ref."},
                 Inline{Lookup{"ACTNO", "Müşteri No"}.width(14), Lookup{"ACTNAME", "Müşteri Adı"}},
                 Inline{Lookup{"STOCKNO", "Stok No"}.width(14), Lookup{"STOCKNAME", "Stok Adı"}}}},
               {"Plan",
                {DateEdit{"STARTDATE", "Başlangıç Tarihi"}, DateEdit{"STOPDATE", "Bitiş Tarihi"},
                 Choice{"EMPLOYEEID", "Proje Sorumlusu"}, Choice{"STATUS", "Durum"}, Edit{"DESCRIPTION", "Açıklama"},
                 Edit{"GROUPCODE", "Grup Kodu"}, Edit{"SPECCODE1", "Özel Kod 1"}, Edit{"SPECCODE2", "Özel Kod 2"}}}},
};

/// A deployment project, whose stages and meetings are planned from the order it follows.
class TfrmDorvProjeTakip final : public RecordCard {
public:
    TfrmDorvProjeTakip() : RecordCard(projects) {}

private:
    TupMemoryData& tmpStages = detail("DORVPRJASAMA", R"(
        SELECT * FROM VE_DORVPRJASAMA WHERE DORVPRJID = :DORVPRJID ORDER BY STARTDATE, DORVPRJASAMAID)");
    TupMemoryData& tmpMeetings = detail("DORVPRJTPL", R"(
        SELECT * FROM VE_DORVPRJTPL WHERE DORVPRJID = :DORVPRJID ORDER BY PLANDATE, DORVPRJTPLID)");
    TupMemoryData& tmpReports = detail("DORVPRJRAPOR", R"(
        SELECT * FROM VE_DORVPRJRAPOR WHERE DORVPRJID = :DORVPRJID ORDER BY DORVPRJRAPORID)");
    TupLabel& lblStages = add<TupLabel>("lblStages");
    TupLabel& lblMeetings = add<TupLabel>("lblMeetings");
    TupLabel& lblTrainingForms = add<TupLabel>("lblTrainingForms");
    TupLabel& lblServiceForms = add<TupLabel>("lblServiceForms");

    void define() override {
        RecordCard::define();
        tmpStages.calculated("TOPLAMSERVIS", ftInteger);
        tmpStages.calculated("TOPLAMSURE", ftInteger);
        tmpStages.OnCalcFields += [this](DataSet& stage) { stageFigures(stage); };
        const std::pair<TupMemoryData*, const char*> keyed[] = {
            {&tmpStages, "DORVPRJASAMAID"}, {&tmpMeetings, "DORVPRJTPLID"}, {&tmpReports, "DORVPRJRAPORID"}};
        for (const auto& [rows, key] : keyed)
            stored(*rows).BeforePost += [this, key](DataSet& row) {
                row["DORVPRJID"] = masterKey().value();
                row["COMPANYID"] = session().CompanyId;
                row["CPERIODID"] = session().CPeriodId;
                if (row[key].AsInteger() == 0)
                    row[key] = GetMaxId(key == QString("DORVPRJASAMAID") ? "DORVPRJASAMA"
                                        : key == QString("DORVPRJTPLID") ? "DORVPRJTPL"
                                                                         : "DORVPRJRAPOR",
                                        key);
            };
        qryMaster["TRANSDATE"].OnChange += [this] {
            if (qryMaster["STARTDATE"].IsNull()) {
                qryMaster["STARTDATE"] = qryMaster["TRANSDATE"].value();
                qryMaster["STOPDATE"] = qryMaster["STARTDATE"].AsDateTime().addDays(365);
            }
        };
        qryMaster["RECEIPTID"].OnChange += [this] {
            if (!OnLoadTmp)
                rebuild();
        };
    }

    void definePages() override {
        page("Proje Aşamaları", Grid{tmpStages,
                                     {Column{"ITEMNO", "Sıra No"},
                                      Column{"ASAMA", "Aşama"}.width(30),
                                      Column{"GROUPCODE", "Grup Kodu"}.width(14),
                                      Column{"STARTDATE", "Başlangıç"}.kind(EditKind::DateTime),
                                      Column{"STOPDATE", "Bitiş"}.kind(EditKind::DateTime),
                                      Column{"DESCRIPTION", "Açıklama"}.width(20),
                                      {"DOCUMENTNO", "Evrak No"},
                                      Column{"EMPLOYEEID", "Personel"}.choice().width(16),
                                      Column{"STATUS", "Tamamlandı"}.kind(EditKind::Check).with([](GridColumn& done) {
                                          done.Properties.ValueChecked = StageDone;
                                          done.Properties.ValueUnchecked = Planned;
                                      }),
                                      {"TAGNO", "Tag No"},
                                      Column{"TOPLAMSERVIS", "Toplam Servis"}.readOnly(),
                                      Column{"TOPLAMSURE", "Toplam Süre"}.readOnly()}}
                                    .navigator()
                                    .named("grdStages"));
        page("Toplantılar", Grid{tmpMeetings,
                                 {Column{"TOPLANTI", "Toplantı Konusu"}.width(36),
                                  {"PLANDATE", "Planlanan Tarih"},
                                  {"REALDATE", "Gerçekleşen Tarih"},
                                  {"DOCUMENTNO", "Evrak No"},
                                  Column{"DESCRIPTION", "Açıklama"}.width(24),
                                  {"STATUS", "Durum"}}}
                                .navigator()
                                .named("grdMeetings"));
        ChoiceItems reports;
        const TupQuery known("SELECT DISTINCT DESCRIPTION FROM DORVREPORT WHERE COMPANYID = :CI ORDER BY DESCRIPTION",
                             session().CompanyId);
        for (DataRow report : known.rows())
            reports.push_back({report["DESCRIPTION"].value(), report["DESCRIPTION"].AsString()});
        page("Raporlar", Grid{tmpReports,
                              {Column{"RAPOR", "Rapor"}.kind(EditKind::Combo).choice(reports).width(30),
                               Column{"EMPLOYEEID", "Personel"}.choice().width(16),
                               {"PLANDATE", "Planlanan Tarih"},
                               {"FINISHDATE", "Gerçekleşme Tarihi"},
                               Column{"DESCRIPTION", "Açıklama"}.width(20),
                               {"SERVICENO", "Servis Form No"},
                               Column{"RAPORPATH", "Rapor Yeri"}.width(30).onButton([this] { chooseReportFile(); })}}
                             .navigator()
                             .named("grdReports"));
        TabSheet& snapshot = page("Proje Fotografı", Rows{Label{lblStages, {}}, Label{lblMeetings, {}},
                                                          Label{lblTrainingForms, {}}, Label{lblServiceForms, {}}});
        snapshot.OnShow += [this](TabSheet&) { showSnapshot(); };
    }

    void showSnapshot() {
        const auto realized = [](const DataSet& rows) {
            int count = 0;
            for (DataRow row : rows.rows())
                count += row["STATUS"].AsInteger() == Planned;
            return count;
        };
        lblStages.Caption =
            QString("Aşama Gerçekleşen / Toplam : %1 / %2").arg(realized(tmpStages)).arg(tmpStages.RecordCount());
        lblMeetings.Caption = QString("Toplantı Gerçekleşen / Toplam : %1 / %2")
                                  .arg(realized(tmpMeetings))
                                  .arg(tmpMeetings.RecordCount());
        // The service forms of the customer since the project began, and those of them that gave trainings.
        const TupQuery forms(R"(
            SELECT COUNT(*) AS SERVICES, SUM(CASE WHEN EXISTS (SELECT 1 FROM DORVSERTRAING T
                                                               WHERE T.DORVSERVICEID = S.DORVSERVICEID)
                                              THEN 1 ELSE 0 END) AS TRAININGS
            FROM DORVSERVICE S WHERE S.COMPANYID = :CI AND S.ACTID = :ACTID AND S.TRANSDATE >= :START)",
                             session().CompanyId, qryMaster["ACTID"].AsInteger(), qryMaster["STARTDATE"].value());
        lblTrainingForms.Caption = QString("Düzenlenen Toplam Eğitim Formu : %1").arg(forms["TRAININGS"].AsInteger());
        lblServiceForms.Caption = QString("Düzenlenen Toplam Servis Formu : %1").arg(forms["SERVICES"].AsInteger());
    }

    void chooseReportFile() {
        const QString chosen = SelectOpenFile(tmpReports["RAPORPATH"].AsString());
        if (chosen.isEmpty())
            return;
        if (!tmpReports.editing())
            tmpReports.Edit();
        tmpReports["RAPORPATH"] = chosen;
    }

    /// The project's services that name the stage's program function, and their minutes on it.
    void stageFigures(DataSet& stage) {
        const int tag = stage["TAGNO"].AsInteger();
        const TupQuery services(R"(
            SELECT COUNT(*) AS SERVICES, ISNULL(SUM(CASE WHEN TAGNO = :TAG THEN TAGNOTIME WHEN TAGNO2 = :TAG THEN TAGNOTIME2
                WHEN TAGNO3 = :TAG THEN TAGNOTIME3 WHEN TAGNO4 = :TAG THEN TAGNOTIME4 ELSE TAGNOTIME5 END), 0) AS MINUTES
            FROM DORVSERVICE WHERE COMPANYID = :CI AND ACTID = :ACTID AND :TAG > 0
              AND :TAG IN (TAGNO, TAGNO2, TAGNO3, TAGNO4, TAGNO5))",
                                tag, session().CompanyId, qryMaster["ACTID"].AsInteger());
        stage["TOPLAMSERVIS"] = services["SERVICES"].AsInteger();
        stage["TOPLAMSURE"] = services["MINUTES"].AsInteger();
    }

    /// The order's products give the trainings and meetings that the project is to hold.
    void rebuild() {
        const int order = qryMaster["RECEIPTID"].AsInteger();
        if (!MsgSor("Proje Aşamaları ve Toplantılar Yeniden Yapılandırılacak. Eminmisiniz") || order == 0)
            return;
        const Quiet quietStages(tmpStages), quietMeetings(tmpMeetings);
        const Override loading(OnLoadTmp, true);
        tmpStages.EmptyTable();
        tmpMeetings.EmptyTable();
        for (const PlannedStage& stage : planStages(qryMaster["STARTDATE"].AsDateTime(), sourcesOf(order))) {
            tmpStages.Append();
            tmpStages["STARTDATE"] = stage.start;
            tmpStages["STOPDATE"] = stage.stop;
            tmpStages["GROUPCODE"] = stage.source.group;
            tmpStages["ITEMNO"] = stage.source.itemNo;
            tmpStages["TAGNO"] = stage.source.formTag;
            tmpStages["STATUS"] = Planned;
            tmpStages["ASAMA"] = stage.source.caption;
            tmpStages.Post();
        }
        const TupQuery meetings(R"(
            SELECT I.TOPLANTI, I.PERIOD FROM DORVTPLTANIMITEM I JOIN DORVTPLTANIM T ON T.DORVTPLTANIMID = I.DORVTPLTANIMID
            WHERE T.STOCKID IN (SELECT L.STOCKID FROM ORDERSITEM L JOIN STOCK S ON S.COMPANYID = L.COMPANYID
                                   AND S.STOCKID = L.STOCKID
                                WHERE L.COMPANYID = :CI AND L.CPERIODID = :CPI AND L.RECEIPTID = :ORDER
                                  AND S.GROUPCODE = 'Program')
            ORDER BY T.DORVTPLTANIMID, I.ITEMNO)",
                                session().CompanyId, session().CPeriodId, order);
        for (DataRow meeting : meetings.rows()) {
            tmpMeetings.Append();
            tmpMeetings["STATUS"] = MeetingPlanned;
            tmpMeetings["TOPLANTI"] = meeting["TOPLANTI"].value();
            tmpMeetings["PLANDATE"] = qryMaster["STARTDATE"].AsDateTime().addDays(meeting["PERIOD"].AsInteger());
            tmpMeetings.Post();
        }
        tmpStages.First();
        tmpMeetings.First();
    }

    /// The trainings of the program functions that the ordered products' modules bring, and the general ones.
    static std::vector<StageSource> sourcesOf(int order) {
        std::set<int> codes;
        const TupQuery tags(R"(
            SELECT DISTINCT M.FORMTAG FROM ORDERSITEM L
            JOIN STOCK S ON S.COMPANYID = L.COMPANYID AND S.STOCKID = L.STOCKID
            JOIN DORVMODULSITEM M ON M.COMPANYID = S.COMPANYID AND M.DORVMODULSID = S.DORVMODULSID
            WHERE L.COMPANYID = :CI AND L.CPERIODID = :CPI AND L.RECEIPTID = :ORDER)",
                            session().CompanyId, session().CPeriodId, order);
        for (DataRow tag : tags.rows())
            codes.insert(tag["FORMTAG"].AsInteger());
        std::vector<StageSource> sources;
        const TupQuery trainings("SELECT ISNULL(TAGNO, 0) AS TAGNO, ITEMNO, GROUPCODE, EDUCATIONTIME, EDUCATION FROM "
                                 "EDUCATION WHERE COMPANYID = :CI AND ISNULL(STATUS, 0) <> 3 ORDER BY 1, ITEMNO",
                                 session().CompanyId);
        for (DataRow training : trainings.rows()) {
            const int code = training["TAGNO"].AsInteger();
            if (code != 0 && !codes.contains(code))
                continue;
            sources.push_back({.formTag = code,
                               .itemNo = training["ITEMNO"].AsInteger(),
                               .group = training["GROUPCODE"].AsString(),
                               .minutes = training["EDUCATIONTIME"].AsInteger(),
                               .caption = code != 0 ? GetFormCaptionByTag(code) : training["EDUCATION"].AsString()});
        }
        return sources;
    }
};

const RegisterFormAs registrations[] = {
    {modules.className, [] { return std::make_unique<TfrmDorvModul>(); }},
    {projects.className, [] { return std::make_unique<TfrmDorvProjeTakip>(); }},
};

} // namespace
} // namespace kavrel
