// What a company has added to a card form: the fields on "Firma Tanımlı İşlemler", the detail tables, the
// conditional messages and the entry wizard.
#include "custom/fields/card_fields.h"

#include "core/log/log.h"
#include "core/messages/dialogs.h"
#include "core/messages/translation.h"
#include "core/screens/abort.h"
#include "core/screens/rights.h"
#include "core/session/session.h"
#include "custom/conditions/event_conditions.h"
#include "custom/fields/field_definitions.h"
#include "custom/fields/field_definitions_window.h"
#include "custom/fields/field_layout.h"
#include "custom/fields/layout_tools.h"
#include "custom/formulas/user_formulas.h"
#include "custom/wizards/entry_wizard.h"
#include "forms/cards/card_form.h"
#include "forms/slips/slip_form.h"
#include "platform/data/database.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "platform/os/error.h"
#include "platform/sql/types.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/child_dragging.h"
#include "platform/ui/controls/pages.h"
#include "platform/ui/layout.h"

#include <QRegularExpression>

#include <map>
#include <optional>

namespace kavrel {
namespace {

using userfields::FieldDefinition;

const QString itemNumber = "ITEMNO";
const QString lineFieldPrefix = "USR_";
constexpr int userDataTag = 1; ///< keeps the datasets out of the base's own saving
constexpr int noRecord = -999;

/// The type of a line's field for a stored column: numbers, yes or no and dates as they are, anything else as text.
FieldType lineFieldType(FieldType stored) {
    switch (stored) {
    case ftFloat:
    case ftCurrency:
    case ftBCD:
        return stored;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLargeint:
        return ftInteger;
    case ftBoolean:
        return ftBoolean;
    case ftDate:
    case ftTime:
    case ftDateTime:
        return ftDateTime;
    default:
        return ftWideString;
    }
}

/// What the user has set for the fields of the card's list: hidden, required or not to be changed.
struct DisplayFlags {
    bool hidden = false, required = false, locked = false;
};

std::map<QString, DisplayFlags> displayFlags(int formCode) {
    std::map<QString, DisplayFlags> flags;
    TupQuery rows("SELECT FIELDNAME, HIDE, REQUIRED, NOTEDIT FROM FIELDDISPLAY WHERE USERID = :U AND TABLENAME = :T "
                  "AND QRYNAME = 'dbgSorgulaTv'",
                  session().UserId, QString::number(formCode));
    for (const DataRow row : rows.rows())
        flags[row["FIELDNAME"].AsString().toUpper()] = {row["HIDE"].AsBoolean(), row["REQUIRED"].AsBoolean(),
                                                        row["NOTEDIT"].AsBoolean()};
    return flags;
}

/// The rows of a selection statement: the stored value first, its description second. The company may be given as
/// the parameter :COMPANYID, the period as :PERIODID and the day as :TODAY.
ChoiceItems selectionItems(const QString& statement) {
    ChoiceItems items;
    TupQuery query;
    // Older statements put the day between quotes themselves, as they were once filled in as text.
    query.SQL = QString(statement).replace(
        QRegularExpression("'\\s*:TODAY\\s*'", QRegularExpression::CaseInsensitiveOption), ":TODAY");
    for (const QString& name : query.ParamNames()) {
        const QString upper = name.toUpper();
        query.ParamByName(name) = upper == "COMPANYID"                          ? Value(session().CompanyId)
                                  : upper == "PERIODID" || upper == "CPERIODID" ? Value(session().CPeriodId)
                                  : upper == "TODAY"                            ? Value(QDate::currentDate())
                                                                                : Value();
    }
    query.Open();
    const int described = query.FieldCount() > 2 && !query.Fields()[0]->isInteger() ? -1 : 1;
    for (DataSet& row : query) {
        QString description;
        if (described < 0) {
            QStringList parts;
            for (int column = 1; column < row.FieldCount(); ++column)
                parts << row.Fields()[column]->AsString();
            description = parts.join(";");
        } else {
            description = row.Fields()[std::min(described, row.FieldCount() - 1)]->AsString();
        }
        items.push_back({row.Fields()[0]->value(), description});
    }
    return items;
}

ChoiceItems specialCodeItems(const QString& valueTable, const QString& field) {
    ChoiceItems items;
    TupQuery codes("SELECT CODE, DESCRIPTION FROM GLBSPECDEF WHERE COMPANYID = :C AND ROOT = :ROOT AND "
                   "ROOTFIELD = :FIELD ORDER BY 1",
                   session().CompanyId, valueTable, field);
    for (const DataRow row : codes.rows()) {
        const QString code = row["CODE"].AsString(), description = row["DESCRIPTION"].AsString();
        items.push_back({code, code == description ? code : code + "-" + description});
    }
    return items;
}

ChoiceItems choicesOf(const FieldDefinition& definition, const QString& valueTable) {
    try {
        if (!definition.comboSql.trimmed().isEmpty())
            return selectionItems(definition.comboSql);
        if (definition.name.startsWith("SPECCODE"))
            return specialCodeItems(valueTable, definition.name);
    } catch (const Error& error) {
        logFailure("ExInKL001 : ", error);
    }
    return {};
}

/// Writes the rows of a memory table as the stored rows of `key`, in one statement each.
void replaceRows(const QString& table, const QString& keyColumn, const Value& key, DataSet& rows) {
    db().execute("DELETE FROM [" + table + "] WHERE [" + keyColumn + "] = :K", key);
    const auto columns = db().tableInfo(table);
    QStringList names;
    for (const auto& column : columns->columns)
        names << column.name;
    std::vector<Values> values;
    for (const DataRow row : rows.rows()) {
        Values line;
        for (const QString& name : names)
            line.push_back(sameName(name, keyColumn) ? key : row[name].value());
        values.push_back(line);
    }
    if (!values.empty())
        db().insertRows(table, names, values);
}

/// One detail table of the card: its lines of the record shown, edited in memory and written with the record.
struct DetailTable {
    QString name; ///< the defined table
    QString caption;
    TupMemoryData* rows = nullptr;
};

class CardFields final : public UserFields {
public:
    explicit CardFields(TfrmUpKartForm& form) : form_(form) {}

