// The list page of a card form: its statement, columns and searches.
#include "core/data/conditions.h"
#include "core/data/select_text.h"
#include "core/messages/captions.h"
#include "core/messages/status.h"
#include "core/messages/translation.h"
#include "core/screens/dispatcher.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "forms/cards/card_form.h"
#include "forms/cards/user_fields.h"
#include "forms/grids/colour_rules.h"
#include "forms/search/list_search.h"
#include "forms/search/saved_queries.h"
#include "forms/search/search_window.h"

#include <QRegularExpression>

namespace kavrel {
namespace {

constexpr int defaultListSize = 200;

/// The menus and buttons need these of every row.
const QStringList alwaysListed{"COMPANYID", "CPERIODID", "STATUS",   "ACTID",   "BANKID",
                               "CASHID",    "ACCID",     "EXPREVID", "STOCKID", "ACCCHECK"};

QString withoutCondition(QString text, const QString& condition) {
    const QString part = allOf({condition});
    return part.isEmpty() ? text : text.remove(" AND " + part).remove(part);
}

/// The advanced search of a card form. It stays, so that the next search starts from the same criteria.
struct KeptSearchWindow : Component {
    KeptSearchWindow(TfrmUpKartForm& form, const QStringList& columns) : window(makeForm<TfrmDbSearch>(&form)) {
        window->Caption = form.Caption() + ' ' + TranslateText("Sorgula");
        window->MasterTblName = form.MasterTblName;
        window->TagNo = QString::number(form.Tag);
        for (const GridColumn* column : form.dbgSorgulaTv.columns())
            window->FieldList << column->FieldName();
        for (const QString& name : columns) {
            if (!findFieldTitle(name).isEmpty())
                window->FieldList << name;
        }
        window->FieldList.removeDuplicates();
        window->FieldList.removeIf(
            [&](const QString& name) { return name.contains("FSTOCKPRICE") || !columns.contains(name); });
        window->LoadTableProperties(form.qryMaster, [&form](const QString& condition) {
            MasterSorgula(form.qryMasterList, allOf({form.MasterWhere, condition}), "%", ftWideString, {});
        });
    }

