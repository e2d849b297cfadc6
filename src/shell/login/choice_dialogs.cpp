#include "shell/login/choice_dialogs.h"

#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "shell/login/company_access.h"
#include "shell/login/company_choice.h"

namespace kavrel {
namespace {

constexpr QSize ListWindow{560, 360};

QString companiesOfUser(const QString& condition = {}) {
    return "SELECT COMPANYID, COMPANYTYPE, COMPANYNO, COMPANYNAME, DESCRIPTION FROM COMPANY WHERE" +
           companyOfUserCond() + condition + " ORDER BY COMPANYID DESC";
}

} // namespace

class TfrmCompanySelect final : public TfrmUpForm {
public:
    explicit TfrmCompanySelect(int userId) : UserId(userId) {}

    TupQuery& qryCompany = add<TupQuery>("qryCompany").sql(companiesOfUser(" AND ISNULL(INVISIBLE, 0) = 0"));

private:
    void define() override {
        Caption = "Şirket Seçiniz";
        WindowSize = ListWindow;
        qryCompany.open(UserId);
        layout({
            Grid{qryCompany, {{"COMPANYNO", "Şirket"}, {"COMPANYNAME", "Adı"}, {"DESCRIPTION", "Açıklama"}}}
                .readOnly()
                .fitColumns()
                .onDblClick([this] { ModalResult = mrOk; }),
            Buttons{Button{"btnVarsayilan", "Varsayılan Yap", [this] { makeDefault(); }}.icon("star").disabled(
                        qryCompany.IsEmpty()),
                    Stretch{}, OkButton{{}, "Seç"}, CancelButton{"Kapat"}},
        });
    }

    void makeDefault() {
        const BusyCursor busy;
        makeDefaultCompany(UserId, qryCompany["COMPANYID"].AsInteger());
        notify("Varsayılan şirket: " + qryCompany["COMPANYNO"].AsString());
    }

    int UserId;
};

QString chooseCompany(int userId) {
    const auto dialog = makeForm<TfrmCompanySelect>(nullptr, userId);
    return dialog->ShowModal() == mrOk ? dialog->qryCompany["COMPANYNO"].AsString() : QString();
}

void TfrmSubeSec::define() {
    Caption = "Şube Seç";
    const auto requireBranch = [this] {
        if (cb.ItemIndex() < 0)
            MessageAbort("Şube Seçiniz.");
    };
    layout({Choice{cb, "Sube Seç"}, Buttons{OkButton{requireBranch, "Seç"}, CancelButton{"Çıkış"}}});
    qrySube.sql("SELECT * FROM SUBE WHERE COMPANYID = :CID").open(session().CompanyId);
    listBranches();
}

void TfrmSubeSec::offerBranchesOf(int companyId, int userId) {
    qrySube.SQL = R"(
        SELECT * FROM SUBE WHERE COMPANYID = :CID
        AND SUBEID IN (SELECT SUBEID FROM SUBEUSERS WHERE COMPANYID = :CID AND USERID = :USERID))";
    qrySube.open(companyId, userId);
    listBranches();
}

void TfrmSubeSec::listBranches() {
    ChoiceItems branches;
    for (DataRow row : qrySube.rows())
        branches.push_back({row["SUBEID"].value(), row["SUBENO"].AsString() + " - " + row["SUBEADI"].AsString()});
    cb.Properties.setItems(branches);
    cb.setEditValue(branches.empty() ? Value() : branches.front().value);
}

void TfrmSubeSecim::define() {
    Caption = "Şube Seçimi";
    WindowSize = ListWindow;
    layout({
        Grid{qrySubeler, {{"COMPANYNO", "Şube"}, Column{"COMPANYID", "Şube Ref."}.hidden()}}
            .readOnly()
            .multiSelect()
            .fitColumns()
            .named("grdSubeSecim"),
        Buttons{OkButton{}, CancelButton{}},
    });
}

void TfrmSubeSecim::FormKeyDown(KeyEvent& key) {
    if (key.is("Enter") && get<Control>("grdSubeSecim").Focused()) {
        key.swallow();
        ModalResult = mrOk;
    }
    TfrmupDBForm::FormKeyDown(key);
}

QList<int> TfrmSubeSecim::chosenCompanies() const {
    QList<int> chosen;
    for (const int record : view().selectedRecords())
        chosen << qrySubeler.valueAt(record, qrySubeler["COMPANYID"]).toInt();
    return chosen;
}

void TfrmSirketSecim::define() {
    Caption = "Şirket Seçim";
    WindowSize = ListWindow;
    tmpCompany.Tag = ManagedByScreen;
    tmpCompany.with({{"COMPANYID", ftInteger, 0, "Şirket Ref."},
                     {"COMPANYTYPE", ftSmallint, 0, "Şirket Tipi"},
                     {"COMPANYNO", ftString, 30, "Şirket Kodu"},
                     {"COMPANYNAME", ftString, 50, "Şirket Adı"},
                     {"SEC", ftBoolean, 0, "Seç"}});
    tmpCompany.Open();
    layout({
        Grid{tmpCompany, {Column{"SEC"}.editable(), "COMPANYNO", "COMPANYNAME", Column{"COMPANYTYPE"}.hidden()}}
            .readOnly()
            .fitColumns(),
        Buttons{OkButton{[this] { tmpCompany.CheckBrowseMode(); }}, CancelButton{}},
    });
}

void TfrmSirketSecim::FormShow() {
    TfrmupDBForm::FormShow();
    tmpCompany.LoadFromDataSet(qryCompany.sql(companiesOfUser()).open(session().UserId));
    sourceOf(tmpCompany).AutoEdit = true;
}

QList<int> TfrmSirketSecim::chosenCompanies() {
    QList<int> chosen;
    for (DataSet& row : tmpCompany) {
        if (row["SEC"].AsBoolean())
            chosen << row["COMPANYID"].AsInteger();
    }
    return chosen;
}

const RegisterForm<TfrmSubeSec> branchChoice{"TfrmSubeSec"};
const RegisterForm<TfrmSubeSecim> branchCompanies{"TfrmSubeSecim"};
const RegisterForm<TfrmSirketSecim> companies{"TfrmSirketSecim"};

} // namespace kavrel
