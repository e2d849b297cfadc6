#include "core/screens/dispatcher.h"
#include "finance/accounts/account_documents.h"
#include "finance/cards/card_pieces.h"
#include "forms/cards/card_form.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

/// All accounts with their balances: the place to start an account's documents from. It changes nothing itself.
class TfrmCariKonsol final : public TfrmUpKartForm {
    void define() override {
        Caption = "Cari Konsol";
        master({.table = "ACT", .key = "ACTID"});
        list({{"ACTID", "Cari Ref."},
              "ACTNO",
              Column{"ACTNAME"}.width(36),
              Column{"ACTTYPE", "Tipi"}.choice(),
              "DEBIT",
              "CREDIT",
              {"REMTOTAL", "Bakiye"},
              Column{"REMTYPE", "Bakiye Tipi"}.choice(),
              Column{"STATUS"}.choice()});
        dbgSorgula.OnDblClick.clear();
        dbgSorgulaTv.OnCellDblClick.clear();

        for (Control* tool : get<Container>("pnlNav").controls())
            tool->Visible = tool == &BTNKapat || tool->Name == "endOfTools";
        command("CariBilgileri", "Cari Kartına Git", "card", [this] { miCariBilgileriClick(); });
        command("YeniCari", "Yeni Cari Kart Aç", "new", [this] { miYeniCariClick(); });
        command("ListeGuncelle", "Listeyi Güncelle", "refresh", [this] { miListeGuncelleClick(); });
        toolbar(statementButton(*this, "ACT"));
        addAccountDocuments(*this);
    }

    void command(const QString& name, const QString& caption, const QString& icon, const std::function<void()>& run) {
        pmIslemler.item("mi" + name, caption, run).icon(icon);
        toolbar(Button{"btn" + name, caption, run}.icon(icon));
    }

    void SetButtons() override {
        TfrmUpKartForm::SetButtons();
        btnDetayAc.Visible = false;
    }

    void MainPopupMenuOnPopup() override {
        static const QStringList kept{"mniGrid", "miCariBilgileri", "miYeniCari", "miListeGuncelle", "miCariExtre"};
        TfrmUpKartForm::MainPopupMenuOnPopup();
        for (MenuItem* item : MainPopupMenu.Items()) {
            if (item->Caption() != "-" && !kept.contains(item->Name))
                item->Visible = false;
        }
        showAccountDocuments(*this);
    }

    void miCariBilgileriClick() {
        if (qryMasterList.IsEmpty())
            return;
        OpenCardFormByKey(this, "frmCariKart", "ACTID", true, qryMasterList["ACTID"].value())->ShowModal();
        miListeGuncelleClick();
    }

    void miYeniCariClick() {
        ExecuteFormNewRecord("frmCariKart", "ACTID");
        miListeGuncelleClick();
    }

    void miListeGuncelleClick() {
        qryMasterListReOpen(qryMasterList["ACTID"].value());
        qryMasterReOpen(-1); // the account's type may have changed
    }
};

const RegisterForm<TfrmCariKonsol> accountConsole{"TfrmCariKonsol"};

} // namespace
} // namespace kavrel