    const Owned<TfrmDbSearch> window;
};

} // namespace

void TfrmUpKartForm::wireList() {
    dbgSorgula.Tag = dbgSorgulaTv.Tag = 1;
    dbgSorgulaTv.Editing = dbgSorgulaTv.Inserting = dbgSorgulaTv.Deleting = false;
    dbgSorgulaTv.MultiSelect = dbgSorgulaTv.SortedByData = true;
    // Until the list is opened its columns stand on the master, which has all the fields.
    dbgSorgulaTv.setDataSource(&dsMaster);

    search_->columnOf = [this](const QString& field) {
        return userFields_->hasField(field) ? MasterTblName + ".[" + field + "]" : "[" + field + "]";
    };
    search_->btnGetir.OnClick += [this] { btnGetirClick(); };
    dbgSorgulaTv.OnSortingChanged += [this] { search_->sortInDatabase(); };
    dbgSorgulaTv.OnCellDblClick += [this] { MyButtonClick(Secim == "E" ? &BTNSec : &btnDetayAc); };
    qryMasterList.AfterOpen += [this] { SetMasterListDisplayLabel(); };
    qryMasterList.AfterScroll += [this] { qryMasterListAfterScroll(); };
    qryMasterList.OnCalcFields += [this] {
        if (AddCalcField)
            qryMasterCalcFields(qryMasterList);
    };
}

/// Adds what the log-on may not see to the screen's own condition.
void TfrmUpKartForm::restrictList() {
    AcilisSorgusu = readOpeningQuery(Tag, MasterTblName).condition;
    QStringList conditions;
    const TfrmFinansLib& logOn = session();
    if (!dispatcher().CreatingPickerForm) {
        if (logOn.SUBEID != 0 && !logOn.AdminMode && qryMaster.has("RECEIPTTYPE"))
            conditions << QString(
                              "RECEIPTTYPE IN (SELECT DOCUMENTTYPEID FROM DOCUMENTTYPE WHERE %1 AND SUBEID IN (%2))")
                              .arg(CompanyCond())
                              .arg(logOn.SUBEID);
        if (qryMaster.has("CPERIODID") && qryMaster.has("TRANSDATE"))
            conditions << logOn.AcilisKosulu;
    }
    SelectText own("");
    own.addCondition(MasterWhere);
    OrderFields = OrderFields.isEmpty() ? own.order : OrderFields;
    MasterWhere = allOf(QStringList{own.where} + conditions + QStringList{AcilisSorgusu});
    get<Control>("button_Acilis").Visible = !AcilisSorgusu.isEmpty();
}

void TfrmUpKartForm::SetMasterWhereNoStartSql() {
    const QString fixed = withoutCondition(withoutCondition(MasterWhere, session().AcilisKosulu), AcilisSorgusu);
    MasterWhereNoStartSql = allOf({fixed}).simplified();
}

void TfrmUpKartForm::MasterTableOrderField() {
    if (const QString saved = search_->orderOfView(); !saved.isEmpty())
        OrderFields = saved;
    for (const QString& number : {GetOrgTblName(MasterTblName) + "NO", QString("RECEIPTNO"), MasterAutoIncName}) {
        if (OrderFields.isEmpty() && masterColumns_.contains(number, Qt::CaseInsensitive))
            OrderFields = search_->columnOf(number);
    }
}

void TfrmUpKartForm::SetMasterListSql() {
    const Dispatcher& opening = dispatcher();
    if (!opening.KartFormMasterSql.isEmpty() && opening.KartFormMasterSqlTag == Tag) {
        qryMasterList.SQL = opening.KartFormMasterSql;
        return;
    }
    // A screen that the menu opens searches all rows; one that another form owns keeps its limit (see MasterSorgula).
    const qint64 size = GetSysParamInt("SCREENRECORDCOUNT");
    const QString generated = QString("SELECT %1TOP %2 * FROM %3 (NOLOCK)")
                                  .arg(Owner() == &application() ? "" : " ")
                                  .arg(size > 0 ? size : defaultListSize)
                                  .arg(MasterTblName);
    SelectText select(MasterSQL.isEmpty() ? generated : MasterSQL);
    if (MasterSQL.isEmpty())
        select.where =
            allOf({logOnScope(qryMaster), "1 = 1", opening.CreatingPickerForm || opening.StartNewRec ? "0=1" : ""});
    select.addCondition(MasterWhere);
    if (select.order.isEmpty())
        select.order = OrderFields;
    qryMasterList.SQL = select.text();
}

QStringList TfrmUpKartForm::listFieldNames() {
    QStringList names = QStringList{MasterAutoIncName} + alwaysListed + splitNames(ShowMasterFields);
    for (const GridColumn* column : dbgSorgulaTv.columns()) {
        if (column->Visible || column->GroupIndex() >= 0)
            names << column->FieldName();
    }
    names << ColourRules::of(*this).fieldsOf(dbgSorgulaTv.Name);

    for (QString& name : names)
        name = name.toUpper();
    names.removeDuplicates();
    return names;
}

// The views work many of their columns out row by row, so the list selects only those that it needs.
void TfrmUpKartForm::SetMasterListShowFields(int) {
    QStringList columns;
    for (const QString& name : listFieldNames()) {
        const Field* field = qryMaster.FindField(name);
        if (masterColumns_.contains(name))
            columns << MasterTblName + ".[" + name + "]";
        else if (field && field->FieldKind == fkCalculated)
            qryMasterList.calculated(name, field->DataType, field->Size);
    }
    const QRegularExpression selected(R"(^(SELECT\s+(?:TOP\s+\d+\s+)?)(?:\*|)" + MasterTblName +
                                          R"(\.\[.*?)(\s+FROM\s+)" + MasterTblName +
                                          R"(\s*(?:\(NOLOCK\))?)(\s+LEFT OUTER JOIN USR.*)?$)",
                                      QRegularExpression::CaseInsensitiveOption);
    SelectText select(qryMasterList.SQL);
    select.head.replace(selected, "\\1" + columns.join(',') + "\\2");
    qryMasterList.SQL = select.text();
    userFields_->extendList();
}

void TfrmUpKartForm::SetMasterListDisplayLabel() {
    for (Field* field : qryMasterList.Fields()) {
        if (const Field* original = qryMaster.FindField(field->FieldName())) {
            field->DisplayLabel = original->DisplayLabel;
            field->DisplayFormat = original->DisplayFormat;
            field->LookupKeyFields = original->LookupKeyFields;
        }
    }
}

void TfrmUpKartForm::rebuildListColumns() {
    DetayAcildi = false;
    const int key = listKey();
    qryMasterList.Close();
    search_->offerFields(masterColumns_);
    SetMasterListShowFields(Tag);
    qryMasterListReOpen(key);
}

void TfrmUpKartForm::qryMasterListReOpen(const Value& KeyValue) {
    const Value key = KeyValue; // it may be the value of a field that is about to change
    {
        const auto still = qryMasterList.AfterScroll.suspend();
        const Quiet quiet(qryMasterList);
        qryMasterList.Requery();
        MasterListRun = false;
        if (!key.isNull())
            qryMasterList.Locate(MasterAutoIncName, key);
    }
    if (!isDetailPageShown() || listKey() == masterKey().AsInteger())
        qryMasterListAfterScroll();
}

void TfrmUpKartForm::qryMasterListAfterScroll() {
    if (Showing())
        SetStatusBarText(QString(" %1/%2 ").arg(qryMasterList.RecNo()).arg(qryMasterList.RecordCount()));
    if (isDetailPageShown())
        qryMasterReOpen(0);
    SetButtons();
}

void TfrmUpKartForm::btnGetirClick() {
    {
        const BusyCursor busy;
        const auto still = qryMasterList.AfterScroll.suspend();
        search_->searchBox([this](const QString& text) { KayitAra(text); });
        MasterListRun = false;
    }
    qryMasterListAfterScroll();
    DetayKayitAc();
}

void TfrmUpKartForm::KayitAra(const QString& Aranan) { search_->KayitAra(Aranan); }

void TfrmUpKartForm::btnSorgulaClick() {
    TopluIslem = false;
    YetkiKontrol(*this, get<Component>("btnSorgula"), true);
    auto* kept = find<KeptSearchWindow>("SorguFormu");
    if (!kept)
        kept = &add<KeptSearchWindow>("SorguFormu", *this, masterColumns_);
    if (kept->window->ShowModal() != mrOk)
        return;
    MasterListRun = false;
    DetayKayitAc();
}

} // namespace kavrel
