#include "forms/base/root_form.h"

namespace kavrel {

/// Copies one of the characters U+0001 to U+00FF to the clipboard.
class TfrmSimgeler final : public TfrmUpForm {
    static constexpr int columnCount = 20;
    static constexpr int lastCode = 0xFF;

    TupMemoryData& tmpSimge = add<TupMemoryData>("tmpSimge");
    TupAdvGrid& grid = add<TupAdvGrid>("grdSimge");
    TupImageComboBox& frequent = add<TupImageComboBox>("cbSikKullanilanlar");

    void define() override {
        Caption = "Simgeler";
        WindowSize = {720, 440};
        ChoiceItems favourites;
        for (const char* character : {"²", "³", "½", "Ø", "±", "°", "µ"})
            favourites.push_back({character, character});
        const auto copyFocused = [this] { copy(grid.view().FocusedColumn()->EditValue().toString()); };
        layout({
            Grid{tmpSimge, fillTable()}.readOnly().fitColumns().onDblClick(copyFocused).as(grid),
            Inline{Choice{frequent, "Sık Kullanılanlar", favourites}.width(8).onChange(
                       [this] { copy(frequent.EditValue().toString()); }),
                   Label{""}.named("lblKisayol"), Stretch{}, OkButton{copyFocused, "Kopyala"}, CancelButton{}},
        });
        GridView& view = grid.view();
        view.ShowHeader = view.Indicator = view.ColumnSorting = false;
        view.OnFocusedColumnChanged += [this] { showShortcut(); };
        view.OnFocusedRecordChanged += [this] { showShortcut(); };
        view.setFocusedColumn(*view.columns().front());
        showShortcut();
    }

    std::vector<Column> fillTable() {
        std::vector<Column> columns;
        for (int column = 1; column <= columnCount; ++column) {
            const QString name = QString("F%1").arg(column);
            tmpSimge.declare(name, ftWideString, 1);
            columns.push_back(
                Column{name}.width(1).with([](GridColumn& it) { it.Properties.Alignment = Qt::AlignCenter; }));
        }
        tmpSimge.Open();
        for (int first = 1; first <= lastCode; first += columnCount) {
            tmpSimge.Append();
            for (int code = first; code < first + columnCount && code <= lastCode; ++code)
                *tmpSimge.Fields()[code - first] = QString(QChar(code));
            tmpSimge.Post();
        }
        tmpSimge.First();
        return columns;
    }

    void showShortcut() {
        const int code = tmpSimge.currentRow() * columnCount + grid.view().FocusedColumn()->Index() + 1;
        get<Control>("lblKisayol").Caption = QString("Kısayolu : Alt + %1").arg(code, 4, 10, QChar('0'));
    }

    void copy(const QString& character) {
        setClipboardText(character);
        ModalResult = mrOk;
    }
};

const RegisterForm<TfrmSimgeler> characterMap{"TfrmSimgeler"};

} // namespace kavrel