    void buildPages() override {
        findTables();
        try {
            buildFieldPages();
            buildDetailPages();
        } catch (const Error& error) {
            logFailure("ExUsrDetHar002 : ", error);
            throw;
        }
    }

    bool hasField(const QString&) const override { return false; }

    void load(const Value& key) override {
        key_ = key;
        storedLines_.reset();
        if (values_) {
            values_->Cancel();
            values_->EmptyTable();
            if (!key.isNull() && key.toInt() > 0) {
                TupQuery stored("SELECT * FROM [" + valueTable_ + "] WHERE [" + form_.MasterAutoIncName + "] = :K",
                                key);
                if (!stored.IsEmpty()) {
                    const Override filling(form_.OnLoadTmp, true);
                    values_->Append();
                    values_->copyRecordFrom(stored);
                    values_->Post();
                }
            }
        }
        for (DetailTable& table : details_)
            loadDetail(table, key);
    }

    void startNew() override {
        load({});
        startEdit();
    }

    void startEdit() override {
        if (values_ && !values_->editing())
            values_->Edit();
    }

    QString missingValues() override {
        if (!values_ || !values_->Active())
            return {};
        QString lines;
        for (const FieldDefinition& definition : definitions_) {
            const Field* field = values_->FindField(definition.name);
            if (!field || !(definition.required || flags_[definition.name].required))
                continue;
            if (field->IsNull() || field->AsString().trimmed().isEmpty() ||
                (field->DataType == ftBoolean && !field->AsBoolean()))
                lines += "\"" + field->DisplayLabel + "\" (" + field->FieldName() + ")\n";
        }
        return lines.isEmpty() ? QString() : lines + "Zorunlu Alan olarak seçilmiş. İçerik bilgileri boş olamaz!";
    }

    void applyFormulas() override {
        if (values_ && values_->editing())
            userfields::SetUsrTableFormulaField(*values_, &form_.qryMaster, userfields::formulasOf(*values_));
    }

    void save(const Value& key) override {
        key_ = key;
        if (values_) {
            try {
                if (!values_->editing())
                    values_->Edit();
                (*values_)[form_.MasterAutoIncName] = key;
                applyFormulas();
                values_->Post();
                replaceRows(valueTable_, form_.MasterAutoIncName, key, *values_);
            } catch (const Error& error) {
                logFailure("ExKullMastKayit0001 : ", error);
                throw;
            }
        }
        try {
            for (DetailTable& table : details_) {
                table.rows->CheckBrowseMode();
                replaceRows(userfields::valueTable(table.name), form_.MasterAutoIncName, key, *table.rows);
            }
        } catch (const Error& error) {
            logFailure("ExKullTablKayd001 : ", error);
            throw;
        }
    }

    void remove(const Value& key) override {
        if (!lineColumns_.empty())
            db().execute("DELETE FROM [" + lineTable_ + "] WHERE [" + form_.MasterAutoIncName + "] = :K", key);
        if (values_)
            db().execute("DELETE FROM [" + valueTable_ + "] WHERE [" + form_.MasterAutoIncName + "] = :K", key);
        for (const DetailTable& table : details_)
            db().execute("DELETE FROM [" + userfields::valueTable(table.name) + "] WHERE [" + form_.MasterAutoIncName +
                             "] = :K",
                         key);
    }

    DataSet* values() override { return values_ && values_->Active() ? values_ : nullptr; }

