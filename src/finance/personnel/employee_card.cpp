#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/data/queries.h"
#include "core/data/standard_columns.h"
#include "core/messages/dialogs.h"
#include "core/screens/user_properties.h"
#include "core/session/passwords.h"
#include "core/session/session.h"
#include "core/settings/settings.h"
#include "finance/cards/card_pieces.h"
#include "finance/personnel/person_fields.h"
#include "forms/references/key_usage.h"
#include "platform/data/database.h"
#include "platform/os/programs.h"
#include "platform/ui/screen.h"
#include "stock/cards/card_class.h"

namespace kavrel {
namespace {

QString ofEmployee() { return CompanyCond() + " AND EMPLOYEEID = :ID"; }

/// Empty when it is not installed.
QString cardWriter() { return findProgram(GetAppDir() + "DorvCardCreator.exe"); }

/// Makes the employee's row of `table`, which is added when there is none, say the same as the employee.
void mirrorEmployee(const DataSet& employee, const QString& table, QStringList except = {}) {
    TupQuery row("SELECT * FROM " + table + " WHERE " + ofEmployee(), employee["EMPLOYEEID"].value());
    row.Edit();
    row.copyRecordFrom(employee, except + QStringList{"INSERTUSERID", "INSERTDATE"});
    TableMaxValue(row, table, table + "ID");
    for (const char* part : {"NO", "NAME", "TYPE"})
        row[table + part] = employee[QString("EMPLOYEE") + part];
    DNTableBeforePostEvent(row);
    row.Post();
}

void WorkerKaydiEsitle(const DataSet& employee) {
    // The employee's currency is that of the signing limit. An account with movements keeps its own.
    const bool hasMovements = TableHasRecord(
        "WORKERTRANS", CompanyCond() + " AND WORKERID IN (SELECT WORKERID FROM WORKER WHERE " + ofEmployee() + ")",
        {employee["EMPLOYEEID"].value()});
    mirrorEmployee(employee, "WORKER", hasMovements ? QStringList{"CURRCODE"} : QStringList{});
}

void BakimKaydiEsitle(const DataSet& employee) {
    if (employee["MAINTEMPLOYEE"].AsBoolean())
        mirrorEmployee(employee, "MEMPLOYEE");
}

/// The employees. Each is saved together with its personnel account and its maintenance record.
class TfrmPersonel final : public TfrmCardClass {
    TupMemoryData& tmpGorev = rowsOf("Gorev", "VE_EMPLOYEETASK");
    TupMemoryData& tmpEmployeeDept = rowsOf("EmployeeDept", "EMPLOYEEDEPT");
    TupMemoryData& tmpEmployeePictures = rowsOf("EmployeePictures", "EMPLOYEEPICTURE");
    TupMemoryData& tmpEmployeeWs = rowsOf("EmployeeWs", "VE_EMPLOYEEWS");
    TupMemoryData& tmpEmployeeStock = rowsOf("EmployeeStock", "VE_EMPLOYEESTOCK");

    TupMemoryData& rowsOf(const QString& name, const QString& view) {
        return detail(name, "SELECT * FROM " + view + " WHERE COMPANYID = :COMPANYID AND EMPLOYEEID = :EMPLOYEEID");
    }

    void define() override {
        Caption = "Personel Tanımları";
        card({.table = "VE_EMPLOYEE", .key = "EMPLOYEEID", .noun = "Personel"});
        auto& name = get<CustomEdit>("EDTNAME");
        name.Visible = name.Required = qryMasterNAME().Required = false;
        insertAfter(name, nameFields());
        group(cardGroup, Choice{"DEPARTMANID", "Departman"});
        list({{"DEPARTMANNAME", "Departman"}});

        page("Ayrıntılar", Columns{personalGroup(), employmentGroup(qryMaster), payGroup(qryMaster)});
        page("Adres ve İletişim Bilgileri", addressAndContactGroups(*this));
        addAuthorityPage();
        addRowPages();
    }

    void addAuthorityPage() {
        constexpr int longestPassword = 10;
        const bool writesCards = !cardWriter().isEmpty();
        page("Yetkiler",
             Columns{
                 Group{"Onay", Number{"SIGNLIMIT", "İmza Limiti"}, Choice{"CURRCODE", "Para Birimi"},
                       Number{"APPROVEITEM", "Onay Sırası"}, Number{"SIGNLIMITORDERS", "Sipariş Onay Limiti"},
                       Number{"APPROVEITEMORDERS", "Sipariş Onay Sırası"}},
                 Group{"Roller", Check{"SALESEMPLOYEE", "Satış Elemanı"}, Check{"QUALITYEMPLOYEE", "Kalite Personeli"},
                       Check{"FORKLIFTEMPLOYEE", "Forklift Personeli"}, Check{"SHIFTCHIEF", "Vardiya Amiri"},
                       Check{"MAINTEMPLOYEE", "Bakım Personeli"}, Check{"MWORKGROUPVOVUDIV", "Bakım Grup Yöneticisi"}},
                 Group{"Saha", Choice{"PWORKCENTERID", "İş Merkezi"}, Choice{"MWORKGROUPID", "Bakım Grubu"},
                       Edit{"PASS", "Şifre"}.password().maxLength(longestPassword),
                       Edit{"RFCARDID", "Kart No (Rf vb)"}.hidden(writesCards),
                       Button{"btnRFIDCreate", "Kart Oluştur", [this] { btnRFIDCreateClick(); }}.hidden(!writesCards)},
             });
    }

