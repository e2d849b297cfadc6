// The workstation's default printer and its label printer.
#include "core/log/log.h"
#include "core/messages/dialogs.h"
#include "core/settings/settings.h"
#include "forms/base/root_form.h"
#include "platform/data/memory_data.h"
#include "platform/os/programs.h"

#include <QPrinterInfo>

namespace kavrel {
namespace {

class TfrmGnlYaziciAyar final : public TfrmUpForm {
    TupMemoryData& tmpYazicilar = add<TupMemoryData>("tmpYazicilar").with({{"PRINTERNAME", ftWideString, 200}});

    void define() override {
        Caption = "Genel Yazıcı Ayarları";
        WindowSize = {520, 420};
        tmpYazicilar.Open();
        for (const QString& name : QPrinterInfo::availablePrinterNames())
            tmpYazicilar.append({{"PRINTERNAME", name}});
        layout({
            Label{"Varsayılan Yazıcı Seçimi"}.style(TextStyle::Heading),
            Grid{tmpYazicilar, {Column{"PRINTERNAME", "Yazıcı"}.width(40)}}
                .readOnly()
                .fitColumns()
                .onDblClick([this] { makeDefault(); })
                .named("grdYazicilar"),
            Buttons{
                Button{"btnVarsayilan", "Seçili Yazıcıyı Varsayılan Yap", [this] { makeDefault(); }}.tag(100006).icon(
                    "print"),
                Button{"btnEtiket", "Seçili Yazıcıyı Etiket Yazıcısı Yap", [this] { makeLabelPrinter(); }}
                    .tag(100006)
                    .icon("barcode"),
                Stretch{}, CancelButton{"Kapat"}},
        });
        tmpYazicilar.Locate("PRINTERNAME", QPrinterInfo::defaultPrinterName());
    }

    /// The printer that a button acts on; without one it does nothing.
    QString chosen() const { return tmpYazicilar.IsEmpty() ? QString() : tmpYazicilar["PRINTERNAME"].AsString(); }

    void makeDefault() {
        const QString printer = chosen();
        if (printer.isEmpty())
            return;
        // The desktop's print system learns it too, where it has the tool for that.
        if (printer != QPrinterInfo::defaultPrinterName() && !findProgram("lpoptions").isEmpty())
            runProgram({"lpoptions", {"-d", printer}});
        IniWriteString("Printers", "Default", printer);
        ModalResult = mrOk;
    }

    void makeLabelPrinter() {
        const QString printer = chosen();
        if (printer.isEmpty())
            return;
        IniWriteString("Printers", "BarkodDefault", printer);
        const QString said = "Etiket Yazıcısı '" + printer + "' olarak ayarlandı";
        WriteLog(said);
        MsgUyar(said);
    }
};

const RegisterForm<TfrmGnlYaziciAyar> registration{"TfrmGnlYaziciAyar"};

} // namespace
} // namespace kavrel