    bool allows(UserEvent event) override {
        static const char* names[] = {"BEFOREEDIT", "BEFOREPOST", "BEFOREDELETE", "BEFORESELECT", "BEFOREPRINT"};
        // Read at each operation, so that a rule just defined holds at once.
        return eventAllows(readEventConditions(form_.Tag), names[static_cast<int>(event)], values_, form_.qryMaster);
    }

    void showWizard() override {
        if (!HasUserWizardForm(form_.Tag, "dbgSorgulaTv"))
            return;
        const int result = ShowUserWizardForm(form_.dsMaster, form_.Tag, "dbgSorgulaTv", form_.Caption, valuesSource_);
        if (DataSet* lines = form_.lineRecords(); result == 1 && lines)
            lines->Append();
        else if (result == 1 && form_.qryMaster.editing())
            form_.saveRecord();
        else if (result != -1 && form_.qryMaster.editing())
            form_.btnVazgecClick();
    }

    /// A new line of a slip, entered through the wizard of its line grid.
    WizardResult showLineWizard() override {
        DataSet* lines = form_.lineRecords();
        if (!lines || !HasUserWizardForm(form_.Tag, "DBGDetailBand"))
            return WizardResult::NotDefined;
        switch (ShowUserWizardForm(form_.sourceOf(*lines), form_.Tag, "DBGDetailBand", form_.Caption)) {
        case -1:
            return WizardResult::NotDefined;
        case 1:
            return WizardResult::Accepted;
        default:
            return WizardResult::Cancelled;
        }
    }

    /// The fields of the lines, from the columns of their value table: "USR_" and the column's name, with a column in
    /// the lines' grid each.
    void addLineFields() override {
        auto* slip = dynamic_cast<TfrmupFisForm*>(&form_);
        if (!slip || form_.DetailTblName.isEmpty())
            return;
        const QString table = userfields::valueTable(form_.DetailUserTable);
        if (!DBObjectExists(table))
            return;
        const std::vector<FieldDefinition> definitions = userfields::readDefinitions(form_.DetailUserTable);
        if (definitions.empty())
            return;
        TupQuery structure("SELECT * FROM [" + table + "] WHERE 1 = 0");
        structure.Open();
        DataSet& lines = slip->tmpDetail;
        const Quiet quiet(lines);
        for (size_t index = 1; index < structure.Fields().size(); ++index) {
            const Field& column = *structure.Fields()[index];
            const QString name = column.FieldName();
            if (sameName(name, itemNumber) || sameName(name, form_.MasterAutoIncName))
                continue;
            const auto definition = std::ranges::find_if(
                definitions, [&](const FieldDefinition& each) { return sameName(each.name, name); });
            const QString caption =
                definition != definitions.end() && !definition->caption.isEmpty() ? definition->caption : name;
            const FieldType type = lineFieldType(column.DataType);
            Field& field = lines.declare(lineFieldPrefix + name, type, type == ftWideString ? column.Size : 0);
            field.DisplayLabel = caption;
            if (definition != definitions.end()) {
                field.Required = definition->required;
                lineFormulas_.push_back({definition->formulaOrder, definition->formula, field.FieldName()});
            }
            Column{field.FieldName(), caption}.build(slip->DBGDetailBand);
            lineColumns_ << name;
        }
        lineTable_ = table;
    }

    /// A line read from the document takes the values stored for its number.
    void loadLine() override {
        DataSet* lines = form_.lineRecords();
        if (lineColumns_.isEmpty() || !lines)
            return;
        const Value key = form_.masterKey().value();
        if (!storedLines_ || storedLines_->first != key) {
            TupQuery stored("SELECT * FROM [" + lineTable_ + "] WHERE [" + form_.MasterAutoIncName + "] = :K", key);
            std::map<int, Values> byNumber;
            for (const DataRow row : stored.rows()) {
                Values values;
                for (const QString& name : lineColumns_)
                    values.push_back(row[name].value());
                byNumber[row[itemNumber].AsInteger()] = values;
            }
            storedLines_.emplace(key, std::move(byNumber));
        }
        const Field* number = lines->FindField(itemNumber);
        const auto found = storedLines_->second.find(number ? number->AsInteger() : 0);
        if (found == storedLines_->second.end())
            return;
        for (qsizetype index = 0; index < lineColumns_.size(); ++index)
            (*lines)[lineFieldPrefix + lineColumns_[index]] = found->second[size_t(index)];
    }

    QStringList applyLineFormulas() override {
        DataSet* lines = form_.lineRecords();
        return lines && !lineFormulas_.empty() ? userfields::SetUsrTableFormulaField(*lines, lines, lineFormulas_)
                                               : QStringList();
    }

    /// The document's stored values go before its lines are written again.
    void removeLines() override {
        if (lineColumns_.isEmpty())
            return;
        storedLines_.reset();
        try {
            db().execute("DELETE FROM [" + lineTable_ + "] WHERE [" + form_.MasterAutoIncName + "] = :K",
                         form_.masterKey().value());
        } catch (const Error& error) {
            logFailure("ExKullDetSil001 : ", error);
        }
    }

