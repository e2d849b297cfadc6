// Sends a template to the mobile numbers of current accounts, and follows the delivery of each message.

#include "core/data/conditions.h"
#include "core/log/sms_log.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/sms/sms_gateway.h"
#include "core/sms/sms_messages.h"
#include "forms/base/data_form.h"
#include "forms/cards/card_form.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "platform/ui/controls/pages.h"
#include "platform/ui/timer.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

constexpr int PollingInterval = 3000;

class TfrmSMSGonder final : public TfrmupDBForm {
    TupPageControl& pcSihirbaz = add<TupPageControl>("pcSihirbaz");
    TupDBRadioGroup& rgSecim = add<TupDBRadioGroup>("rgSecim");
    TupQuery& qrySablon = add<TupQuery>("qrySablon").sql("SELECT * FROM SMSTEMPLATE");
    TupMemoryData& tmpListe = add<TupMemoryData>("tmpListe")
                                  .with({{"ACTID", ftInteger},
                                         {"ACTNO", ftWideString, 50},
                                         {"ACTNAME", ftWideString, 200},
                                         {"TELNO", ftWideString, 20},
                                         {"MESAJ", ftWideString, 2000},
                                         {"DURUM", ftWideString, 100},
                                         {"ID", ftWideString, 50}});
    TupDBMemo &memSablon = add<TupDBMemo>("memSablon"), &memOrnek = add<TupDBMemo>("memOrnek");
    TupLabel &lblKontor = add<TupLabel>("lblKontor"), &lblHarcanacak = add<TupLabel>("lblHarcanacak");
    TupFlatButton &btnGeri = add<TupFlatButton>("btnGeri"), &btnIleri = add<TupFlatButton>("btnIleri");
    Timer& tmrDurum = add<Timer>("tmrDurum");
    QString messageId;
    bool adding = false; ///< rows come only from the accounts

    void define() override {
        Caption = "SMS Gönder";
        Icon = "message";
        WindowSize = {820, 560};
        pcSihirbaz.addPage("tsSecim", "Seçim")
            .append(Radio{rgSecim, "Seçim", {{0, "Seçili Cariye"}, {1, "Tüm Listeye"}}}.value(0));
        pcSihirbaz.addPage("tsSablon", "Şablon")
            .append(
                Columns{Grid{qrySablon, {Column{"SMSTEMPLATENO", "Sms No"}.width(24)}}.named("grdSablon").readOnly(),
                        Rows{Group{"Şablon Mesaj", Memo{memSablon}.onChange([this] { showSample(); })},
                             Button{"btnAlanEkle", "Mesaja Alan Ekle", [this] { addField(); }}.icon("add"),
                             Group{"Gönderilecek Örnek Mesaj", Memo{memOrnek}.readOnly()}}});
        pcSihirbaz.addPage("tsListe", "Liste")
            .append({Label{lblHarcanacak}.style(TextStyle::Heading),
                     Grid{tmpListe,
                          {Column{"ACTID", "Cari Ref."}.hidden(), Column{"ACTNO", "Cari No"}.width(14),
                           Column{"ACTNAME", "Cari Adı"}.width(28), Column{"TELNO", "Telefon"}.width(14),
                           Column{"MESAJ", "Mesaj"}.width(30), Column{"DURUM", "Durum"}.width(24)}}
                         .named("grdListe")
                         .navigator()});
        pcSihirbaz.setHideTabs(true);
        layout({
            Label{lblKontor},
            pcSihirbaz,
            Buttons{Button{btnGeri, "&Geri", [this] { back(); }}.icon("prior"),
                    Button{btnIleri, "&İleri", [this] { forward(); }}.icon("next"),
                    closeButton(Button{"btnKapat", "Kapat", [this] { Close(); }}.cancels())},
        });
        for (const char* column : {"ACTNO", "ACTNAME", "TELNO", "MESAJ", "DURUM"})
            tmpListe[column].ReadOnly = true;
        tmpListe.BeforeInsert += [this](DataSet&) {
            if (!adding)
                throw Abort();
        };
        tmpListe.AfterDelete += [this] { countRecipients(); };
        qrySablon.AfterScroll += [this] { templateChosen(); };
        tmrDurum.OnTimer += [this](Timer&) { pollDelivery(); };
        pcSihirbaz.OnChange += [this] { pageShown(); };
    }

    void FormShow() override {
        TfrmupDBForm::FormShow();
        lblKontor.Caption = "Kalan Kontör                  : " + GetSmsCredit();
        pageShown();
    }

    void FormClose(TCloseAction& action) override {
        tmrDurum.stop();
        TfrmupDBForm::FormClose(action);
    }

    TfrmUpKartForm& card() const {
        auto* owner = dynamic_cast<TfrmUpKartForm*>(Owner());
        if (!owner)
            MessageAbort("SMS Gönder, cari kartından açılır.");
        return *owner;
    }

    void addAccount(const Value& accountId) {
        TupQuery account("SELECT * FROM ACT WHERE COMPANYID = :COMPANYID AND ACTID = :ACTID", session().CompanyId,
                         accountId);
        if (account.IsEmpty())
            return;
        adding = true;
        const auto added = qScopeGuard([this] { adding = false; });
        tmpListe.append({{"ACTID", accountId},
                         {"ACTNO", account["ACTNO"].value()},
                         {"ACTNAME", account["ACTNAME"].value()},
                         {"TELNO", account["GSM"].AsString()}});
    }

