#include "forms/lookups/lookup_list.h"

#include "core/data/conditions.h"
#include "core/data/select_text.h"
#include "core/lists/grid_layouts.h"
#include "core/lookups/definitions.h"
#include "core/lookups/lookup_editors.h"
#include "core/lookups/lookup_ports.h"
#include "core/messages/captions.h"
#include "core/screens/form_registry.h"
#include "core/screens/shortcuts.h"
#include "core/text/text.h"
#include "forms/base/data_form.h"
#include "forms/grids/colour_rules.h"
#include "forms/lookups/chosen_cards.h"
#include "forms/search/list_search.h"
#include "forms/search/saved_queries.h"
#include "forms/search/search_syntax.h"
#include "forms/search/search_window.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

constexpr auto productTreeForm = "frmPUrunAgacAcik";

/// What a row of COMBO says about the list.
struct ListDefinition {
    int formCode = 0;
    QString table;
    QString condition;
};

QString rowCondition(const DataSet& combo) {
    const bool perCompany = combo["COMPANYSELECT"].AsString() == "E";
    const bool perPeriod = perCompany && combo["PERIODSELECT"].AsString() == "E";
    return allOf({perCompany ? CompanyCond() : QString(), perPeriod ? PeriodInCond() : QString(),
                  combo["BAGLIALANLAR"].AsString(), combo["BAGLIALANLAR2"].AsString()});
}

bool isCarrier(const PickRequest& request) { return request.ResultField.contains("CARRIER"); }

ListDefinition findDefinition(const PickRequest& request) {
    QString name = request.definition.isEmpty() ? request.ResultField : request.definition;
    if (isCarrier(request) && request.definition.isEmpty())
        name.replace("NAME", "ID").replace("NO", "ID");
    TupQuery combo(R"(
        SELECT * FROM COMBO WHERE (COMBONAME LIKE :CN + '%' OR RETURNFIELDNAME = :CN) AND COMBOFORMNAME = :CFM
        ORDER BY CASE WHEN COMBONAME = :CN THEN 0 ELSE 1 END, COMBOID)",
                   name, request.FormName);
    if (combo.IsEmpty() && sameName(request.FormName, "frmPJobOrderO"))
        combo.open("PJOBORDERID", request.FormName);
    return {(combo["COMBOID"].AsString() + "987").toInt(), combo["TABLENAME"].AsString().trimmed(),
            rowCondition(combo)};
}

/// The records of one lookup definition, to search and to choose from.
class TfrmListeForm final : public TfrmupDBForm, public LookupListScreen {
public:
    TfrmListeForm(PickRequest request, ListDefinition definition)
        : request(std::move(request)), definition(std::move(definition)) {}

    QString result() { return chosenCards && !chosenCards->isEmpty() ? chosenCards->text() : chosen; }

private:
    const PickRequest request;
    const ListDefinition definition;
    const QString TN = RemovePrefix(definition.table, "VE_");

    TupQuery& qryMaster = ownQuery("qryMaster");
    DataSet* masterRecord() const override { return &qryMaster; }
    TupQuery& qryMasterTable = ownQuery("qryMasterTable", "SELECT * FROM " + definition.table + " WHERE 0 = 1");
    TupAdvGrid& dbgSorgula = add<TupAdvGrid>("dbgSorgula");
    GridView& list = dbgSorgula.view(CardListView);
    ListSearch search{*this, list, qryMaster, qryMasterTable};

    std::vector<std::pair<QString, TupTextEdit*>> sideBoxes;
    std::optional<ChosenCards> chosenCards;
    Owned<TfrmDbSearch> searchWindow;
    QString chosen;

