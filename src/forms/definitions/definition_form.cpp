#include "forms/definitions/definition_form.h"

#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/keys.h"
#include "core/data/queries.h"
#include "core/data/select_text.h"
#include "core/data/standard_columns.h"
#include "core/lists/temp_tables.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "core/text/text.h"
#include "platform/ui/grid/grid_output.h"

namespace kavrel {
namespace {

/// Menu items from this tag on are commands, not definitions.
constexpr int firstCommandTag = 10000;

QString statementOf(const Definition& definition) {
    if (!definition.sql.isEmpty() || definition.table.isEmpty())
        return definition.sql;
    SelectText select("SELECT * FROM " + definition.table);
    select.where = allOf({tableHasColumn(definition.table, "COMPANYID") ? "COMPANYID = :QCID" : "",
                          tableHasColumn(definition.table, "CPERIODID") ? "CPERIODID = :QCPID" : "", definition.where});
    select.order = definition.order.isEmpty() ? definition.id : definition.order;
    return select.text();
}

bool isListed(const MenuItem& item) {
    return item.Visible && item.Caption() != "-" && item.Caption() != "Son Tag No" && item.Tag >= 0 &&
           item.Tag < firstCommandTag;
}

/// A page's caption escapes an ampersand for its tab; the heading above the page shows the text itself.
QString headingOf(const TabSheet& sheet) { return QString(sheet.Caption()).replace("&&", "&"); }

void refuseUsedDocumentType(int typeId) {
    const sql::Result tables = db().select(R"(
        SELECT O.name FROM sysobjects O JOIN syscolumns C ON C.id = O.id
        WHERE O.xtype = 'U' AND C.name = 'RECEIPTTYPE' ORDER BY 1)");
    for (const Values& row : tables.rows) {
        const QString table = row[0].toString();
        const QString ofCompany = tableHasColumn(table, "COMPANYID") ? CompanyCond() : QString();
        if (TableHasRecord(table, allOf({ofCompany, "RECEIPTTYPE = :ID"}), {QString::number(typeId)}))
            MessageAbort(Format("Evrak Türü \"%s\" Dosyasında Kullanılmış. Silemezsiniz.", {table}));
    }
}

} // namespace

TfrmupSablonTanim::TfrmupSablonTanim() {
    Caption = "Şablon Tanımlar";
    tmpModul.Tag = ManagedByScreen;
    tmpModul
        .with({{"ID", ftInteger},
               {"PARENTID", ftInteger},
               {"ACIKLAMA", ftWideString, 0, "İşlemler"},
               {"PAGEKEY", ftWideString}})
        .Open();
    tmpModul.AfterScroll += [this] { followTree(); };
    pnlPages.append({Label{""}.style(TextStyle::Heading).named("lblPage"), pcBaslik});
    tabBOS.append(
        {Stretch{}, Label{"Sol Taraftaki Liste'den Seçiminizi Yapınız..."}.align(Qt::AlignCenter).bold(), Stretch{}});
    pnlPages.Weight = 3;
    pcBaslik.Weight = 1;
    layout({Split{
        Tree{tmpModul, "ID", "PARENTID", {"ACIKLAMA"}}.readOnly().fitColumns().as(trlModul).weight(1),
        pnlPages,
    }});
    trlModul.view().ColumnSorting = trlModul.view().Indicator = false;
    trlModul.view().Tag = 1;
}

// The words of define()

void TfrmupSablonTanim::section(const QString& caption) {
    section_ =
        caption.isEmpty() ? &mnuList : &mnuList.item(QString("mnuSection%1").arg(mnuList.Items().size()), caption);
}

void TfrmupSablonTanim::entry(const QString& pageKey, const QString& caption) {
    section_->item("mni" + pageKey, caption);
}

TupQuery& TfrmupSablonTanim::definition(const Definition& definition, const std::vector<Column>& columns) {
    TupQuery& query = add<TupQuery>("qry" + definition.key).sql(statementOf(definition));
    query.Tag = query.SQL.isEmpty() ? ManagedByScreen : 0;
    pageQueries_.push_back(&query);
    query.BeforeInsert += [this] { YetkiKontrol(*this, BTNYeni, true); };
    query.BeforeEdit += [this] { YetkiKontrol(*this, BTNDuzelt, true); };
    query.BeforePost += [this, &query, definition] {
        qryMasterBeforePost(query);
        if (!definition.id.isEmpty())
            TableMaxValue(query, definition.table.isEmpty() ? GetTableNameFromSQL(query.SQL) : definition.table,
                          definition.id);
    };
    query.BeforeDelete += [this, &query] { qryMasterBeforeDelete(query); };

    if (!definition.caption.isEmpty())
        entry(definition.key, definition.caption);
    TabSheet& sheet = pcBaslik.addPage("tab" + definition.key,
                                       definition.heading.isEmpty() ? definition.caption : definition.heading);
    sheet.setDefaultSource(&sourceOf(query));
    if (!columns.empty())
        sheet.append(Grid{query, columns}.onDblClick([this] { MyButtonClick(&BTNSec); }).named("grd" + definition.key));
    return query;
}

// Creation and showing

void TfrmupSablonTanim::FormCreate() {
    pcBaslik.setHideTabs(true);
    pcBaslik.setActivePage(tabBOS);
    RowEditingForm::FormCreate();
    trlModul.view().Navigator = false;
    MenuToBar(mnuList);
}

void TfrmupSablonTanim::openDataSets() {
    std::vector<DataSet*> others = TableList();
    std::erase_if(others, [this](DataSet* data) { return std::ranges::count(pageQueries_, data) > 0; });
    OpenAllTable(others);
}

void TfrmupSablonTanim::FormShow() {
    trlModul.Visible = Secim != "E" || !qryMaster;
    if (!ActivePageName.isEmpty() && qryMaster)
        Caption = headingOf(*pcBaslik.ActivePage());
    RowEditingForm::FormShow();
    qryMaster ? pcBaslik.ActivePage()->SetFocus() : trlModul.SetFocus();
}

void TfrmupSablonTanim::FormClose(TCloseAction& action) {
    SendModul();
    RowEditingForm::FormClose(action);
}

// The tree and the pages

void TfrmupSablonTanim::MenuToBar(const MenuItem& menu) {
    {
        const auto still = tmpModul.AfterScroll.suspend();
        tmpModul.EmptyTable();
        addNodes(menu, 0);
        tmpModul.First();
    }
    trlModul.FullExpand();
    if (!qryMaster)
        followTree();
}

void TfrmupSablonTanim::addNodes(const MenuItem& menu, int parentId) {
    for (const MenuItem* item : menu.Items()) {
        if (!isListed(*item))
            continue;
        const int id = tmpModul.RecordCount() + 1;
        tmpModul.append({{"ID", id},
                         {"PARENTID", parentId},
                         {"ACIKLAMA", QString(item->Caption()).replace("&&", "&")},
                         {"PAGEKEY", item->Items().empty() ? item->Name.mid(3) : QString()}});
        addNodes(*item, id);
    }
}

void TfrmupSablonTanim::followTree() {
    if (const QString key = tmpModul["PAGEKEY"].AsString(); !key.isEmpty()) {
        SayfaGoster(key);
        get<Control>("lblPage").Caption =
            key.contains("__") ? tmpModul["ACIKLAMA"].AsString() : headingOf(*pcBaslik.ActivePage());
        return;
    }
    pcBaslik.setActivePage(tabBOS);
    get<Control>("lblPage").Caption = QString();
    setMaster(nullptr);
}

void TfrmupSablonTanim::ParametreDuzenle(const QString& formParam) {
    ActivePageName = formParam;
    SayfaGoster(formParam);
}

void TfrmupSablonTanim::SayfaGoster(const QString& pageKey) {
    const QString key = pageKey.section("__", 0, 0);
    const QString parameter = pageKey.section("__", 1);
    auto* sheet = find<TabSheet>("tab" + key);
    if (!sheet)
        return;
    if (!parameter.isEmpty())
        paramname = parameter;
    pcBaslik.setActivePage(*sheet);
    get<Control>("lblPage").Caption = headingOf(*sheet);

    auto* query = find<TupQuery>("qry" + key);
    MasterTblName = parameter;
    if (query && sameName(key, "Master") && !parameter.isEmpty())
        query->SQL = statementOf({.key = key, .caption = {}, .table = checkedName(parameter)});
    setMaster(query);
}

void TfrmupSablonTanim::setMaster(TupQuery* query) {
    dsMaster.setDataSet(nullptr);
    if (qryMaster)
        qryMaster->Close();
    qryMaster = query;
    BasicQryName = query ? query->Name : QString();
    if (query) {
        query->Close();
        SetParameterValue(*query);
        query->Open();
        dsMaster.setDataSet(query);
    }
    SetButtons();
}

void TfrmupSablonTanim::SetParameterValue(TupQuery& query) {
    for (const QString& name : query.ParamNames()) {
        if (sameName(name, "QCID") || sameName(name, "COMPANYID"))
            query.ParamByName(name) = session().CompanyId;
        else if (sameName(name, "QCPID") || sameName(name, "CPERIODID"))
            query.ParamByName(name) = session().CPeriodId;
        else
            query.ParamByName(name) = paramname;
    }
}

// Buttons and keys

void TfrmupSablonTanim::SetButtons() {
    if (!CanChange)
        return;
    RowEditingForm::SetButtons();
    // A row being edited cannot be chosen: the picker offers the choice only while browsing.
    BTNSec.Visible = Secim == "E" && BTNSec.Enabled();
    trlModul.Enabled = !isEditingRow();
}

void TfrmupSablonTanim::BTNSilClick() {
    YetkiKontrol(*this, BTNSil, true);
    if (!qryMaster->IsEmpty() && SilmeOnay())
        transact(Name, [this] { Sil(*qryMaster); });
}

void TfrmupSablonTanim::BTNYazClick() {
    YetkiKontrol(*this, BTNYaz, true);
    if (const GridView* view = viewOf(*qryMaster))
        previewGrid(*view);
}

void TfrmupSablonTanim::FormKeyDown(KeyEvent& key) {
    if (!key.is("Enter") || !BTNSec.usable() || !pcBaslik.contains(ActiveControl()) || controlWantsEscape())
        return RowEditingForm::FormKeyDown(key);
    key.swallow();
    BTNSec.Click();
}

void TfrmupSablonTanim::MainPopupMenuOnPopup() {
    RowEditingForm::MainPopupMenuOnPopup();
    // A definition's ROOT is its kind, not a source document.
    showMenuItem("popKaynakAc", false);
    showMenuItem("miGridKayitKopyala", false);
}

// The rows

void TfrmupSablonTanim::qryMasterBeforePost(TupQuery& query) {
    if (!BosKontrol(query))
        throw Abort();
    DNTableBeforePostEvent(query);
    if (query.has("DOCUMENTTYPEID") && !query.has("EDITDATE"))
        db().execute("UPDATE DOCUMENTTYPE SET EDITDATE = GETDATE() WHERE DOCUMENTTYPEID = :ID AND " + CompanyCond(),
                     query["DOCUMENTTYPEID"].AsInteger());
}

void TfrmupSablonTanim::qryMasterBeforeDelete(TupQuery& query) {
    const int typeId = FieldValueOrDefault(query, "DOCUMENTTYPEID", 0).toInt();
    if (typeId > 0 && GetDocumentTypeValue(typeId, "SUBEID").toInt() > 0)
        MessageAbort("Bu Evrak türü Şube tanımlarından geliyor. Silemezsiniz");
    YetkiKontrol(*this, BTNSil, true);
    if (typeId > 0)
        refuseUsedDocumentType(typeId);
}

void TfrmupSablonTanim::DocumentTypeDigerAlanlariniGuncelle(TupQuery& query) {
    if (!query.Name.contains("qryDocumentType") || !query.has("COMPANYID") || !query.has("ROOT") ||
        !query.has("DOCUMENTTYPEID"))
        return;
    QStringList cleared;
    for (const sql::Column& column : db().tableInfo("DOCUMENTTYPE")->columns) {
        if (!query.has(column.name) && column.nullable)
            cleared << column.name + " = NULL";
    }
    if (cleared.isEmpty())
        return;
    SetParameterValue(query);
    query.Requery();
    transact(Name, [&] {
        query.forEach([&] {
            db().execute("UPDATE DOCUMENTTYPE SET " + cleared.join(", ") +
                             " WHERE COMPANYID = :CI AND ROOT = :ROOT AND DOCUMENTTYPEID = :DCI",
                         query["COMPANYID"].value(), query["ROOT"].value(), query["DOCUMENTTYPEID"].value());
        });
    });
}

} // namespace kavrel
