#include "core/documents/document_kinds.h"
#include "core/messages/dialogs.h"
#include "forms/cards/card_form.h"
#include "forms/slips/slip_form.h"
#include "platform/data/formats.h"
#include "platform/ui/edits/edits.h"
#include "platform/ui/grid/grid_column.h"
#include "platform/ui/grid/grid_view.h"
#include "platform/ui/screen.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/trading_test.h"

#include <QClipboard>
#include <QGuiApplication>

namespace kavrel {
namespace {

/// What clerks paste by mistake or on purpose.
const QStringList hostileValues{
    QString(5000, u'x'),
    "O'Brien \"Ltd\"",
    "'; DROP TABLE STOCK; --",
    "%",
    "_",
    "[",
    "a\tb",
    "a\nb",
    "😀😀😀",
    "31.02.2026",
    "1e308",
    "-0",
    "12abc",
};

/// Stands in for the user while the pastes go on: it writes every message down, and closes any window.
class Witness final : public Dialogs {
public:
    Witness() : former(setDialogs(this)) {}
    ~Witness() override { setDialogs(former); }

    QStringList seen;

private:
    TModalResult message(const Message& message) override {
        seen += message.text;
        return std::ranges::count(message.buttons, mrNo) ? mrNo : message.buttons.at(0);
    }
    void runModal(Form& form) override { form.ModalResult = mrCancel; }

    Dialogs* former;
};

/// Whether the user can turn to each page that holds the control.
bool inReach(Control& control) {
    for (Control* inner = &control; inner->parent(); inner = inner->parent()) {
        const auto* page = dynamic_cast<TabSheet*>(inner);
        if (page && !page->TabVisible && !inner->parent()->shows(*inner))
            return false;
    }
    return true;
}

/// The edits of a screen that a user can type into, on the record of `data`.
std::vector<CustomEdit*> editableOn(Form& screen, const DataSet& data) {
    std::vector<CustomEdit*> edits;
    for (CustomEdit* edit : screen.all<CustomEdit>()) {
        const Field* field = edit->field();
        if (field && &field->dataSet() == &data && edit->canModify() && !edit->Properties.ReadOnly &&
            edit->kind() != EditKind::Check && edit->kind() != EditKind::Picture && edit->usable() && inReach(*edit) &&
            screen.contains(edit))
            edits.push_back(edit);
    }
    return edits;
}

QString shortened(const QString& text) { return text.size() > 60 ? text.left(60) + "…" : text; }

class Pastes : public TradingTest {
protected:
    /// Pastes the value into each edit in turn, and leaves it by Tab. Each must then hold the value as pasted,
    /// or the user must have been told why not, once; the saved record must hold what the edits held.
    void pasteEverywhere(CardDriver& screen, const QString& value) {
        DataSet& record = screen.card().qryMaster;
        std::vector<std::pair<QString, QString>> accepted;
        for (CustomEdit* edit : editableOn(screen.form(), record)) {
            if (!record.editing())
                break;
            const Field& field = *edit->field();
            const auto fault = [&](const QString& what) {
                faults << screen.form().ClassName() + '.' + field.FieldName() + " <- " + shortened(value) + ": " + what;
            };
            const qsizetype told = witness.seen.size();
            screen.focus(edit->Name);
            QGuiApplication::clipboard()->setText(value);
            screen.press("Ctrl+A Ctrl+V Tab");
            // A lookup that finds no card says so at once, and shows the card that it had.
            if (witness.seen.size() > told && edit->Properties.PickerButton) {
                if (witness.seen.size() > told + 1)
                    fault("told more than once: " + shortened(witness.seen.mid(told).join(" / ")));
                screen.focus(edit->Name).press("Ctrl+A Del Tab");
                continue;
            }
            if (witness.seen.size() > told) {
                const QString said = witness.seen.mid(told).join(" / ");
                if (!said.contains(field.DisplayLabel))
                    fault("the message does not name the field: " + shortened(said));
                if (witness.seen.size() > told + 1)
                    fault("told more than once: " + shortened(said));
                if (edit->Text() != value)
                    fault("the edit lost the paste, it shows " + shortened(edit->Text()));
                // As the user clears it, and goes on.
                screen.focus(edit->Name).press("Ctrl+A Del Tab");
                continue;
            }
            if (field.isText() || field.DataType == ftMemo) {
                if (edit->kind() == EditKind::Choice || edit->Properties.PickerButton)
                    continue;
                if (field.AsString() != value)
                    fault("changed without a word to " + shortened(field.AsString()));
                accepted.emplace_back(field.FieldName(), value);
            } else if (field.isNumber() && !field.IsNull() && field.AsFloat() != readNumber(value).value_or(-1)) {
                fault("changed without a word to " + field.AsString());
            } else if (field.isDate() && !field.IsNull() && field.AsDateTime() != readDate(value)) {
                fault("changed without a word to " + field.AsString());
            }
        }
        const qsizetype told = witness.seen.size();
        screen.save();
        if (screen.editing()) {
            if (witness.seen.size() == told)
                faults << screen.form().ClassName() + " <- " + shortened(value) + ": not saved, and not told why";
            screen.cancel();
            return;
        }
        for (const auto& [name, text] : accepted) {
            if (record.has(name) && record[name].InUpdate && record[name].FieldKind == fkData &&
                record[name].AsString() != text)
                faults << screen.form().ClassName() + '.' + name + " <- " + shortened(value) + ": stored as " +
                              shortened(record[name].AsString());
        }
    }