    void addRowPages() {
        const auto choose = [](DataSet& rows, const QString& stem, const QString& noun) {
            rows[stem + "ID"].DisplayLabel = noun;
            rows[stem + "ID"].Required = true;
            return Grid{rows,
                        {Column{stem + "NO", noun + " No"}.lookup().width(18),
                         Column{stem + "NAME", noun + " Adı"}.lookup().width(40)}};
        };
        page("Görevler", choose(tmpGorev, "GLBTASKS", "Görev").named("grdGorev"));
        page("İlgili Departmanları", Grid{tmpEmployeeDept,
                                          {Column{"DEPARTMANID", "Departman"}.choice().required().width(32),
                                           {"SIGNLIMIT", "İmza Limiti"},
                                           Column{"CURRCODE", "Döviz"}.choice(),
                                           {"APPROVEITEM", "Onay Sırası"}}}
                                         .named("grdDepartman"));
        page("Polivalans",
             Pages{Page{"İstasyon Tanımı", choose(tmpEmployeeWs, "PWORKSTATION", "İstasyon").named("grdWs")},
                   Page{"Stok Tanımı", choose(tmpEmployeeStock, "STOCK", "Stok").named("grdStok")}});
        page("Resimler",
             Columns{pictureList(*this, tmpEmployeePictures, "EMPLOYEEPICTURE"),
                     Group{" Resimler ", Picture{"EMPLOYEEPICTURE"}}, Group{" E-İmza ", Picture{"EMPLOYEESIGN"}}}
                 .on(tmpEmployeePictures));
    }

    void MainPopupMenuOnPopup() override {
        TfrmCardClass::MainPopupMenuOnPopup();
        showMenuItem("mniGrid", !currentViewIs("grdResimTv"));
    }

    void qryMasterAfterInsert() override {
        TfrmCardClass::qryMasterAfterInsert();
        presetPerson(qryMaster);
    }

    void prepareSave() override {
        CheckPasswordUnique();
        qryMasterNAME() = fullName(qryMaster);
        TfrmCardClass::prepareSave();
    }

    void afterSave() override {
        TfrmCardClass::afterSave();
        reloadUserEmployee();
    }

    /// The field holds the hash, or else what has just been typed.
    QString passwordHash() {
        const Field& password = qryMaster["PASS"];
        return password.changed() ? hashEmployeePassword(password.AsString(), session().CompanyId)
                                  : password.AsString();
    }

    void CheckPasswordUnique() {
        const int user = qryMaster["USERID"].AsInteger();
        const QString hash = user == 0 ? QString() : passwordHash();
        if (!hash.isEmpty() &&
            TableHasRecord("EMPLOYEE",
                           CompanyCond() + " AND EMPLOYEEID <> :ID AND ISNULL(USERID, 0) <> :UI AND PASS = :PASS",
                           {masterKey().AsInteger(), user, hash}))
            MessageAbort("Her Personelin Şifresi Farklı olmalıdır!");
    }

    void qryMasterBeforePost() override {
        qryMaster["PASS"] = passwordHash();
        TfrmCardClass::qryMasterBeforePost();
        WorkerKaydiEsitle(qryMaster);
        BakimKaydiEsitle(qryMaster);
    }

    bool mayDelete() override {
        const QString own =
            "EMPLOYEE;EMPLOYEETASK;EMPLOYEEDEPT;EMPLOYEEPICTURE;EMPLOYEEWS;EMPLOYEESTOCK;MEMPLOYEE;WORKER";
        if (!KayitVarmi(own, "EMPLOYEEID", masterKey()))
            return false;
        if (!TableHasRecord("WORKER", ofEmployee(), {masterKey().value()}))
            return true;
        MsgUyar("Personel Cari Kartı Var Silemezsiniz");
        return false;
    }

    void qryMasterBeforeDelete() override {
        TfrmCardClass::qryMasterBeforeDelete();
        db().execute("DELETE MEMPLOYEE WHERE " + ofEmployee(), masterKey().value());
    }

    /// Every user of the computer can read a command line, so the password's place in the argument stays empty,
    /// and the program gets it as a line on its standard input.
    void btnRFIDCreateClick() {
        if (masterKey().AsInteger() == 0)
            MessageAbort("Önce personeli kaydediniz.");
        const sql::Address& server = db().address();
        const QStringList argument{server.host, server.database,           server.user,
                                   {},          session().CompanyIdText(), masterKey().AsString()};
        const ProgramResult result =
            runProgram({cardWriter(), {argument.join('|')}}, std::chrono::minutes(10), server.password.toUtf8() + '\n');
        if (result.exitCode != 0)
            MsgUyar(QString("Kart oluşturulamadı (çıkış kodu %1).").arg(result.exitCode));
    }
};

const RegisterForm<TfrmPersonel> employeeCard{"TfrmPersonel"};

} // namespace
} // namespace kavrel
