// Support requests of customers and dealers, their work lines, the mails that follow them, and the sales order of
// chargeable work.
#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/keys.h"
#include "core/data/queries.h"
#include "core/lookups/lookup_fields.h"
#include "core/lookups/value_lists.h"
#include "core/mail/mail_form.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/screens/rights.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/settings/settings.h"
#include "crm/cards/record_card.h"
#include "crm/service/agreement_hours.h"
#include "crm/service/customer_requests.h"
#include "crm/service/service_columns.h"
#include "documents/slips/document_requests.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

constexpr int RequestLine = 7523;
constexpr int SalesOrder = 103;
constexpr int Waiting = 1, Concluded = 2, DoneInSoftware = 6;

/// What chargeable work is invoiced with; the settings file may name others.
struct ChargeableWork {
    int stockId, dealerId;
    double price, vat;
};

ChargeableWork chargeableWork() {
    return {.stockId = ReadSystemIni("Istekler", "UcretliIsStokRef", "1430").toInt(),
            .dealerId = ReadSystemIni("Istekler", "VarsayilanBayiRef", "48").toInt(),
            .price = ReadSystemIni("Istekler", "UcretliIsFiyati", "700").toDouble(),
            .vat = ReadSystemIni("Istekler", "UcretliIsKdv", "20").toDouble()};
}

const ChoiceItems requestStates{{1, "Bekliyor"},           {10, "İlgileniyor-Yazılım"},
                                {11, "İlgileniyor-Test"},  {12, "İlgileniyor-Destek"},
                                {6, "Tamam-Yazılım"},      {7, "Tamam-Test"},
                                {9, "Tamam-Proje Destek"}, {8, "Tamam-Paydaş"},
                                {2, "Tamamlandı"},         {3, "Red Edildi"},
                                {4, "Ertelendi"},          {5, "Sonraki Versiyonda Değerlendirilecek"}};
const ChoiceItems priorities{{1, "1-Acil"}, {2, "2-Termine Kadar"}, {3, "3-Acelesi Yok"}};
const ChoiceItems listedPriorities{{1, "Acil"}, {2, "Termin Tarihinde"}, {3, "Acelesi Yok"}};
const ChoiceItems arrivals{{"1", "1-Tel"},      {"2", "2-Msn"},        {"3", "3-E-Mail"},
                           {"4", "4-Yüz yüze"}, {"5", "5-Dorv Takip"}, {"6", "6-Uzak Masa Üstü"}};
const ChoiceItems origins{{0, ""}, {1, "1-Bizden"}, {2, "2-Müşteriden"}};

