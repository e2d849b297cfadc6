// The window of the old and new lira calculator.
#include "editions/calculator/lira_calculator.h"
#include "platform/data/memory_data.h"
#include "platform/ui/controls/buttons.h"
#include "platform/ui/forms/forms.h"
#include "platform/ui/layout.h"

namespace kavrel::editions {
namespace {

const char* const amountFields[] = {"TLTutar",    "YTLTutar",    "TLVerilen", "YTLVerilen",
                                    "TLParaUstu", "YTLParaUstu", "TLKalan",   "YTLKalan"};

class TfrmTlYtlCalc final : public Form {
    TupMemoryData& Cevrim = add<TupMemoryData>("TCevrim").with({{"TLTutar", ftFloat, 0, "TL Toplam Tutar"},
                                                                {"YTLTutar", ftFloat, 0, "YTL. Toplam Tutar"},
                                                                {"TLVerilen", ftFloat, 0, "TL Verilen"},
                                                                {"YTLVerilen", ftFloat, 0, "YTL Verilen"},
                                                                {"TLParaUstu", ftFloat, 0, "TL Para Üstü"},
                                                                {"YTLParaUstu", ftFloat, 0, "YTL Para Üstü"},
                                                                {"TLKalan", ftFloat, 0, "TL Kalan"},
                                                                {"YTLKalan", ftFloat, 0, "YTL Kalan"}});
    bool CanChange = true;

    void define() override {
        Caption = " TL-YTL Hesap Makinası";
        WindowSize = {560, 420};
        const QString oldLira = "###,##0", newLira = "###,##0.00";
        layout({
            Columns{Rows{Number{"TLTutar", "TL Toplam Tutar"}.format(oldLira),
                         Number{"TLVerilen", "TL Verilen"}.format(oldLira),
                         Number{"TLParaUstu", "TL Para Üstü"}.format(oldLira).readOnly(),
                         Number{"TLKalan", "TL Kalan"}.format(oldLira).readOnly()},
                    Rows{Number{"YTLTutar", "YTL. Toplam Tutar"}.format(newLira),
                         Number{"YTLVerilen", "YTL Verilen"}.format(newLira),
                         Number{"YTLParaUstu", "YTL Para Üstü"}.format(newLira).readOnly(),
                         Number{"YTLKalan", "YTL Kalan"}.format(newLira).readOnly()}}
                .on(Cevrim),
            Stretch{},
            Buttons{Button{"btnSifirla", "&Sıfırla", [this] { reset(); }}, CancelButton{"Kapat"}},
        });
        reset();
        Cevrim.OnFieldChange += [this](Field& field) { amountChanged(field.FieldName()); };
    }

    /// Every amount back to 0.
    void reset() {
        CanChange = false;
        Cevrim.Close();
        Cevrim.Open();
        Cevrim.Append();
        for (const char* name : amountFields)
            Cevrim[name] = 0.0;
        Cevrim.Post();
        CanChange = true;
    }

    void amountChanged(const QString& name) {
        if (!CanChange || name.endsWith("Kalan"))
            return;
        CanChange = false;
        TCevrim amounts;
        double* values[] = {&amounts.TLTutar,    &amounts.YTLTutar,    &amounts.TLVerilen, &amounts.YTLVerilen,
                            &amounts.TLParaUstu, &amounts.YTLParaUstu, &amounts.TLKalan,   &amounts.YTLKalan};
        for (size_t n = 0; n < std::size(amountFields); ++n)
            *values[n] = Cevrim[amountFields[n]].AsFloat();
        recalculate(amounts, name == "TLTutar"    ? Changed::TLTutar
                             : name == "YTLTutar" ? Changed::YTLTutar
                                                  : Changed::Other);
        for (size_t n = 0; n < std::size(amountFields); ++n)
            if (Cevrim[amountFields[n]].AsFloat() != *values[n])
                Cevrim[amountFields[n]] = *values[n];
        CanChange = true;
    }
};

const RegisterForm<TfrmTlYtlCalc> calculator{"TfrmTlYtlCalc"};

} // namespace
} // namespace kavrel::editions