    /// Writes the values of the line that the save copies into the stored line.
    void saveLine() override {
        DataSet* lines = form_.lineRecords();
        DataSet* stored = form_.storedLines();
        if (lineColumns_.isEmpty() || !lines || !stored || !form_.OnKaydet)
            return;
        QStringList names{form_.MasterAutoIncName, itemNumber};
        Values values{(*stored)[form_.MasterAutoIncName].value(), (*stored)[itemNumber].value()};
        for (const QString& name : lineColumns_) {
            names << name;
            values.push_back((*lines)[lineFieldPrefix + name].value());
        }
        db().insertRows(lineTable_, names, {values});
    }

    void saveLines(const Value& key) override {
        DataSet* lines = form_.lineRecords();
        if (lineColumns_.isEmpty() || !lines)
            return;
        const QStringList names = QStringList{form_.MasterAutoIncName, itemNumber} + lineColumns_;
        std::vector<Values> rows;
        for (const DataRow row : lines->rows()) {
            Values values{key, row[itemNumber].value()};
            for (const QString& name : lineColumns_)
                values.push_back(row[lineFieldPrefix + name].value());
            rows.push_back(std::move(values));
        }
        if (!rows.empty())
            db().insertRows(lineTable_, names, rows);
    }

    void removeLine() override {
        DataSet* stored = form_.storedLines();
        if (lineColumns_.isEmpty() || !stored)
            return;
        db().execute("DELETE FROM [" + lineTable_ + "] WHERE [" + form_.MasterAutoIncName + "] = :K AND [" +
                         itemNumber + "] = :N",
                     (*stored)[form_.MasterAutoIncName].value(), (*stored)[itemNumber].value());
    }

private:
    TfrmUpKartForm& form_;
    QString valueTable_;
    std::vector<FieldDefinition> definitions_;
    std::map<QString, DisplayFlags> flags_;
    TupMemoryData* values_ = nullptr;
    TupDataSource* valuesSource_ = nullptr;
    std::vector<DetailTable> details_;
    Value key_;
    TupPageControl* outer_ = nullptr;
    // The fields of the lines
    QString lineTable_;
    QStringList lineColumns_; ///< as stored; the lines have them with "USR_" in front
    std::vector<userfields::FieldFormula> lineFormulas_;
    std::optional<std::pair<Value, std::map<int, Values>>> storedLines_; ///< of the document last read, by line
    QSet<QString> existing_; ///< of the value tables that the card may have, in capitals
    TupPageControl* fieldPages_ = nullptr;
    PopupMenu* pmLayout_ = nullptr;
    userfields::FieldLayout layout_;
    std::vector<Watched<Control>> rendered_;
    int generation_ = 0;
    bool layoutByHand_ = false; ///< the editors are dragged into their places

    /// Which of the card's value tables exist, asked once for all of them.
    void findTables() {
        QStringList names{sql::quotedText(userfields::valueTable(form_.MasterUserTable))};
        for (int number = 0; number < userfields::cardDetailTables; ++number)
            names << sql::quotedText(
                userfields::valueTable(userfields::detailTable(form_.MasterTblName, form_.Tag, number)));
        const TupQuery found("SELECT NAME FROM SYSOBJECTS WHERE XTYPE = 'U' AND NAME IN (" + names.join(", ") + ")");
        for (const DataRow row : found.rows())
            existing_.insert(row["NAME"].AsString().toUpper());
    }

    TupPageControl& outerPages() {
        if (!outer_) {
            TabSheet& sheet = form_.pcAyrinti.addPage("tabUsrDetail3", "Firma Tanımlı İşlemler");
            outer_ = &form_.add<TupPageControl>("pcUsrDty");
            outer_->Tag = 98;
            sheet.append(*outer_);
        }
        return *outer_;
    }

