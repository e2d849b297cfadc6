// The documents of a sending run, and the dialog in which the user says what each is to arrive as in the target
// company: its kind, and the account there that it is made out to.

#include "core/screens/dispatcher.h"
#include "core/session/connection.h"
#include "documents/sending/document_sender.h"
#include "forms/base/data_form.h"
#include "platform/data/query.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/grid/grid_view.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

constexpr int ChoiceFormCode = 900098;

/// The kinds that an invoice, order or return may arrive as.
constexpr auto TargetKinds = "SELECT ROOT, DESCRIPTION FROM TRANSROOT WHERE ROOT IN (101,103,104,201,203,204)";

class TfrmSendModulIslemSec final : public TfrmupDBForm, public OtherCompanyScreen {
public:
    TupLabel& LbSendCompanyId = add<TupLabel>("LbSendCompanyId");
    int searchedCompanyId() const override { return LbSendCompanyId.Caption().toInt(); }

private:
    void define() override {
        Caption = "Şirketler Arası Evrak Gönderimi";
        WindowSize = {1080, 420};
        LbSendCompanyId.Visible = false;
        layout({
            Grid{sendModulLib().tmpData,
                 {Column{"TRANSDATE", "Tarih"}.readOnly(), Column{"RECEIPTNO", "Fiş No"}.readOnly(),
                  Column{"DOCUMENTNO", "Evrak No"}.readOnly(), Column{"ACTNAME", "Cari Adı"}.readOnly().width(26),
                  Column{"TOTAL", "Tutar"}.readOnly().format("###,##0.00"), Column{"ROOT", "Hedef"}.choice().width(22),
                  Column{"ACTID", "Hedef Cari Adı"}.choice().width(30)}}
                .fixedRows()
                .named("grdData"),
            Label{LbSendCompanyId},
            Buttons{OkButton{[] { sendModulLib().tmpData.CheckBrowseMode(); }, "Seç"}, CancelButton{"Kapat"}},
        });
    }

    void FormShow() override {
        TfrmupDBForm::FormShow();
        // The rows are the run's own: typing in them edits them at once.
        sourceOf(sendModulLib().tmpData).AutoEdit = true;
        GridView& view = get<TupAdvGrid>("grdData").view();
        ChoiceItems kinds;
        for (DataSet& row : TupQuery(TargetKinds))
            kinds.push_back({row["ROOT"].value(), row["ROOT"].AsString() + "-" + row["DESCRIPTION"].AsString()});
        view.column("ROOT").Properties.setItems(kinds);
        // The accounts that the target company has open: the copy is made out to one of them.
        ChoiceItems accounts{{0, ""}};
        for (DataSet& row : TupQuery("SELECT ACTID, ACTNO, ACTNAME FROM VE_ACT WHERE COMPANYID = :CI AND "
                                     "ISNULL(STATUS, 2) = 2 ORDER BY ACTNAME",
                                     LbSendCompanyId.Caption().toInt()))
            accounts.push_back(
                {row["ACTID"].value(), row["ACTNAME"].AsString().trimmed() + " (" + row["ACTNO"].AsString() + ")"});
        view.column("ACTID").Properties.setItems(accounts);
    }
};

const RegisterForm<TfrmSendModulIslemSec> registration{"TfrmSendModulIslemSec"};

} // namespace

TfrmSendModulLib::TfrmSendModulLib()
    : tmpData({{"RECEIPTID", ftInteger},
               {"RECEIPTNO", ftWideString, 20, "Fiş No"},
               {"TRANSDATE", ftDateTime, 0, "Tarih"},
               {"DOCUMENTNO", ftWideString, 50, "Evrak No"},
               {"ACTNAME", ftWideString, 150, "Cari Adı"},
               {"TOTAL", ftFloat, 0, "Tutar"},
               {"ROOT", ftInteger, 0, "Hedef"},
               {"TARGETACTNAME", ftWideString, 150, "Hedef Cari Adı"},
               {"ACTID", ftInteger},
               {"TARGETACTNO", ftWideString, 30}}) {
    tmpData["RECEIPTNO"].Required = true;
    tmpData["ACTID"].OnChange += [this](Field&) { tmpDataACTIDChange(); };
}

bool TfrmSendModulLib::EvrakSec() {
    const Owned<> form = makeFormWithCode("TfrmSendModulIslemSec", ChoiceFormCode);
    auto& dialog = dynamic_cast<TfrmSendModulIslemSec&>(*form);
    dialog.LbSendCompanyId.Caption = QString::number(TargetCompanyId);
    tmpData.First();
    return dialog.ShowModal() == mrOk;
}

void TfrmSendModulLib::tmpDataACTIDChange() {
    if (tmpData["ACTNAME"].AsString().trimmed().isEmpty())
        return;
    TupQuery account("SELECT ACTNO, ACTNAME FROM VE_ACT WHERE COMPANYID = :CI AND ACTID = :ID", TargetCompanyId,
                     tmpData["ACTID"].AsInteger());
    tmpData["TARGETACTNO"] = account.IsEmpty() ? QString() : account["ACTNO"].AsString();
    tmpData["TARGETACTNAME"] = account.IsEmpty() ? QString() : account["ACTNAME"].AsString();
}

TfrmSendModulLib& sendModulLib() {
    static TfrmSendModulLib library;
    return library;
}

} // namespace kavrel
