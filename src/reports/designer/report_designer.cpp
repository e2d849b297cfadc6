// The designer of report templates: their bands, fields, formulas, groups, page and query, with a preview beside.
#include "reports/designer/template_tree.h"

#include "core/files/files.h"
#include "core/messages/captions.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "forms/base/root_form.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "platform/os/error.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/report/report.h"
#include "platform/ui/controls/displays.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/screen.h"
#include "reports/library/page_view.h"
#include "reports/library/report_library.h"
#include "reports/library/report_ports.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace kavrel {
namespace {

using report::Node;
using report::Report;

constexpr auto Dataset = "QRapor";

/// Where an element stands: the positions of it and of those above it, from the root down.
using NodePath = std::vector<size_t>;

QString captionOf(const Node& node) {
    static const QMap<QString, QString> names{{"Report", "Rapor"},
                                              {"Page", "Sayfa"},
                                              {"PageHeader", "Sayfa Başlığı"},
                                              {"PageFooter", "Sayfa Sonu"},
                                              {"ReportTitle", "Rapor Başlığı"},
                                              {"ReportSummary", "Rapor Özeti"},
                                              {"Data", "Veri Bandı"},
                                              {"Band", "Bant"},
                                              {"Header", "Başlık"},
                                              {"Footer", "Alt Toplam"},
                                              {"Group", "Grup"},
                                              {"Column", "Sütun"},
                                              {"Text", "Metin"},
                                              {"Memo", "Değer"},
                                              {"Edit", "Değer"},
                                              {"Line", "Satır"},
                                              {"Stack", "Yığın"},
                                              {"Include", "Ekli Dosya"},
                                              {"Query", "Sorgu"},
                                              {"Row", "Satır Bandı"},
                                              {"Picture", "Resim"},
                                              {"Barcode", "Barkod"},
                                              {"Space", "Boşluk"},
                                              {"Empty", "Kayıt Yok"}};
    QString caption = names.value(node.tag, node.tag);
    for (const char* attribute : {"name", "dataset", "by", "caption", "file"}) {
        if (node.has(attribute))
            return caption + ": " + node[attribute];
    }
    if (!node.text.trimmed().isEmpty())
        return caption + ": " + node.text.trimmed().left(40);
    return caption;
}

Node newTemplate(const QString& title) {
    Node root{.tag = "Report"};
    root.attributes.insert("title", title);
    Node page{.tag = "Page"};
    page.attributes.insert("paper", "A4");
    Node header{.tag = "PageHeader"};
    Node heading{.tag = "Text", .text = "[Title]"};
    heading.attributes.insert("size", "14");
    heading.attributes.insert("bold", "1");
    header.children.push_back(heading);
    Node data{.tag = "Data"};
    data.attributes.insert("dataset", Dataset);
    Node footer{.tag = "PageFooter"};
    Node number{.tag = "Text", .text = "Sayfa [Page] / [TotalPages]"};
    number.attributes.insert("align", "right");
    footer.children.push_back(number);
    page.children = {header, data, footer};
    root.children.push_back(page);
    designer::embeddedQuery(root);
    return root;
}

class TfrmReportDesigner final : public TfrmUpForm {
public:
    TfrmReportDesigner(Report& report, QString path, QString query)
        : report_(report), path_(std::move(path)), query_(std::move(query)) {}

    /// The file that was saved; empty when nothing was.
    QString saved;

private:
    Report& report_;
    QString path_;
    QString query_; ///< the query that the caller built for the report, in place of the template's
    Node root_;
    std::vector<NodePath> paths_;
    bool filling_ = false;
    QWidget* previewHolder_ = nullptr;
    QString originalQuery_; ///< the caller's data answers it, unless the designer changes it

    TupMemoryData& tmpTree = add<TupMemoryData>("tmpTree").with(
        {{"NODEID", ftInteger}, {"PARENTID", ftInteger}, {"CAPTION", ftWideString, 120, "Öğe"}});
    TupMemoryData& tmpProps =
        add<TupMemoryData>("tmpProps")
            .with({{"ATTRIBUTE", ftWideString, 40, "Özellik"}, {"VALUE", ftWideString, 250, "Değer"}});
    TupMemoryData& tmpEdit = add<TupMemoryData>("tmpEdit").with({{"TEXT", ftMemo, 0, "Metin"},
                                                                 {"SQL", ftMemo, 0, "Sorgu"},
                                                                 {"BAND", ftWideString, 20, "Bant"},
                                                                 {"FIELD", ftWideString, 60, "Alan"},
                                                                 {"EXPRESSION", ftWideString, 250, "Formül"},
                                                                 {"PAPER", ftWideString, 4, "Kâğıt"},
                                                                 {"LANDSCAPE", ftBoolean, 0, "Yatay"},
                                                                 {"MARGIN", ftWideString, 40, "Kenar Boşlukları"}});
    TupDataSource& dsTree = add<TupDataSource>("dsTree", tmpTree);
    TupDataSource& dsProps = add<TupDataSource>("dsProps", tmpProps);
    TupDataSource& dsEdit = add<TupDataSource>("dsEdit", tmpEdit);
    WidgetHost& preview = add<WidgetHost>("pnlOnizleme");

