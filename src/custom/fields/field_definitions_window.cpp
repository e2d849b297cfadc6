// The window in which a company defines the fields of one table, and applies them to the database.
#include "custom/fields/field_definitions_window.h"

#include "core/messages/dialogs.h"
#include "core/messages/translation.h"
#include "core/screens/abort.h"
#include "core/screens/dispatcher.h"
#include "custom/fields/field_definitions.h"
#include "forms/base/root_form.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "platform/os/error.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/grid/grid_view.h"

namespace kavrel::userfields {
namespace {

const QString itemNumber = "ITEMNO";
const QColor changedRowBackground{255, 224, 224};
const QColor changedRowText{128, 128, 128};

ChoiceItems typeChoices() {
    ChoiceItems items;
    for (const FieldType& type : fieldTypes())
        items.push_back({type.sqlType, type.caption});
    return items;
}

/// A field's name is typed in capitals, of letters, digits and "_" only.
void typedAsName(EditProperties& name) {
    name.OnKeyPress += [](Editor&, KeyEvent& key) {
        if (key.Text.isEmpty())
            return;
        const QChar typed = key.Text.front();
        if (typed.unicode() < 128 && (typed.isLetterOrNumber() || typed == '_'))
            key.Text = typed.toUpper();
        else
            key.swallow();
    };
}

/// A selection statement is tried at once; the user keeps it either way.
void trySelection(const QString& statement) {
    if (statement.trimmed().isEmpty())
        return;
    try {
        TupQuery query;
        query.SQL = statement;
        for (const QString& name : query.ParamNames())
            query.ParamByName(name) = 0;
        query.Open();
        if (query.FieldCount() < 2)
            MsgUyar("En Az İki Alan Seçmelisiniz ");
    } catch (const Error&) {
        MsgUyar("Hatalı Sql");
    }
}

class TfrmKullaniciAlanlar final : public TfrmUpForm {
public:
    TfrmKullaniciAlanlar(const QString& table, const QString& key, const QString& itemNumberField)
        : VDosyaAdi(table), DosyaKey(key), ItemNoField(itemNumberField) {}

    QString VDosyaAdi, DosyaKey, ItemNoField;
    bool DosyaDetay = false;

    TupMemoryData& tmpAlanlar = add<TupMemoryData>("tmpAlanlar")
                                    .with({
                                        {"tabloadi", ftWideString, 50},
                                        {"TABLOACIKLAMA", ftWideString, 250, "Sayfa Adı"},
                                        {"alanadi", ftWideString, 25, "Alan Adı"},
                                        {"tip", ftWideString, 30, "Alan Tipi"},
                                        {"uzunluk", ftInteger, 0, "Uzunluk"},
                                        {"etiket", ftWideString, 50, "Etiket"},
                                        {"ITEMINDEX", ftInteger, 0, "Sıra No"},
                                        {"ZORUNLU", ftBoolean, 0, "Zorunlu"},
                                        {"ONLYADMIN", ftBoolean, 0, "Admin"},
                                        {"FORMULA", ftWideString, 2000, "Formül"},
                                        {"FORMULASORT", ftInteger, 0, "Formül Sıra"},
                                        {"COMBOSQL", ftWideString, 2000, "Seçim Sql"},
                                        {"eskialanadi", ftWideString, 25},
                                        {"eskitip", ftWideString, 30},
                                        {"eskiuzunluk", ftInteger, 0},
                                        {"eskisayfaadi", ftWideString, 250},
                                        {"recNo", ftInteger, 0},
                                    });
    TupDataSource& dsAlanlar = add<TupDataSource>("dsAlanlar", tmpAlanlar);
    TupImageComboBox& cmbDosyaAdi = add<TupImageComboBox>("cmbDosyaAdi");
    TupTextEdit& edtAciklama = add<TupTextEdit>("edtAciklama");

private:
    QString loadedDescription_;
    QString loadedTable_;
    bool TasarimSilinsin = false;