const RecordCardRow requests{
    .className = "TfrmDorvIstekler",
    .caption = "İstekler",
    .table = {.table = "VE_DORVREQ", .key = "DORVREQID", .order = "DORVREQID"},
    .list = {{"DORVREQID", "İstek Ref."},
             {"TRANSDATE", "Tarih"},
             {"DUEDATE", "Termin Tarihi"},
             Column{"REQACTNAME", "İsteyen Cari"}.width(24),
             Column{"REQTYPE", "İstek Tipi"}.width(14),
             Column{"PRIORITY", "Önceliği"}.choice(listedPriorities),
             Column{"STATUS", "Durum"}.choice(requestStates).width(18),
             Column{"REQUESTNOTE", "İstek"}.width(30)},
    .header = {{"İstek",
                {Number{"DORVREQID", "Ref.No:"}.readOnly(), DateEdit{"TRANSDATE", "Tarih"}.readOnly(),
                 DateEdit{"DUEDATE", "Termin Tarihi"}, Choice{"STATUS", "Durum", requestStates},
                 Choice{"PRIORITY", "Önceliği", priorities},
                 Inline{Lookup{"REQVENDORNO", "İsteyen Bayi"}.width(14), Lookup{"REQVENDORNAME"}},
                 Inline{Lookup{"REQACTNO", "İsteyen Cari"}.width(14), Lookup{"REQACTNAME"}},
                 Edit{"REQTYPE", "İstek Tipi"}.required(), Edit{"REQTYPE2", "Tür"}.hint("Yazılım - Diğer"),
                 Edit{"MODULE", "Modül"}, Choice{"REQWHR", "Bildirim Tipi", arrivals},
                 Choice{"REQINOUT", "İstek Nereden", origins}}},
               {"Personel",
                {Choice{"REQEMPLOYEE", "İsteyen Personel"}, Choice{"JOBEMPLOYEE", "İsteği Yapılan Per."},
                 Choice{"INTERESTEMPLOYEE", "İlgilenen Personel"}, Choice{"FINISHEMPLOYEE", "Sonuçlandıran"},
                 Choice{"TESTEMPLOYEE", "Test Eden Personel"}, DateEdit{"TESTDATE", "Test Tarihi"},
                 DateEdit{"STARTDATE", "İlgilenme Tarihi"}, DateEdit{"STOPDATE", "Tamamlama Tarihi"},
                 Number{"WORKTIME", "Bitiş Süresi [dk]"}, Edit{"REQSRV", "S.Talep Eden"},
                 Lookup{"PROJECTNO", "Proje No"}}},
               {"Müşteri Bilgileri",
                {Edit{"MAILS", "Gelen Mail"}, Check{"SENDACTINFO", "Müşteriye Bilgi Gönderildi"}.readOnly(),
                 Check{"SENDACTCOMPLETE", "Müşteriye Sonuç Gönderildi"}.readOnly(), Check{"ISCASH", "Ücret Bildirildi"},
                 Check{"SENDGROUP", "Gruba Gönder"}, Check{"NEWSVISIBLE", "Yeni Ne Varda Çıksın"}}}},
    .pages = {{"İstek", {Memo{"REQUESTNOTE", "İstek"}.height(6)}},
              {" Sonuç Bilgileri ", {Memo{"RESULTNOTE", "İlgilenen Notu"}.height(6)}},
              {"Açıklamalar",
               {Memo{"DESC1", "Açıklama 1"}.height(4), Memo{"DESC2", "\"Yeni Ne Var\" Notu "}.height(4)}}},
};

class TfrmDorvIstekler final : public RecordCard {
public:
    TfrmDorvIstekler() : RecordCard(requests) {}

private:
    TupMemoryData& tmpLines = detail("Lines", R"(
        SELECT * FROM VE_DORVSERVICE WHERE COMPANYID = :COMPANYID AND DORVREQID = :DORVREQID ORDER BY DORVSERVICEID)");
    bool firstSave_ = false;

    void define() override {
        RecordCard::define();
        declareLookup(qryMaster, "REQACTID", {{"REQACTNO", "ACTNO"}, {"REQACTNAME", "ACTNAME"}}, "ACTID");
        declareLookup(qryMaster, "REQVENDORID", {{"REQVENDORNO", "ACTNO"}, {"REQVENDORNAME", "ACTNAME"}}, "ACTID");
        chooseEmployees(qryMaster,
                        {"REQEMPLOYEE", "JOBEMPLOYEE", "INTERESTEMPLOYEE", "FINISHEMPLOYEE", "TESTEMPLOYEE"});
        chooseEmployees(tmpLines, {"EMPLOYEEID1", "EMPLOYEEID2", "EMPLOYEEID3", "EMPLOYEEID4"});
        declareLookup(tmpLines, "ACTIDSELLER", {{"ACTNOSELLER", "ACTNO"}, {"ACTNAMESELLER", "ACTNAME"}}, "ACTID");
        // The lines' codes are those kept for the service records, whichever screen wrote them.
        for (const char* code : {"PROGRAMID", "SERVICEWHR", "CONTACTDEPART", "WHOISERROR"}) {
            tmpLines[code].LookupKeyFields = "SPECCODE";
            tmpLines[code].ConstraintErrorMessage = "VE_DORVSERVICE";
        }
        tmpLines.calculated("BAKIMANLASMALI", ftString, 20);
        tmpLines.OnCalcFields += [](DataSet& line) {
            line["BAKIMANLASMALI"] = QString(
                hasAgreement(line["ACTID"].AsInteger(), line["TRANSDATE"].AsDate()) ? "Anlaşma Var" : "Anlaşma Yok");
        };
        wireHeader();
        wireLines();
        pmIslemler.item("miTamamlandiMaili", "Tamamlandı Maili Gönder", [this] { SendTamamlayan(); });
        group("Müşteri Bilgileri", Button{"btnGonder", "Gönder", [this] { SendMusteri(); }});
        page(" Sonuç Bilgileri ", Button{"btnMailGonder", "Mail Gönder", [this] { SendIlgilenen(); }});
    }

