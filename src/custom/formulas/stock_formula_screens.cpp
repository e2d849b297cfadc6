// The stock formulas: their definitions, and the window in which a line's quantity is worked out of typed values.
#include "core/messages/dialogs.h"
#include "core/messages/translation.h"
#include "core/screens/abort.h"
#include "core/screens/dispatcher.h"
#include "core/session/session.h"
#include "custom/formulas/stock_formula.h"
#include "forms/base/form_ports.h"
#include "forms/base/root_form.h"
#include "forms/slips/slip_form.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "platform/os/error.h"

namespace kavrel {
namespace {

using stockformula::Input;

const ChoiceItems valueTypes{{"VARCHAR", "Metin"},
                             {"FLOAT", "Sayı"},
                             {"BIT", "Evet/Hayır"},
                             {"SMALLDATETIME", "Tarih"},
                             {"INTEGER", "Tam Sayı"}};

/// The formulas of the company: a name, two expressions, and the values that they ask for.
class TfrmStokFormula final : public TfrmupFisForm {
    void define() override {
        Caption = "Stok Formül Tanımları";
        master({.table = "VE_GLBFORMULA", .key = "FORMULAID", .lines = "VE_GLBFORMULAITEM"});
        list({{"FORMULAID", "Formül No"}, Column{"DESCRIPTION", "Açıklama"}.width(30), Column{"FORMULA", "Formul"}});
        group("Formül", Edit{"DESCRIPTION", "Açıklama"}.required().width(40), Edit{"FORMULA", "Formul"}.width(60),
              Edit{"FORMULA2", "Formul 2"}.width(60));
        lines({Column{"ITEMNO", "Sıra No"}.readOnly().width(8), Column{"DESCRIPTION", "Değişken Adı"}.width(30),
               Column{"VALUETYPE", "Değer Tipi"}.choice(valueTypes).width(14)});
        tmpDetail.OnNewRecord += [](DataSet& line) { line["VALUETYPE"] = "FLOAT"; };
        // An input without a name is not one; its line goes unsaid.
        tmpDetail.BeforePost += [this] {
            if (tmpDetail["DESCRIPTION"].AsString().trimmed().isEmpty())
                throw Abort();
        };
    }
};

const RegisterForm<TfrmStokFormula> definitions{"TfrmStokFormula"};

QString numberText(double number) { return QString::number(number, 'g', 15).replace('.', ','); }
double numberOf(const QString& text) { return QString(text).remove('.').replace(',', '.').toDouble(); }

/// Asks for the values of a formula's inputs and works its two results out.
class TfrmStokFormulaRun final : public TfrmUpForm {
public:
    explicit TfrmStokFormulaRun(int formulaId) : formulaId_(formulaId) {}

    TupMemoryData& tmpFormul = add<TupMemoryData>("tmpFormul").with({{"FORMULAID", ftInteger, 0, "Formül"}});
    TupMemoryData& tmpInputs = add<TupMemoryData>("tmpInputs");
    TupTextEdit& edtSonuc = add<TupTextEdit>("edtSonuc");
    TupTextEdit& edtSonuc2 = add<TupTextEdit>("edtSonuc2");

    int chosenFormula() const { return formulaId_; }
    std::vector<Input> inputs() const {
        std::vector<Input> values = inputs_;
        for (size_t index = 0; index < values.size(); ++index)
            values[index].value = tmpInputs.Fields()[index]->value();
        return values;
    }
    /// The inputs as they were typed, for keeping in the line: a number without the grid's zeros and grouping.
    std::vector<Input> shownInputs() const {
        std::vector<Input> values = inputs_;
        for (size_t index = 0; index < values.size(); ++index) {
            const Field& field = *tmpInputs.Fields()[index];
            if (field.IsNull())
                values[index].value = Value();
            else if (values[index].isNumber())
                values[index].value =
                    QString::number(field.AsFloat(), 'f', QLocale::FloatingPointShortest).replace(u'.', u',');
            else
                values[index].value = field.DisplayText();
        }
        return values;
    }
    void FormulDegerAta(const QString& stored) {
        std::vector<Input> values = inputs_;
        stockformula::takeStoredValues(values, stored);
        tmpInputs.Edit();
        for (size_t index = 0; index < values.size(); ++index) {
            Field& field = *tmpInputs.Fields()[index];
            if (!values[index].value.isNull())
                field = field.parse(values[index].value.toString());
        }
    }

private:
    int formulaId_ = 0;
    int builtFormula_ = 0;
    QString formula_, formula2_;
    std::vector<Input> inputs_;
    TupDataSource& dsInputs = add<TupDataSource>("dsInputs", tmpInputs);
    TupScrollBox& scFormula = add<TupScrollBox>("scFormula");
    TupCheckBox& chkTopla = add<TupCheckBox>("chkTopla");