    void define() override {
        Caption = "Kayıt Seçim ";
        WindowSize = {980, 600};
        RoutesCommandKeys = true;
        MasterTblName = definition.table;
        qryMasterTable.Open();
        qryMaster.Connection = &db(); // searches then leave company and period to the definition
        ColourRules::of(*this).formCode = maintainingFormCode();

        Rows middle{Grid{qryMaster, tableColumns()}.fixedRows().onDblClick([] {}).as(dbgSorgula)};
        const bool collects = request.ResultField == "STOCKID" || request.ResultField == "PPACKAGEID";
        layout({
            search.layout().add(
                Button{"btnSorgula", "", [this] { showSearchWindow(); }}.icon("filter").hint("Sorgulama").hidden()),
            Columns{middle.named("pnlListe").weight(4), sidePanel()},
            Buttons{
                Button{"BTNTanimEkran", "Detay Aç", [this] { openDetails(); }}.icon("detail").hint(
                    "Tanımlama Ekranını Açar"),
                Button{"BTNYeni", "Yeni Kayıt", [this] { createRecord(); }}.icon("new").tag(RightAdd),
                OkButton{[this] { choose(); }}.named("btnTamam"),
                CancelButton{}.named("btnIptal"),
            },
        });
        if (collects)
            get<Container>("pnlListe").append(chosenCards.emplace(*this, list, request.ResultField, TN).build());

        list.Deleting = false;
        list.OnCellDblClick += [this](GridColumn& column) {
            if (column.field())
                choose();
        };
        search.btnGetir.OnClick += [this] { KayitAra(); };
        search.edtAraDeger.Properties.Placeholder = "Tümü için *";
    }

    void FormCreate() override {
        TfrmupDBForm::FormCreate();
        const bool maintainable = qryMasterTable.has(request.ResultField);
        get<Control>("BTNTanimEkran").Visible = get<Control>("BTNYeni").Visible = maintainable;
        for (const char* item : {"miDisariAktar", "miXmlDosya", "miExceldenYapistir"})
            showMenuItem(item, false);
    }

    void FormShow() override {
        TfrmupDBForm::FormShow();
        if (GridColumn* searched = list.findColumn(request.SendField); searched && searched->Visible)
            list.setFocusedColumn(*searched);
        search.offerFields(searchFields());
        qryMaster.IsEmpty() ? search.edtAraDeger.SetFocus() : dbgSorgula.SetFocus();
    }

    void MainPopupMenuOnPopup() override {
        TfrmupDBForm::MainPopupMenuOnPopup();
        enableMenuItem("miGridDegerYapistir", false);
        showMenuItem("miKosulluRenkTanim", currentViewIs(CardListView));
    }

    int maintainingFormCode() const override { return GetFormTag(request.FormName); }
    DataSet& listedTable() const override { return qryMasterTable; }

    // The look

    QString captionOf(const QString& field) const {
        QString caption = GetFieldTitle(field);
        return isCarrier(request) && (field.contains("NO") || field.contains("NAME"))
                   ? caption.replace("Cari", "Taşıyıcı")
                   : caption;
    }

    /// Until the user saves a layout: the key, the number, the name, the description and the group.
    QStringList defaultFields() const {
        const bool isCard =
            qryMasterTable.has(TN + "ID") && qryMasterTable.has(TN + "NO") && qryMasterTable.has(TN + "NAME");
        QStringList fields{TN + "NO", TN + "NAME", "DESCRIPTION", "GROUPCODE", request.SendField};
        if (isCard)
            fields.prepend(TN + "ID");
        fields.removeDuplicates();
        fields.removeIf([this](const QString& name) { return !qryMasterTable.has(name); });
        return fields.isEmpty() ? QStringList{request.ResultField} : fields;
    }

    std::vector<Column> tableColumns() const {
        const QStringList shown = defaultFields();
        QStringList names = shown;
        for (const Field* field : qryMasterTable.Fields()) {
            if (field->DataType != ftBlob && !names.contains(field->FieldName(), Qt::CaseInsensitive))
                names << field->FieldName();
        }
        std::vector<Column> columns;
        for (const QString& name : names)
            columns.push_back(Column{name, captionOf(name)}.readOnly().hidden(!shown.contains(name)));
        return columns;
    }

