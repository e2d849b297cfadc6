#include "core/lists/excel_paste.h"

#include "core/data/field_copy.h"
#include "core/data/queries.h"
#include "core/lists/temp_tables.h"
#include "core/lookups/typed_codes.h"
#include "core/messages/dialogs.h"
#include "core/messages/status.h"
#include "core/screens/screen_roles.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "core/text/text.h"
#include "platform/ui/application.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/grid/grid_view.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

constexpr auto progressCaption = "Excel'den kayıtlar aktarılıyor...";
constexpr int unknownId = -1;
constexpr int notesStockNumbersTag = 325;
/// On this form a line without a current account counts as one whose account is unknown.
constexpr int accountRequiredFormCode = 415;

/// The endings that make a column the number or the name of a card, and what stands for them in its id field.
constexpr struct CodeColumn {
    const char* ending;
    const char* idEnding;
    const char* word;
    bool isName;
} codeColumns[] = {
    {"NO", "ID", " Nolu ", false},
    {"NOMAT", "IDMAT", "", false},
    {"NAME", "ID", " Adlı ", true},
    {"NAMEMAT", "IDMAT", "", true},
};

Value ComboValueByDescription(const ChoiceItems& items, const QString& text) {
    const QString wanted = foldCase(text.trimmed());
    const auto found =
        std::ranges::find_if(items, [&](const ChoiceItem& item) { return foldCase(item.description) == wanted; });
    return found == items.end() ? Null : found->value;
}

class RowPaste {
public:
    RowPaste(GridView& view, int menuTag) : view(view), rows(*view.dataSet()), menuTag(menuTag) {}

    void pasteLines(const QStringList& lines) {
        // The grids of user-defined details need their controls to compute formulas.
        std::optional<Quiet> quiet;
        if (!rows.Name.contains("QRYUSRDETAIL_", Qt::CaseInsensitive))
            quiet.emplace(rows);
        ProgressShow({.caption = progressCaption, .max = static_cast<int>(lines.size()), .data = &rows});
        const auto closeProgress = qScopeGuard(ProgressClose);
        for (int index = 0; index < lines.size() && !ProgressStopRequested(); ++index) {
            if (!lines[index].isEmpty())
                pasteLine(lines[index].split('\t'));
            ProgressStep(progressCaption, index);
        }
        if (quiet)
            rows.First();
    }

private:
    void pasteLine(const QStringList& cells) {
        rows.Append();
        remark.clear();
        for (qsizetype index = 0; index < std::min<qsizetype>(cells.size(), std::ssize(columns)); ++index) {
            if (columns[index]->field())
                pasteCell(*columns[index], cells[index]);
        }
        if (rows.has("DESCRIPTION") && !remark.isEmpty())
            rows["DESCRIPTION"] = remark;
        if (formCodeOf(view) == accountRequiredFormCode)
            markUnknown(rows["ACTID"]);
        if (repeatsSpecialCode())
            rows.Cancel();
        else
            rows.Post();
    }

    void pasteCell(const GridColumn& column, const QString& cell) {
        Field& field = *column.field();
        const CodeColumn* code = codeColumnOf(field);
        Field* id = code ? idFieldOf(field, *code) : nullptr;
        // The name of a card that its number has found is the card's own.
        if (id && code->isName && id->AsInteger() > 0)
            return;
        if (cell.isEmpty() && field.DataType != ftBoolean && !field.IsNull())
            return;
        field = column.kind() == EditKind::Choice ? ComboValueByDescription(column.Properties.Items(), cell)
                                                  : StrToFieldValue(cell, field.DataType);
        if (id)
            ResolvePastedCode(field, *id, *code);
        tellForm(field);
    }

    static const CodeColumn* codeColumnOf(const Field& field) {
        const auto found = std::ranges::find_if(
            codeColumns, [&](const CodeColumn& code) { return field.FieldName().toUpper().endsWith(code.ending); });
        return found == std::end(codeColumns) ? nullptr : found;
    }

