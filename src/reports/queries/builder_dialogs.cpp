// The two small windows of the query builder: a function's parameter value, and the builder's options.
#include "core/session/session.h"
#include "forms/base/root_form.h"
#include "platform/ui/screen.h"
#include "reports/queries/query_wizard.h"

#include <QLocale>
#include <QPainter>

namespace kavrel {

namespace {

/// The value of one input of a function in the diagram: unassigned, NULL, or a value of its type.
class TfmInputParam final : public TfrmUpForm {
public:
    explicit TfmInputParam(visualquery::Parameter& parameter) : parameter_(parameter) {}

private:
    TupDBCheckBox& cbUnassigned = add<TupDBCheckBox>("cbUnassigned");
    TupDBRadioGroup& rgValue = add<TupDBRadioGroup>("rgValue");
    TupTextEdit& edtValue = add<TupTextEdit>("edtValue");
    visualquery::Parameter& parameter_;

    void define() override {
        Caption = "Input procedure parameter";
        WindowSize = {380, 200};
        layout({
            Fields{Label{parameter_.name + "  " + parameter_.type}.style(TextStyle::Heading),
                   Check{cbUnassigned, "Unassigned"}.onChange([this] { enableEdits(); }),
                   Radio{rgValue, "", {{0, "Null"}, {1, "Value"}}}.onChange([this] { enableEdits(); }),
                   Edit{edtValue, "Value"}},
            Buttons{OkButton{[this] { take(); }, "OK"}, CancelButton{"Cancel"}},
        });
        cbUnassigned.setChecked(!parameter_.value);
        rgValue.setEditValue(parameter_.value && !parameter_.value->isNull() ? 1 : 0);
        if (parameter_.value && !parameter_.value->isNull())
            edtValue.setEditValue(shown(*parameter_.value));
        enableEdits();
    }

    /// A value as the user types it: dates day first, fractions with a comma.
    QString shown(const QVariant& value) const {
        const QString type = parameter_.type.section('(', 0, 0).trimmed().toUpper();
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString("dd.MM.yyyy");
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().toString("dd.MM.yyyy hh:mm:ss");
        if (value.typeId() == QMetaType::Double)
            return QLocale(QLocale::Turkish, QLocale::Turkey).toString(value.toDouble(), 'g', 15);
        // A date of the query's text, such as '20261231'.
        if (type.startsWith("DATE") && QDate::fromString(value.toString(), "yyyyMMdd").isValid())
            return QDate::fromString(value.toString(), "yyyyMMdd").toString("dd.MM.yyyy");
        return value.toString();
    }

    void enableEdits() {
        rgValue.Enabled = !cbUnassigned.Checked();
        edtValue.Enabled = !cbUnassigned.Checked() && rgValue.EditValue().toInt() == 1;
    }

    void take() {
        if (cbUnassigned.Checked()) {
            parameter_.value.reset();
            return;
        }
        if (rgValue.EditValue().toInt() == 0) {
            parameter_.value = QVariant();
            return;
        }
        parameter_.value = converted(edtValue.Text().trimmed());
    }