    void definePages() override {
        std::vector<Column> lines{
            {"TRANSDATE", "Tarih"},
            Column{"DORVSERVICEID", "Servis Ref."}.readOnly(),
            {"DORVSERVICENO", "Servis No"},
            Column{"STARTTIME", "Başlangıç Saati"}.kind(EditKind::Time),
            Column{"FINISHTIME", "Bitiş Zamanı"}.kind(EditKind::Time),
            Column{"HOUR", "Saat"}.readOnly(),
            Column{"MIN", "Dakika"}.readOnly(),
            Column{"SERVICESUBJECT", "Yapılanlar"}.width(30),
            Column{"DESCRIPTION", "Açıklama"}.width(16),
            Column{"CONTACT", "İlgili"}.width(14),
            Column{"EMPLOYEEID", "Personel"}.choice().width(16),
            Column{"ACTNO", "Cari No"}.lookup(),
            Column{"ACTNAME", "Cari Adı"}.lookup().width(18),
            Column{"ACTNOSELLER", "Bayi No"}.lookup().hidden(),
            Column{"ACTNAMESELLER", "Bayi Adı"}.lookup().width(18).hidden(),
            Column{"PROGRAMID", "Program"}.choice().width(12),
            Column{"WHOISERROR", "Servis Nedeni"}.choice().width(16),
            Column{"SERVICEWHR", "Yapıldığı Yer"}.choice().width(12),
            Column{"CONTACTDEPART", "Departman"}.choice().width(12).hidden(),
            Column{"VERSIONNO", "Versiyon No"},
            Column{"SRVAREA", "Servisi Ala"}.width(14).hidden(),
            Column{"STOCKSERIESNO", "Seri No"}.hidden(),
            Column{"DEFECTSTOCK", "Arızalı Ürün"}.hidden(),
            Column{"DEFECTDESC", "Arıza"}.width(20).hidden(),
            Column{"UGY", "Ü/G/Y"}.hidden(),
            Column{"DEFECTPRICE", "Fiyat"}.format("#,##0.00").hidden(),
            Column{"DEFECTCAUSE", "Arıza Nedeni"}.hidden(),
            Column{"BAKIMANLASMALI", "Bakım Anlaşmalı"}.readOnly().width(16),
            Column{"ERRORWHR", "Hata Kimden"}
                .choice({{0, ""}, {1, "1-Müşteriden Kaynaklandı"}, {2, "2-Bizden Kaynaklandı"}, {3, "3-Diğer"}})
                .hidden()};
        std::ranges::copy(furtherServiceColumns(), std::back_inserter(lines));
        page("Yapılan İşler", Grid{tmpLines, lines}.navigator().named("grdLines"));
    }

    void wireHeader() {
        qryMaster["STATUS"].OnChange += [this] {
            const int status = qryMaster["STATUS"].AsInteger();
            if (status == Concluded || status == DoneInSoftware) {
                qryMaster["FINISHEMPLOYEE"] = session().EmployeeId;
                qryMaster["STOPDATE"] = QDate::currentDate();
            }
        };
        qryMaster["REQACTID"].OnChange += [this] {
            if (OnLoadTmp)
                return;
            const Value customer = qryMaster["REQACTID"].value();
            for (DataSet& line : tmpLines)
                if (line["ACTID"].AsInteger() != customer.toInt()) {
                    line.Edit();
                    line["ACTID"] = customer;
                    line.Post();
                }
        };
    }