    void chooseRecipients() {
        TfrmUpKartForm& owner = card();
        TupQuery& list = owner.qryMasterList;
        tmpListe.EmptyTable();
        if (rgSecim.EditValue().toInt() == 1 && list.Active()) {
            for (const DataRow& row : list.rows())
                addAccount(row["ACTID"].value());
        } else if (list.Active() && !list.IsEmpty()) {
            addAccount(list["ACTID"].value());
        } else {
            addAccount(owner.masterKey().value());
        }
        if (tmpListe.IsEmpty())
            MessageAbort("Mesaj gönderilecek cari yok.");
        tmpListe.First();
        qrySablon.Close();
        qrySablon.Open();
    }

    QString BuildSms() {
        TupQuery account("SELECT * FROM ACT WHERE COMPANYID = :COMPANYID AND ACTID = :ACTID", session().CompanyId,
                         tmpListe["ACTID"].value());
        return account.IsEmpty() ? memSablon.Text() : fillSmsTemplate(memSablon.Text(), account);
    }

    void templateChosen() {
        memSablon.setEditValue(qrySablon.IsEmpty() ? QString() : qrySablon["MSJ"].AsString());
        if (!tmpListe.IsEmpty())
            tmpListe.First();
        showSample();
    }

    void showSample() { memOrnek.setEditValue(tmpListe.IsEmpty() ? QString() : BuildSms()); }

    void addField() {
        const auto picker = makeForm("TfrmSMSAlanEkle", this);
        if (picker->ShowModal() != mrOk)
            return;
        const DataSet& fields = picker->get<TupMemoryData>("tmpAlan");
        if (!fields.IsEmpty())
            memSablon.insertText(":" + fields["ALANADI"].AsString());
    }

    void fillMessages() {
        if (memSablon.Text().trimmed().isEmpty())
            MessageAbort("Gönderilecek mesajı yazınız ya da bir şablon seçiniz.");
        for (DataSet& row : tmpListe) {
            const QString message = BuildSms();
            row.Edit();
            row["MESAJ"] = message;
            row.Post();
        }
        tmpListe.First();
    }

    void countRecipients() { lblHarcanacak.Caption = "HARCANACAK KONTÖR  : " + QString::number(tmpListe.rowCount()); }

    void forward() {
        switch (pcSihirbaz.ActivePageIndex()) {
        case 0:
            chooseRecipients();
            break;
        case 1:
            fillMessages();
            break;
        default:
            send();
            return;
        }
        pcSihirbaz.setActivePageIndex(pcSihirbaz.ActivePageIndex() + 1);
    }

    void back() {
        pcSihirbaz.setActivePageIndex(pcSihirbaz.ActivePageIndex() - 1);
        btnIleri.Enabled = true;
    }

    void pageShown() {
        const bool last = pcSihirbaz.ActivePageIndex() == pcSihirbaz.PageCount() - 1;
        btnIleri.Caption = last ? "Gönder" : "&İleri";
        btnIleri.Default = last;
        btnGeri.Enabled = pcSihirbaz.ActivePageIndex() > 0;
        if (last)
            countRecipients();
    }

    void send() {
        if (tmpListe.IsEmpty())
            MessageAbort("Mesaj gönderilecek cari yok.");
        if (!MsgSor(" Eminmisiniz?"))
            return;
        QStringList numbers, texts;
        for (const DataRow& row : tmpListe.rows()) {
            numbers << row["TELNO"].AsString();
            texts << row["MESAJ"].AsString();
        }
        const QString templateNo = qrySablon.IsEmpty() ? QString() : qrySablon["SMSTEMPLATENO"].AsString();
        const QString proposed =
            ServerNow().toString("dd.MM.yyyy hh:mm") + " Tarihli, " + templateNo + " Nolu Şablon ile mesaj gönderimi.";
        QString note = ShowInputBox("Kayıt", "Gönderim Notu Giriniz : ", proposed).value_or(QString());
        if (note.isEmpty())
            note = proposed;

        const QString reply = numbers.size() == 1 ? SendSms(numbers[0], texts[0]) : SendSmsBulk(numbers, texts);
        messageId = reply;
        tmpListe.Last();
        tmpListe.Edit();
        tmpListe["ID"] = reply;
        tmpListe.Post();
        WriteSmsLog(note + "|" + tmpListe["MESAJ"].AsString(), reply, tmpListe["TELNO"].AsString(), session().CompanyId,
                    session().EmployeeId, 0);
        btnIleri.Enabled = false;
        if (!smsAccepted(reply)) {
            MsgUyar("Mesaj Gönderilemedi. Sonuc : " + reply + " > " + GetSmsErrorText(reply));
            return;
        }
        MsgUyar("İşlem Başarıyla Tamamlandı\n\n" + GetSmsErrorText(reply));
        tmrDurum.start(PollingInterval);
    }

    void pollDelivery() {
        const QString report = GetSmsCommandReport(messageId);
        for (const SmsDelivery& line : commandReportLines(report)) {
            const int row = line.number.isEmpty() ? -1 : tmpListe.findRow("TELNO", {line.number});
            if (row < 0)
                continue;
            tmpListe.moveTo(row);
            tmpListe.Edit();
            tmpListe["DURUM"] = smsDeliveryStateText(line.state);
            tmpListe.Post();
        }
    }
};

const RegisterForm<TfrmSMSGonder> registration{"TfrmSMSGonder"};

} // namespace
} // namespace kavrel