    QStringList searchFields() const {
        QStringList names;
        for (const GridColumn* column : list.columns()) {
            const QString& name = column->FieldName();
            const bool isOfAccount = isCarrier(request) && (name == "ACTID" || name == "ACTTYPE");
            if (!isOfAccount && (column->Visible || column->caption() != name))
                names << name;
        }
        return names;
    }

    Item sidePanel() {
        const std::pair<const char*, QString> boxes[] = {
            {"edtCardNo", TN + "NO"},          {"edtCardName", TN + "NAME"},  {"edtCardName2", TN + "NAME2"},
            {"edtDescription", "DESCRIPTION"}, {"edtGroupCode", "GROUPCODE"}, {"edtSpecCode1", "SPECCODE1"},
            {"edtSpecCode2", "SPECCODE2"},     {"edtSpecCode3", "SPECCODE3"}, {"edtSpecCode4", "SPECCODE4"},
            {"edtSpecCode5", "SPECCODE5"},
        };
        Group panel{"İçinde geçen"};
        for (const auto& [name, column] : boxes) {
            if (!qryMasterTable.has(column))
                continue;
            sideBoxes.emplace_back(column, &add<TupTextEdit>(name));
            panel.add(Edit{*sideBoxes.back().second, captionOf(column)}.width(14));
        }
        return panel.named("pnlSorgu").hidden(sideBoxes.empty()).weight(0);
    }

    // The list

    QString GetAlanlar() {
        QStringList fields{request.ResultField, TN + "ID", TN + "NO", TN + "NAME", updateSource()};
        for (const GridColumn* column : list.visibleColumns())
            fields << column->FieldName();
        fields << ColourRules::of(*this).fieldsOf(CardListView);
        fields.removeDuplicates();
        fields.removeIf([this](const QString& name) { return !qryMasterTable.has(name); });
        return fields.isEmpty() ? "*" : '[' + fields.join("], [") + ']';
    }

    void openList(const QString& condition) {
        SelectText select("SELECT " + GetAlanlar() + " FROM " + definition.table);
        select.where = allOf({MasterWhere, condition});
        QStringList ordering = defaultFields();
        if (ordering.size() > 1)
            ordering.removeAll(TN + "ID"); // by number rather than by key
        select.order = qryMasterTable.has(request.SendField) ? request.SendField : ordering.front();
        qryMaster.sql(select.text()).CloseOpen();
    }

    void openDataSets() override {
        const bool showsMatrix = request.FormParam == ShowMatrixStocks;
        QString ownCondition = definition.condition;
        if (showsMatrix)
            ownCondition.replace("ISNULL(MATRIX, 0) <> 1", "1 = 1");
        const OpeningQuery opening = readOpeningQuery(Tag, definition.table);
        MasterWhere = allOf({ownCondition, GetAcilisSorgusu(definition.table), opening.condition, request.SqlWhere});

        const QString& value = request.SendValues;
        const bool listsAll =
            sameName(request.FormName, productTreeForm) && (!request.SqlWhere.isEmpty() || value == "0");
        if (!listsAll && !value.isEmpty() && qryMasterTable.has(request.SendField))
            return openList(*searchCondition(request.SendField, SearchKind::Text, value + '%'));
        const bool startsEmpty = opening.startsEmpty || (value.isEmpty() && !listsAll);
        openList(startsEmpty && !showsMatrix ? "0 = 1" : "");
    }

    void ReQuerySql() override {
        openList(SelectText(qryMaster.SQL).where);
        SetGridColumn(list.columns(), "InStart");
    }

    QStringList sideConditions() const {
        QStringList conditions;
        for (const auto& [column, box] : sideBoxes) {
            if (!box->Text().isEmpty())
                conditions << column + " LIKE N" + QuoteStr('%' + box->Text().replace('[', "[[]") + '%');
        }
        return conditions;
    }

