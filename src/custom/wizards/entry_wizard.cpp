// The wizard through which a user enters a new record or line: the fields that he has put on wizard pages, page by
// page.
#include "custom/wizards/entry_wizard.h"

#include "core/documents/receipt_types.h"
#include "core/lookups/definitions.h"
#include "core/screens/dispatcher.h"
#include "core/session/session.h"
#include "forms/base/root_form.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/os/error.h"
#include "platform/ui/layout.h"

namespace kavrel {
namespace {

constexpr int widestEditor = 320; ///< pixels
const QString receiptTypeEditor = "cmbWizardRECEIPTTYPE";

/// The field names of each page, in page order.
std::vector<QStringList> wizardPages(int formCode, const QString& gridName) {
    TupQuery fields("SELECT FIELDNAME, WPAGENO, WPAGEITEMNO FROM FIELDWFORM WHERE TABLENAME = :TABLENAME AND "
                    "USERID = :USERID AND QRYNAME = :QRYNAME AND WPAGENO > 0 ORDER BY WPAGENO, WPAGEITEMNO",
                    QString::number(formCode), session().UserId, gridName);
    std::vector<QStringList> pages;
    int page = -1;
    for (const DataRow row : fields.rows()) {
        if (row["WPAGENO"].AsInteger() != page) {
            page = row["WPAGENO"].AsInteger();
            pages.emplace_back();
        }
        pages.back() << row["FIELDNAME"].AsString();
    }
    return pages;
}

class TfrmglbUserDefineForm final : public TfrmUpForm {
public:
    TfrmglbUserDefineForm(TupDataSource& source, TupDataSource* userFields, std::vector<QStringList> pages,
                          const QString& caption, int formCode)
        : source_(source), userFields_(userFields), pages_(std::move(pages)), caption_(caption), formCode_(formCode) {}

private:
    TupDataSource& source_;
    TupDataSource* userFields_;
    std::vector<QStringList> pages_;
    QString caption_;
    int formCode_;
    TupPageControl& pcWizard = add<TupPageControl>("pcWizard");

    void define() override {
        Caption = caption_;
        WindowSize = {520, 360};
        for (size_t index = 0; index < pages_.size(); ++index) {
            TabSheet& page = pcWizard.addPage(QString("tsPage%1").arg(index + 1), QString::number(index + 1));
            ContainerItem fields = Scroll{};
            for (const QString& name : pages_[index]) {
                if (std::optional<Item> editor = editorFor(name, index + 1 == pages_.size()))
                    fields.add(*editor);
            }
            page.append(fields);
        }
        pcWizard.setHideTabs(true);
        layout({
            pcWizard,
            Buttons{
                Button{"btnGeri", "Geri", [this] { turn(-1); }}.icon("prior"),
                Button{"btnIleri", "İleri", [this] { turn(1); }}.icon("next"),
                Stretch{},
                OkButton{[this] { commit(); }},
                CancelButton{},
            },
        });
        pcWizard.setActivePageIndex(0);
        offerReceiptTypes();
        setButtons();
    }

    std::optional<Item> editorFor(const QString& name, bool lastPage) {
        TupDataSource* source = &source_;
        Field* field = source_.dataSet() ? source_.dataSet()->FindField(name) : nullptr;
        if (userFields_ && userFields_->dataSet() && userFields_->dataSet()->Active()) {
            if (Field* user = userFields_->dataSet()->FindField(name)) {
                field = user;
                source = userFields_;
            }
        }
        if (!field)
            return std::nullopt;
        const QString caption = field->DisplayLabel;
        const int width =
            std::min(widestEditor / 7, std::max(field->DisplayWidth, field->isText() ? field->Size : 0) + 2);
        if (field->DataType == ftBoolean)
            return Check{name, caption}.on(*source);
        if (field->isDate())
            return DateEdit{name, caption}.on(*source);
        if (offersList(*field)) {
            EditItem choice = Choice{name, caption}.on(*source);
            if (lastPage && sameName(name, "RECEIPTTYPE"))
                choice.named(receiptTypeEditor);
            return choice;
        }
        return Edit{name, caption}.on(*source).width(std::max(width, 8));
    }

    /// A list, with or without a picker, by the lookup of the field or by the field that it shows.
    static bool offersList(const Field& field) {
        const QString key = GetKeyFieldName(field).toUpper();
        return readFieldProperties(field).isValueList() || key.startsWith("SPECCODE") || key.startsWith("TITEMNO") ||
               key.startsWith("TLOTNO") || key.startsWith("RECEIPTTYPE");
    }

    /// The document types that the user may choose for the screen's kind.
    void offerReceiptTypes() {
        if (auto* types = find<TupTextEdit>(receiptTypeEditor)) {
            const Value shown = types->EditValue();
            LoadReceiptType(types->Properties, formCode_);
            types->setEditValue(shown);
        }
    }

    void turn(int step) {
        const int next = pcWizard.ActivePageIndex() + step;
        if (next >= 0 && next < pcWizard.PageCount())
            pcWizard.setActivePageIndex(next);
        setButtons();
    }

    void setButtons() {
        const int page = pcWizard.ActivePageIndex();
        get<Control>("btnGeri").Enabled = page > 0;
        get<Control>("btnIleri").Enabled = page + 1 < pcWizard.PageCount();
    }
};

} // namespace

bool HasUserWizardForm(int formCode, const QString& gridName) {
    try {
        TupQuery rows("SELECT COUNT(*) AS N FROM FIELDWFORM WHERE TABLENAME = :T AND USERID = :U AND QRYNAME = :Q",
                      QString::number(formCode), session().UserId, gridName);
        return rows["N"].AsInteger() > 0;
    } catch (const Error&) {
        return false;
    }
}

int ShowUserWizardForm(TupDataSource& source, int formCode, const QString& gridName, const QString& caption,
                       TupDataSource* userFields) {
    std::vector<QStringList> pages = wizardPages(formCode, gridName);
    if (pages.empty())
        return -1;
    const Override noCode(dispatcher().OnExecuteFormTag, 0);
    auto wizard = makeForm<TfrmglbUserDefineForm>(nullptr, source, userFields, std::move(pages), caption, formCode);
    return wizard->ShowModal() == mrOk ? 1 : 2;
}

} // namespace kavrel
