#include "forms/dialogs/send_mail_form.h"

#include "core/data/queries.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "forms/base/list_font.h"
#include "forms/base/root_form.h"
#include "platform/os/files.h"
#include "platform/ui/screen.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace kavrel {
namespace {

constexpr auto SelectAll = "Tümünü Seç";
constexpr auto SelectNone = "Tümünü Seçme";

/// A name that can stand quoted in an address list whatever it holds.
QString quotableName(const QString& name) {
    static const QRegularExpression specials(R"(['"<>;,\r\n])");
    return QString(name).remove(specials).trimmed();
}

/// An extra condition as the part after "AND".
QString conditionText(QString condition) {
    static const QRegularExpression leadingAnd(R"(^\s*AND\s+)", QRegularExpression::CaseInsensitiveOption);
    return condition.remove(leadingAnd).trimmed();
}

class TfrmSendMail final : public TfrmUpForm {
public:
    TMailProperties MailProperties;
    QString FileName;
    std::vector<TAttachments> FileNames;
    int ACTID = 0;
    QString RECEIPTNO;
    TMailForm uSendMail;
    bool SendMail = false;
    QString SendOperation = "soNone";
    bool hasAccount = true;

    TupImageComboBox& cmbSenderType = add<TupImageComboBox>("cmbSenderType");
    TupCheckBox& chkUpdateSettings = add<TupCheckBox>("chkUpdateSettings");
    TupMemoryData& tmpCariEposta = add<TupMemoryData>("tmpCariEposta")
                                       .with({{"ADI", ftWideString, 100},
                                              {"EPOSTA", ftWideString, 100},
                                              {"MISSION", ftWideString, 30},
                                              {"SECIM", ftBoolean}});
    TupMemoryData& tmpKulEposta =
        add<TupMemoryData>("tmpKulEposta")
            .with({{"ADI", ftWideString, 100}, {"EPOSTA", ftWideString, 100}, {"SECIM", ftBoolean}});

    void loadList(TMailAddressList list, const QString& extraCondition) {
        const QString condition = conditionText(extraCondition);
        if (list == pctmpCariEPosta)
            loadAccountList(condition);
        else if (list == pctmpKulEposta)
            loadUserList(condition);
    }

    void ShowOn(TMailAddressList list) {
        if (list == pctmpKulEposta)
            pages().setActivePageIndex(pctmpKulEposta);
    }

    void send() {
        if (MailProperties.MSODirectSend)
            tickAll(activeList(), true);
        const QString receivers = joinedRecipients();
        if (receivers.isEmpty() && cmbSenderType.EditValue().toString() != DesktopMailSender)
            MessageAbort("En az bir alıcı seçmeliniz.");
        buildMail(receivers);
        SendMail = SendMailForm(uSendMail, chkUpdateSettings.Checked());
        ModalResult = mrOk;
    }

    void useDesktopMailProgram() { cmbSenderType.setEditValue(QString(DesktopMailSender)); }

private:
    std::array<bool, 2> allTicked{};

    void define() override {
        Caption = "EPosta Gönder";
        Icon = "mail";
        StayOnTop = true;
        WindowSize = {640, 440};
        tmpCariEposta.Open();
        tmpKulEposta.Open();
        const auto resetSelectAll = [this] { showSelectAll(activeList(), false); };
        layout({
            Columns{Choice{cmbSenderType,
                           "Gönderim Şekli",
                           {{DesktopMailSender, "MS-Outlook ile Gönder"},
                            {"pmHOTMAIL", "Hotmail ile Gönder"},
                            {"pmGMAIL", "GMail ile Gönder"},
                            {"pmYAHOO", "YahooMail ile Gönder"},
                            {"pmYANDEX", "Yandex ile Gönder"}}}
                        .value(QString(DesktopMailSender))
                        .onChange([this] { senderTypeChanged(); }),
                    Check{chkUpdateSettings, "Gönderirken Eposta Ayarlarını Güncelle"}},
            Pages{Page{"Cari Eposta", Grid{tmpCariEposta,
                                           {Column{"SECIM", "Seç"}.editable().width(5).onChange(resetSelectAll),
                                            Column{"ADI", "Adı"}.width(30), Column{"EPOSTA", "Eposta"}.width(30),
                                            Column{"MISSION", "Görevi"}.width(16)}}
                                          .readOnly()
                                          .fitColumns()
                                          .named("grdCariEposta")}
                      .named("tsCariEposta"),
                  Page{"Kullanıcı Eposta", Grid{tmpKulEposta,
                                                {Column{"SECIM", "Seç"}.editable().width(5).onChange(resetSelectAll),
                                                 Column{"ADI", "Adı"}.width(30), Column{"EPOSTA", "EPosta"}.width(30)}}
                                               .readOnly()
                                               .fitColumns()
                                               .named("grdKulEposta")}
                      .named("tsKulEposta")}
                .named("pcMail"),
            Buttons{Button{"btnTumunuSec", SelectAll, [this] { selectAllClick(); }}.icon("check"),
                    Button{"btnGonder", "Gönder", [this] { send(); }}.icon("mail").primary(), CancelButton{"Kapat"}},
        });
        for (const char* grid : {"grdCariEposta", "grdKulEposta"})
            applyListFont(get<TupAdvGrid>(grid));
        pages().OnChange += [this] { pageChanged(); };
        const QString last =
            SqlLookupField("AUTUSERS", "PMLASTUSE", "USERCODE", {session().UserCode}).toString().trimmed();
        if (!last.isEmpty())
            cmbSenderType.setEditValue(last);
        senderTypeChanged();
    }