    /// The text as a value of the parameter's type; a text that is none leaves the parameter unassigned.
    std::optional<QVariant> converted(const QString& text) const {
        const QString type = parameter_.type.section('(', 0, 0).trimmed().toUpper();
        const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
        bool ok = true;
        if (QStringList{"TINYINT", "SMALLINT", "INT", "BIGINT"}.contains(type)) {
            const qlonglong number = text.toLongLong(&ok);
            return ok ? std::optional<QVariant>(number) : std::nullopt;
        }
        if (QStringList{"FLOAT", "REAL", "MONEY", "SMALLMONEY", "DECIMAL", "NUMERIC"}.contains(type)) {
            const double number = turkish.toDouble(text, &ok);
            return ok ? std::optional<QVariant>(number) : std::nullopt;
        }
        if (type == "DATE") {
            const QDate date = QDate::fromString(text, "dd.MM.yyyy");
            return date.isValid() ? std::optional<QVariant>(date) : std::nullopt;
        }
        if (type == "DATETIME" || type == "SMALLDATETIME" || type == "DATETIME2") {
            QDateTime moment = QDateTime::fromString(text, "dd.MM.yyyy hh:mm:ss");
            if (!moment.isValid())
                moment = QDateTime(QDate::fromString(text, "dd.MM.yyyy"), QTime(0, 0));
            return moment.isValid() ? std::optional<QVariant>(moment) : std::nullopt;
        }
        if (type == "TIME") {
            const QTime time = QTime::fromString(text, "hh:mm:ss");
            return time.isValid() ? std::optional<QVariant>(time) : std::nullopt;
        }
        if (type == "BIT")
            return parameter_.value;
        return QVariant(text);
    }
};

const char* const ColourCaptions[BuilderOptions::ColourCount] = {
    "Aktif şart satırı", "Tablo görünür alanı", "Aktif tablo etiketi", "Pasif tablo etiketi", "Koşul yazısı",
    "Şart satır yazısı", "Alan yazısı",         "Seçili alan yazısı",  "Çalışma alanı"};

ChoiceItems caseItems() { return {{0, "Olduğu gibi"}, {1, "Büyük Harf"}, {2, "Küçük Harf"}, {3, "İlk Harf Büyük"}}; }

/// A box filled with one colour of the palette, with a frame; a click opens the colour dialog.
class ColourBox final : public Control {
public:
    QColor colour;

protected:
    QWidget* createWidget() override {
        struct Swatch final : QWidget {
            explicit Swatch(ColourBox& box) : box(box) { setFixedSize(44, 20); }
            void paintEvent(QPaintEvent*) override {
                QPainter painter(this);
                painter.fillRect(rect().adjusted(1, 1, -1, -1), box.colour);
                painter.setPen(QColor("#5b6675"));
                painter.drawRect(rect().adjusted(0, 0, -1, -1));
            }
            void mousePressEvent(QMouseEvent*) override {
                guarded([this] { box.choose(); });
            }
            ColourBox& box;
        };
        return new Swatch(*this);
    }

public:
    void choose() {
        if (const auto chosen = dialogs().chooseColor(colour)) {
            colour = *chosen;
            if (QWidget* widget = existingWidget())
                widget->update();
        }
    }
};

class TfmQBOptions final : public TfrmUpForm {
public:
    explicit TfmQBOptions(BuilderOptions& options) : options_(options) {}

private:
    static constexpr std::pair<const char*, const char*> Flags[] = {
        {"cbConditionRow", "Seçim koşul satırı"},
        {"cbDragFieldName", "Alan adını sürükle"},
        {"cbHideInactive", "Aktif olmadığında seçimi gizle"},
        {"cbShowFieldType", "Tip alanında alan tipini göster"}};
    static constexpr std::pair<const char*, const char*> Tabs[] = {{"cbCriteria", "Kriterler"},
                                                                   {"cbSelection", "Seçim"},
                                                                   {"cbGroupCriteria", "Gurup Kriterleri"},
                                                                   {"cbSorting", "Sıralama"}};
    BuilderOptions& options_;

    void define() override {
        Caption = "Sorgu Sihirbazı Seçenekleri";
        WindowSize = {720, 470};
        Rows general, tabs, palette;
        for (const auto& [name, caption] : Flags)
            general.add(Check{add<TupDBCheckBox>(name), caption});
        general.add(Check{add<TupDBCheckBox>("cbCaseSensitive"), "Tanımlamalarda büyük küçük duyarlı"});
        for (const auto& [name, caption] : Tabs)
            tabs.add(Check{add<TupDBCheckBox>(name), caption});
        for (int colour = 0; colour < BuilderOptions::ColourCount; ++colour) {
            auto& box = add<ColourBox>(QString("clr%1").arg(colour));
            box.colour = options_.palette[colour];
            palette.add(Inline{Label{ColourCaptions[colour]}.width(20), Item(box)});
        }
        layout({
            Columns{Rows{Group{" Genel seçenekler ", general}, Group{" Görünen Tablar ", tabs}},
                    Group{" Renk Paleti ", palette},
                    Rows{Group{" Biçim ",
                               Choice{add<TupImageComboBox>("cbButtonStyle"),
                                      "Koşul düğmesi biçimi",
                                      {{0, "3D"}, {1, "Düz"}, {2, "İçeri"}}},
                               Choice{add<TupImageComboBox>("cbFrameStyle"),
                                      "Nesne / Öğe çerçeve biçimi",
                                      {{0, "Çıkıntı"}, {1, "Oyma"}, {2, "Çıkık"}, {3, "Batık"}}},
                               Check{add<TupDBCheckBox>("cbFlatObjects"), "Düz nesneler"},
                               Check{add<TupDBCheckBox>("cbFlatButtons"), "Düz nesnelerin düğmeleri"}},
                         Group{" Script Formatı ",
                               Choice{add<TupImageComboBox>("cbKeywordCase"), "Özel kelimelerin formatı", caseItems()},
                               Choice{add<TupImageComboBox>("cbFunctionCase"), "Fonksiyonların format", caseItems()},
                               Check{add<TupDBCheckBox>("cbBracketAll"), "Tüm koşulları parantez içine al"}}}},
            Buttons{OkButton{[this] { write(); }, "&Tamam"}, CancelButton{"&Vazgeç"}},
        });
        read();
    }

