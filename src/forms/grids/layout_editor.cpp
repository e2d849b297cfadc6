#include "core/data/queries.h"
#include "core/data/transactions.h"
#include "core/lists/grid_layouts.h"
#include "core/messages/captions.h"
#include "core/messages/dialogs.h"
#include "core/screens/screen_roles.h"
#include "core/session/session.h"
#include "forms/base/root_form.h"
#include "forms/dialogs/user_list.h"
#include "forms/grids/saved_views.h"
#include "platform/data/memory_data.h"
#include "platform/ui/look/theme.h"

namespace kavrel {
namespace {

constexpr int FixedBand = 0;
constexpr int ScrollingBand = 1;
constexpr int mostFixedColumns = 5;
constexpr int notOfferedTag = -1;

/// The forms on which the unit of a line can be edited: fast stock entry, stock card, and units.
constexpr int unitEditingForms[] = {355, 301, 316};

const QString ofUserAndView = " WHERE USERID = :USERID AND TABLENAME = :TABLENAME AND QRYNAME = :QRYNAME";

/// Lets a user shape one grid: which fields show, in which order, with which captions, formats and rules.
class TfrmListeDuzenle final : public TfrmUpForm, public LayoutEditorScreen {
    TupMemoryData& rows = add<TupMemoryData>("tmpAlanFormat")
                              .with({
                                  {"FIELDNAME", ftWideString, 50, "Dosya Alan Adı"},
                                  {"ITEMNO", ftSmallint, 0, "Sıra No"},
                                  {"VISIBLED", ftBoolean, 0, "Listede Göster"},
                                  {"CAPTION", ftWideString, 200, "Başlık"},
                                  {"WIDTH", ftInteger, 0, "Genişlik"},
                                  {"BANDNO", ftInteger, 0, "Sabit Alan"},
                                  {"DISPLAY", ftWideString, 50, "Formatı"},
                                  {"REQUIRED", ftBoolean, 0, "Zorunlu Alan"},
                                  {"HIDE", ftBoolean, 0, "Detayda Gizle"},
                                  {"NOTEDIT", ftBoolean, 0, "Değişikliğe İzin Verme"},
                                  {"WPAGENO", ftSmallint, 0, "Sihirbaz Sayfa No"},
                                  {"WPAGEITEMNO", ftSmallint, 0, "Sihirbaz Sıra No"},
                                  {"DEFAULTVALUE", ftWideString, 20, "Ön Değer"},
                                  {"FORMULA", ftWideString, 2000, "Formül"},
                                  {"FORMULASORT", ftInteger, 0, "Formül Sırası"},
                                  {"CALCULATED", ftBoolean, 0, "Calc"},
                                  {"DATATYPE", ftWideString, 20},
                                  {"REQSYS", ftBoolean},
                                  {"LINECOUNT", ftSmallint},
                                  {"ROWINDEX", ftSmallint},
                              });
    TupAdvGrid& table = add<TupAdvGrid>("Grid");
    TupCheckBox& chkOtomatikGenislik = add<TupCheckBox>("chkOtomatikGenislik");
    GridView* edited = nullptr;
    Request request;

    void define() override {
        Caption = "Liste Görünümü Düzenle";
        WindowSize = {1180, 620};
        rows.Open();
        const auto tickedWhenFixed = [](GridColumn& column) {
            column.Properties.ValueChecked = FixedBand;
            column.Properties.ValueUnchecked = ScrollingBand;
        };
        layout({
            Toolbar{
                Label{"Ondalık hane"},
                Button{"btnFormatEkle", "Ekle", [this] { changeFormat(withOneMoreDecimal); }}.icon("add"),
                Button{"btnFormatSil", "Sil", [this] { changeFormat(withOneDecimalLess); }}.icon("remove"),
                Separator{},
                Button{"btnSihirbazSifirla", "Sihirbazı Sıfırla", [this] { resetWizard(); }}.icon("undo"),
                Button{"btnUserCopy", "Kullanıcılara Kopyala", [this] { copyToUsers(); }}.icon("users").hidden(
                    !session().AdminMode),
                Stretch{},
                Check{chkOtomatikGenislik, "Otomatik Genişlik"}.onChange(
                    [this] { table.view().ColumnAutoWidth = chkOtomatikGenislik.Checked(); }),
            },
            Grid{rows,
                 {Column{"FIELDNAME"}.readOnly(), "ITEMNO", "VISIBLED", Column{"CAPTION"}.width(24), "WIDTH",
                  Column{"BANDNO"}.kind(EditKind::Check).with(tickedWhenFixed), Column{"DISPLAY"}.width(13), "REQUIRED",
                  "HIDE", "NOTEDIT", "WPAGENO", "WPAGEITEMNO", "DEFAULTVALUE", Column{"FORMULA"}.width(24),
                  "FORMULASORT", Column{"CALCULATED"}.readOnly()}}
                .fixedRows()
                .filterRow()
                .onDrawCell([](GridCell& cell) {
                    if (cell["CALCULATED"].toBool())
                        cell.color = theme::accent;
                })
                .as(table),
            Buttons{OkButton{[this] { apply(); }, "Kaydet"}.named("btnkaydet"),
                    CancelButton{"Kapat"}.named("btnkapat")},
        });
        rows.AfterScroll += [this] { enableFormatButtons(); };
        rows["REQUIRED"].OnValidate += [this](Field& field) { checkRequired(field); };
        rows["HIDE"].OnValidate += [this](Field& field) { checkHidden(field); };
        rows["BANDNO"].OnValidate += [this](Field& field) { checkFixedCount(field); };
    }

