// The desk of outgoing e-dispatches.
#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/messages/dialogs.h"
#include "core/screens/form_registry.h"
#include "core/screens/rights.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/workstation.h"
#include "core/settings/settings.h"
#include "edocuments/desks/customer_check.h"
#include "edocuments/desks/desk_files.h"
#include "edocuments/desks/outgoing_desk.h"
#include "edocuments/sending/registered_users.h"
#include "platform/ui/controls/pages.h"

#include <QFile>

namespace kavrel {
namespace {

constexpr int BasicDispatch = 1;
constexpr int SecondsBeforeLeaving = 300;

const QString PersonEmptyText = "İrsaliyede Cari Adı Soyadı mutlaka girilmiş olmalıdır.\r\n"
                                "Alıcı Cari Kartı CARIAD ve CARIAD2 alanlarını eksiksiz tamamlayınız !";

OutgoingDeskKind dispatches() {
    return {.kind = dteDespatch,
            .view = "VE_DELIVERY",
            .columns = "EDESGUID, EEDESGUID, EDESSTATUS, EDESSTATUSDESC, EDESTYPE, "
                       "ACTUALDESPATCHTIME, ISEDOC",
            .uuidColumn = "EDESGUID",
            .hiddenUuidColumn = "EDESGUID",
            .stateColumn = "EDESSTATUS",
            .stateTextColumn = "EDESSTATUSDESC",
            .typeColumn = "EDESTYPE",
            .salesRoot = 102,
            .returnRoot = 220,
            .salesPage = "SATIŞ İRSALİYELERİ",
            .returnPage = "SATINALMA İADE İRSALİYELERİ",
            .sendCaption = "E-İrsaliye Gönder",
            .sendButton = "btnEFaturaGonder",
            .noun = "İrsaliye",
            .confirmName = "e-Irsaliye"};
}

QString red(const QString& text) { return QString("<font color=%1>%2</font>").arg("Red", "<b>" + text + "</b>"); }

/// The outgoing e-dispatch desk: sales and purchase-return dispatches that go to GIB through the e-dispatch integrator.
class TfrmEIrsaliyeGiden final : public OutgoingDesk {
public:
    TfrmEIrsaliyeGiden() : OutgoingDesk(dispatches()) {}

private:
    void define() override {
        Caption = "Giden E-İrsaliye Listesi";
        WindowSize = {1340, 700};
        OutgoingDesk::define();
        list({Column{"RECEIPTNO", "Fiş No"}.width(20), Column{"TRANSDATE", "Tarih"}.width(10),
              Column{"TRANSTYPE", "Tür"}.hidden(), Column{"ACTNO", "Cari Kodu"}.width(12),
              Column{"ACTNAME", "Cari Adı"}.width(26), Column{"TAXNO", "Vergi No"}.width(11),
              Column{"EDESTYPE", "İrsaliye Türü"}.choice({{0, ""}, {BasicDispatch, "TEMEL"}}).width(11),
              Column{"ACTUALDESPATCHTIME", "Sevk Zamanı"}.width(18),
              Column{"TOTAL", "Tutar"}.format("#,##0.00").width(12), Column{"DOCUMENTNO", "Belge No"}.width(19),
              Column{"EDESGUID", "İrsaliye UID"}.width(20), Column{"EEDESGUID", "Zarf UID"}.width(20),
              Column{"EDESSTATUS", "eİrsaliye Durum"}.width(16),
              Column{"EDESSTATUSDESC", "eİrsaliye Durum Açıklaması"}.width(30),
              Column{"RECEIVER_GIBDESTAG", "Teslimat Alıcı Gib Etiketi"}.width(24)});
        offerClosingByHand("İrsaliye Manuel Gönderildi");
    }

    std::vector<Item> commands() override {
        return {
            command("btnEFaturaGonder", "e-İrsaliye Gönder", [this] { GonderClick(); }).icon("send").primary(),
            command("btnSonDurum", "E-İrsaliye Son Durumu", [this] { btnEBelgeSonDurumClick(); }).icon("refresh"),
            command("btnZarfDurum", "Zarfın Son Durumu", [] {}).disabled(),
            command("btnOku", "E-İrsaliye Oku [GIB]", [this] { btnEBelgeOkuClick(); }).icon("import"),
            command("btnDurumDegisen", "Durumu Değişen İrsaliye Varmı", [this] { btnEBelgeDurumDegisenlerClick(); })
                .icon("check"),
            command("btnCariGIBKontrol", "EFatura Carilerini GIB'ten Kontrol Et", [this] { btnCariGIBKontrolClick(); }),
        };
    }