    void read() {
        const int flags[] = {BuilderOptions::ConditionRow, BuilderOptions::DragFieldName, BuilderOptions::HideInactive,
                             BuilderOptions::ShowFieldType};
        for (int i = 0; i < 4; ++i) {
            get<TupDBCheckBox>(Flags[i].first).setChecked(options_.flags & flags[i]);
            get<TupDBCheckBox>(Tabs[i].first).setChecked(options_.visibleTabs & (1 << i));
        }
        get<TupDBCheckBox>("cbCaseSensitive").setChecked(options_.caseSensitive);
        get<TupImageComboBox>("cbButtonStyle").setEditValue(options_.conditionButtonStyle);
        get<TupImageComboBox>("cbFrameStyle").setEditValue(options_.frameStyle);
        get<TupDBCheckBox>("cbFlatObjects").setChecked(options_.flatObjects);
        get<TupDBCheckBox>("cbFlatButtons").setChecked(options_.flatButtons);
        get<TupImageComboBox>("cbKeywordCase").setEditValue(int(options_.script.keywords));
        get<TupImageComboBox>("cbFunctionCase").setEditValue(int(options_.script.functions));
        get<TupDBCheckBox>("cbBracketAll").setChecked(options_.script.bracketAll);
    }

    void write() {
        const int flags[] = {BuilderOptions::ConditionRow, BuilderOptions::DragFieldName, BuilderOptions::HideInactive,
                             BuilderOptions::ShowFieldType};
        for (int i = 0; i < 4; ++i) {
            const bool flag = get<TupDBCheckBox>(Flags[i].first).Checked();
            options_.flags = flag ? options_.flags | flags[i] : options_.flags & ~flags[i];
            const bool tab = get<TupDBCheckBox>(Tabs[i].first).Checked();
            options_.visibleTabs = tab ? options_.visibleTabs | (1 << i) : options_.visibleTabs & ~(1 << i);
        }
        options_.caseSensitive = get<TupDBCheckBox>("cbCaseSensitive").Checked();
        for (int colour = 0; colour < BuilderOptions::ColourCount; ++colour)
            options_.palette[colour] = get<ColourBox>(QString("clr%1").arg(colour)).colour;
        options_.conditionButtonStyle = get<TupImageComboBox>("cbButtonStyle").EditValue().toInt();
        options_.frameStyle = get<TupImageComboBox>("cbFrameStyle").EditValue().toInt();
        options_.flatObjects = get<TupDBCheckBox>("cbFlatObjects").Checked();
        options_.flatButtons = get<TupDBCheckBox>("cbFlatButtons").Checked();
        options_.script.keywords = visualquery::WordCase(get<TupImageComboBox>("cbKeywordCase").EditValue().toInt());
        options_.script.functions = visualquery::WordCase(get<TupImageComboBox>("cbFunctionCase").EditValue().toInt());
        options_.script.bracketAll = get<TupDBCheckBox>("cbBracketAll").Checked();
    }
};

} // namespace

bool askParameter(visualquery::Parameter& parameter) {
    auto dialog = makeForm<TfmInputParam>(nullptr, parameter);
    return dialog->ShowModal() == mrOk;
}

bool askBuilderOptions(BuilderOptions& options) {
    auto dialog = makeForm<TfmQBOptions>(nullptr, options);
    return dialog->ShowModal() == mrOk;
}

} // namespace kavrel