    /// Pastes the value into each cell of the invoice's line that the user can type into, and leaves it by Tab,
    /// with the same demands as on the header's edits.
    void pasteIntoTheLine(CardDriver& invoice, const QString& value) {
        GridView& grid = invoice.grid("DBGDetail");
        DataSet& lines = *grid.dataSet();
        std::vector<std::pair<QString, QString>> accepted;
        // A refusal of the whole line, as it is posted, names the cell at fault, which need not be the one left.
        QStringList captions;
        for (const GridColumn* column : grid.visibleColumns())
            if (const Field* field = column->field())
                captions << field->DisplayLabel << column->Caption;
        captions.removeAll(QString());
        for (GridColumn* column : grid.visibleColumns()) {
            Field* field = column->field();
            if (!field || &field->dataSet() != &lines || !column->Editing || !column->Focusing || column->compute ||
                column->Properties.ReadOnly || field->ReadOnly || field->FieldKind == fkCalculated ||
                column->kind() == EditKind::Check || column->kind() == EditKind::Picture)
                continue;
            const QString name = field->FieldName();
            const auto fault = [&](const QString& what) {
                faults << "DBGDetail." + name + " <- " + shortened(value) + ": " + what;
            };
            const QString before = field->AsString();
            const qsizetype told = witness.seen.size();
            invoice.clickCell("DBGDetail", 0, name);
            QGuiApplication::clipboard()->setText(value);
            invoice.press("Ctrl+V");
            invoice.press("Tab");
            if (witness.seen.size() > told) {
                const QString said = witness.seen.mid(told).join(" / ");
                if (!column->Properties.PickerButton &&
                    std::ranges::none_of(captions, [&](const QString& caption) { return said.contains(caption); }))
                    fault("the message does not name the cell: " + shortened(said));
                if (witness.seen.size() > told + 1)
                    fault("told more than once: " + shortened(said));
                // As the user gives the cell up, and goes on.
                invoice.clickCell("DBGDetail", 0, name).press("Esc");
                continue;
            }
            if (field->isText() || field->DataType == ftMemo) {
                if (column->kind() == EditKind::Choice || column->Properties.PickerButton)
                    continue;
                if (field->AsString() != value)
                    fault("changed without a word to " + shortened(field->AsString()));
                accepted.emplace_back(name, value);
            } else if (field->isNumber() && field->AsString() != before &&
                       field->AsFloat() != readNumber(value).value_or(-1)) {
                fault("changed without a word to " + field->AsString());
            } else if (field->isDate() && field->AsString() != before && field->AsDateTime() != readDate(value)) {
                fault("changed without a word to " + field->AsString());
            }
        }
        const qsizetype told = witness.seen.size();
        invoice.save();
        if (invoice.editing()) {
            if (witness.seen.size() == told)
                faults << "DBGDetail <- " + shortened(value) + ": not saved, and not told why";
            invoice.cancel();
            return;
        }
        for (const auto& [name, text] : accepted) {
            const QString stored =
                db().scalar("SELECT " + name +
                            " FROM INVOICEITEM WHERE RECEIPTID = (SELECT MAX(RECEIPTID) FROM INVOICEITEM)")
                    .toString();
            if (stored != text)
                faults << "DBGDetail." + name + " <- " + shortened(value) + ": stored as " + shortened(stored);
        }
    }