    void wireLines() {
        tmpLines.AfterInsert += [this] {
            if (OnLoadTmp)
                return;
            const QDate today = ServerDate();
            tmpLines["TRANSDATE"] = today;
            tmpLines["STARTTIME"] = QDateTime(today, QTime(0, 0));
            tmpLines["FINISHTIME"] = QDateTime(today, QTime(0, 0));
            tmpLines["EMPLOYEEID"] = session().EmployeeId;
            if (qryMaster["REQACTID"].AsInteger() > 0)
                tmpLines["ACTID"] = qryMaster["REQACTID"].value();
            if (qryMaster["REQVENDORID"].AsInteger() > 0)
                tmpLines["ACTIDSELLER"] = qryMaster["REQVENDORID"].value();
            tmpLines["PROGRAMID"] = qryMaster["MODULE"].value();
        };
        tmpLines["ACTID"].OnChange += [this] {
            const TupQuery account("SELECT CONTACTNAME FROM ACT WHERE COMPANYID = :CI AND ACTID = :ID",
                                   session().CompanyId, tmpLines["ACTID"].AsInteger());
            if (!account.IsEmpty())
                tmpLines["CONTACT"] = account["CONTACTNAME"].value();
        };
        for (const char* time : {"STARTTIME", "FINISHTIME"})
            tmpLines[time].OnChange += [this] {
                const qint64 seconds = tmpLines["STARTTIME"].AsDateTime().secsTo(tmpLines["FINISHTIME"].AsDateTime());
                const QTime span = QTime(0, 0).addSecs(static_cast<int>((seconds % 86400 + 86400) % 86400));
                tmpLines["HOUR"] = span.hour();
                tmpLines["MIN"] = span.minute();
            };
        stored(tmpLines).BeforePost += [this](DataSet& line) {
            line["COMPANYID"] = session().CompanyId;
            line["DORVREQID"] = masterKey().value();
            if (line["DORVSERVICEID"].AsInteger() == 0) {
                line["DORVSERVICEID"] = GetMaxId("DORVSERVICE", "DORVSERVICEID");
                line["DORVSERVICENO"] = line["DORVSERVICEID"].AsString();
            }
            if (line["ROOTID"].AsInteger() == 0) {
                line["ROOT"] = RequestLine;
                line["ROOTID"] = masterKey().value();
            }
            if (line["ACTID"].AsInteger() == 0)
                line["ACTID"] = qryMaster["REQACTID"].value();
        };
    }

    void qryMasterAfterInsert() override {
        RecordCard::qryMasterAfterInsert();
        qryMaster["REQEMPLOYEE"] = session().EmployeeId;
        qryMaster["TRANSDATE"] = ServerDate();
        qryMaster["PRIORITY"] = 2;
        qryMaster["STATUS"] = Waiting;
        // The base's default state is no conclusion.
        qryMaster["FINISHEMPLOYEE"] = 0;
        qryMaster["STOPDATE"].Clear();
        qryMaster["REQVENDORID"] = chargeableWork().dealerId;
    }

    void SetMasterFieldCaption() override {
        // Only those still at work take requests.
        const Override onlyActive(ComboSQLFilter, {"EMPLOYEEID;STATUS=2"});
        RecordCard::SetMasterFieldCaption();
    }

    void BTNYeniClick() override {
        RecordCard::BTNYeniClick();
        if (qryMaster.State() == dsInsert && Showing())
            get<Control>("edtREQEMPLOYEE").SetFocus();
    }

    void prepareSave() override {
        firstSave_ = qryMaster.State() == dsInsert;
        if (firstSave_ && masterKey().AsInteger() == 0)
            masterKey() = GetMaxId("DORVREQ", "DORVREQID");
        RecordCard::prepareSave();
    }