    void buildFieldPages() {
        valueTable_ = userfields::valueTable(form_.MasterUserTable);
        if (!existing_.contains(valueTable_.toUpper()))
            return;
        definitions_ = userfields::readDefinitions(form_.MasterUserTable);
        std::stable_sort(definitions_.begin(), definitions_.end(),
                         [](const FieldDefinition& a, const FieldDefinition& b) { return a.order < b.order; });
        if (definitions_.empty())
            return;
        flags_ = displayFlags(form_.Tag);

        TupQuery structure("SELECT * FROM [" + valueTable_ + "] WHERE 1 = 0");
        values_ = &form_.add<TupMemoryData>("tmpUsrMaster");
        values_->Tag = userDataTag;
        values_->copyFieldsFrom(structure);
        valuesSource_ = &form_.add<TupDataSource>("dsUsrMaster", *values_);
        valuesSource_->AutoEdit = false;
        values_->Open();

        std::vector<userfields::FieldFormula> formulas;
        std::erase_if(definitions_,
                      [this](const FieldDefinition& definition) { return !values_->FindField(definition.name); });
        for (const FieldDefinition& definition : definitions_) {
            Field& field = (*values_)[definition.name];
            field.DisplayLabel = TranslateText(definition.caption, {}, 0, -1, definition.name);
            formulas.push_back({definition.formulaOrder, definition.formula, definition.name});
        }
        userfields::carryFormulas(*values_, formulas);

        TabSheet& fieldsPage = outerPages().addPage("tabUsrFTA", "Alanlar");
        fieldPages_ = &form_.add<TupPageControl>("pcKullaniciAlanlar");
        fieldsPage.append(*fieldPages_);
        addLayoutMenu();
        userfields::FieldLayout stored;
        const int loaded = userfields::LoadFieldLayoutDesign(form_.MasterUserTable, stored);
        if (loaded < 0)
            WriteLog("Layout_LoadFromDBBlob Failed : " + QString::number(loaded));
        layout_ = userfields::arrangeFields(definitions_, stored);
        // A stored layout that lost or gained fields is stored again as the card shows it.
        if (loaded > 1 && stored.entryCount() != layout_.entryCount() && session().glbSpecialUser)
            userfields::SaveUserFieldDesign(form_.MasterUserTable, layout_);
        renderFieldPages();
    }

    /// Makes the pages and editors of the layout anew.
    void renderFieldPages() {
        for (Watched<Control>& made : rendered_) {
            if (made)
                form_.destroy(*made);
        }
        rendered_.clear();
        ++generation_;
        for (size_t index = 0; index < layout_.pages.size(); ++index) {
            const userfields::FieldLayout::Page& shown = layout_.pages[index];
            TabSheet& page = fieldPages_->addPage(QString("tsUsrPage%1_%2").arg(generation_).arg(index), shown.caption);
            page.Padded = true;
            page.Menu = pmLayout_;
            page.Tag = int(index);
            rendered_.emplace_back(&page);
            // Down the page: the fields at the top, then those in the middle, then those at the bottom, with room
            // between them; a field that takes the whole height takes that room.
            using Align = userfields::FieldLayout::Align;
            constexpr size_t Room = SIZE_MAX;
            std::vector<size_t> entryOfControl;
            const auto appendFields = [&](const std::function<bool(Align)>& belongs) {
                for (size_t entry = 0; entry < shown.entries.size(); ++entry) {
                    const FieldDefinition* definition = definitionNamed(shown.entries[entry].field);
                    if (!definition || !belongs(shown.entries[entry].down))
                        continue;
                    rendered_.emplace_back(&page.append(
                        placed(editorFor(*definition, shown.entries[entry]), shown.entries[entry].across)));
                    entryOfControl.push_back(entry);
                }
            };
            const bool filled =
                std::ranges::any_of(shown.entries, [](const auto& entry) { return entry.down == Align::Client; });
            const auto appendRoom = [&] {
                if (filled)
                    return;
                page.append(Stretch{});
                entryOfControl.push_back(Room);
            };
            appendFields([](Align down) { return down != Align::Centre && down != Align::End; });
            if (std::ranges::any_of(shown.entries, [](const auto& entry) { return entry.down == Align::Centre; })) {
                appendRoom();
                appendFields([](Align down) { return down == Align::Centre; });
            }
            appendRoom();
            appendFields([](Align down) { return down == Align::End; });
            allowChildDragging(
                page, [this] { return layoutByHand_ && session().glbSpecialUser; },
                [this, index, entryOfControl](int from, int to) {
                    if (size_t(std::max(from, to)) < entryOfControl.size() && entryOfControl[from] != Room &&
                        entryOfControl[to] != Room)
                        moveEntry(index, entryOfControl[from], entryOfControl[to]);
                });
        }
        fieldPages_->setHideTabs(layout_.pages.size() == 1);
        if (fieldPages_->PageCount() > 0)
            fieldPages_->setActivePageIndex(0);
    }

    /// A field dragged onto another takes its place on the page; the others move up or down by one.
    void moveEntry(size_t page, size_t from, size_t to) {
        auto& entries = layout_.pages[page].entries;
        const userfields::FieldLayout::Entry moved = entries[from];
        entries.erase(entries.begin() + long(from));
        entries.insert(entries.begin() + long(to), moved);
        // The drag is still being handled by the widgets that are made anew.
        later([this, page, form = Watched<Form>(&form_)] {
            if (!form)
                return;
            renderFieldPages();
            fieldPages_->setActivePageIndex(int(page));
        });
    }

    const FieldDefinition* definitionNamed(const QString& name) const {
        for (const FieldDefinition& definition : definitions_) {
            if (definition.name.compare(name, Qt::CaseInsensitive) == 0)
                return &definition;
        }
        return nullptr;
    }

