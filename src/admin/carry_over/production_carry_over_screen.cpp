#include "admin/carry_over/asking_listener.h"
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

using namespace carry_over;

/// Carries the open documents of the production floor into another period.
class TfrmUretimDevir final : public TfrmUpForm, public AskingListener {
    ListBox& lbKaynakSirket = add<ListBox>("lbKaynakSirket");
    ListBox& lbHedefSirket = add<ListBox>("lbHedefSirket");
    TupDBRadioGroup& rgSecim = add<TupDBRadioGroup>("rgSecim");
    TupDateEdit& SipTarih = add<TupDateEdit>("SipTarih");
    ProgressBar& pbar = add<ProgressBar>("pbar");

    void define() override {
        Caption = "Üretim Devir İşlemleri";
        Icon = "factory";
        WindowSize = {900, 560};
        StayOnTop = true;
        layout({
            Columns{Rows{Group{"Devirlerin Alınacağı Dönem", lbKaynakSirket},
                         Group{"Devirleri Aktarılacağı Dönem", lbHedefSirket}},
                    Rows{Radio{rgSecim,
                               "  Aktarılacak İşlemler ",
                               {{0, "Üretim Siparişleri"},
                                {1, "İşemirleri"},
                                {2, "Fason İşemirleri"},
                                {3, "Açık Paketler"},
                                {4, "Açık Sevkiyatlar"}},
                               1},
                         Group{" Hangi Tarihten Sonraki Aktif Kayıtların Aktarılacağı ",
                               Fields{DateEdit{SipTarih, "Tarih"}.width(14)},
                               Label{"Tarih alanı boş bırakılır ise tüm aktif kayıtlar aktarılır.\n"
                                     "Eğer tarih girilir ise tarih değeri girilen tarihten büyük olan aktif kayıtlar "
                                     "aktarılır.\n"
                                     "Buradaki işlemlerde kart bulunamadı hatası alır iseni ilgili aktarımın önce "
                                     "yapılmadığı veya aktarım esnasında bu kaydın oluşmadığını belirtir.\n"
                                     "Örn: Üretim siparişlerini tarih aralığında aktardınız. İşemirlerini tarih "
                                     "filtresiz aktardığınızda işemrinin üretim siparişi aktarılmamış ise bu hatayı "
                                     "alırsınız."}
                                   .named("Label1")
                                   .style(TextStyle::Muted)
                                   .wrap()}}},
            pbar,
            Buttons{Button{"btnAktar", "Aktar", [this] { btnAktarClick(); }}.primary().icon("transfer"),
                    Button{"btnTamam", "Kapat", [this] { Close(); }}.hint("Kapat").cancels()},
        });
    }

    void FormShow() override {
        TfrmUpForm::FormShow();
        for (Component* component : Components())
            TranslateComponent(*component);
        for (ListBox* list : {&lbKaynakSirket, &lbHedefSirket}) {
            list->Clear();
            for (DataSet& period : TupQuery("SELECT P.COMPANYID, P.COMPANYNO, C.COMPANYNO AS OWNER FROM COMPANY P "
                                            "LEFT JOIN COMPANY C ON C.COMPANYID = P.PARENTID WHERE P.COMPANYTYPE = 2 "
                                            "ORDER BY P.COMPANYID DESC"))
                list->Add(period["OWNER"].AsString().trimmed() + " / " + period["COMPANYNO"].AsString().trimmed(),
                          period["COMPANYID"]);
        }
    }

    static int chosen(const ListBox& list) {
        return list.ItemIndex() < 0 ? 0 : list.Items()[size_t(list.ItemIndex())].value.toInt();
    }

    void btnAktarClick() {
        if (chosen(lbKaynakSirket) == 0 || chosen(lbHedefSirket) == 0)
            MessageAbort("Eksik Seçim. Kontrol Ediniz");
        if (!MsgSor("Aktarımlar Yapılacak Eminmisiniz?"))
            return;
        QStringList written;
        try {
            const BusyCursor busy;
            sql::Transaction transaction(db());
            // The documents keep their own dates, so the target period needs no start.
            Run run(periodsOf(chosen(lbKaynakSirket), chosen(lbHedefSirket), QDate::currentDate(), false), *this);
            if (!rgSecim.EditValue().isNull())
                run.carryProduction(Production(rgSecim.EditValue().toInt()), SipTarih.EditValue().toDate());
            if (run.stopped()) {
                MsgUyar("İşlem Başarı İle Sonlandırıldı, değişiklikler geri alındı.");
                return;
            }
            transaction.commit();
            written = run.written();
        } catch (const Error& error) {
            WriteLog("ExUD0001 : " + error.message());
            MsgUyar("Hata Oluştu. Tekrar deneyiniz.\rHata : " + error.message(), mtError);
            return;
        }
        MsgUyar("İşlem Tamamlandı\r" + written.join('\r'));
    }

    void begin(const QString&, int steps) override {
        pbar.Max = std::max(steps, 1);
        pbar.Position = 0;
    }
    void advance(const QString&) override {
        pbar.Position = pbar.Position() + 1;
        ProcessMessages();
    }
};

const RegisterForm<TfrmUretimDevir> registration{"TfrmUretimDevir"};

} // namespace
} // namespace kavrel