    void afterSave() override {
        RecordCard::afterSave();
        if (qryMaster["STATUS"].AsInteger() == Concluded)
            takeChargeableWork();
        if (firstSave_)
            SendMusteri();
        if (qryMaster["FINISHEMPLOYEE"].AsInteger() > 0)
            SendTamamlayan();
        else if (qryMaster["INTERESTEMPLOYEE"].AsInteger() > 0)
            SendIlgilenen();
        updateVersion();
    }

    int requestId() { return masterKey().AsInteger(); }

    static QString statusText(int status) {
        for (const ChoiceItem& item : requestStates)
            if (item.value.toInt() == status)
                return item.description;
        return QString::number(status);
    }

    bool agreementOnRequestDate() {
        return hasAgreement(qryMaster["REQACTID"].AsInteger(), qryMaster["TRANSDATE"].AsDate());
    }

    RequestMailFacts facts() {
        RequestMailFacts facts{.requestId = requestId(),
                               .hasAgreement = agreementOnRequestDate(),
                               .dailyFee = chargeableWork().price,
                               .requestNote = qryMaster["REQUESTNOTE"].AsString(),
                               .resultNote = qryMaster["RESULTNOTE"].AsString(),
                               .statusText = statusText(qryMaster["STATUS"].AsInteger()),
                               .status = qryMaster["STATUS"].AsInteger()};
        const TupQuery lines("SELECT SERVICESUBJECT FROM DORVSERVICE WHERE COMPANYID = :CI AND DORVREQID = :ID "
                             "ORDER BY DORVSERVICEID",
                             session().CompanyId, requestId());
        for (DataRow line : lines.rows())
            facts.work.push_back(line["SERVICESUBJECT"].AsString());
        return facts;
    }

    /// The user's own mail account sends; the desktop's mail program when that is the one used last.
    static QString sender() {
        const QString last = SqlLookupField("AUTUSERS", "PMLASTUSE", "USERCODE", {session().UserCode}).toString();
        return last.trimmed().isEmpty() ? QString("pmGMAIL") : last.trimmed();
    }

    bool send(const QString& receivers, const RequestMail& mail) {
        if (receivers.trimmed().isEmpty())
            return false;
        return SendMailForm({.SenderType = sender(),
                             .Receiver = receivers,
                             .Subject = mail.subject,
                             .Body = mail.body,
                             .NoSendedAlert = true},
                            false);
    }

    void mark(const char* flag) {
        db().execute(QString("UPDATE DORVREQ SET %1 = 1 WHERE DORVREQID = :ID").arg(flag), requestId());
        qryMasterReOpen(requestId());
    }

    /// The account that the customer mails are sent for, kept in the settings file; asked once when it is not.
    static void senderAccount() {
        if (!IniReadString("AlertService", "SmtpServerUser").trimmed().isEmpty())
            return;
        const QString own = SqlLookupField("AUTUSERS", "EMAILADDR", "USERCODE", {session().UserCode}).toString();
        if (const auto typed = ShowInputBox("Mail Giriniz", "Kullanılacak Outlook Mail Hesabınız : ", own.trimmed()))
            IniWriteString("AlertService", "SmtpServerUser", typed->trimmed());
    }

    void SendMusteri() {
        if (requestId() == 0)
            return;
        senderAccount();
        if (send(qryMaster["MAILS"].AsString(), receivedMail(facts())))
            mark("SENDACTINFO");
    }

    void SendTamamlayan() {
        if (requestId() == 0)
            return;
        senderAccount();
        if (send(qryMaster["MAILS"].AsString(), concludedMail(facts())))
            mark("SENDACTCOMPLETE");
    }

    void SendIlgilenen() {
        const int employee = qryMaster["INTERESTEMPLOYEE"].AsInteger();
        if (requestId() == 0 || employee <= 0)
            return;
        RequestMailFacts mailFacts = facts();
        mailFacts.employeeName = qryMaster["INTERESTEMPLOYEE"].DisplayText();
        send(GetEMail(employee), waitingMail(mailFacts));
    }