    void define() override {
        DosyaDetay = VDosyaAdi.contains("ITEM_") || !ItemNoField.isEmpty();
        if (ItemNoField.isEmpty())
            ItemNoField = itemNumber;
        Caption = VDosyaAdi + " " + TranslateText("Dosyasına Alan Ekleme") + " (" + TranslateText("Anahtar Alan ") +
                  " : " + DosyaKey + ")";
        WindowSize = {1000, 560};
        ChoiceItems tables{{VDosyaAdi.toUpper(), VDosyaAdi.toUpper()}};
        if (DosyaDetay) {
            for (int number = 1; number < definableDetailTables; ++number) {
                const QString name = QString(VDosyaAdi).replace("DTL_", QString("DTL%1_").arg(number)).toUpper();
                if (name != tables.front().value.toString())
                    tables.push_back({name, name});
            }
        }
        describeTables(tables);
        std::vector<Column> columns{
            Column{"alanadi", "Alan Adı"}.width(20).with([](GridColumn& column) { typedAsName(column.Properties); }),
            Column{"tip", "Alan Tipi"}.choice(typeChoices()).width(14).onChange([this] { typeChosen(); }),
            Column{"uzunluk", "Uzunluk"}.width(8),
            Column{"etiket", "Etiket"}.width(20),
            Column{"ZORUNLU", "Zorunlu"},
            Column{"ITEMINDEX", "Sıra No"}.width(7),
            Column{"ONLYADMIN", "Admin"},
        };
        if (!DosyaDetay)
            columns.push_back(Column{"TABLOACIKLAMA", "Sayfa Adı"}.width(16));
        columns.push_back(Column{"COMBOSQL", "Seçim Sql"}.width(30));
        layout({
            Toolbar{
                Button{"btnYeni", "Yeni", [this] { tmpAlanlar.Append(); }}.icon("new").shortcut("F2"),
                Button{"btnDuzelt", "Kayıt Değişikliği", [this] { tmpAlanlar.Edit(); }}.icon("edit"),
                Button{"btnSil", "Kayıt Sil", [this] { removeRow(); }}.icon("delete"),
                Button{"btnKaydet", "Kaydet", [this] { tmpAlanlar.Post(); }}.icon("save"),
                Button{"btnVazgec", "Vazgeç", [this] { tmpAlanlar.Cancel(); }}.icon("cancel"),
                Separator{},
                Button{"btnUygula", "Uygula", [this] { apply(); }}.icon("check").primary(),
                Stretch{},
                Button{"btnKapat", "Kapat", [this] { ModalResult = mrCancel; }}.icon("close").cancels(),
            },
            Fields{
                Choice{cmbDosyaAdi, "Dosya Adı", tables}.disabled(!DosyaDetay).onChange([this] { loadChosen(); }),
                Edit{edtAciklama, "Açıklama"}.hidden(!DosyaDetay),
            },
            Grid{tmpAlanlar, columns}.named("grdAlanlar"),
        });
        tmpAlanlar.Open();
        tmpAlanlar.BeforePost += [this] { settleRow(); };
        tmpAlanlar.OnFieldChange += [this](Field& field) {
            if (field.FieldName() == "COMBOSQL" && !tmpAlanlar["COMBOSQL"].AsString().trimmed().isEmpty())
                trySelection(field.AsString());
        };
        tmpAlanlar.filterBy([this] { return !DosyaDetay || tmpAlanlar["alanadi"].AsString() != ItemNoField; });
        dsAlanlar.OnStateChange += [this] { setButtons(); };
        if (!DosyaDetay)
            markChanges(get<TupAdvGrid>("grdAlanlar").view());
        cmbDosyaAdi.setEditValue(VDosyaAdi.toUpper());
        load(VDosyaAdi.toUpper());
    }