    QStringList faults;
    Witness witness;
};

TEST_F(Pastes, IntoEveryFieldOfTheStockCardTheAccountCardAndTheInvoiceAreStoredAsPastedOrRefusedAloud) {
    for (const auto& [form, code] : {std::pair{"frmStokKart", 301}, {"frmCariKart", 401}}) {
        CardDriver card = openCard(form, code);
        for (const QString& value : hostileValues) {
            card.add();
            pasteEverywhere(card, value);
        }
        card.close();
    }
    CardDriver invoice = openDocuments(101);
    for (const QString& value : hostileValues) {
        invoice.add();
        pasteEverywhere(invoice, value);
    }
    EXPECT_THAT(faults, testing::IsEmpty());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM STOCK WHERE STOCKNO = 'KALEM'").toInt(), 1);
}

TEST_F(Pastes, IntoEveryCellOfTheInvoiceLineAreStoredAsPastedOrRefusedAloud) {
    for (const QString& value : hostileValues) {
        CardDriver invoice = draft(kind::SalesInvoice, "120.001", {{.stockNumber = "KALEM"}});
        pasteIntoTheLine(invoice, value);
        invoice.close();
    }
    EXPECT_THAT(faults, testing::IsEmpty());
}

TEST_F(Pastes, ATaxNumberTooLongIsRefusedOnTheAccountCardAndTheInvoiceAlikeAndKeptForCorrecting) {
    const QString pasted = QString("1234567890").repeated(3);
    for (CardDriver screen : {openCard("frmCariKart", 401), openDocuments(101)}) {
        screen.add();
        if (screen.card().MasterTblName != "ACT")
            screen.enter({{"ACTNO", "120.001"}});
        const Field& taxNumber = screen.card().qryMaster["TAXNO"];
        const qsizetype told = witness.seen.size();
        screen.focus("TAXNO");
        QGuiApplication::clipboard()->setText(pasted);
        screen.press("Ctrl+A Ctrl+V Tab");
        ASSERT_EQ(witness.seen.size(), told + 1) << screen.form().ClassName().toStdString();
        EXPECT_EQ(witness.seen.last(),
                  QString("%1 en çok %2 karakter olabilir.").arg(taxNumber.DisplayLabel).arg(taxNumber.Size));
        EXPECT_EQ(screen.text("TAXNO"), pasted);

        // The edit still holds the paste, so the save stops at it, without telling the same a second time.
        screen.save();
        EXPECT_EQ(witness.seen.size(), told + 1) << witness.seen.mid(told).join(" / ").toStdString();
        EXPECT_TRUE(screen.edit("TAXNO").Focused());
        EXPECT_TRUE(screen.editing());
        EXPECT_EQ(screen.text("TAXNO"), pasted) << "Kept for correcting";
        screen.focus("TAXNO").press("Ctrl+A Del Tab");
        screen.cancel();
    }
}

} // namespace
} // namespace kavrel
