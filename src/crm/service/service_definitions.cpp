// The service desk's definitions: job plans of the field staff, the training catalogue, meeting templates and the
// list of report documents.
#include "core/data/keys.h"
#include "core/lookups/lookup_fields.h"
#include "core/screens/window_services.h"
#include "core/session/session.h"
#include "crm/cards/record_card.h"
#include "crm/service/program_modules.h"
#include "forms/lists/list_form.h"
#include "platform/data/query.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

const RecordCardRow jobPlans{
    .className = "TfrmDorvIsPlani",
    .caption = "İş Planı",
    .table = {.table = "VE_DORVJOBPLAN", .key = "DORVJOBPLANID", .order = "TRANSDATE"},
    .list = {{"DORVJOBPLANID", "Plan Ref."},
             {"TRANSDATE", "Tarih"},
             Column{"EMPLOYEEID", "Personel"}.choice().width(24)},
    .header = {{"Plan", {DateEdit{"TRANSDATE", "Tarih"}.required(), Choice{"EMPLOYEEID", "Personel"}.required()}},
               {"Kayıt",
                {Choice{"INSERTUSERID", "Ekleyen Kullanıcı"}.readOnly(),
                 DateEdit{"INSERTDATE", "Ekleme Tarihi"}.readOnly(),
                 Choice{"EDITUSERID", "Düzelten Kullanıcı"}.readOnly(),
                 DateEdit{"EDITDATE", "Düzeltme Tarihi"}.readOnly()}}},
};

class TfrmDorvIsPlani final : public RecordCard {
public:
    TfrmDorvIsPlani() : RecordCard(jobPlans) {}

private:
    TupMemoryData& tmpItems = detail("DORVJOBPLANITEM", R"(
        SELECT * FROM VE_DORVJOBPLANITEM WHERE DORVJOBPLANID = :DORVJOBPLANID ORDER BY ITEMNO)");

    void define() override {
        RecordCard::define();
        tmpItems.BeforePost += [this] {
            if (tmpItems["ITEMNO"].AsInteger() == 0)
                tmpItems["ITEMNO"] = DetailMaxNoFromGrid(tmpItems, "ITEMNO");
        };
        stored(tmpItems).BeforePost += [this](DataSet& line) { line["DORVJOBPLANID"] = masterKey().value(); };
        // A visit has the states of a job, not those of a card.
        declareLookup(tmpItems, "STATUS", {}, "DORVISPLANIDURUM");
    }

    void definePages() override {
        page("Ziyaretler",
             Grid{tmpItems,
                  {Column{"ITEMNO", "Sıra No"}.readOnly(), Column{"ACTNO", "Cari No"}.lookup().width(12),
                   Column{"ACTNAME", "Cari Adı"}.lookup().width(22), Column{"CONTACT", "Yetkili"}.width(16),
                   Column{"CONTACTNOTE", "Görüşme Notu"}.width(24), Column{"ACTREQUEST", "İstekler"}.width(20),
                   Column{"RESULTNOTE", "Sonuç"}.width(20), Column{"STARTTIME", "Başlangıç"}.kind(EditKind::Time),
                   Column{"FINISHTIME", "Bitiş"}.kind(EditKind::Time), Column{"STATUS", "Durum"}.choice().width(12)}}
                 .navigator()
                 .named("grdItems"));
    }
};

const RecordCardRow meetingTemplates{
    .className = "TfrmDorvToplanti",
    .caption = "Toplantı Tanımları",
    .table = {.table = "VE_DORVTPLTANIM", .key = "DORVTPLTANIMID"},
    .list = {{"DORVTPLTANIMID", "Ref. No"}, {"STOCKNO", "Ürün No"}, Column{"STOCKNAME", "Ürün Adı"}.width(30)},
    .header = {{"Toplantı Tanımı",
                {Inline{Lookup{"STOCKNO", "Ürün No"}.required().width(14), Lookup{"STOCKNAME", "Ürün Adı"}},
                 Number{"GLBALERTID", "Alert Ref."}}}},
};