    size_t pageInMenu() const {
        const Control* on = pmLayout_ ? pmLayout_->PopupComponent.get() : nullptr;
        for (; on; on = on->parent()) {
            if (dynamic_cast<const TabSheet*>(on) && on->parent() == fieldPages_)
                return size_t(on->Tag);
        }
        return fieldPages_->ActivePageIndex() < 0 ? 0 : size_t(fieldPages_->ActivePageIndex());
    }

    /// The tools of the layout, for special users.
    void addLayoutMenu() {
        pmLayout_ = &form_.add<PopupMenu>("pmUserFieldLayout");
        PopupMenu& menu = *pmLayout_;
        MenuItem& manual =
            menu.item("miManuelDuzen", "Manuel Düzenlenebilir", [this] { layoutByHand_ = !layoutByHand_; });
        manual.AutoCheck = true;
        menu.item("miTasarimAraci", "Tasarım Aracı...", [this] { design(pageInMenu()); });
        MenuItem& other = menu.item("miDigerAraclar", "Diğer Araçlar");
        other.item("miBosSekmeSil", "Boş Sekmeyi Sil.", [this] { removeEmptyPage(pageInMenu()); });
        other.item("miSekmeBaslik", "Sekme Başlığını Değiştir", [this] { renamePage(pageInMenu()); });
        other.item("miDuzenSil", "Düzeni Sil...", [this] { deleteLayout(); });
        menu.item("miDuzenKaydet", "Düzeni Kaydet", [this] { saveLayout(); });
        MenuItem& rows = menu.item("miSekmeleriDose", "Sekmeleri döşe",
                                   [this] { fieldPages_->MultiLine = !fieldPages_->MultiLine(); });
        rows.AutoCheck = true;
        menu.OnPopup += [this](PopupMenu& shown) {
            const bool mayModify = session().glbSpecialUser;
            for (const char* name :
                 {"miTasarimAraci", "miDigerAraclar", "miSekmeBaslik", "miDuzenSil", "miDuzenKaydet"})
                shown.get(name).Enabled = mayModify;
            const size_t page = pageInMenu();
            const bool hasFields = page < layout_.pages.size() && !layout_.pages[page].entries.empty();
            shown.get("miBosSekmeSil").Enabled = mayModify && page < layout_.pages.size() && !hasFields;
            MenuItem& manual = shown.get("miManuelDuzen");
            manual.Enabled = mayModify && hasFields;
            manual.Checked = layoutByHand_ && manual.Enabled;
            shown.get("miSekmeleriDose").Checked = fieldPages_->MultiLine();
        };
    }

    void saveLayout() {
        if (!session().glbSpecialUser)
            return;
        std::erase_if(layout_.pages, [](const userfields::FieldLayout::Page& page) { return page.entries.empty(); });
        userfields::SaveUserFieldDesign(form_.MasterUserTable, layout_);
        renderFieldPages();
    }

    void design(size_t page) {
        if (page >= layout_.pages.size())
            return;
        userfields::designPage(layout_, page,
                               {.deleteField = [this](const QString& field) { return deleteField(field); },
                                .moveField = [this](const QString& field) { return moveField(field); },
                                .save = [this] { saveLayout(); }});
        renderFieldPages();
    }

    bool deleteField(const QString& field) {
        if (!(ShowCustomMessageDlg(field + " Alan içeriğini silmek istediğinizden emin misiniz?", mtConfirmation,
                                   {mrYes, mrCancel}) == mrYes))
            return false;
        userfields::deleteUserField(form_.MasterUserTable, field);
        if (const auto place = layout_.find(field))
            layout_.pages[place->first].entries.erase(layout_.pages[place->first].entries.begin() +
                                                      long(place->second));
        std::erase_if(definitions_, [&](const FieldDefinition& definition) { return definition.name == field; });
        userfields::SaveUserFieldDesign(form_.MasterUserTable, layout_);
        return true;
    }

    bool moveField(const QString& field) {
        const auto place = layout_.find(field);
        if (!place)
            return false;
        const QString current = layout_.pages[place->first].caption;
        const std::optional<QString> target = userfields::askPageName(current, form_.MasterUserTable);
        if (!target || target->isEmpty())
            return false;
        if (*target == current)
            MessageAbort("Hedef Sekme adı farklı olmalı!");
        userfields::moveUserField(form_.MasterUserTable, field, *target);
        const userfields::FieldLayout::Entry entry = layout_.pages[place->first].entries[place->second];
        layout_.pages[place->first].entries.erase(layout_.pages[place->first].entries.begin() + long(place->second));
        userfields::FieldLayout::Page* page = layout_.pageNamed(*target);
        if (!page)
            page = &layout_.pages.emplace_back(userfields::FieldLayout::Page{*target, {}});
        page->entries.push_back(entry);
        return true;
    }