    void define() override {
        Caption = "Stok Formül Değer Girişi";
        WindowSize = {520, 440};
        ChoiceItems formulas;
        TupQuery all("SELECT FORMULAID, DESCRIPTION FROM GLBFORMULA WHERE COMPANYID = :C ORDER BY DESCRIPTION",
                     session().CompanyId);
        for (const DataRow row : all.rows())
            formulas.push_back({row["FORMULAID"].value(), row["DESCRIPTION"].AsString()});
        tmpFormul.Open();
        tmpFormul.Append();
        tmpFormul["FORMULAID"] = formulaId_;
        layout({
            Fields{Choice{"FORMULAID", "Formül", formulas}.on(tmpFormul).onChange([this] {
                formulaId_ = tmpFormul["FORMULAID"].AsInteger();
                FomulGirisHazirla();
            })},
            scFormula,
            Fields{Edit{edtSonuc, "Sonuç"}, Edit{edtSonuc2, "Sonuç 2"},
                   Check{chkTopla, "Sonuçları Topla"}.hint("Her Hesaplamada Önceki Sonuca Ekleme Yapar(Sonuç 25 ise "
                                                           "yeni Sonuç 50 ise Toplam 75 Olur)")},
            Buttons{Button{"btnHesapla", "Hesapla (F7)", [this] { Hesapla(); }}.icon("calculator").shortcut("F7"),
                    Stretch{}, OkButton{[this] { accept(); }}, CancelButton{}},
        });
        FomulGirisHazirla();
    }

    /// The inputs of the chosen formula, each with its edit; the same formula keeps what was typed.
    void FomulGirisHazirla() {
        if (formulaId_ == builtFormula_)
            return;
        builtFormula_ = formulaId_;
        const std::vector<Control*> former = scFormula.controls();
        for (Control* control : former) {
            scFormula.take(*control);
            destroy(*control);
        }
        tmpInputs.Close();
        tmpInputs.clearFields();
        inputs_.clear();
        TupQuery header("SELECT * FROM GLBFORMULA WHERE COMPANYID = :QCID AND FORMULAID = :QFID", session().CompanyId,
                        formulaId_);
        formula_ = header["FORMULA"].AsString();
        formula2_ = header["FORMULA2"].AsString();
        TupQuery items("SELECT * FROM GLBFORMULAITEM WHERE COMPANYID = :COMPANYID AND FORMULAID = :FORMULAID ORDER BY "
                       "ITEMNO",
                       session().CompanyId, formulaId_);
        for (const DataRow row : items.rows()) {
            const Input& input = inputs_.emplace_back(
                Input{.label = row["DESCRIPTION"].AsString(), .valueType = row["VALUETYPE"].AsString().toUpper()});
            Field& field = declareInput(QString("Field%1").arg(row["ITEMNO"].AsInteger()), input);
            field.DisplayLabel = session().LangId == 1 ? input.label : TranslateText(input.label, ClassName());
        }
        tmpInputs.Open();
        tmpInputs.Append();
        for (Field* field : tmpInputs.Fields())
            scFormula.append(Edit{field->FieldName(), field->DisplayLabel}.on(dsInputs).width(16));
    }

    Field& declareInput(const QString& name, const Input& input) {
        const QString type = input.valueType;
        if (type == "FLOAT") {
            Field& field = tmpInputs.declare(name, ftFloat);
            field.DisplayFormat = "###,##0.00#####";
            return field;
        }
        if (type == "BIT")
            return tmpInputs.declare(name, ftBoolean);
        if (type == "SMALLDATETIME")
            return tmpInputs.declare(name, ftDateTime);
        if (type == "INTEGER")
            return tmpInputs.declare(name, ftInteger);
        return tmpInputs.declare(name, ftWideString, 50);
    }

    void Hesapla() {
        tmpInputs.UpdateRecord();
        const QString former = edtSonuc.Text(), former2 = edtSonuc2.Text();
        stockformula::Results results;
        try {
            results = stockformula::calculate(formula_, formula2_, inputs());
        } catch (const Error& error) {
            MsgUyar(error.message());
            return;
        }
        const bool numeric = !inputs_.empty() && inputs_.front().isNumber();
        const auto shown = [&](const Value& result, const QString& before) {
            if (result.isNull() || result.toString().isEmpty())
                return QString("0");
            if (!numeric)
                return result.toString();
            const double sum = result.toDouble() + (chkTopla.Checked() ? numberOf(before.isEmpty() ? "0" : before) : 0);
            return numberText(sum);
        };
        edtSonuc.setEditValue(shown(results.first, former));
        edtSonuc2.setEditValue(shown(results.second, former2));
    }

    void accept() {
        if (edtSonuc.Text().isEmpty() || edtSonuc2.Text().isEmpty())
            MessageAbort("Lütfen Hesapla'yı tıklanyınız!");
    }
};

class FormulaEntry final : public StockFormulaEntry {
    std::optional<Result> ask(int formulaId, const QString& stored) override {
        const Override noCode(dispatcher().OnExecuteFormTag, 0);
        auto window = makeForm<TfrmStokFormulaRun>(nullptr, formulaId);
        if (!stored.isEmpty()) {
            try {
                window->FormulDegerAta(stored);
            } catch (const Error&) {
                // What was kept no longer fits the formula: the user types it again.
            }
        }
        if (window->ShowModal() != mrOk)
            return std::nullopt;
        Result result{.formulaId = window->chosenFormula(),
                      .quantity = numberOf(window->edtSonuc.Text()),
                      .quantity2 = numberOf(window->edtSonuc2.Text()),
                      .storedValues = stockformula::storedValues(window->shownInputs())};
        for (const Input& input : window->shownInputs())
            result.entered << input.value.toString();
        return result;
    }
};

[[maybe_unused]] const auto& entry = stockFormulaEntry.connect<FormulaEntry>();

} // namespace
} // namespace kavrel