class TfrmDorvToplanti final : public RecordCard {
public:
    TfrmDorvToplanti() : RecordCard(meetingTemplates) {}

private:
    TupMemoryData& tmpItems = detail("DORVTPLTANIMITEM", R"(
        SELECT * FROM VE_DORVTPLTANIMITEM WHERE DORVTPLTANIMID = :DORVTPLTANIMID ORDER BY ITEMNO)");

    void define() override {
        RecordCard::define();
        tmpItems.BeforePost += [this] {
            if (tmpItems["ITEMNO"].AsInteger() == 0)
                tmpItems["ITEMNO"] = DetailMaxNoFromGrid(tmpItems, "ITEMNO");
        };
        stored(tmpItems).BeforePost += [this](DataSet& line) { line["DORVTPLTANIMID"] = masterKey().value(); };
    }

    void definePages() override {
        page("Toplantılar", Grid{tmpItems,
                                 {Column{"ITEMNO", "Sıra No"}.readOnly(),
                                  Column{"TOPLANTI", "Toplantı Konusu"}.required().width(50),
                                  {"PERIOD", "Periyot"}}}
                                .navigator()
                                .named("grdItems"));
    }
};

/// One training a program function; "Eğitimleri Güncelle" brings the catalogue up to date with the menus.
class TfrmDorvEgitim final : public TfrmUpListForm {
    void define() override {
        Caption = "Müşteri Eğitim Tanımları";
        master({.table = "VE_EDUCATION", .key = "EDUCATIONID", .order = "ITEMNO"});
        list({Column{"EDUCATIONID", "Ref No"}.readOnly(),
              Column{"ITEMNO", "Sıra No"}.readOnly(),
              {"TAGNO", "Tag No"},
              Column{"GROUPCODE", "Grup Kodu"}.width(16),
              Column{"EDUCATION", "Eğitim"}.width(44),
              {"EDUCATIONTIME", "Süresi (Dk)"},
              Column{"STATUS", "Durum"}.choice()});
        toolbar(Button{"btnGuncelle", "Eğitimleri Güncelle", [this] { updateTrainings(); }}.icon("refresh"));
        qryMaster.OnNewRecord += [this] {
            if (qryMaster["ITEMNO"].AsInteger() == 0)
                qryMaster["ITEMNO"] = GetMaxId("EDUCATION", "ITEMNO");
        };
    }

    void updateTrainings() {
        qryMaster.Requery();
        const Quiet quiet(qryMaster);
        forEachProgramFunction([this](const QString& menu, const QString& caption, int code) {
            if (qryMaster.Locate("TAGNO", code))
                qryMaster.Edit();
            else
                qryMaster.Append();
            qryMaster["TAGNO"] = code;
            qryMaster["GROUPCODE"] = menu;
            qryMaster["EDUCATION"] = caption;
            qryMaster.Post();
        });
    }
};

/// The report documents, each a file.
class TfrmDorvRapor final : public TfrmUpListForm {
    void define() override {
        Caption = "Dorv Rapor Tanımı";
        master({.table = "VE_DORVREPORT", .key = "DORVREPORTID", .order = "DORVREPORTID"});
        list({Column{"DORVREPORTID", "Rapor Ref."}.readOnly(), Column{"DESCRIPTION", "Açıklama"}.width(40),
              Column{"REPORTNAME", "Rapor Yeri ve Adı "}.width(50).onButton([this] { chooseFile(); })});
    }

    void chooseFile() {
        const QString chosen = SelectOpenFile(qryMaster["REPORTNAME"].AsString());
        if (chosen.isEmpty())
            return;
        if (!qryMaster.editing())
            qryMaster.Edit();
        qryMaster["REPORTNAME"] = chosen;
    }
};

const RegisterFormAs registrations[] = {
    {jobPlans.className, [] { return std::make_unique<TfrmDorvIsPlani>(); }},
    {meetingTemplates.className, [] { return std::make_unique<TfrmDorvToplanti>(); }},
};
const RegisterForm<TfrmDorvEgitim> trainings{"TfrmDorvEgitim"};
const RegisterForm<TfrmDorvRapor> reports{"TfrmDorvRapor"};

} // namespace
} // namespace kavrel