    void KayitAra() {
        const QStringList beside = sideConditions();
        if (search.edtAraDeger.Visible && search.edtAraDeger.Text().isEmpty() && beside.isEmpty())
            return;
        const Override narrowed(MasterWhere, allOf(beside + QStringList{MasterWhere}));
        search.searchBox([this](const QString& text) { search.KayitAra(text); });
        if (search.edtAraDeger.Focused() && !qryMaster.IsEmpty()) {
            search.GetAranacakDeger();
            dbgSorgula.SetFocus();
        }
    }

    void showSearchWindow() {
        if (!searchWindow) {
            searchWindow = makeForm<TfrmDbSearch>(this);
            searchWindow->Caption = Caption() + " Sorgulama";
            searchWindow->MasterTblName = MasterTblName;
            searchWindow->TagNo = QString::number(Tag);
            for (const GridColumn* column : list.columns())
                searchWindow->FieldList << column->FieldName();
            searchWindow->LoadTableProperties(qryMasterTable,
                                              [this](const QString& condition) { openList(condition); });
        }
        searchWindow->ShowModal();
    }

    // Choosing

    /// The column that the caller's field takes, when that is written as "column AS name".
    QString updateSource() const {
        const QString source = request.UpdField ? request.UpdField->LookupResultField : QString();
        return source.contains(" AS ") ? source.section(" AS ", 0, 0).trimmed() : QString();
    }

    void choose() {
        ModalResult = mrOk;
        if (qryMaster.IsEmpty())
            return;
        // A carrier is a current account under another name.
        chosen = qryMaster[qryMaster.has(request.ResultField) ? request.ResultField : TN + "ID"].AsString();
        if (qryMaster.has(updateSource()) && request.UpdField->dataSet().editing())
            *request.UpdField = qryMaster[updateSource()];
    }

    void openDetails() {
        if (qryMaster.IsEmpty())
            return;
        chosen = ExecuteModalFormParam({.FormName = request.FormName,
                                        .FormParam = request.FormParam,
                                        .SendValues = qryMaster[request.ResultField].AsString(),
                                        .SendField = request.ResultField,
                                        .ResultField = request.ResultField,
                                        .Tanim = true});
        ModalResult = mrOk;
    }

    void createRecord() {
        requireRight(maintainingFormCode(), RightAdd);
        chosen = ExecuteFormNewRecord(request.FormName, request.ResultField).toString();
        ModalResult = mrOk;
    }

    void FormKeyDown(KeyEvent& key) override {
        TfrmupDBForm::FormKeyDown(key);
        if (key.is("Enter") && tookEnter()) {
            key.swallow();
        } else if (auto* button = find<TupFlatButton>("BTN" + commandOfKey(key))) {
            key.swallow();
            MyButtonClick(button);
        } else if (chosenCards && dbgSorgula.Focused() && !key.Text.isEmpty() && key.Text[0].isDigit()) {
            list.ShowEdit(); // in the quantity column; anywhere else typing goes to the search box
        }
    }

    bool tookEnter() {
        if (dbgSorgula.Focused() && !search.hasNewText()) {
            if (!chosenCards || !chosenCards->takesEnter())
                choose();
            return true;
        }
        const auto box = std::ranges::find(sideBoxes, ActiveControl(), &std::pair<QString, TupTextEdit*>::second);
        if (box == sideBoxes.end())
            return false;
        search.cbAraAlan.setEditValue(box->first);
        KayitAra();
        return true;
    }
};

class ListWindow final : public LookupList {
    QString ShowComboList(const PickRequest& request) override { return kavrel::ShowComboList(request); }
};

[[maybe_unused]] const auto& connected = lookupList.connect<ListWindow>();

} // namespace

QString ShowComboList(const PickRequest& request) {
    if (std::exchange(skipNextLookupList, false))
        return {};
    const ListDefinition definition = findDefinition(request);
    if (definition.table.isEmpty())
        return {};
    const Override opening(dispatcher().OnExecuteFormTag, definition.formCode);
    const Override keepsFlag(dispatcher().StartNewRec, false);
    const auto window = makeForm<TfrmListeForm>(nullptr, request, definition);
    return window->ShowModal() == mrOk ? window->result() : QString();
}

} // namespace kavrel