    static QString GetEMail(int employee) {
        const TupQuery address("SELECT U.EMAILADDR FROM EMPLOYEE E JOIN AUTUSERS U ON U.USERID = E.USERID "
                               "WHERE E.COMPANYID = :CI AND E.EMPLOYEEID = :ID",
                               session().CompanyId, employee);
        return address.IsEmpty() ? QString() : address["EMAILADDR"].AsString();
    }

    /// A concluded request of an account without an agreement becomes a sales order for the work, once.
    void takeChargeableWork() {
        if (agreementOnRequestDate() || qryMaster["ROOT"].AsInteger() == SalesOrder)
            return;
        if (!GetYetki(SalesOrder, 100001))
            MessageAbort("Erişim Yetkiniz Yok. Sistem Yöneticinizle Görüşünüz.");
        const ChargeableWork work = chargeableWork();
        DocumentRequest order{.screen = "frmOrders", .entersLines = true};
        DocumentDraft& draft = order.draft;
        draft.kind = SalesOrder;
        draft.header = {{"TRANSDATE", ServerDate()},
                        {"EMPLOYEEID", session().EmployeeId},
                        {"ACTID", qryMaster["REQACTID"].value()},
                        {"DESCRIPTION", "Dorv Servis No:(" + QString::number(requestId()) + ")"}};
        // Each line's own columns, then what it is given, in the order in which they are given.
        const auto give = [](Record& line, const QString& column, const Value& value) {
            line.remove(column);
            line.set(column, value);
        };
        for (DataRow given : tmpLines.rows()) {
            Record line;
            for (const Field* field : tmpLines.Fields())
                if (field->FieldKind == fkData && !QStringList{"ROOT", "ROOTID"}.contains(field->FieldName()))
                    line.set(field->FieldName(), given[*field].value());
            if (draft.lines.empty()) {
                give(line, "STOCKID", work.stockId);
                give(line, "QUANTITY", 1);
                give(line, "VAT", work.vat);
                for (const char* amount : {"PRICE", "NETPRICE", "NETTOTAL", "TOTAL", "CURRPRICE", "CURRTOTAL"})
                    give(line, amount, work.price);
                give(line, "CURRCODE", session().CompanyCurrCode);
            }
            give(line, "DESCRIPTION", given["SERVICESUBJECT"].value());
            draft.lines.push_back(std::move(line));
        }
        const int orderId = startDocument(*this, order);
        if (orderId > 0) {
            db().execute("UPDATE DORVREQ SET ROOT = :ROOT, ROOTID = :ORDER WHERE DORVREQID = :ID", SalesOrder, orderId,
                         requestId());
            qryMasterReOpen(requestId());
        }
    }

    /// After an update visit the customer's latest agreement names the version now installed.
    void updateVersion() {
        bool updated = false;
        for (DataRow line : tmpLines.rows())
            if (!updated && line["WHOISERROR"].AsString().trimmed() == "Exe Güncellemesi") {
                updated = true;
                db().execute(R"(
                    UPDATE DORVACTCONT SET VERSIONNO = ISNULL((
                        SELECT TOP 1 S.VERSIONNO FROM DORVSERVICE S WHERE S.COMPANYID = :CI AND S.ACTID = :ACTID
                            AND ISNULL(S.VERSIONNO, '') <> '' ORDER BY S.STARTTIME DESC), VERSIONNO)
                    WHERE DORVACTCONTID = (SELECT TOP 1 C.DORVACTCONTID FROM DORVACTCONT C WHERE C.ACTID = :ACTID
                                           ORDER BY C.STARTDATE DESC))",
                             session().CompanyId, qryMaster["REQACTID"].AsInteger());
            }
    }
};

const RegisterForm<TfrmDorvIstekler> registration{"TfrmDorvIstekler"};

} // namespace
} // namespace kavrel
