// The list from which a waiter ticks the options of a line.
#include "restaurant/screens/option_chooser.h"

#include "platform/ui/controls/buttons.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/forms/forms.h"
#include "platform/ui/layout.h"

#include <QLocale>

namespace kavrel::restaurant {
namespace {

class TfrmUrunOzellik final : public Form {
public:
    ListBox& lstSecim = add<ListBox>("lstSecim");
    std::vector<LineOption> options;

    QString title = "Özellikler";

    std::vector<Grade> grades; ///< counted with "−" and "+" in place of ticks
    bool counting = false;

    TfrmUrunOzellik() = default;
    explicit TfrmUrunOzellik(QString title) : title(std::move(title)) {}
    explicit TfrmUrunOzellik(std::vector<Grade> counted) : grades(std::move(counted)), counting(true) {}

    void showGrades() {
        const int current = std::max(lstSecim.ItemIndex(), 0);
        lstSecim.Clear();
        for (size_t n = 0; n < grades.size(); ++n)
            lstSecim.Add(QString("%1 x  %2   %3 TL")
                             .arg(grades[n].count)
                             .arg(grades[n].name, QLocale(QLocale::Turkish).toString(grades[n].price, 'f', 2)),
                         int(n));
        lstSecim.ItemIndex = grades.empty() ? -1 : std::min(current, int(grades.size()) - 1);
    }

    void fill(const std::vector<LineOption>& all) {
        options = all;
        for (size_t n = 0; n < all.size(); ++n) {
            QString text = all[n].text;
            if (all[n].price != 0)
                text += "   " + QLocale(QLocale::Turkish).toString(all[n].price, 'f', 2) + " TL";
            lstSecim.Add(text, int(n));
        }
    }

private:
    void define() override {
        Caption = "Seçim";
        WindowSize = {520, 560};
        lstSecim.CheckBoxes = !counting;
        lstSecim.FontSize = 14;
        // A double touch takes the entry, as "SEÇ" does.
        lstSecim.OnDblClick += [this](Control&) {
            if (lstSecim.ItemIndex() >= 0)
                ModalResult = mrOk;
        };
        const auto step = [this](int by) {
            const int index = lstSecim.ItemIndex();
            if (index < 0)
                return;
            grades[size_t(index)].count = std::max(grades[size_t(index)].count + by, 0);
            showGrades();
        };
        layout({Group{title, Item{lstSecim}},
                Inline{Button{"btnEksi", "−", [step] { step(-1); }}, Button{"btnArti", "+", [step] { step(+1); }},
                       Stretch{}}
                    .with([this](Container& counts) { counts.Visible = counting; }),
                Buttons{OkButton{{}, "SEÇ"}, CancelButton{"ÇIKIŞ"}}});
        if (counting)
            showGrades();
        for (const char* name : {"btnOk", "btnCancel", "btnEksi", "btnArti"}) {
            get<TupFlatButton>(name).Height = 3;
            get<TupFlatButton>(name).Width = 14;
        }
    }
};

} // namespace

std::optional<std::vector<LineOption>> chooseOptions(const std::vector<LineOption>& options) {
    auto chooser = makeForm<TfrmUrunOzellik>();
    chooser->fill(options);
    if (chooser->ShowModal() != mrOk)
        return std::nullopt;
    std::vector<LineOption> chosen;
    for (const ListBox::Entry& entry : chooser->lstSecim.Items())
        if (entry.checked)
            chosen.push_back(chooser->options[size_t(entry.value.toInt())]);
    return chosen;
}

std::optional<std::vector<Grade>> chooseGrades(std::vector<Grade> grades) {
    auto chooser = makeForm<TfrmUrunOzellik>(nullptr, std::move(grades));
    if (chooser->ShowModal() != mrOk)
        return std::nullopt;
    return chooser->grades;
}

std::optional<QString> chooseText(const QString& title, const QStringList& texts) {
    auto chooser = makeForm<TfrmUrunOzellik>(nullptr, title);
    chooser->lstSecim.CheckBoxes = false;
    for (const QString& text : texts)
        chooser->lstSecim.Add(text.isEmpty() ? QString(" ") : text, text);
    if (chooser->ShowModal() != mrOk || chooser->lstSecim.ItemIndex() < 0)
        return std::nullopt;
    return chooser->lstSecim.Items()[size_t(chooser->lstSecim.ItemIndex())].value.toString();
}

std::optional<int> chooseId(const QString& title, const std::vector<std::pair<QString, int>>& entries) {
    auto chooser = makeForm<TfrmUrunOzellik>(nullptr, title);
    chooser->lstSecim.CheckBoxes = false;
    for (const auto& [name, id] : entries)
        chooser->lstSecim.Add(name, id);
    if (chooser->ShowModal() != mrOk || chooser->lstSecim.ItemIndex() < 0)
        return std::nullopt;
    return chooser->lstSecim.Items()[size_t(chooser->lstSecim.ItemIndex())].value.toInt();
}

} // namespace kavrel::restaurant