    /// Rows whose stored layout an apply would lose stand out, and a yes/no or long text keeps its length.
    void markChanges(GridView& grid) {
        grid.OnCustomDrawCell += [](GridCell& cell) {
            const bool changed = cell["recNo"].toInt() == -1 || cell["tip"].toString() != cell["eskitip"].toString() ||
                                 cell["alanadi"].toString() != cell["eskialanadi"].toString() ||
                                 cell["TABLOACIKLAMA"].toString() != cell["eskisayfaadi"].toString();
            if (changed) {
                cell.background = changedRowBackground;
                cell.color = changedRowText;
            }
        };
        grid.OnEditing += [this](GridColumn& column, bool& allowed) {
            const FieldType* type = fieldTypeOf(tmpAlanlar["tip"].AsString());
            if (column.FieldName() == "uzunluk" && type && !type->lengthEditable)
                allowed = false;
        };
    }

    void describeTables(ChoiceItems& tables) {
        for (ChoiceItem& table : tables) {
            TupQuery first("SELECT TABLOACIKLAMA FROM KULLANICIALANLAR WHERE TABLOADI = :T", table.value.toString());
            first.Open();
            table.description = "[" + table.value.toString() + "] " + first["TABLOACIKLAMA"].AsString();
        }
    }

    void setButtons() {
        const bool browsing = !tmpAlanlar.editing();
        for (const char* name : {"btnYeni", "btnDuzelt", "btnSil", "btnUygula", "btnKapat"})
            get<Control>(name).Enabled = browsing;
        for (const char* name : {"btnKaydet", "btnVazgec"})
            get<Control>(name).Enabled = !browsing;
    }

    void loadChosen() {
        const QString chosen = cmbDosyaAdi.EditValue().toString();
        if (!chosen.isEmpty() && chosen != loadedTable_)
            load(chosen);
    }

    void load(const QString& table) {
        loadedTable_ = table;
        const Override loading(inLoad_, true);
        tmpAlanlar.Cancel();
        tmpAlanlar.EmptyTable();
        int position = 0;
        for (const FieldDefinition& row : readDefinitions(table)) {
            tmpAlanlar.append({{"tabloadi", table},
                               {"TABLOACIKLAMA", row.page},
                               {"alanadi", row.name},
                               {"tip", row.type},
                               {"uzunluk", row.length},
                               {"etiket", row.caption},
                               {"ITEMINDEX", row.order},
                               {"ZORUNLU", row.required},
                               {"ONLYADMIN", row.adminOnly},
                               {"FORMULA", row.formula},
                               {"FORMULASORT", row.formulaOrder},
                               {"COMBOSQL", row.comboSql},
                               {"eskialanadi", row.name},
                               {"eskitip", row.type},
                               {"eskiuzunluk", row.length},
                               {"eskisayfaadi", row.page},
                               {"recNo", ++position}});
            loadedDescription_ = row.page;
        }
        if (loadedDescription_.isEmpty())
            loadedDescription_ = table;
        edtAciklama.setEditValue(loadedDescription_);
        TasarimSilinsin = false;
        if (DosyaDetay)
            ensureItemNumberRow(table);
        tmpAlanlar.First();
        setButtons();
    }

    void ensureItemNumberRow(const QString& table) {
        const int row = tmpAlanlar.findRow("alanadi", {ItemNoField});
        if (row >= 0)
            return;
        tmpAlanlar.append({{"tabloadi", table},
                           {"alanadi", ItemNoField},
                           {"tip", "INTEGER"},
                           {"uzunluk", 4},
                           {"etiket", "Sıra No"},
                           {"recNo", -1}});
    }

    void typeChosen() {
        if (const FieldType* type = fieldTypeOf(tmpAlanlar["tip"].AsString()); type && type->length >= 0)
            tmpAlanlar["uzunluk"] = type->length;
    }

    /// A working row with what was last stored of it.
    template <class Row>
    static FieldDefinition definitionOf(const Row& row) {
        FieldDefinition field = definitionIn(row);
        field.name = row["alanadi"].AsString();
        field.oldName = row["eskialanadi"].AsString();
        field.oldType = row["eskitip"].AsString();
        field.oldLength = row["eskiuzunluk"].AsInteger();
        field.oldPage = row["eskisayfaadi"].AsString();
        field.stored = row["recNo"].AsInteger() > 0;
        return field;
    }