    void define() override {
        Caption = "Rapor Tasarımı";
        WindowSize = {1340, 720};
        tmpTree.Open();
        tmpProps.Open();
        tmpEdit.Open();
        tmpEdit.Append();
        preview.make = [this] {
            previewHolder_ = new QWidget;
            auto* box = new QVBoxLayout(previewHolder_);
            box->setContentsMargins(0, 0, 0, 0);
            return previewHolder_;
        };
        const ChoiceItems bands{{"PageHeader", "Sayfa Başlığı"},  {"ReportTitle", "Rapor Başlığı"},
                                {"Data", "Veri Bandı"},           {"Band", "Bant"},
                                {"ReportSummary", "Rapor Özeti"}, {"PageFooter", "Sayfa Sonu"}};
        layout({
            Toolbar{Button{"btnKaydet", "Kaydet", [this] { save(); }}.icon("save").shortcut("Ctrl+S"),
                    Button{"btnOnizle", "Önizle", [this] { showPreview(); }}.icon("preview").shortcut("F9"),
                    Button{"btnSil", "Öğeyi Sil", [this] { removeNode(); }}.icon("delete"), Stretch{},
                    Button{"btnKapat", "Kapat", [this] { ModalResult = mrCancel; }}.icon("close").cancels()},
            Split{
                Rows{Tree{tmpTree, "NODEID", "PARENTID", {Column{"CAPTION", "Öğe"}.width(40)}}
                         .readOnly()
                         .named("tvOgeler")
                         .weight(3),
                     Grid{dsProps, {Column{"ATTRIBUTE", "Özellik"}.width(12), Column{"VALUE", "Değer"}.width(24)}}
                         .newItemRow("Özellik eklemek için tıklayınız")
                         .named("grdOzellikler")
                         .weight(2),
                     Memo{"TEXT", "Metin"}.on(dsEdit).height(3).named("mmMetin")}
                    .weight(2),
                Pages{Page{"Ekle",
                           Group{"Bant", Choice{"BAND", "Bant"}.on(dsEdit).items(bands),
                                 Buttons{Button{"btnBantEkle", "Bant Ekle", [this] { addBand(); }}}},
                           Group{"Alan", Choice{"FIELD", "Alan"}.on(dsEdit),
                                 Buttons{Button{"btnAlanEkle", "Alan Ekle", [this] { addField(); }},
                                         Button{"btnGrupEkle", "Grup Ekle", [this] { addGroup(); }}}},
                           Group{"Formül", Edit{"EXPRESSION", "Formül"}.on(dsEdit),
                                 Buttons{Button{"btnFormulEkle", "Formül Ekle", [this] { addFormula(); }}}},
                           Stretch{}}
                          .named("tsEkle"),
                      Page{"Sayfa Ayarları",
                           Group{"Sayfa",
                                 Choice{"PAPER", "Kâğıt"}.on(dsEdit).items({{"A3", "A3"}, {"A4", "A4"}, {"A5", "A5"}}),
                                 Check{"LANDSCAPE", "Yatay"}.on(dsEdit), Edit{"MARGIN", "Kenar Boşlukları"}.on(dsEdit),
                                 Buttons{Button{"btnSayfaUygula", "Uygula", [this] { applyPage(); }}}},
                           Stretch{}}
                          .named("tsSayfa"),
                      Page{"Sorgu", Memo{"SQL"}.on(dsEdit).noLabel().named("mmSorgu")}.named("tsSorgu")}
                    .weight(2),
                Rows{Label{""}.named("lblHata").style(TextStyle::Muted), preview}.weight(4),
            },
        });
        tmpTree.AfterScroll += [this](DataSet&) { nodeChosen(); };
        tmpProps.AfterPost += [this](DataSet&) { propertyChanged(); };
        tmpEdit["TEXT"].OnChange += [this](Field&) { textChanged(); };
        tmpEdit["SQL"].OnChange += [this](Field&) { queryChanged(); };
        load();
    }