    void renamePage(size_t page) {
        if (page >= layout_.pages.size())
            return;
        const std::optional<QString> name = userfields::askPageName(layout_.pages[page].caption, form_.MasterUserTable);
        if (!name || name->isEmpty())
            return;
        layout_.pages[page].caption = *name;
        for (const userfields::FieldLayout::Entry& entry : layout_.pages[page].entries)
            userfields::moveUserField(form_.MasterUserTable, entry.field, *name);
        saveLayout();
    }

    void removeEmptyPage(size_t page) {
        if (page >= layout_.pages.size() || !layout_.pages[page].entries.empty())
            return;
        if (!(ShowCustomMessageDlg(
                  "Sekme Görsel düzenden silinecek. Onaylıor musunuz?\r\nSilme işleminden sonra \"Düzeni Kaydet\" meyi "
                  "unutmayın",
                  mtWarning, {mrYes, mrNo}) == mrYes))
            return;
        layout_.pages.erase(layout_.pages.begin() + long(page));
        renderFieldPages();
    }

    void deleteLayout() {
        const QString table = form_.MasterUserTable;
        if (!(ShowCustomMessageDlg(
                  "Tasarım düzenini silmek istediğinizden emin misiniz?\r\nKullanıcı tanımlı alan düzeni, bir sonraki "
                  "açılışta varsayılan düzende gelecektir",
                  mtConfirmation, {mrYes, mrCancel}) == mrYes) ||
            !(ShowCustomMessageDlg("Tasarım düzen (" + table +
                                       ") İçeriği silinecek. Görsel tasarımı tekrar yapmak durumundasınız.\r\n" +
                                       "Devam etmek istediğinizden emin misiniz ?",
                                   mtConfirmation, {mrYes, mrCancel}) == mrYes))
            return;
        userfields::deleteFieldLayout(table);
        MsgUyar("(" + table + ") Tasarımı silindi");
    }

    /// An editor where its alignment across the page puts it; a label goes with its editor when that stands apart.
    static Item placed(EditItem editor, userfields::FieldLayout::Align across) {
        using Align = userfields::FieldLayout::Align;
        switch (across) {
        case Align::Start:
            return Inline{editor, Stretch{}};
        case Align::End:
            return Inline{Stretch{}, editor};
        case Align::Centre:
            return Inline{Stretch{}, editor, Stretch{}};
        case Align::Client:
            return editor.width(0);
        case Align::Page:
            break;
        }
        return editor;
    }

    EditItem editorFor(const FieldDefinition& definition, const userfields::FieldLayout::Entry& entry) {
        const Field& field = (*values_)[definition.name];
        const DisplayFlags flags = flags_[definition.name];
        const bool visible =
            !flags.hidden && (!definition.adminOnly || session().AdminMode || GetYetki(form_.Tag, RightEditView));
        const QString name = QString("%1_%2%3").arg(form_.Name, definition.name).arg(generation_);
        const QString caption = entry.caption.isEmpty() ? field.DisplayLabel : entry.caption;
        const auto finish = [&](EditItem item) {
            item.named(name).on(*valuesSource_).hint(definition.name).hidden(!visible).readOnly(flags.locked);
            if (entry.width > 0)
                item.width(entry.width);
            if (entry.down == userfields::FieldLayout::Align::Client)
                item.weight(1);
            if (definition.required || flags.required)
                item.required();
            return item;
        };
        const QString type = definition.type.toUpper();
        if (type == "BIT")
            return finish(Check{definition.name, caption});
        if (type == "SMALLDATETIME")
            return finish(DateEdit{definition.name, caption}.kind(EditKind::DateTime));
        if (type == "NTEXT")
            return finish(Memo{definition.name, caption}.height(entry.height > 0 ? entry.height : 4));
        if (type == "NVARCHAR" && (definition.name.startsWith("SPECCODE") || !definition.comboSql.trimmed().isEmpty()))
            return finish(Choice{definition.name, caption, choicesOf(definition, valueTable_)});
        if (type == "FLOAT" || type == "INTEGER")
            return finish(Number{definition.name, caption}.width(14));
        return finish(Edit{definition.name, caption}.width(std::clamp(definition.length, 10, 60)));
    }

    void buildDetailPages() {
        TabSheet* sheet = nullptr;
        TupPageControl* pages = nullptr;
        for (int number = 0; number < userfields::cardDetailTables; ++number) {
            const QString name = userfields::detailTable(form_.MasterTblName, form_.Tag, number);
            const QString table = userfields::valueTable(name);
            if (!existing_.contains(table.toUpper()))
                continue;
            if (!sheet) {
                sheet = &outerPages().addPage("tsUsrDty1", "Tablolar");
                pages = &form_.add<TupPageControl>("pcUsrTables");
                sheet->append(*pages);
            }
            DetailTable& detail = details_.emplace_back();
            detail.name = name;
            addDetailTable(detail, *pages, number);
        }
        if (pages && details_.size() == 1) {
            sheet->Caption = details_.front().caption;
            pages->setHideTabs(true);
        }
    }