    TupPageControl& pages() { return get<TupPageControl>("pcMail"); }
    TMailAddressList activeList() { return TMailAddressList(std::max(0, pages().ActivePageIndex())); }
    TupMemoryData& listOf(TMailAddressList list) { return list == pctmpKulEposta ? tmpKulEposta : tmpCariEposta; }

    void senderTypeChanged() {
        chkUpdateSettings.setChecked(false);
        chkUpdateSettings.Visible = cmbSenderType.EditValue().toString() != DesktopMailSender;
    }

    void pageChanged() {
        const TMailAddressList list = activeList();
        const QString& condition = MailProperties.PlusSQLCondition.at(list);
        if (listOf(list).IsEmpty() || !condition.isEmpty())
            loadList(list, condition);
        showSelectAll(list, allTicked.at(list));
    }

    void showSelectAll(TMailAddressList list, bool ticked) {
        allTicked.at(list) = ticked;
        get<TupFlatButton>("btnTumunuSec").Caption = ticked ? SelectNone : SelectAll;
    }

    void selectAllClick() {
        const TMailAddressList list = activeList();
        const bool tick = !allTicked.at(list);
        tickAll(list, tick);
        showSelectAll(list, tick);
    }

    void tickAll(TMailAddressList list, bool tick) {
        TupMemoryData& rows = listOf(list);
        rows.CheckBrowseMode();
        for (DataSet& row : rows) {
            row.Edit();
            row["SECIM"] = tick;
            row.Post();
        }
        rows.First();
    }

    void fill(TupMemoryData& list, TupQuery& found, bool withMission) {
        list.EmptyTable();
        for (DataSet& row : found) {
            list.Append();
            list["ADI"] = row["ADI"].AsString();
            list["EPOSTA"] = row["EMAIL"].AsString();
            if (withMission)
                list["MISSION"] = row["MISSION"].AsString();
            list["SECIM"] = false;
            list.Post();
        }
        list.First();
    }

    void loadAccountList(const QString& condition) {
        if (!hasAccount)
            return;
        QStringList sql;
        if (MailProperties.AddOwnerRecevier && (!condition.isEmpty() || !MailProperties.SkipACTAccounts))
            sql << "SELECT ACTNAME ADI, '' MISSION, EMAIL FROM ACT"
                << "WHERE COMPANYID = :COMPANYID AND ACTID = :ACTID"
                << "AND EMAIL <> ''"
                << "UNION ALL";
        sql << "SELECT (NAME + ' ' + SURNAME) ADI, MISSION,"
            << "EMAIL FROM VE_ACTCONTACTS"
            << "WHERE COMPANYID = :COMPANYID AND ACTID = :ACTID";
        if (condition.isEmpty())
            sql << "AND EMAIL <> ''";
        else
            sql << "AND ISNULL(EMAIL,'') <> ''"
                << "AND ISNULL(EMAIL,'') <> '' AND " + condition;
        sql << "ORDER BY ADI";
        TupQuery found(sql.join('\n'), session().CompanyId, ACTID);
        fill(tmpCariEposta, found, true);
    }

    void loadUserList(const QString& condition) {
        QString sql = "SELECT USERNAME ADI, EMAILADDR EMAIL FROM AUTUSERS\nWHERE STATUS = 2 ";
        sql += condition.isEmpty() ? "AND EMAILADDR <> ''\nORDER BY ADI"
                                   : "AND ISNULL(EMAILADDR,'') <> '' AND " + condition;
        TupQuery found(sql);
        fill(tmpKulEposta, found, false);
    }