    void btnCariGIBKontrolClick() { checkCustomersAtGib(*this, GibCheck::Despatches); }

    void FormCreate() override {
        OutgoingDesk::FormCreate();
        dbgSorgulaTv.OnCustomDrawCell += [](GridCell& cell) { cell.bold = cell.selected; };
    }

    /// A dispatch is listed from its customer's registration for e-dispatches, and the company's with the integrator.
    QString listConditions(bool sent) const override {
        const ProviderRef provider = GetSelectedProvider();
        const QDateTime registered = provider ? provider->RegisterDateeDesPatch : QDateTime();
        return " AND ACTID IN (SELECT A.ACTID FROM ACT A WHERE A.COMPANYID = VE_DELIVERY.COMPANYID AND "
               "A.ACTID = VE_DELIVERY.ACTID)"
               " AND TRANSDATE >= (SELECT TOP 1 CONVERT(DATE, ISNULL(A.EIRSALIYEREGISTERDATE, VE_DELIVERY.TRANSDATE)) "
               "FROM ACT A WHERE A.COMPANYID = VE_DELIVERY.COMPANYID AND A.ACTID = VE_DELIVERY.ACTID)" +
               (registered.isValid() ? " AND TRANSDATE >= " + DateTimeToSqlConvert(registered) : QString()) +
               " AND (ISEDOC = 1 OR RECEIPTTYPE IN (SELECT DOCUMENTTYPEID FROM DOCUMENTTYPE WHERE " + CompanyCond() +
               " AND DOCUMENTTYPEID = RECEIPTTYPE AND EDESPATCH = 1))" + OutgoingDesk::listConditions(sent);
    }

    /// Without an integrator the list shows nothing, and keeps what it showed.
    void BuildListQuery(bool sent) override {
        if (fModule)
            return OutgoingDesk::BuildListQuery(sent);
        if (!qryMaster.Active())
            qryMaster.sql("SELECT * FROM VE_DELIVERY WHERE 1 = 0").Open();
        CheckModuleSelected(true);
    }

    // Sending

    void GonderClick() {
        const ProviderRef provider = GetSelectedProvider();
        if (!CheckModuleSelected() || !provider) {
            flashIntegratorBox();
            return;
        }
        if (!reachable(*provider, provider->IrsWsURL))
            return;
        SetEDocumentFolders(dteDespatch);
        if (!fModule->Provider)
            fModule->SetProviderAyarlar(provider, {});
        fModule->DocumentType = dteDespatch;
        if (!confirmTestAccount(*provider))
            return;
        const std::vector<qint64> ids = selectedIds();
        if (ids.size() == 1 && !confirmed())
            return;
        bool failed = false;
        QStringList shortNumbers, serverMessages;
        const auto finish = [&] {
            if (!shortNumbers.isEmpty())
                ShowCustomMessageDlg(shortNumbers.join("<br>"), mtWarning, {mrOk}, mrOk, {"Uyarıyı Kapat"});
            if (!failed || serverMessages.isEmpty())
                return;
            const QString messages = serverMessages.join("<br>");
            if (messages.contains("href=") || messages.contains("</font>"))
                ShowCustomMessageDlg(messages, mtError, {mrOk}, mrOk, {"Kapat"});
            else
                MsgUyar("Sunucudan Hata İletisi Döndü : \r\n" + StripTags(messages), mtWarning);
        };
        for (const qint64 id : ids) {
            focusId(id);
            if (refuseShortNumber(ids.size() == 1 ? nullptr : &shortNumbers)) {
                if (ids.size() == 1)
                    return;
                continue;
            }
            const std::optional<QString> result = sendCurrent(*provider);
            if (!result)
                return finish();
            if (*result != "ok")
                failed = true;
            // The integrator's errors are shown once, with the others, when the send ends.
            if (ids.size() == 1) {
                if (*result == "ok" || *result == "PersonEmpty")
                    showSendOutcome(*result, PersonEmptyText);
            } else
                recordOutcome(*result, PersonEmptyText);
            if (*result != "ok" && !result->isEmpty()) {
                QString message = *result;
                if (message.contains("ActualDespatchTime must be greater than or equal to Now"))
                    message += "<br><br> ** Lütfen irsaliyenin sevk zamanını kontrol ediniz. **";
                serverMessages << message;
            }
        }
        failed = failed || !shortNumbers.isEmpty();
        if (!failed)
            get<TupPageControl>("pcIslemler").setActivePageIndex(1);
        pcIslemlerChange();
        finish();
    }