    void addDetailTable(DetailTable& detail, TupPageControl& pages, int number) {
        TupQuery structure("SELECT * FROM [" + userfields::valueTable(detail.name) + "] WHERE 1 = 0");
        detail.rows = &form_.add<TupMemoryData>(QString("tmpUsrDtl%1").arg(number));
        detail.rows->Tag = userDataTag;
        detail.rows->copyFieldsFrom(structure);
        detail.rows->Open();
        std::vector<Column> columns;
        std::vector<FieldDefinition> ordered = userfields::readDefinitions(detail.name);
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const FieldDefinition& a, const FieldDefinition& b) { return a.order < b.order; });
        for (const FieldDefinition& definition : ordered) {
            if (detail.caption.isEmpty())
                detail.caption = definition.page;
        }
        if (detail.caption.isEmpty())
            detail.caption = detail.name;
        for (const FieldDefinition& definition : ordered) {
            Field* field = detail.rows->FindField(definition.name);
            if (!field || definition.name == itemNumber)
                continue;
            field->DisplayLabel = definition.caption.isEmpty() ? definition.name : definition.caption;
            field->Required = definition.required;
            Column column{definition.name, field->DisplayLabel};
            if (definition.type == "NVARCHAR" && !definition.comboSql.trimmed().isEmpty())
                column.choice(choicesOf(definition, {})).tag(98);
            columns.push_back(column);
        }
        TabSheet& page = pages.addPage(QString("tsUsrTable%1").arg(number), detail.caption);
        page.Padded = true;
        TupDataSource& source = form_.add<TupDataSource>(QString("dsUsrDtl%1").arg(number), *detail.rows);
        page.append(Grid{source, columns}.named(QString("grdUsrDtl%1").arg(number)).navigator());
        detail.rows->BeforePost += [this, &detail] { numberLine(detail); };
    }

    /// A new line takes the next number of the record's lines. The lines of a new record are written with it.
    void numberLine(DetailTable& detail) {
        if (form_.OnLoadTmp)
            return;
        DataSet& rows = *detail.rows;
        if (rows["ITEMNO"].AsInteger() <= 0)
            rows["ITEMNO"] = TfrmUpKartForm::DetailMaxNoFromGrid(rows, "ITEMNO");
    }

    void loadDetail(DetailTable& detail, const Value& key) {
        DataSet& rows = *detail.rows;
        rows.Cancel();
        static_cast<TupMemoryData&>(rows).EmptyTable();
        const int id = key.isNull() ? noRecord : key.toInt();
        if (id <= 0)
            return;
        TupQuery stored("SELECT * FROM [" + userfields::valueTable(detail.name) + "] WHERE [" +
                            form_.MasterAutoIncName + "] = :K ORDER BY ITEMNO",
                        id);
        const Override filling(form_.OnLoadTmp, true);
        static_cast<TupMemoryData&>(rows).LoadFromDataSet(stored);
        rows.First();
    }
};

/// The card closes after a change of its definitions, which it takes up only when it is made again.
void closeAfterChange(TfrmUpKartForm& form, TModalResult result) {
    if (result != userfields::definitionsChanged)
        return;
    TfrmUpKartForm::ShowReopenFormWarning();
    form.Close();
}

} // namespace

std::unique_ptr<UserFields> attachCardFields(TfrmUpKartForm& form) { return std::make_unique<CardFields>(form); }

void defineCardFields(TfrmUpKartForm& form) {
    if (form.qryMaster.editing())
        MessageAbort("Düzeltme veya Ekleme Modundan Çıktıktan Sonra Tekrar Deneyiniz");
    closeAfterChange(form, userfields::SetKullaniciAlanlar(
                               userfields::cardFieldsTable(form.MasterTblName, form.Tag, session().CompanyId),
                               form.MasterAutoIncName));
}

void defineCardTables(TfrmUpKartForm& form) {
    if (form.qryMaster.editing())
        MessageAbort("Düzeltme veya Ekleme Modundan Çıktıktan Sonra Tekrar Deneyiniz");
    closeAfterChange(form,
                     userfields::SetKullaniciAlanlarDetay(userfields::detailTable(form.MasterTblName, form.Tag, 0),
                                                          form.MasterAutoIncName, itemNumber));
}

void defineLineFieldsOf(TfrmUpKartForm& form, const QString& lineNumberField) {
    if (form.qryMaster.editing())
        MessageAbort("Düzeltme veya Ekleme Modundan Çıktıktan Sonra Tekrar Deneyiniz");
    closeAfterChange(form, userfields::SetKullaniciAlanlarDetay(
                               userfields::cardFieldsTable(form.DetailTblName, form.Tag, session().CompanyId),
                               form.MasterAutoIncName, lineNumberField));
}

} // namespace kavrel
