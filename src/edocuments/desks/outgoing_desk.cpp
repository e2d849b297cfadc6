#include "edocuments/desks/outgoing_desk.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/edocuments/notices.h"
#include "core/lookups/value_lists.h"
#include "core/messages/dialogs.h"
#include "core/screens/rights.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "core/settings/settings.h"
#include "documents/items/e_document_port.h"
#include "documents/saving/document_marks.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/pages.h"
#include "platform/ui/screen.h"

#include <QLocale>
#include <QRegularExpression>

namespace kavrel {
namespace {

/// What every outgoing document shows of its view: its keys, account, amounts, audit and receiver.
const QString commonColumns =
    "COMPANYID, CPERIODID, ACTID, ACTNO, ACTNAME, RECEIPTID, RECEIPTNO, TRANSDATE, EMPLOYEEID, STATUS, DESCRIPTION, "
    "DOCUMENTNO, TOTAL, CURRCODE, CURRDATE, CURREXC, CURRTOTAL, TAXOFFICE, TAXNO, TAXCITY, INSERTUSERID, INSERTDATE, "
    "EDITUSERID, EDITDATE, TRANSTYPE, RECEIPTTYPE, RECEIVER_NAME, RECEIVER_PHONE, RECEIVER_GSM, RECEIVER_TAXNO, "
    "RECEIVER_TAXOFFICE, RECEIVER_EMAIL, RECEIVER_ADDRESS1, RECEIVER_ADDRESS2, RECEIVER_POSTCODE, RECEIVER_TOWN, "
    "RECEIVER_CITY, RECEIVER_REGION, RECEIVER_STATE, RECEIVER_COUNTRY, RECEIVER_GIBINVTAG, RECEIVER_GIBDESTAG, ";

constexpr int DefaultListSize = 200;
constexpr int RightCommands = 100005;

QString bold(const QString& text) { return "<b>" + text + "</b>"; }

} // namespace

QString testAlias() { return IniReadString("eBelge", "TestEtiketi", "urn:mail:defaulttest3pk@medyasoft.com.tr"); }

void showSendOutcome(const QString& result, const QString& personEmptyText) {
    if (result == "ok")
        MsgUyar("İşlem Başarı İle Tamamlandı.");
    else if (result == "PersonEmpty")
        MsgUyar(personEmptyText);
    else if (result.contains("href="))
        ShowCustomMessageDlg(result, mtError, {mrOk}, mrOk, {"Kapat"});
    else if (!result.isEmpty())
        MsgUyar(result, mtWarning);
}

OutgoingDesk::OutgoingDesk(const OutgoingDeskKind& kind)
    : deskKind(kind), tmpSecim(add<TupMemoryData>("tmpSecim").with({{"ENTEGRATORCODE", ftWideString, 50}})) {
    deskDocuments = {kind.kind, edocOut};
}

OutgoingDesk::~OutgoingDesk() = default;

QString OutgoingDesk::providerFilter() const { return filter_; }

void OutgoingDesk::define() {
    // Modules that earlier desks left behind hold tickets of their own.
    FreeDocumentModules();
    SetEDocumentFolders(deskKind.kind);
    ProviderList().AddProviderFromDB(session().CompanyId, deskKind.kind);
    filter_ = ProviderListFilter;
    const ChoiceItems integrators =
        readComboValues(nullptr, "SELECT ENTEGRATORCODE+'|'+CAST( UNIID AS NVARCHAR(20)) as ENTEGRATORCODE, "
                                 "ISNULL(NULLIF(DESCRIPTION, ''), ENTEGRATORCODE) DESCRIPTION "
                                 "FROM EINVENTEGRATOR WHERE " +
                                     filter_ + " ORDER BY UNIID");
    master({.table = deskKind.view, .key = "RECEIPTID", .order = "RECEIPTID DESC"});
    Toolbar commandBar;
    for (const Item& item : commands())
        commandBar.add(item);
    commandBar.add(Stretch{});
    commandBar.add(Choice{"ENTEGRATORCODE", "Özel Entegratör Seçimi", integrators}.on(tmpSecim).width(16));
    header(commandBar.named("pnlSag"));
    header(Pages{Page{deskKind.salesPage}.named("tabSatis"), Page{deskKind.returnPage}.named("tabSatisIade")}
               .named("pcMain")
               .height(1));
    header(Pages{Page{" Gönderilmeye Hazır Olanlar "}.named("tabGitmeyen"), Page{"Gönderilenler"}.named("tabGiden")}
               .named("pcIslemler")
               .height(1));
}

void OutgoingDesk::FormCreate() {
    for (TupFlatButton* hidden : {&BTNYeni, &BTNDuzelt, &BTNSil, &BTNKaydet, &BTNVazgec})
        hidden->Visible = false;
    dbgSorgulaTv.MultiSelect = true;
    // Before the list's creation, which joins the items to the grid's menu.
    pmIslemler.item("miEBelgeGonder", deskKind.sendCaption, [this] { miEBelgeGonderClick(); });
    TfrmUpListForm::FormCreate();
    showMenuItem("miDegerYay", false);
    get<TupPageControl>("pcMain").OnChange += [this](TupPageControl&) { pcIslemlerChange(); };
    get<TupPageControl>("pcIslemler").OnChange += [this](TupPageControl&) { pcIslemlerChange(); };
    tmpSecim["ENTEGRATORCODE"].OnChange += [this](Field&) { tmpSecimENTEGRATORCODEChange(); };
    dbgSorgulaTv.OnSelectionChanged += [this](GridView&) { SetButtons(); };
    dbgSorgulaTv.OnFocusedRecordChanged += [this](GridView&) { SetButtons(); };
    chooseFirstIntegrator();
}

void OutgoingDesk::chooseFirstIntegrator() {
    const TupQuery first("SELECT TOP 1 UNIID, ENTEGRATORCODE FROM EINVENTEGRATOR WHERE " + filter_ + " ORDER BY UNIID");
    tmpSecim.CloseOpen();
    tmpSecim.Append();
    if (!first.IsEmpty())
        tmpSecim["ENTEGRATORCODE"] = first["ENTEGRATORCODE"].AsString() + '|' + first["UNIID"].AsString();
    tmpSecim.Post();
    if (first.IsEmpty())
        tmpSecimENTEGRATORCODEChange();
}

void OutgoingDesk::FormShow() {
    creating_ = false;
    FormCaption = QString(Caption) + " - [%s]";
    TablesAutoEdit(true);
    TfrmUpListForm::FormShow();
    if (!deskKind.hiddenUuidColumn.isEmpty())
        if (GridColumn* column = dbgSorgulaTv.findColumn(deskKind.hiddenUuidColumn))
            column->Hidden = true;
    pcIslemlerChange();
    CheckModuleSelected();
}

void OutgoingDesk::FormClose(TCloseAction& action) {
    TfrmUpListForm::FormClose(action);
    fModule.reset();
    FreeDocumentModules();
}

void OutgoingDesk::tmpSecimENTEGRATORCODEChange() {
    const QString value = tmpSecim["ENTEGRATORCODE"].AsString();
    if (value == "|")
        return;
    fModule.reset();
    const QStringList parts = value.split('|');
    if (parts.size() == 2) {
        if (ProviderRef provider = ProviderList().GetByID(parts[1].toInt())) {
            fModule = CreateDocumentModule(provider->Provider, this);
            if (fModule) {
                fModule->OwnerDesk = deskDocuments;
                fModule->SetProviderAyarlar(provider, {});
                SetCurrentProvider(provider);
            }
        }
    }
    CheckModuleSelected();
    if (!creating_)
        pcIslemlerChange();
}

bool OutgoingDesk::CheckModuleSelected(bool flashBox) {
    const bool chosen = fModule != nullptr;
    if (!FormCaption.isEmpty())
        Caption = chosen ? QString(FormCaption).remove(" - [%s]")
                         : QString(FormCaption).replace("%s", "Entegratör seçilmedi.");
    if (!chosen && flashBox)
        flashIntegratorBox();
    return chosen;
}

void OutgoingDesk::flashIntegratorBox() {
    Control& box = get<Control>("edtENTEGRATORCODE");
    box.Tag = FlashingLabelTag;
    flashLabel();
    box.SetFocus();
}

ProviderRef OutgoingDesk::GetSelectedProvider() const {
    const QStringList parts = tmpSecim.IsEmpty() ? QStringList() : tmpSecim["ENTEGRATORCODE"].AsString().split('|');
    return parts.size() == 2 ? ProviderList().GetByID(parts[1].toInt()) : nullptr;
}

QString OutgoingDesk::GetSelectedProviderName() {
    const ProviderRef provider = GetSelectedProvider();
    if (provider && fModule)
        fModule->SetProviderAyarlar(provider, {});
    return provider ? provider->Provider : QString();
}

void OutgoingDesk::CheckProviderList() {
    if (!tmpSecim.IsEmpty() && !tmpSecim["ENTEGRATORCODE"].AsString().isEmpty())
        ProviderList().AddProviderFromDB(session().CompanyId, deskKind.kind);
}

bool OutgoingDesk::onSentPage() const { return get<TupPageControl>("pcIslemler").ActivePageIndex() == 1; }

void OutgoingDesk::pcIslemlerChange() {
    Root = get<TupPageControl>("pcMain").ActivePageIndex() == 1 ? deskKind.returnRoot : deskKind.salesRoot;
    if (deskKind.kind == dteInvoice)
        deskDocuments.direction = Root == deskKind.returnRoot ? edocIn : edocOut;
    if (GridColumn* type = dbgSorgulaTv.findColumn(deskKind.typeColumn))
        type->Editing = !onSentPage();
    openDataSets();
    for (const char* sentOnly : {"btnSonDurum", "btnOku", "btnDurumDegisen"})
        get<TupFlatButton>(sentOnly).Enabled = onSentPage();
    qryMaster.First();
    SetButtons();
}

void OutgoingDesk::qryMasterBeforePost() {
    TfrmUpListForm::qryMasterBeforePost();
    markEditedRow(qryMaster, kindOf(deskKind.kind).table);
}

QString OutgoingDesk::listConditions(bool sent) const {
    const QString uuid = deskKind.uuidColumn, state = deskKind.stateColumn;
    const QString page = sent ? QString(" AND ISNULL(%1, '') <> '' AND ISNULL(%2, '') <> '%3'")
                              : QString(" AND (ISNULL(%1, '') = '' OR %2 = '%3')");
    return page.arg(uuid, state, OfflineState);
}

void OutgoingDesk::BuildListQuery(bool sent) {
    if (creating_)
        return;
    const qint64 size = GetSysParamInt("SCREENRECORDCOUNT");
    QString where = " TRANSTYPE = " + QString::number(Root) + listConditions(sent);
    if (!session().AcilisKosulu.isEmpty())
        where = session().AcilisKosulu + " AND " + where;
    MasterWhere = where;
    qryMaster.Close();
    QString columns = commonColumns;
    for (const QString& lacking : deskKind.lacks)
        columns.remove(QRegularExpression("\\b" + lacking + ", "));
    qryMaster
        .sql("SELECT TOP " + QString::number(size > 0 ? size : DefaultListSize) + " " + columns + deskKind.columns +
             " FROM " + deskKind.view + "\nWHERE " + CompanyPeriodCond() + "\nAND " + MasterWhere + "\nORDER BY " +
             OrderFields)
        .Open();
    afterListed(sent);
}

void OutgoingDesk::SetButtons() {
    TfrmUpListForm::SetButtons();
    for (TupFlatButton* hidden : {&BTNYeni, &BTNDuzelt, &BTNSil, &BTNKaydet, &BTNVazgec})
        hidden->Visible = false;
    actGonderUpdate();
}

void OutgoingDesk::actGonderUpdate() {
    get<TupFlatButton>(deskKind.sendButton).Enabled =
        !qryMaster.IsEmpty() && !qryMaster["ACTNAME"].AsString().isEmpty() && !dbgSorgulaTv.selectedRecords().empty();
}

void OutgoingDesk::miEBelgeGonderClick() {
    actGonderUpdate();
    if (auto& send = get<TupFlatButton>(deskKind.sendButton); send.Enabled())
        send.Click();
}

void OutgoingDesk::MainPopupMenuOnPopup() {
    TfrmUpListForm::MainPopupMenuOnPopup();
    showMenuItem("miEBelgeGonder", true);
    showMenuItem("miDegerYay", false);
}

std::vector<qint64> OutgoingDesk::selectedIds() const {
    std::vector<qint64> ids;
    for (const int record : dbgSorgulaTv.selectedRecords())
        ids.push_back(dbgSorgulaTv.value(record, "RECEIPTID").toInt64());
    return ids;
}

void OutgoingDesk::focusId(qint64 id) { qryMaster.Locate("RECEIPTID", id); }

void OutgoingDesk::forEachSelected(const std::function<void()>& visit) {
    for (const qint64 id : selectedIds()) {
        focusId(id);
        visit();
        ProcessMessages();
    }
}

TupQuery& OutgoingDesk::qryCariKart() {
    const QString view = deskKind.kind == dteDespatch ? "DELIVERY" : deskKind.view;
    cariKart_ = std::make_unique<TupQuery>("SELECT B.TAXNO, B.TCNO, B.GIBETIKET, B.EIRSGIBETIKET FROM " + view +
                                               " A, ACT B WHERE A.COMPANYID = B.COMPANYID AND A.ACTID = B.ACTID "
                                               "AND A.RECEIPTID = :RID AND A.COMPANYID = :CID",
                                           qryMaster["RECEIPTID"], session().CompanyId);
    return *cariKart_;
}

bool OutgoingDesk::reachable(const tEProvider& provider, const QString& address) {
    if (CheckInternetAccess(nullptr, address))
        return true;
    ShowCustomMessageDlg(QString("<b>%1</b> sunucusuna erişim sağlanamıyor.<br>Lütfen daha sonra tekrar deneyiniz.")
                             .arg(provider.Provider),
                         mtWarning, {mrOk}, mrOk, {"Tamam, Anladım!"});
    return false;
}

bool OutgoingDesk::confirmTestAccount(const tEProvider& provider) {
    if (!provider.TestAccount)
        return true;
    const auto red = [](const QString& text) { return QString("<font color=%1>%2</font>").arg("red", bold(text)); };
    return ShowCustomMessageDlg("Seçtiğiniz hesap firmanın " + red("test hesabıdır") + "<br>" +
                                    red("Bu belge test hesabı ile gönderilsin mi?"),
                                mtConfirmation, {mrYes, mrNo}, mrNo) == mrYes;
}

bool OutgoingDesk::refuseShortNumber(QStringList* collected) {
    constexpr int ShortestNumber = 16;
    const QString number = qryMaster["RECEIPTNO"].AsString();
    if (number.size() >= ShortestNumber)
        return false;
    const QString warning = "<font color=red size=14><b>!!! DİKKAT !!!</b><br><br></font><b>Fiş numarası</b> minumum "
                            "<u>16 hane</u> ve ilk <b>üç hanesi seri</b> olacak şekilde olmalıdır.<br><br>"
                            "<b>eBelge bu şekilde gönderilemez.(İlgili Fiş No : " +
                            number + ")</b>";
    if (collected)
        *collected << QString(10, '-') + "<br>" + warning + "<br>" + QString(10, '-');
    else
        ShowCustomMessageDlg(warning, mtWarning, {mrOk}, mrOk, {"Uyarıyı Kapat"});
    return true;
}

QString OutgoingDesk::receiverNumber(QString& alias, const QString& aliasColumn) {
    TupQuery& card = qryCariKart();
    QString number = card.IsEmpty() ? QString() : card["TAXNO"].AsString();
    if (number.isEmpty() && !card.IsEmpty())
        number = card["TCNO"].AsString();
    alias = card.IsEmpty() ? QString() : card[aliasColumn].AsString();
    if (number.trimmed().isEmpty())
        number = qryMaster["TAXNO"].AsString();
    return number;
}

void OutgoingDesk::adjustReceiverTags(bool invoiceTag) {
    const QString taxNo = qryMaster["RECEIVER_TAXNO"].AsString().trimmed();
    if (taxNo.isEmpty())
        return;
    qryMaster.Edit();
    for (const RegisteredUser& user : eDocumentHandling->registeredMailboxes(taxNo)) {
        if (user.isDispatch == invoiceTag)
            continue;
        if (qryMaster["RECEIVER_NAME"].AsString().isEmpty())
            qryMaster["RECEIVER_NAME"] = user.unvan;
        qryMaster[user.isDispatch ? "RECEIVER_GIBDESTAG" : "RECEIVER_GIBINVTAG"] = user.etiket;
    }
    qryMaster.Post();
}

void OutgoingDesk::recordOutcome(const QString& result, const QString& personEmptyText) {
    qryMaster.Edit();
    qryMaster[deskKind.stateTextColumn] = result == "ok"            ? QString("İşlem Başarı İle Tamamlandı :")
                                          : result == "PersonEmpty" ? personEmptyText
                                                                    : result;
    qryMaster.Post();
}

void OutgoingDesk::askStates(bool allRows, bool showEach) {
    const std::vector<qint64> ids = selectedIds();
    const bool many = ids.size() > 1;
    const bool collecting = session().topluMesajGosterilsin;
    if (many)
        session().topluMesajGosterilsin = true;
    for (const qint64 id : ids) {
        focusId(id);
        const QString state = deskKind.kind == dteArchiveInvoice ? fModule->CheckEArchiveInvoiceState(int(id))
                                                                 : fModule->CheckeDocumentState(int(id), deskKind.kind);
        if (showEach && ids.size() == 1 && !state.isEmpty())
            MsgUyar(state);
        ProcessMessages();
        if (!allRows)
            break;
    }
    if (many) {
        session().topluMesajGosterilsin = collecting;
        TopluMsgUyarGoster({}, false, 20000);
    }
    qryMaster.Requery();
}

Button OutgoingDesk::command(const char* name, const QString& caption, std::function<void()> run) {
    return Button{name, caption,
                  [this, run] {
                      requireRight(Tag, RightCommands);
                      run();
                  }}
        .tag(RightCommands);
}

void OutgoingDesk::offerClosingByHand(const QString& caption) {
    pmIslemler.item("miBelgeManuelGnderildi", caption, [this] {
        requireRight(Tag, RightCommands);
        closeByHand();
    });
}

QString OutgoingDesk::customerText() const {
    const QString account = qryMaster["ACTNAME"].AsString();
    if (qryMaster.has("RECEIVER_NAME") && !qryMaster["RECEIVER_NAME"].AsString().isEmpty() &&
        !qryMaster["RECEIVER_TAXNO"].AsString().isEmpty())
        return "Carisi \"" + account + "\" olan, " + qryMaster["RECEIVER_NAME"].AsString();
    return '\'' + account + '\'';
}

QString OutgoingDesk::amountText() const {
    const double amount = qryMaster["CURRTOTAL"].AsFloat();
    return amount > 0 ? QLocale(QLocale::Turkish).toString(amount, 'f', 2) + ' ' + qryMaster["CURRCODE"].AsString()
                      : QString();
}

void OutgoingDesk::closeByHand() {
    if (qryMaster.IsEmpty() || !MsgSor("Eminmisiniz?"))
        return;
    const QString table = kindOf(deskKind.kind).table;
    const QString uuid = deskKind.uuidColumn, state = deskKind.stateColumn;
    const bool hasUuid = !qryMaster[uuid].AsString().isEmpty();
    // A sent document forgets its state; one that went out by another way is marked so, and counts as sent.
    ColumnValues columns{{state, ""}};
    if (!hasUuid)
        columns.insert(columns.begin(), {uuid, "ManuelKapandi"});
    markDocument(table, qryMaster["RECEIPTID"].AsInteger(), columns);
    pcIslemlerChange();
}

} // namespace kavrel