    Field* idFieldOf(const Field& field, const CodeColumn& code) const {
        if (sameName(field.FieldName(), "LOTNO"))
            return rows.FindField("STOCKLOTSID");
        // RECEIPTNO beside RECEIPTID, or a card's own number, is no reference to a card.
        if (field.KeyFields.isEmpty() && !field.FieldName().startsWith("CARD"))
            return nullptr;
        return rows.FindField(field.FieldName().chopped(qstrlen(code.ending)) + code.idEnding);
    }

    void ResolvePastedCode(Field& field, Field& id, const CodeColumn& code) {
        const QString typed = field.AsString();
        if (!typed.isEmpty()) {
            LookUpControlChange(field);
            if (field.AsString().isEmpty() && remark.isEmpty())
                remark = '\'' + typed + '\'' + code.word + " Kaydı bulunamadı";
            else if (!field.AsString().isEmpty())
                describeFound(field);
        }
        markUnknown(id);
    }

    void describeFound(const Field& field) {
        Field* description = rows.FindField("DESCRIPTION");
        if (!description || !description->AsString().isEmpty())
            return;
        if (rows.has("ACTIONCODE") && describesByName)
            *description = FieldValueOrDefault(rows, rows["ACTIONCODE"].AsString() + "NAME", Null);
        else if (!rows.has("ACTIONCODE") && menuTag == notesStockNumbersTag && sameName(field.FieldName(), "STOCKNO"))
            *description = QString('\'' + field.AsString() + '\'');
    }

    static void markUnknown(Field& id) {
        const auto noLookup = id.OnChange.suspend();
        if (id.AsInteger() == 0)
            id = unknownId;
    }

    void tellForm(Field& field) {
        if (auto* screen = screenOf<DataScreen>(view); screen && rows.has("STOCKID") && rows.has("CARDID"))
            screen->GetStockBilgi(rows["CARDID"].AsInteger(), true);
        if (auto* slip = screenOf<SlipScreen>(view))
            slip->TmpDetailSatirAlanDegisti(field);
    }

    bool repeatsSpecialCode() {
        const auto* codes = screenOf<SpecialCodeScreen>(view);
        if (!codes ||
            !TableHasRecord("GLBSPECDEF", "ROOT = :ROOT AND ROOTFIELD = :FIELD AND COMPANYID = :CI AND CODE = :CODE",
                            {codes->TableAdi, codes->AlanAdi, session().CompanyId, rows["CODE"].value()}))
            return false;
        MsgUyar("Bu Kod Tanımlı.(" + rows["CODE"].AsString() + " - " + rows["DESCRIPTION"].AsString() + " eklenmedi.)");
        return true;
    }

    GridView& view;
    DataSet& rows;
    const int menuTag;
    const std::vector<GridColumn*> columns = view.visibleColumns();
    const bool describesByName = !isSwitchOn("YESNO_DEFDESCNONAME");
    QString remark; ///< on the first code of the line that was not found
};

/// The form takes no input meanwhile, and a document's totals are worked out once, at the end.
void pasteIntoForm(GridView& view, int menuTag) {
    Form& form = *view.form();
    DataScreen* screen = screenOf<DataScreen>(view);
    try {
        bool unused = false;
        const Override noTotals(screen ? screen->NoCalculateHeading : unused, true);
        form.Enabled = false;
        const auto enable = qScopeGuard([&form] { form.Enabled = true; });
        RowPaste(view, menuTag).pasteLines(clipboardText().remove('\r').split('\n'));
    } catch (const Abort&) {
        Vazgec(*view.dataSet());
    } catch (const Error& error) {
        Vazgec(*view.dataSet());
        MsgUyar(error.message());
    }
    if (auto* document = screenOf<ItemDocumentScreen>(view))
        document->BaslikHesapla();
}

} // namespace

void PasteRowsFromClipboard(GridView& view, int menuTag) {
    if (!view.canEdit())
        return;
    try {
        collectingWarnings([&] {
            view.HideEdit(false);
            Vazgec(*view.dataSet());
            const Override pasting(session().pastingFromExcel, true);
            pasteIntoForm(view, menuTag);
        });
    } catch (const Error& error) {
        ShowCustomMessageDlg("Veri Yapıştırmada Hata : \r\nHata : " + error.message(), mtError, {mrOk});
    }
}

} // namespace kavrel
