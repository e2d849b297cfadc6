#include "admin/balances/balance_repair.h"
#include "admin/transfers/movement_copy.h"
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

/// Copies the documents and movements of one company, from a day on, into another.
class TfrmHareketAktarimi final : public TfrmUpForm {
    ListBox& lbKaynakSirket = add<ListBox>("lbKaynakSirket");
    ListBox& lbHedefSirket = add<ListBox>("lbHedefSirket");
    TupDateEdit& edtTarih = add<TupDateEdit>("edtTarih");
    TupLabel& lblIslem = add<TupLabel>("lblIslem");
    ProgressBar& pbar = add<ProgressBar>("pbar");

    void define() override {
        Caption = "Hareketlerin Aktarımı";
        Icon = "transfer";
        WindowSize = {760, 520};
        StayOnTop = true;
        layout({
            Columns{Group{"Verilerin Alınacağı Şirket", lbKaynakSirket},
                    Group{"Verilerin Aktarılacağı Şirket", lbHedefSirket}},
            Fields{DateEdit{edtTarih, "Hareket Başlangıç Tarihi"}.width(14)},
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

    static int chosen(const ListBox& list) {
        return list.ItemIndex() < 0 ? 0 : list.Items()[size_t(list.ItemIndex())].value.toInt();
    }

    void btnAktarClick() {
        const MovementCopy copy{.sourceCompany = chosen(lbKaynakSirket),
                                .targetCompany = chosen(lbHedefSirket),
                                .from = edtTarih.EditValue().toDate(),
                                .progress = [this](const QString& table, int done, int count) {
                                    lblIslem.Caption = table;
                                    pbar.Max = count;
                                    pbar.Position = done;
                                    ProcessMessages();
                                }};
        if (copy.sourceCompany == 0 || copy.targetCompany == 0)
            MessageAbort("Şirket Seçimi Yapmadınız");
        if (copy.sourceCompany == copy.targetCompany)
            MessageAbort("İki Şirket Aynı Olamaz.");
        if (!MsgSor(" Eminmisiniz?"))
            return;
        QStringList written;
        lblIslem.Visible = pbar.Visible = true;
        try {
            const BusyCursor busy;
            sql::Transaction transaction(db());
            written = copyMovements(copy);
            transaction.commit();
        } catch (const Error& error) {
            lblIslem.Visible = pbar.Visible = false;
            WriteLog("ExHA0001 : " + error.message());
            MsgUyar("Hata Oluştu. Tekrar deneyiniz.\rHata : " + error.message(), mtError);
            return;
        }
        lblIslem.Visible = pbar.Visible = false;
        MsgUyar("Bakiye Düzenleme İşlemi Çalıştırılacak...");
        MsgUyar(repairAfterRun(copy.targetCompany) + "\r\r" + written.join('\r'));
    }
};

const RegisterForm<TfrmHareketAktarimi> registration{"TfrmHareketAktarimi"};

} // namespace
} // namespace kavrel