    bool isNew() const { return QFileInfo(path_).fileName().isEmpty(); }

    void load() {
        if (!isNew() || !report_.FileName().isEmpty())
            root_ = designer::readTree(readFile(report_.FileName().isEmpty() ? path_ : report_.FileName()));
        if (root_.tag.isEmpty())
            root_ = newTemplate(report_.title());
        if (!root_["title"].isEmpty())
            Caption = "Rapor Tasarımı - " + root_["title"];
        const Override filling(filling_, true);
        tmpEdit.Edit();
        tmpEdit["SQL"] = originalQuery_ = designer::embeddedQuery(root_).text;
        if (!query_.trimmed().isEmpty())
            tmpEdit["SQL"] = designer::embeddedQuery(root_).text = query_;
        fillPage();
        fillTree();
        fillFields();
    }

    Node& nodeAt(const NodePath& path) {
        Node* node = &root_;
        for (const size_t index : path)
            node = &node->children[index];
        return *node;
    }

    void fillTree(const NodePath& select = {}) {
        const Override filling(filling_, true);
        tmpTree.EmptyTable();
        paths_.clear();
        int chosen = 0;
        const std::function<void(const Node&, NodePath, int)> walk = [&](const Node& node, NodePath path, int parent) {
            const int id = int(paths_.size()) + 1;
            paths_.push_back(path);
            if (path == select)
                chosen = id;
            tmpTree.append({{"NODEID", id}, {"PARENTID", parent}, {"CAPTION", captionOf(node)}});
            for (size_t index = 0; index < node.children.size(); ++index) {
                NodePath below = path;
                below.push_back(index);
                walk(node.children[index], below, id);
            }
        };
        walk(root_, {}, 0);
        if (chosen == 0 || !tmpTree.Locate("NODEID", chosen))
            tmpTree.First();
        get<TupTreeList>("tvOgeler").FullExpand();
        filling_ = false;
        nodeChosen();
    }

    NodePath chosenPath() const {
        const int id = tmpTree.IsEmpty() ? 0 : tmpTree["NODEID"].AsInteger();
        return id > 0 && id <= int(paths_.size()) ? paths_[id - 1] : NodePath{};
    }

    Node& chosen() { return nodeAt(chosenPath()); }

    void nodeChosen() {
        if (filling_)
            return;
        const Override filling(filling_, true);
        const Node& node = chosen();
        tmpProps.EmptyTable();
        for (auto attribute = node.attributes.begin(); attribute != node.attributes.end(); ++attribute)
            tmpProps.append({{"ATTRIBUTE", attribute.key()}, {"VALUE", attribute.value()}});
        tmpProps.First();
        tmpEdit.Edit();
        tmpEdit["TEXT"] = node.text;
    }

    void propertyChanged() {
        if (filling_)
            return;
        Node& node = chosen();
        node.attributes.clear();
        for (const DataRow row : tmpProps.rows()) {
            const QString name = row["ATTRIBUTE"].AsString().trimmed();
            if (!name.isEmpty() && !row["VALUE"].AsString().isEmpty())
                node.attributes.insert(name, row["VALUE"].AsString());
        }
        refreshCaption();
    }

    void textChanged() {
        if (filling_)
            return;
        chosen().text = tmpEdit["TEXT"].AsString();
        refreshCaption();
    }

    void refreshCaption() {
        const Override filling(filling_, true);
        tmpTree.Edit();
        tmpTree["CAPTION"] = captionOf(chosen());
        tmpTree.Post();
    }

    void queryChanged() {
        if (filling_)
            return;
        designer::embeddedQuery(root_).text = tmpEdit["SQL"].AsString();
        fillFields();
    }

    /// The fields of the query, offered to the field and group commands.
    void fillFields() {
        ChoiceItems fields;
        const QString sql = designer::embeddedQuery(root_).text.trimmed();
        if (!sql.isEmpty()) {
            try {
                TupQuery query;
                query.sql("SELECT * FROM (" + sql + ") D WHERE 0 = 1");
                for (const QString& name : query.ParamNames())
                    query.ParamByName(name) = parameterValue(name);
                query.Open();
                for (Field* field : query.Fields())
                    fields.push_back({field->FieldName(), field->FieldName()});
            } catch (const Error& error) {
                get<Control>("lblHata").Caption = "Sorgu: " + error.message();
            }
        }
        get<CustomEdit>("edtFIELD").Properties.setItems(fields);
    }