    void FormShow() override {
        TfrmUpForm::FormShow();
        table.SetFocus();
    }

    // Reading

    bool isCardList() const { return sameName(edited->Name, CardListView); }
    bool isLines() const { return sameName(edited->Name, DocumentLinesView); }
    bool hasWizard() const { return isCardList() || isLines(); }
    Values viewKey(int userId) const { return {userId, QString::number(request.formCode), edited->Name}; }

    DataSet& editedFormats() override { return rows; }

    void editLayout(GridView& view, const Request& given) override {
        edited = &view;
        request = given;
        const std::pair<const char*, bool> optionalColumns[] = {
            {"BANDNO", view.bands().size() > 1 && view.bands().front().Fixed},
            {"HIDE", isCardList()},
            {"WPAGENO", hasWizard()},
            {"WPAGEITEMNO", hasWizard()},
            {"FORMULA", request.showsFormulas},
            {"FORMULASORT", request.showsFormulas},
        };
        for (const auto& [name, shown] : optionalColumns)
            table.view().column(name).Visible = shown;
        get<Control>("btnSihirbazSifirla").Visible = request.offersWizardReset;
        GridOku();
    }

    void GridOku() {
        TupQuery saved;
        openSavedLayout(saved, request.formCode, edited->Name);
        TupQuery wizard;
        wizard.sql("SELECT * FROM FIELDWFORM" + ofUserAndView).openWith(viewKey(session().UserId));
        DataSet& fields = *describingDataSet(*edited);
        fields.describe();
        if (isCardList())
            offerAllFields(fields);
        for (const GridColumn* column : edited->columns()) {
            const Field* field = fields.FindField(column->FieldName());
            if (!field || column->Tag == notOfferedTag || sameName(field->FieldName(), "CHECKMD5SUM"))
                continue;
            rows.Append();
            readColumn(*column, *field);
            copyFrom(saved, {"DEFAULTVALUE", "FORMULA", "FORMULASORT"});
            copyFrom(wizard, {"WPAGENO", "WPAGEITEMNO"});
            readUserFormula(field->FieldName());
            rows.Post();
        }
        rows.First();
        enableFormatButtons();
    }

    /// A list has only the columns that its screen names, but may show any field that has a caption.
    void offerAllFields(const DataSet& fields) {
        for (const Field* field : fields.Fields()) {
            const QString& name = field->FieldName();
            const bool hasCaption = field->DisplayLabel != name || !findFieldTitle(name).isEmpty();
            if (edited->findColumn(name) || !hasCaption || field->DataType == ftBlob || field->Secret)
                continue;
            GridColumn& column = edited->addColumn(name, captionOf(*field));
            column.Visible = false;
            if (field->Required && field->Tag != UserFieldTag)
                column.Tag = SystemRequiredTag;
        }
    }

    static QString captionOf(const Field& field) {
        return field.DisplayLabel != field.FieldName() ? field.DisplayLabel : GetFieldTitle(field.FieldName());
    }

    void readColumn(const GridColumn& column, const Field& field) {
        rows["FIELDNAME"] = field.FieldName();
        rows["CAPTION"] = column.Caption->isEmpty() ? captionOf(field) : column.Caption();
        rows["ITEMNO"] = column.Index();
        rows["VISIBLED"] = column.Visible();
        rows["WIDTH"] = column.Width();
        rows["BANDNO"] = column.BandIndex();
        rows["LINECOUNT"] = column.LineCount;
        rows["ROWINDEX"] = column.RowIndex;
        rows["HIDE"] = column.Hidden();
        rows["NOTEDIT"] = !column.Editing;
        rows["REQUIRED"] = field.Required;
        rows["REQSYS"] = column.Tag == SystemRequiredTag;
        rows["CALCULATED"] = field.FieldKind == fkCalculated;
        rows["DATATYPE"] = field.isFraction() ? "Number" : "";
        rows["DISPLAY"] = field.isFraction() ? field.DisplayFormat : QString();
    }

    void copyFrom(DataSet& stored, std::initializer_list<const char*> names) {
        if (!stored.Locate("FIELDNAME", rows["FIELDNAME"].value()))
            return;
        for (const char* name : names)
            rows[name] = stored[name];
    }