    /// Contacts first, then users: 'Name'<address>; ...
    QString joinedRecipients() {
        QString joined;
        for (TupMemoryData* list : {&tmpCariEposta, &tmpKulEposta}) {
            list->CheckBrowseMode();
            const Field &ticked = (*list)["SECIM"], &name = (*list)["ADI"], &address = (*list)["EPOSTA"];
            for (int row = 0; row < list->rowCount(); ++row) {
                if (list->valueAt(row, ticked).toBool())
                    joined += '\'' + quotableName(list->valueAt(row, name).toString()) + "'<" +
                              list->valueAt(row, address).toString().trimmed() + ">;";
            }
        }
        joined.chop(joined.endsWith(';') ? 1 : 0);
        return joined.trimmed();
    }

    void buildMail(const QString& receivers) {
        uSendMail.Clear();
        uSendMail.isHTML = MailProperties.isHTML;
        if (!FileNames.empty()) {
            uSendMail.Attachments = FileNames;
        } else {
            const QString shownName = MailProperties.FileDisPlayName.isEmpty() ? "Fatura-" + RECEIPTNO + ".pdf"
                                                                               : MailProperties.FileDisPlayName;
            uSendMail.Attachments = {{FileName, QFileInfo(FileName).absoluteDir().filePath(shownName)}};
        }
        uSendMail.SenderType = cmbSenderType.EditValue().toString();
        uSendMail.Receiver = receivers;
        uSendMail.Subject =
            MailProperties.Subject.isEmpty() ? QString("İlgili belge ekte gönderilmiştir.") : MailProperties.Subject;
        uSendMail.Body = MailProperties.MailBody.isEmpty()
                             ? QString("Sayın Yetkili;\nPosta ekinden adınıza düzenlenmiş faturanıza "
                                       "ulaşabilirsiniz.\n\nSaygılarımızla;")
                             : MailProperties.MailBody;
        uSendMail.MSODirectSend = MailProperties.MSODirectSend;
        uSendMail.NoSendedAlert = MailProperties.NoSendedAlert;
    }
};

const RegisterForm<TfrmSendMail> registration{"TfrmSendMail"};

QString sourceSql(const TMailProperties& properties) {
    if (properties.TableName.isEmpty() || properties.SelectFields.isEmpty())
        return properties.SQLText;
    QString sql = "SELECT " + properties.SelectFields + " FROM " + properties.TableName;
    if (!properties.WhereCondition.isEmpty())
        sql += properties.WhereCondition.contains("where", Qt::CaseInsensitive) ? ' ' + properties.WhereCondition
                                                                                : " WHERE " + properties.WhereCondition;
    return sql;
}

/// The account is the first column that names one, CARIID before ACTID within each column.
const Field* accountColumn(const DataSet& source) {
    for (const Field* field : source.Fields()) {
        const QString name = field->FieldName().toUpper();
        if (name.contains("CARIID") || name.contains("ACTID"))
            return field;
    }
    return nullptr;
}

class FormMailer final : public ReportMailer {
    void ShowSendMailForm(const QString& file, const TMailProperties& properties) override {
        kavrel::ShowSendMailForm(properties, file);
    }
};

[[maybe_unused]] const auto& connected = reportMailer.connect<FormMailer>();

} // namespace

bool ShowSendMailForm(const TMailProperties& properties, const QString& file,
                      const std::vector<TAttachments>& attachments, TMailAddressList mode) {
    const auto form = makeForm<TfrmSendMail>();
    TMailProperties own = properties;
    own.PlusSQLCondition.at(pcNone).clear();
    const QString sql = sourceSql(own);
    if (!sql.trimmed().isEmpty()) {
        TupQuery source(sql);
        source.Open();
        const Field* account = accountColumn(source);
        form->ACTID = account && !source.IsEmpty() ? account->AsInteger() : 0;
        form->hasAccount = account != nullptr && !own.SkipACTAccounts;
        form->RECEIPTNO =
            source.has("RECEIPTNO") && !source.IsEmpty() ? source["RECEIPTNO"].AsString() : QString("_TEMPFILE");
    } else {
        form->hasAccount = false;
        form->RECEIPTNO = "_TEMPFILE";
    }
    if (!form->hasAccount) {
        form->get<TabSheet>("tsCariEposta").TabVisible = false;
        form->get<TupAdvGrid>("grdCariEposta").view().column("MISSION").Hidden = true;
    }
    form->MailProperties = own;
    form->FileName = file;
    form->FileNames = attachments;
    const TMailAddressList list = mode == pctmpKulEposta || !form->hasAccount ? pctmpKulEposta : pctmpCariEPosta;
    form->loadList(list, list == mode ? own.PlusSQLCondition.at(mode) : QString());
    form->ShowOn(list);
    if (own.MSODirectSend) {
        form->useDesktopMailProgram();
        form->send();
    } else {
        form->ShowModal();
    }
    return form->SendMail;
}

} // namespace kavrel