    Value parameterValue(const QString& name) const {
        if (sameName(name, "COMPANYID"))
            return session().CompanyId;
        if (sameName(name, "CPERIODID"))
            return session().CPeriodId;
        return report_.value(name);
    }

    Node* firstPage() {
        for (Node& child : root_.children) {
            if (child.tag == "Page")
                return &child;
        }
        return nullptr;
    }

    void fillPage() {
        if (const Node* page = firstPage()) {
            tmpEdit["PAPER"] = page->has("paper") ? (*page)["paper"] : QString("A4");
            tmpEdit["LANDSCAPE"] = page->flag("landscape");
            tmpEdit["MARGIN"] = (*page)["margin"];
        }
    }

    void applyPage() {
        tmpEdit.CheckBrowseMode();
        Node* page = firstPage();
        if (!page)
            MessageAbort("Şablonda sayfa yok.");
        page->attributes.insert("paper", tmpEdit["PAPER"].AsString());
        if (tmpEdit["LANDSCAPE"].AsBoolean())
            page->attributes.insert("landscape", "1");
        else
            page->attributes.remove("landscape");
        if (tmpEdit["MARGIN"].AsString().trimmed().isEmpty())
            page->attributes.remove("margin");
        else
            page->attributes.insert("margin", tmpEdit["MARGIN"].AsString().trimmed());
        fillTree(chosenPath());
        showPreview();
    }

    /// Adds an element under the chosen one, or under the band that holds it.
    void insertInto(NodePath parent, Node child, bool first = false) {
        Node& holder = nodeAt(parent);
        const size_t at = first ? 0 : holder.children.size();
        holder.children.insert(holder.children.begin() + qsizetype(at), std::move(child));
        parent.push_back(at);
        fillTree(parent);
        showPreview();
    }

    /// The chosen band or data band, or the one that holds the chosen element.
    NodePath chosenBand(std::initializer_list<const char*> tags) {
        NodePath path = chosenPath();
        while (true) {
            const Node& node = nodeAt(path);
            for (const char* tag : tags) {
                if (node.tag == tag)
                    return path;
            }
            if (path.empty())
                MessageAbort("Önce bir bant seçiniz.");
            path.pop_back();
        }
    }

    void addBand() {
        tmpEdit.CheckBrowseMode();
        const QString kind = tmpEdit["BAND"].AsString();
        if (kind.isEmpty())
            MessageAbort("Bant tipini seçiniz.");
        Node* page = firstPage();
        if (!page)
            MessageAbort("Şablonda sayfa yok.");
        Node band{.tag = kind};
        if (kind == "Data")
            band.attributes.insert("dataset", Dataset);
        NodePath pagePath{size_t(page - root_.children.data())};
        insertInto(pagePath, band, kind == "PageHeader");
    }

    QString chosenField() {
        tmpEdit.CheckBrowseMode();
        const QString field = tmpEdit["FIELD"].AsString();
        if (field.isEmpty())
            MessageAbort("Alan seçiniz.");
        return field;
    }

    /// In a data band a field is a column, with its caption and, for a number, its total; elsewhere a text.
    void addField() {
        const QString field = chosenField();
        const NodePath band = chosenBand(
            {"Data", "PageHeader", "PageFooter", "ReportTitle", "ReportSummary", "Band", "Header", "Footer", "Row"});
        if (nodeAt(band).tag == "Data") {
            Node column{.tag = "Column", .text = "[" + field + "]"};
            column.attributes.insert("caption", GetFieldCaption(field));
            return insertInto(band, column);
        }
        insertInto(band, Node{.tag = "Text", .text = "[" + field + "]"});
    }

    static QString GetFieldCaption(const QString& field);

    void addGroup() {
        const QString field = chosenField();
        const NodePath band = chosenBand({"Data"});
        Node group{.tag = "Group"};
        group.attributes.insert("by", field);
        group.attributes.insert("caption", GetFieldCaption(field) + ": [" + field + "]");
        insertInto(band, group, true);
    }