    void readUserFormula(const QString& name) {
        const bool isPrefixed = name.startsWith("USR_");
        if (request.FormulaTableName.isEmpty() ||
            !(isPrefixed || (request.tmpUsrMaster && request.tmpUsrMaster->has(name))))
            return;
        TupQuery definition("SELECT FORMULA, FORMULASORT FROM KULLANICIALANLAR WHERE TABLOADI = :T AND ALANADI = :F",
                            request.FormulaTableName, isPrefixed ? name.mid(4) : name);
        if (!definition.IsEmpty())
            rows.copyRecordFrom(definition);
    }

    // Editing

    [[noreturn]] static void refuse(const QString& warning) {
        MsgUyar(warning);
        throw Abort();
    }

    void checkRequired(const Field& required) {
        if (required.editedByUser() && rows["REQSYS"].AsBoolean())
            refuse("Bu Alan Sistem Tanımlı. Değiştiremezsiniz");
        checkHidden(required);
    }

    void checkHidden(const Field& changed) {
        if (changed.editedByUser() && rows["HIDE"].AsBoolean() && rows["REQUIRED"].AsBoolean())
            refuse("\"Zorunlu\" olarak seçilen Alan Detayda gizlenemez!");
    }

    void checkFixedCount(const Field& band) {
        if (!band.editedByUser() || !isLines() || band.AsInteger() != FixedBand)
            return;
        int fixed = 0;
        for (int row = 0; row < rows.rowCount(); ++row)
            fixed += rows.valueAt(row, band).toInt() == FixedBand;
        if (fixed > mostFixedColumns)
            refuse("Seçili Sabit Alan Sayısı 5 den Fazla olamaz.");
    }

    void enableFormatButtons() {
        get<Control>("btnFormatEkle").Enabled = get<Control>("btnFormatSil").Enabled =
            rows["DATATYPE"].AsString() == "Number";
    }

    static QString withOneMoreDecimal(QString format) {
        return format.isEmpty() ? "###,##0.00" : format + (format.contains('.') ? "#" : ".#");
    }

    static QString withOneDecimalLess(QString format) {
        if (format.contains('.'))
            format.chop(1);
        return format.endsWith('.') ? format.chopped(1) : format;
    }

    void changeFormat(QString (*change)(QString)) {
        rows.Edit();
        rows["DISPLAY"] = change(rows["DISPLAY"].AsString());
        rows.Post();
    }

    void resetWizard() {
        rows.forEach([this] {
            rows.Edit();
            rows["WPAGENO"] = 0;
            rows.Post();
        });
    }

    // Applying

    void apply() {
        rows.CheckBrowseMode();
        GridYaz();
        if (hasWizard())
            WizardFormKaydet();
    }

    bool isNeverEditable(const QString& field) const {
        if (sameName(field, "UNITID"))
            return std::ranges::count(unitEditingForms, request.formCode) == 0 && !isCardList();
        return QStringList{"UNIT2NAME", "UNIT3NAME", "EDEFTEROT"}.contains(field);
    }

    void GridYaz() {
        rows.forEach([this] {
            GridColumn& column = edited->column(rows["FIELDNAME"].AsString());
            if (!rows["NOTEDIT"].AsBoolean())
                column.Editing = !isNeverEditable(column.FieldName());
            applyColumnFormat(column, rows);
        });
        applyColumnOrder(*edited, rows);
    }

    void WizardFormKaydet() {
        std::vector<Values> pages;
        rows.forEach([&] {
            if (rows["WPAGENO"].AsInteger() == 0)
                return;
            Values& page = pages.emplace_back(viewKey(session().UserId));
            page.insert(page.end(),
                        {rows["FIELDNAME"].value(), rows["WPAGENO"].value(), rows["WPAGEITEMNO"].AsInteger()});
        });
        inTransaction([&] {
            db().run("DELETE FIELDWFORM" + ofUserAndView, viewKey(session().UserId));
            db().insertRows("FIELDWFORM", {"USERID", "TABLENAME", "QRYNAME", "FIELDNAME", "WPAGENO", "WPAGEITEMNO"},
                            pages);
        });
    }

    void copyToUsers() {
        apply();
        GridViewToSaveTable(*edited, {&rows, request.FormulaTableName});
        const std::vector<int> users = chooseOtherUsers();
        inTransaction([&] {
            for (const int userId : users) {
                copyRows("FIELDDISPLAY", userId);
                copyRows("FIELDWFORM", userId);
            }
        });
    }

    void copyRows(const QString& tableName, int userId) const {
        QStringList columns;
        for (const sql::Column& column : db().tableInfo(tableName)->columns) {
            if (!sameName(column.name, "USERID"))
                columns << '[' + column.name + ']';
        }
        db().run("DELETE " + tableName + ofUserAndView, viewKey(userId));
        db().run(QString("INSERT INTO %1 (USERID, %2) SELECT %3, %2 FROM %1")
                         .arg(tableName, columns.join(", "), QString::number(userId)) +
                     ofUserAndView,
                 viewKey(session().UserId));
    }
};

const RegisterForm<TfrmListeDuzenle> registration{"TfrmListeDuzenle"};

} // namespace
} // namespace kavrel
