// The life of a card form: creation, its two pages, the record that it shows, and its buttons.
#include "forms/cards/card_form.h"

#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/select_text.h"
#include "core/lists/temp_tables.h"
#include "core/log/log.h"
#include "core/messages/status.h"
#include "core/screens/abort.h"
#include "core/screens/dispatcher.h"
#include "core/session/connection.h"
#include "core/session/session.h"
#include "forms/base/form_ports.h"
#include "forms/cards/kept_detail_rows.h"
#include "forms/cards/typed_record.h"
#include "forms/cards/user_fields.h"
#include "forms/search/list_search.h"

#include <QRegularExpression>

namespace kavrel {
namespace {

enum MainPage { ListPage, DetailPage };

/// Tells the windows of one class apart in the record locks.
int formsMade = 0;

} // namespace

TfrmUpKartForm::TfrmUpKartForm()
    : ARoot(dispatcher().OnExecuteFormParam.toInt()), userFields_(std::make_unique<UserFields>()),
      search_(std::make_unique<ListSearch>(*this, dbgSorgulaTv, qryMasterList, qryMaster)) {
    RoutesCommandKeys = true;
    layOut();
    addMenuItems();
    wireMaster();
    wireList();
    reconnectionWatch_ = reconnectedEvent() += [form = Watched<TfrmUpKartForm>(this)] {
        if (form)
            form->claimAgain();
    };
}

TfrmUpKartForm::~TfrmUpKartForm() { reconnectedEvent() -= reconnectionWatch_; }

void TfrmUpKartForm::wireMaster() {
    qryMaster.BeforeInsert += [this] { qryMasterBeforeInsert(); };
    qryMaster.AfterInsert += [this] { qryMasterAfterInsert(); };
    qryMaster.BeforeEdit += [this] { qryMasterBeforeEdit(); };
    qryMaster.AfterEdit += [this] { qryMasterAfterEdit(); };
    qryMaster.BeforePost += [this] { qryMasterBeforePost(); };
    qryMaster.AfterPost += [this] { qryMasterAfterPost(); };
    qryMaster.AfterCancel += [this] { qryMasterAfterCancel(); };
    qryMaster.BeforeDelete += [this] { qryMasterBeforeDelete(); };
    qryMaster.AfterDelete += [this] { qryMasterAfterDelete(); };
    qryMaster.AfterScroll += [this] { qryMasterAfterScroll(); };
    qryMaster.OnCalcFields += [this] { qryMasterCalcFields(qryMaster); };
    // The edits ask whether they are writable when the state changes, which is before the After events.
    for (Event<DataSet&>* ending : {&qryMaster.BeforePost, &qryMaster.BeforeCancel})
        *ending += [this] { dsMaster.AutoEdit = false; };
    qryDocuments.BeforePost += [this] { qryDocumentsBeforePost(); };
}

// Declaring the data

void TfrmUpKartForm::master(const MasterTable& table) {
    MasterTblName = table.table;
    MasterAutoIncName = table.key;
    DetailTblName = table.lines;
    MasterWhere = table.where;
    OrderFields = table.order;
    prepareQueries();
}

void TfrmUpKartForm::prepareQueries() {
    // The description of the whole table serves the text narrowed to one record too.
    const QString table = "SELECT * FROM " + MasterTblName + " (NOLOCK)";
    qryMaster.sql(table).describe();
    masterColumns_.clear();
    for (const QString& column : qryMaster.columnNames())
        masterColumns_ << column.toUpper();

    QStringList keys{"COMPANYID", "CPERIODID", MasterAutoIncName.toUpper()};
    keys.removeDuplicates();
    QStringList conditions;
    for (const QString& key : keys) {
        if (masterColumns_.contains(key))
            conditions << key + " = :" + key;
    }
    qryMaster.sql(table + " WHERE " + allOf(conditions)).describe();
}

TupMemoryData& TfrmUpKartForm::detail(const QString& name, const QString& sql) {
    TupQuery& query = add<TupQuery>("qry" + name).sql(sql).detailOf(qryMaster);
    linkToMaster(query);
    TupMemoryData& table = add<TupMemoryData>("tmp" + name).like(query);
    add<TupDataSource>("ds" + name, table);
    return table;
}

TupQuery& TfrmUpKartForm::stored(const TupMemoryData& table) const { return get<TupQuery>("qry" + table.Name.mid(3)); }

void TfrmUpKartForm::linkToMaster(TupQuery& query) {
    // The links are read from the statement's text again only when the text has changed since the last post.
    struct Links {
        bool read = false;
        QString text;
        std::vector<std::pair<QString, QString>> names; ///< of the query's column and of the master's parameter
    };
    query.BeforePost += [this, &query, links = Links{}]() mutable {
        static const QRegularExpression link(R"((\w+)\s*=\s*:(\w+))");
        if (!links.read || links.text != query.SQL) {
            links = {.read = true, .text = query.SQL};
            for (const auto& found : link.globalMatch(query.SQL))
                links.names.emplace_back(found.captured(1), found.captured(2));
        }
        for (const auto& [ownName, masterName] : links.names) {
            Field* own = query.FindField(ownName);
            const Field* ofMaster = qryMaster.FindField(masterName);
            if (own && ofMaster && !ofMaster->IsNull() && ofMaster->AsString() != "0")
                *own = *ofMaster;
        }
    };
}

// Creation, showing and closing

void TfrmUpKartForm::FormCreate() {
    lockName_ = QString("%1_%2").arg(Name).arg(++formsMade);
    completeQueries();
    userFields_->buildPages();
    finishLayout();
    restrictList();

    TfrmupDBForm::FormCreate();

    dsMaster.OnStateChange += [this] { dsMasterStateChange(); };
    dsMasterStateChange();
    ButonHintKisayolYaz();
    SetMenuItemGonderOlay();
    SetMasterWhereNoStartSql();
}

void TfrmUpKartForm::completeQueries() {
    if (std::exchange(queriesComplete_, true))
        return;
    if (!qryMaster.SQL.contains(" " + MasterTblName + " "))
        prepareQueries();
    MasterUserTable = QString("%1_%2_%3").arg(MasterTblName).arg(Tag).arg(session().CompanyId);
    if (cardCustomiser)
        userFields_ = cardCustomiser->attach(*this);
}

/// Only the master and the list; the details wait until a record is opened.
void TfrmUpKartForm::openDataSets() {
    qryMaster.Open();
    search_->offerFields(masterColumns_);
    MasterTableOrderField();
    SetMasterListSql();
    SetMasterListShowFields(Tag);
    dbgSorgulaTv.setDataSource(&dsMasterList);
    qryMasterList.Open();
}

void TfrmUpKartForm::FormShow() {
    TfrmupDBForm::FormShow();
    if (!isDetailPageShown())
        dbgSorgula.SetFocus();
    else if (qryMaster.editing())
        BaslikFocus();
    GetMasterNoValue();
    SetButtons();
}

void TfrmUpKartForm::FormCloseQuery(bool& canClose) {
    TfrmupDBForm::FormCloseQuery(canClose);
    if (canClose && qryMaster.editing())
        canClose = CikisOnay(Name).CloseForm;
}

void TfrmUpKartForm::FormClose(TCloseAction& action) {
    inFormClosing = true;
    releaseLocks();
    TablesCancel();
    TfrmupDBForm::FormClose(action);
    SetStatusBarText({});
}

void TfrmUpKartForm::FormDestroy() {
    // A form that code has driven unseen is never closed.
    if (qryMaster.editing())
        releaseLocks();
    TfrmupDBForm::FormDestroy();
}

// The two pages

bool TfrmUpKartForm::isDetailPageShown() const { return pcMain.ActivePageIndex() != ListPage; }

void TfrmUpKartForm::turnToDetailPage() {
    SetMasterFieldCaption();
    pcMain.setActivePageIndex(DetailPage);
    SetButtons();
}

void TfrmUpKartForm::showDetailPage() {
    if (isDetailPageShown())
        return;
    turnToDetailPage();
    OnAfterScroll(qryMaster);
}

void TfrmUpKartForm::showListPage() {
    pcMain.setActivePageIndex(ListPage);
    if (MasterListRun)
        qryMasterListReOpen(masterKey().value());
    SetButtons();
    if (Showing() && dbgSorgula.CanFocus())
        dbgSorgula.SetFocus();
}

void TfrmUpKartForm::btnDetayAcClick() { isDetailPageShown() ? showListPage() : showDetailPage(); }

void TfrmUpKartForm::SetMasterFieldCaption() {
    DetayKayitAc();
    if (!std::exchange(SetImageComboRun, true))
        TfrmupDBForm::SetStartOtherComponent(Tag);
    if (std::exchange(DetayAcildi, true))
        return;
    // What the user has hidden or locked in the list's layout is hidden or locked in the record too.
    for (CustomEdit* edit : all<CustomEdit>()) {
        const GridColumn* column = edit->dataSet() == &qryMaster ? dbgSorgulaTv.findColumn(edit->DataField()) : nullptr;
        if (column && column->Hidden)
            edit->Visible = false;
        if (column && !column->Editing)
            edit->Enabled = false;
    }
}

void TfrmUpKartForm::BaslikFocus() {
    if (upPanel4.CanFocus())
        upPanel4.SetFocus();
}

void TfrmUpKartForm::SetGridNewItemRow() {
    for (TupAdvGrid* grid : GridList()) {
        if (grid != &dbgSorgula && grid->Tag < 1)
            grid->view().NewItemRow = qryMaster.editing() && grid->view().canInsert();
    }
}

// The record that is shown

int TfrmUpKartForm::listKey() const { return FieldValueOrDefault(qryMasterList, MasterAutoIncName, 0).toInt(); }

void TfrmUpKartForm::DetayKayitAc() {
    if (isDetailPageShown())
        return;
    qryMasterReOpen(0);
    if (!std::exchange(DosyalarAcildi, true))
        OpenAllTable(TableList());
}

void TfrmUpKartForm::qryMasterReOpen(int IdDeger) {
    const int key = IdDeger == 0 ? listKey() : std::max(IdDeger, 0);
    if (qryMaster.editing() || OnMasterReOpen || (qryMaster.Active() && masterKey().AsInteger() == key))
        return;
    try {
        readMaster(key);
    } catch (const Error& error) {
        logFailure("ExEMastReopen001 :", error);
        WriteLog(QString("MasterAutoIncName : \"%1\"\nIdDeger           : %2\nSql : %3")
                     .arg(MasterAutoIncName, QString::number(key), qryMaster.SQL));
    }
}

// Cards show balances that the triggers of the movement tables keep, so a write there may have changed them.
void TfrmUpKartForm::FormActivate() {
    TfrmupDBForm::FormActivate();
    if (MasterTblName.isEmpty() || !db().isOpen())
        return;
    QStringList balances = moneyAndItemMovements;
    balances << "STOCKTRANS" << MasterTblName;
    const quint64 seen = std::exchange(seenMovements_, db().rowsChangeMark(balances));
    const bool browsing = qryMaster.Active() && !qryMaster.editing() && !qryMasterList.editing();
    if (seen == 0 || seen == seenMovements_ || !browsing || InKaydet || saving_ || OnMasterReOpen)
        return;
    if (isDetailPageShown()) {
        if (const int key = masterKey().AsInteger(); key > 0)
            readMaster(key, true);
    } else if (qryMasterList.Active()) {
        qryMasterListReOpen(qryMasterList.IsEmpty() ? Value() : Value(listKey()));
    }
}

void TfrmUpKartForm::readMaster(int key, bool keepsDetails, const std::vector<sql::Connection::Batch>& followedBy) {
    const Override reading(OnMasterReOpen, true);
    const bool known = setMasterParameters(key);
    // Most of the details that hold no rows have none stored either, so one statement finds those that have.
    KeptDetailRows details(detailsAtRest(!keepsDetails), keepsDetails);
    if (known && !keepsDetails)
        db().readAhead(readingsOfShownRecord(details, followedBy));
    qryMaster.Requery();
    dsMaster.freeControls(); // the save held them until the record is read back
    if (keepsDetails) {
        details.readChanged();
    } else {
        std::vector<sql::Connection::Batch> following = readingsAfterDetails();
        following.insert(following.end(), followedBy.begin(), followedBy.end());
        details.readThoseWithRows(following);
    }
    // The memory tables were loaded from the kept rows; those that nothing has changed since need no copy again.
    const Override reusing(KeepsLoadedTempTables, keepsDetails);
    OnAfterScroll(qryMaster);
}

bool TfrmUpKartForm::setMasterParameters(int key) {
    // A list may hold records of other periods.
    const DataSet* known = key != 0 && masterKey().AsInteger() == key ? &qryMaster
                           : key != 0 && listKey() == key             ? &qryMasterList
                                                                      : nullptr;
    for (const auto& [name, ofLogOn] :
         {std::pair{"COMPANYID", session().CompanyId}, {"CPERIODID", session().CPeriodId}}) {
        if (qryMaster.hasParam(name))
            qryMaster.ParamByName(name) = known ? FieldValueOrDefault(*known, name, ofLogOn) : ofLogOn;
    }
    qryMaster.ParamByName(MasterAutoIncName) = key == 0 ? Null : Value(key);
    return known == &qryMaster;
}

/// As `readMaster` of the shown record would send them; the header's parameters stay as they are.
std::vector<sql::Connection::Batch>
TfrmUpKartForm::readingsOfRecordReadAgain(const std::vector<sql::Connection::Batch>& followedBy) {
    const int key = masterKey().AsInteger();
    if (key <= 0 || !qryMaster.Active())
        return {};
    std::vector<std::pair<QString, Value>> kept;
    for (const QString& name : {QStringLiteral("COMPANYID"), QStringLiteral("CPERIODID"), MasterAutoIncName})
        if (qryMaster.hasParam(name))
            kept.emplace_back(name, qryMaster.ParamByName(name));
    const auto restore = qScopeGuard([&] {
        for (const auto& [name, value] : kept)
            qryMaster.ParamByName(name) = value;
    });
    if (!setMasterParameters(key))
        return {};
    if (detailsAsStored_) {
        std::vector<sql::Connection::Batch> readings{qryMaster.readingWith({})};
        std::ranges::move(readingsAfterDetails(), std::back_inserter(readings));
        readings.insert(readings.end(), followedBy.begin(), followedBy.end());
        return readings;
    }
    const KeptDetailRows details(detailsAtRest(true));
    return readingsOfShownRecord(details, followedBy);
}

/// Reading the record that is shown again reads its header, then the details that hold rows, with the values that the
/// header's row gives them, then asks about the empty details and runs what follows them. The header's key is known,
/// and its row mostly holds what is shown already: all of these go to the server together, each with the values held
/// now. A value that the row changes makes its reading run as ever, as the connection takes only what was read with
/// the same values while nothing else went to the server.
std::vector<sql::Connection::Batch>
TfrmUpKartForm::readingsOfShownRecord(const KeptDetailRows& empty,
                                      const std::vector<sql::Connection::Batch>& followedBy) {
    if (&qryMaster.connection() != &db() || qryMaster.rowCount() != 1)
        return {};
    std::vector<sql::Connection::Batch> readings{qryMaster.readingWith({})};
    // As the header's reading sends those that its new values make read again.
    for (TupQuery* detail : qryMaster.ControlsDisabled() ? std::vector<TupQuery*>{} : detailsAtRest(false)) {
        if (detail->KeepsRowsWithMaster || &detail->connection() != &db() || detail->ParamCount() == 0)
            continue;
        Values values;
        for (const QString& name : detail->ParamNames()) {
            const Field* field = qryMaster.FindField(name);
            if (field && field->FieldKind != fkData)
                break;
            values.push_back(field ? field->value() : detail->ParamByName(name));
        }
        if (std::ssize(values) == detail->ParamCount())
            readings.emplace_back(detail->SQL, std::move(values));
    }
    std::ranges::move(empty.readingsWithValuesOf(qryMaster), std::back_inserter(readings));
    std::ranges::move(readingsAfterDetails(), std::back_inserter(readings));
    readings.insert(readings.end(), followedBy.begin(), followedBy.end());
    return readings;
}

std::vector<TupQuery*> TfrmUpKartForm::detailsAtRest(bool emptyOnly) {
    std::vector<TupQuery*> details;
    for (TupQuery* query : all<TupQuery>()) {
        if (query->master() == &qryMaster && query->Active() && !query->editing() && (!emptyOnly || query->IsEmpty()))
            details.push_back(query);
    }
    return details;
}

void TfrmUpKartForm::OnAfterScroll(DataSet& data) {
    if (!isDetailPageShown() || qryMaster.editing())
        return;
    // A record that has just been saved is not in the list yet.
    if (!OnMasterReOpen && !MasterListRun && masterKey().AsInteger() != listKey())
        return qryMasterReOpen(0);
    showPublicPayer();
    TfrmupDBForm::OnAfterScroll(data);
}

/// Of an invoice to a public institution.
void TfrmUpKartForm::showPublicPayer() {
    Field* isPublic = qryMaster.FindField("ISGOVINVOICE");
    if (!isPublic)
        return;
    // The paying institution's number and name are lookup fields of the record, which its edits show.
    isPublic->OnChange(*isPublic);
}

void TfrmUpKartForm::qryMasterAfterScroll() {
    if (!OnAfScrl)
        return;
    SetButtons();
    GetMasterNoValue();
    userFields_->load(masterKey());
}

void TfrmUpKartForm::qryMasterCalcFields(DataSet& data) {
    if (!OnInsert && &data == &qryMaster)
        OnCalcFields(data);
}

void TfrmUpKartForm::GetMasterNoValue() {
    Field* number = qryMaster.FindField(numberFieldOf(MasterAutoIncName));
    if (!number)
        return;
    MasterNoValue = number->AsString();
    if (upFis)
        number->Required = false;
}

void TfrmUpKartForm::moveInList(bool forward, bool toTheEnd) {
    if (MasterListRun)
        qryMasterListReOpen(masterKey().value());
    const int last = dbgSorgulaTv.rowCount() - 1;
    const int row = dbgSorgulaTv.FocusedRowIndex();
    if (forward ? row >= last : row <= 0)
        MesajGosterNoWait(forward ? "Dosya Sonuna Geldiniz" : "Dosya Başına Geldiniz");
    else if (toTheEnd)
        dbgSorgulaTv.setFocusedRowIndex(forward ? last : 0);
    else
        dbgSorgulaTv.setFocusedRowIndex(row + (forward ? 1 : -1));
    DetayKayitAc();
    if (Showing() && dbgSorgula.CanFocus())
        dbgSorgula.SetFocus();
}

void TfrmUpKartForm::BTNSecClick() {
    DetayKayitAc();
    if (!userFields_->allows(UserEvent::BeforeSelect))
        RollbackAndAbort();
    ModalResult = mrOk;
}

// The buttons

void TfrmUpKartForm::dsMasterStateChange() {
    OnAfScrl = qryMaster.State() == dsBrowse;
    SetButtons();
}

void TfrmUpKartForm::SetButtons() {
    if (TopluIslem || !qryMaster.Active())
        return;
    const bool browsing = !qryMaster.editing();
    const bool onList = !isDetailPageShown();
    for (Control* control : std::initializer_list<Control*>{&BTNYeni, &BTNDuzelt, &BTNYaz, &BTNDocuments, &BTNFirst,
                                                            &BTNPrior, &BTNNext, &BTNLast, &btnDetayAc, &btnListe,
                                                            &BTNSec, &get<Control>("pnlSorgu1"), &dbgSorgula})
        control->Enabled = browsing;
    // Nothing to print where the screen has no template; an administrator may still open the list to design one.
    BTNYaz.Enabled = browsing && (hasPrintouts() || session().AdminMode);
    if (printsAtOnce)
        printsAtOnce->Enabled = hasPrintouts();
    BTNSil.Enabled = browsing && onList;
    BTNKaydet.Enabled = BTNVazgec.Enabled = !browsing;
    BTNSec.Visible = Secim == "E";
    btnDetayAc.Visible = onList;
    btnListe.Visible = !onList;
    SetVoucherButtons();
    if (!onList)
        SetGridNewItemRow();
}

void TfrmUpKartForm::SetVoucherButtons() {
    const Field* posted = qryMaster.FindField("ACCCHECK");
    btnMuhKayitAt.Visible = btnMuhKayitSil.Visible = btnMuhFisBul.Visible = posted && posted->FieldKind == fkData;
    const DataSet& record = isDetailPageShown() ? qryMaster : qryMasterList;
    const bool hasVoucher = FieldValueOrDefault(record, "ACCCHECK", false).toBool();
    const bool usable = !qryMaster.editing() && !record.IsEmpty();
    btnMuhKayitAt.Enabled = usable && !hasVoucher;
    btnMuhKayitSil.Enabled = btnMuhFisBul.Enabled = usable && hasVoucher;
}

void TfrmUpKartForm::SetMenuItemGonderOlay() {
    if (recordSender)
        recordSender->fillSendMenu(*this);
}

} // namespace kavrel