    /// The checks of a row before it is kept; a refusal leaves it in the edit.
    void settleRow() {
        if (inLoad_)
            return;
        if (tmpAlanlar["recNo"].IsNull())
            tmpAlanlar["recNo"] = -1;
        if (tmpAlanlar["tabloadi"].IsNull())
            tmpAlanlar["tabloadi"] = loadedTable_;
        // A field without an order takes its place after the others, as it was entered.
        if (tmpAlanlar["ITEMINDEX"].IsNull()) {
            int last = 0;
            for (int row = 0; row < tmpAlanlar.rowCount(); ++row)
                last = std::max(last, tmpAlanlar.valueAt(row, tmpAlanlar["ITEMINDEX"]).toInt());
            tmpAlanlar["ITEMINDEX"] = last + 1;
        }
        FieldDefinition field = definitionOf(tmpAlanlar);
        if (tmpAlanlar["uzunluk"].IsNull() && !(fieldTypeOf(field.type) && !fieldTypeOf(field.type)->lengthEditable))
            throw Error("\"Alan Uzunluğunu\" bilgisi zorunludur.");
        settleDefinition(field, DosyaDetay);
        tmpAlanlar["alanadi"] = field.name;
        tmpAlanlar["tip"] = field.type;
        tmpAlanlar["uzunluk"] = field.length;
        tmpAlanlar["etiket"] = field.caption;
        if (!DosyaDetay)
            tmpAlanlar["TABLOACIKLAMA"] = field.page;
    }

    void removeRow() {
        if (tmpAlanlar.RecordCount() > 0)
            tmpAlanlar.Delete();
    }

    std::vector<FieldDefinition> workingRows() {
        std::vector<FieldDefinition> rows;
        const Override all(showAll_, true);
        tmpAlanlar.filterBy(nullptr);
        for (const DataRow row : tmpAlanlar.rows())
            rows.push_back(definitionOf(row));
        tmpAlanlar.filterBy([this] { return !DosyaDetay || tmpAlanlar["alanadi"].AsString() != ItemNoField; });
        return rows;
    }

    void apply() {
        const QString table =
            cmbDosyaAdi.EditValue().toString().isEmpty() ? VDosyaAdi.toUpper() : cmbDosyaAdi.EditValue().toString();
        const QString description = edtAciklama.EditValue().toString();
        tmpAlanlar.CheckBrowseMode();
        std::vector<FieldDefinition> rows = workingRows();
        if (TasarimSilinsin || losesLayout(rows)) {
            if (!MsgSor("Kullanıcı Tanımlı Alanlara ait \"Düzen Tasarımı\" kaybolacak.\r\nAlan Adı , Uzunluğu, Tipi, "
                        "Sayfa Adı değişiklikleri bunu gerektirir\r\nYine de devam etmek istiyor musunuz?")) {
                load(table);
                throw Abort();
            }
            TasarimSilinsin = true;
        }
        ApplyRequest request{.definedTable = table,
                             .keyColumn = DosyaKey,
                             .detailMode = DosyaDetay,
                             .description = description.trimmed().isEmpty() ? loadedDescription_ : description,
                             .dropLayout = TasarimSilinsin};
        try {
            applyDefinitions(request, rows);
        } catch (const Error& error) {
            load(table);
            throw;
        }
        load(table);
        MsgUyar("İşlem Başarıyla Tamamlandı\r\nDeğişiklikler başarıyla kayıt edildi.");
        ModalResult = definitionsChanged;
    }

    bool inLoad_ = false;
    bool showAll_ = false;
};

} // namespace

TModalResult SetKullaniciAlanlarDetay(const QString& definedTable, const QString& keyColumn,
                                      const QString& itemNumberField) {
    const Override noCode(dispatcher().OnExecuteFormTag, 0);
    auto window = makeForm<TfrmKullaniciAlanlar>(nullptr, definedTable, keyColumn, itemNumberField);
    return window->ShowModal();
}

TModalResult SetKullaniciAlanlar(const QString& definedTable, const QString& keyColumn) {
    return SetKullaniciAlanlarDetay(definedTable, keyColumn, {});
}

} // namespace kavrel::userfields