    bool confirmed() {
        return MsgSor(QString(" %1 İsimli Müşterinize %2 \r\n e-Irsaliye Göndereceksiniz, Eminmisiniz?")
                          .arg(customerText(), amountText()));
    }

    /// The current dispatch sent; nothing when the whole send stops.
    std::optional<QString> sendCurrent(const tEProvider&) {
        qryMaster.Edit();
        qryMaster["EDESTYPE"] = BasicDispatch;
        qryMaster["ACTUALDESPATCHTIME"] = QDateTime::currentDateTime().addSecs(SecondsBeforeLeaving);
        qryMaster.Post();
        QString alias;
        const QString number = receiverNumber(alias, "EIRSGIBETIKET");
        constexpr int ShortestNumber = 10;
        if (number.trimmed().isEmpty() || number.size() < ShortestNumber) {
            MsgUyar("Cari Vergi/TC Numarası Hatalı veya Ekisk!", mtWarning);
            return std::nullopt;
        }
        if (!qryMaster["RECEIVER_TAXNO"].AsString().isEmpty() && qryMaster["RECEIVER_GIBDESTAG"].AsString().isEmpty())
            adjustReceiverTags(false);
        else
            alias = SelectMusteriAlias(number, *fModule, alias, dteDespatch).value_or(QString());
        if (FindParamIndex("/NOSEND") >= 0 && alias.isEmpty())
            alias = testAlias();
        if (alias == NoSendAlias) {
            return "<b>Alıcı Carinin </b>" + red("Gib Etiket Numarasını") + " Kontrol Ediniz!<br><br>" +
                   "<b><u>Belge gönderilmedi.</u></b>";
        }
        fModule->DocumentType = dteDespatch;
        fModule->DocDirection = edocOut;
        return fModule->SendeDocumentData(qryMaster["RECEIPTID"].AsInteger(), number, alias, "TEMELIRSALIYE",
                                          dteDespatch, false);
    }

    // Following up

    void btnEBelgeSonDurumClick() {
        if (!CheckModuleSelected(true))
            return;
        QString last;
        forEachSelected([&] { last = fModule->CheckeDocumentState(qryMaster["RECEIPTID"].AsInteger(), dteDespatch); });
        if (!last.isEmpty())
            MsgUyar(last, mtInformation);
        qryMaster.Requery();
    }

    void btnEBelgeDurumDegisenlerClick() {
        if (!CheckModuleSelected(true))
            return;
        forEachSelected([&] { fModule->CheckeDocumentState(qryMaster["RECEIPTID"].AsInteger(), dteDespatch); });
        qryMaster.Requery();
    }

    void btnEBelgeOkuClick() {
        if (GetSelectedProviderName().isEmpty() || !CheckModuleSelected()) {
            flashIntegratorBox();
            return;
        }
        if (qryMaster.IsEmpty())
            return;
        const int id = qryMaster["RECEIPTID"].AsInteger();
        const EDocumentFolders folders = foldersOf(dteDespatch);
        const QString uuid = qryMaster["EDESGUID"].AsString();
        const QString ubl = eDocumentPath(folders.XmlOutFolder, uuid + ".xml");
        const QString pdf = eDocumentPath(folders.DataOutFolder, uuid + ".PDF");
        const QByteArray before = FileTextHash(ubl);
        QString message = fModule->GeteDocument(uuid, ubl, qryMaster["TRANSDATE"].AsDateTime(), {}, this);
        if (message.isEmpty()) {
            if (FileTextHash(ubl) != before && QFile::exists(pdf))
                QFile::remove(pdf);
            if (fetchPdf([&] { return fModule->GetPDF(uuid, pdf, "OUTGOING", dteDespatch); }, pdf) && id > 0)
                SaveDocumentAttachment(uuid, pdf, "VE_DELIVERY", id);
            message = fModule->CheckeDocumentState(id, dteDespatch);
            if (!message.contains("iptal edilmiş")) {
                if (QFile::exists(ubl))
                    fModule->LoadDocumentFromFile(ubl, folders.DataOutFolder, this);
                message.clear();
            }
        }
        if (message.isEmpty())
            return;
        if (message.contains("iptal edilmiş")) {
            // A cancelled dispatch keeps no copy.
            QFile::remove(pdf);
            QFile::remove(ubl);
            SaveDocumentAttachment(uuid, pdf, "VE_DELIVERY", id, true);
            qryMaster.Requery();
        }
        MsgUyar("Belge okunamadı. \r\n" + message, mtWarning);
    }
};

const RegisterForm<TfrmEIrsaliyeGiden> dispatchDesk{"TfrmEIrsaliyeGiden"};

} // namespace
} // namespace kavrel
