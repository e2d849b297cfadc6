#include "admin/balances/balance_repair.h"
#include "admin/transfers/company_transfer.h"
#include "core/log/log.h"
#include "core/messages/dialogs.h"
#include "core/messages/translation.h"
#include "forms/base/root_form.h"
#include "platform/data/database.h"
#include "platform/sql/connection.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

/// Copies chosen kinds of master data from one company into another.
class TfrmKonsolidasyon final : public TfrmUpForm, public TransferListener {
    ListBox& lbKaynakSirket = add<ListBox>("lbKaynakSirket");
    ListBox& lbHedefSirket = add<ListBox>("lbHedefSirket");
    ListBox& rgSecim = add<ListBox>("rgSecim");
    TupCheckBox& chPasifKart = add<TupCheckBox>("chPasifKart");
    TupLabel& lblIslem = add<TupLabel>("lblIslem");
    ProgressBar& pbar = add<ProgressBar>("pbar");

    void define() override {
        Caption = "Şirketler Arası İşlemler";
        Icon = "copy";
        WindowSize = {900, 560};
        StayOnTop = true;
        rgSecim.CheckBoxes = true;
        for (int item = 0; item < transferItems().size(); ++item) {
            rgSecim.Add(transferItems()[item], item, transferItemTicked(item));
            rgSecim.setEnabled(item, transferItemEnabled(item));
        }
        layout({
            Columns{Rows{Group{"Verilerin Alınacağı Şirket", lbKaynakSirket},
                         Group{"Verilerin Aktarılacağı Şirket", lbHedefSirket}},
                    Rows{Group{"Aktarılacaklar", rgSecim},
                         Inline{Button{"btnTumunuSec", "Tümünü Seç", [this] { tickAll(true); }},
                                Button{"btnTumunuKaldir", "Tümünü Kaldır", [this] { tickAll(false); }}, Stretch{}},
                         Check{chPasifKart, "Pasif Kayıtları Aktarma"}}},
            Label{lblIslem}.hidden(),
            pbar,
            Buttons{Button{"btnAktar", "Aktar", [this] { btnAktarClick(); }}.primary().icon("transfer"),
                    Button{"btnKapat", "Kapat", [this] { Close(); }}.hint("Kapat").cancels()},
        });
        pbar.Visible = false;
    }

    void FormShow() override {
        TfrmUpForm::FormShow();
        for (Component* component : Components())
            TranslateComponent(*component);
        for (ListBox* list : {&lbKaynakSirket, &lbHedefSirket}) {
            list->Clear();
            for (DataSet& company :
                 TupQuery("SELECT COMPANYID, COMPANYNO FROM COMPANY WHERE COMPANYTYPE = 1 ORDER BY COMPANYNO"))
                list->Add(company["COMPANYNO"].AsString().trimmed(), company["COMPANYID"]);
        }
    }

    /// Ticking all takes the items of an earlier run again.
    void tickAll(bool ticked) {
        for (int item = 0; item < rgSecim.Count(); ++item) {
            rgSecim.setChecked(item, ticked);
            if (ticked)
                rgSecim.setEnabled(item, transferItemEnabled(item));
        }
    }

    static int chosen(const ListBox& list) {
        return list.ItemIndex() < 0 ? 0 : list.Items()[size_t(list.ItemIndex())].value.toInt();
    }

    void btnAktarClick() {
        const int source = chosen(lbKaynakSirket), target = chosen(lbHedefSirket);
        if (source == 0 || target == 0)
            MessageAbort("Şirket Seçimi Yapılmalı");
        if (source == target)
            MessageAbort("İki Şirket Aynı Olamaz.");
        if (!MsgSor(" Eminmisiniz?"))
            return;
        lblIslem.Visible = pbar.Visible = true;
        lbKaynakSirket.Enabled = lbHedefSirket.Enabled = false;
        const auto idle = qScopeGuard([this] {
            lblIslem.Visible = pbar.Visible = false;
            lbKaynakSirket.Enabled = lbHedefSirket.Enabled = true;
        });
        QStringList done, skipped;
        try {
            const BusyCursor busy;
            sql::Transaction transaction(db());
            CompanyTransfer transfer(source, target, chPasifKart.Checked(), *this);
            for (int item = 0; item < rgSecim.Count(); ++item) {
                if (!rgSecim.Items()[size_t(item)].checked)
                    continue;
                rgSecim.setChecked(item, false);
                rgSecim.setEnabled(item, false);
                ProcessMessages();
                (transfer.transfer(item) ? done : skipped) << transferItems()[item];
            }
            transaction.commit();
        } catch (const Error& error) {
            WriteLog("ExAkt001 : " + error.message());
            MsgUyar("Hata Oluştu. Tekrar deneyiniz.\rHata : " + error.message(), mtError);
            return;
        }
        lblIslem.Visible = pbar.Visible = false;
        MsgUyar("Bakiye Düzenleme İşlemi Çalıştırılacak...");
        QString told = repairAfterRun(target);
        if (!skipped.isEmpty())
            told += "\r\rDaha önce aktarıldığı için atlananlar: " + skipped.join(", ");
        MsgUyar(told);
    }

    void progress(const QString& text, int done, int count) override {
        if (!text.isEmpty())
            lblIslem.Caption = text;
        pbar.Max = std::max(count, 1);
        pbar.Position = done;
        if (done % 100 == 0)
            ProcessMessages();
    }

    bool goOnWithout(const QString& error) override {
        MsgUyar(error, mtError);
        return MsgSor("Kayıt Atamadı Devam Edilsinmi?");
    }
};

const RegisterForm<TfrmKonsolidasyon> registration{"TfrmKonsolidasyon"};

} // namespace
} // namespace kavrel