    void addFormula() {
        tmpEdit.CheckBrowseMode();
        const QString expression = tmpEdit["EXPRESSION"].AsString().trimmed();
        if (expression.isEmpty())
            MessageAbort("Formülü yazınız.");
        const NodePath band = chosenBand(
            {"Data", "PageHeader", "PageFooter", "ReportTitle", "ReportSummary", "Band", "Header", "Footer", "Row"});
        const QString text = expression.startsWith('[') ? expression : "[" + expression + "]";
        if (nodeAt(band).tag == "Data") {
            Node column{.tag = "Column", .text = text};
            column.attributes.insert("caption", "Formül");
            return insertInto(band, column);
        }
        insertInto(band, Node{.tag = "Text", .text = text});
    }

    void removeNode() {
        NodePath path = chosenPath();
        if (path.empty())
            MessageAbort("Raporun kendisi silinemez.");
        if (!MsgSor(captionOf(chosen()) + " silinsin mi?"))
            return;
        const size_t index = path.back();
        path.pop_back();
        Node& holder = nodeAt(path);
        holder.children.erase(holder.children.begin() + qsizetype(index));
        fillTree(path);
        showPreview();
    }

    /// Loads the template being designed into the report, which keeps its data and functions.
    void loadInto(const QString& file) {
        const QString folder = QFileInfo(path_).absolutePath();
        report_.LoadFromFile(file, {folder, nativePath(session().ReportPath), ":/reports/templates/"});
        AddReportFunctions(report_);
        report_.setValue("edtSirketId", session().CompanyId);
        report_.setValue("edtDonemId", session().CPeriodId);
        report_.setValue("edtUserId", session().UserId);
        report_.setValue("edtUserName", session().UserName);
        bindQuery();
    }

    /// The report's own query reads what the designer's query says.
    void bindQuery() {
        const QString sql = designer::embeddedQuery(root_).text.trimmed();
        auto* query = report_.find<TupQuery>("qrySorgu");
        if (sql.isEmpty() || (!query && sql == originalQuery_.trimmed()))
            return;
        if (!query)
            query = &report_.add<TupQuery>("qrySorgu");
        query->Close();
        query->sql(sql);
        for (const QString& name : query->ParamNames())
            query->ParamByName(name) = parameterValue(name);
        report_.bind(Dataset, *query);
    }

    void showPreview() {
        tmpEdit.CheckBrowseMode();
        get<Control>("lblHata").Caption = "";
        const QTemporaryDir folder;
        const QString file = folder.filePath("onizleme.fr3");
        writeFile(file, designer::writeTree(root_));
        try {
            loadInto(file);
            const auto pages = report_.PrepareReport();
            if (!previewHolder_)
                return;
            while (QLayoutItem* item = previewHolder_->layout()->takeAt(0)) {
                delete item->widget();
                delete item;
            }
            previewHolder_->layout()->addWidget(new PageView(pages));
        } catch (const Error& error) {
            get<Control>("lblHata").Caption = error.message();
        }
    }

    void save() {
        tmpEdit.CheckBrowseMode();
        tmpProps.CheckBrowseMode();
        QString path = path_;
        if (isNew()) {
            const auto name = ShowInputBox("Rapor Adı", "Rapor Adı");
            if (!name || name->trimmed().isEmpty())
                return;
            QString fileName = RemoveInvalidFileNameChars(name->trimmed());
            if (!fileName.endsWith(".fr3", Qt::CaseInsensitive))
                fileName += ".fr3";
            const auto title = ShowInputBox("Rapor Başlığı", "Rapor Başlığı", name->trimmed());
            if (title && !title->trimmed().isEmpty())
                root_.attributes.insert("title", title->trimmed());
            path = path_ + fileName;
        }
        designer::raiseVersion(root_);
        writeFile(path, designer::writeTree(root_));
        // A copy of the query beside the template, for those who read it without the designer.
        writeFile(path.chopped(4) + ".sql", designer::embeddedQuery(root_).text.toUtf8());
        path_ = saved = path;
        loadInto(path);
        notify(QFileInfo(path).fileName() + " kaydedildi.");
    }

    void FormShow() override {
        TfrmUpForm::FormShow();
        showPreview();
    }
};

QString TfrmReportDesigner::GetFieldCaption(const QString& field) {
    const QString caption = findFieldTitle(field);
    return caption.isEmpty() ? field : caption;
}

class FormDesigner final : public ReportDesigner {
public:
    QString design(Report& report, const QString& path, const QString& query) override {
        const auto form = makeForm<TfrmReportDesigner>(nullptr, report, path, query);
        form->ShowModal();
        return form->saved;
    }
};

[[maybe_unused]] const auto& connected = reportDesigner.connect<FormDesigner>();

} // namespace
} // namespace kavrel
