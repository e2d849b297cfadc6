// The small window in which barcodes are scanned into a document's lines, with the weight of a scale beside them.
#include "core/devices/scale_reader.h"
#include "core/messages/dialogs.h"
#include "core/numbers/numbers.h"
#include "core/screens/screen_roles.h"
#include "core/settings/settings.h"
#include "documents/barcodes/barcode_lines.h"
#include "documents/items/item_ports.h"
#include "forms/base/root_form.h"
#include "forms/slips/slip_form.h"
#include "platform/data/formats.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

constexpr auto mergeSetting = "BarkodGirisStokBirlestir";

class TfrmBarkodGiris;
Watched<TfrmBarkodGiris> openWindow; ///< the one opened last

class TfrmBarkodGiris final : public TfrmUpForm {
public:
    DataSet* GelenData = nullptr;
    int Ondalik = 2, Bas = 4, Bit = 6;
    QString GelenBilgi;

    void scanned() {
        if (cbManuel.Checked())
            cxKg.setEditValue("");
        DataSet& lines = *GelenData;
        if (lines.has("DEPOTID")) {
            if (const DataSet* header = masterRecordOf(lines); header && header->has("DEPOTID")) {
                lines.Edit();
                lines["DEPOTID"] = (*header)["DEPOTID"].value();
            }
        }
        resolve(!cbBirlestirme.Checked());
        if (lines.editing())
            lines.Post();
        edtBarkodNo.setEditValue("");
        edtFiyat.setEditValue("");
        edtMiktar.setEditValue("1");
        edtMiktar2.setEditValue("0");
        focus(cxKg.Visible() && edtMiktar2.Visible() ? static_cast<Control*>(&edtMiktar) : &edtBarkodNo);
    }

    void CihazOku() {
        edtMiktar.setEditValue(cxKg.Text());
        resolve(false);
        if (GelenData->editing())
            GelenData->Post();
        Close();
    }

private:
    TupTextEdit& edtBarkodNo = add<TupTextEdit>("edtBarkodNo");
    TupTextEdit& edtMiktar = add<TupTextEdit>("edtMiktar");
    TupTextEdit& edtMiktar2 = add<TupTextEdit>("edtMiktar2");
    TupTextEdit& edtFiyat = add<TupTextEdit>("edtFiyat");
    TupTextEdit& cxKg = add<TupTextEdit>("cxKg");
    TupCheckBox& cbManuel = add<TupCheckBox>("cbManuel");
    TupCheckBox& cbBirlestirme = add<TupCheckBox>("cbBirlestirme");
    TupLabel& lblTerazi = add<TupLabel>("lblTerazi");
    ScaleReader scale;
    bool scale_ = TeraziVar();

    void define() override {
        Caption = "Barkod Girişi";
        StayOnTop = true;
        EnterMovesFocus = false;
        layout({
            Columns{Fields{Edit{edtBarkodNo, "Barkod No"}.width(22), Edit{edtMiktar, "Miktar"}.value("1").width(10),
                           Edit{edtMiktar2, "Miktar 2"}.value("0").width(10).named("edtMiktar2"),
                           Edit{edtFiyat, "Fiyat"}.width(12)},
                    Rows{Edit{cxKg, "Kg"}.readOnly().width(12).bold(), Check{cbManuel, "Manuel Giriş [F8]"},
                         Check{cbBirlestirme, "Stok Birleştir"}, Label{lblTerazi}.wrap()}},
            Inline{Button{"btnCihazOku", "Cihaz Oku [F9]", [this] { CihazOku(); }}.icon("import").hint("Cihazdan Oku"),
                   Stretch{}, Button{"BTNKapat", "Kapat", [this] { Close(); }}.icon("close").hint("Kapat")},
        });
        cxKg.Properties.Alignment = Qt::AlignRight;
        edtFiyat.Properties.OnKeyPress += [](Editor&, KeyEvent& key) {
            // A price is whole digits here.
            if (!key.Text.isEmpty() && !key.Text.at(0).isDigit())
                key.swallow();
        };
        cbManuel.Properties.OnEditValueChanged += [this] { applyManual(); };
        scale.onWeight = [this](double weight) { takeWeight(weight); };
        scale.onFailure = [this](const QString& why) { refuseWeight(why); };
        cbBirlestirme.setEditValue(IniReadString("GORUNUM", mergeSetting) == "E");
    }

    void FormShow() override {
        TfrmUpForm::FormShow();
        for (const char* name : {"cxKg", "edtMiktar2", "btnCihazOku", "cbManuel"})
            get<Control>(name).Visible = scale_;
        edtFiyat.Visible = !scale_;
        if (scale_) {
            openScale();
            focus(&edtMiktar);
        } else {
            focus(&edtBarkodNo);
        }
    }

    void openScale() {
        scale.open();
        Ondalik = scale.decimals();
        Bas = scale.settings().start;
        Bit = scale.settings().length;
        lblTerazi.Caption = scale.isOpen() ? QString() : "Terazi bağlı değil; miktar elle girilir.";
    }

    void applyManual() {
        if (cbManuel.Checked())
            scale.close();
        else if (scale_)
            openScale();
    }

    void takeWeight(double weight) {
        GelenBilgi = QString::number(weight, 'f', Ondalik);
        cxKg.setEditValue(formatNumber(weight, weightPattern(Ondalik)));
        lblTerazi.Caption = "";
    }

    /// A weight that cannot be trusted is not kept, so that no line takes it.
    void refuseWeight(const QString& why) {
        cxKg.setEditValue("");
        GelenBilgi.clear();
        lblTerazi.Caption = why;
    }

    static double number(const TupTextEdit& box) { return StrToFloatLocale(box.Text().remove('.').trimmed()); }

    void resolve(bool newLine) {
        DataSet& lines = *GelenData;
        const double weight = cxKg.Visible() ? StrToFloatLocale(cxKg.Text().remove('.').trimmed()) : 0;
        const bool found = FillLineFromBarcode(lines, {.code = edtBarkodNo.Text().trimmed(),
                                                       .fromWindow = true,
                                                       .quantity = number(edtMiktar),
                                                       .quantity2 = number(edtMiktar2),
                                                       .weight = weight,
                                                       .newLine = newLine});
        const double price = edtFiyat.Visible() ? number(edtFiyat) : 0;
        if (found && price > 0 && lines.has("PRICE")) {
            lines.Edit();
            lines["PRICE"] = price;
            if (auto* slip = screenOf<SlipScreen>(lines))
                slip->TmpDetailSatirAlanDegisti(lines["PRICE"]);
        }
    }

    void FormKeyDown(KeyEvent& key) override {
        TfrmUpForm::FormKeyDown(key);
        if (key.Key == Qt::Key_F8) {
            cbManuel.setEditValue(!cbManuel.Checked());
            applyManual();
        } else if (key.Key == Qt::Key_F9) {
            CihazOku();
        } else if (key.Key == Qt::Key_Escape) {
            Close();
        } else if (key.Key == Qt::Key_Return) {
            edtBarkodNo.Focused() ? scanned() : SelectNext();
        } else {
            return;
        }
        key.swallow();
    }

    void FormClose(TCloseAction& action) override {
        IniWriteString("GORUNUM", mergeSetting, cbBirlestirme.Checked() ? "E" : "H");
        scale.close();
        if (auto* slip = GelenData && GelenData->Owner() ? GelenData->Owner()->ownerOfType<TfrmupFisForm>() : nullptr)
            slip->BarkodluGiris = false;
        TfrmUpForm::FormClose(action);
        action = caFree;
    }
};

class BarcodeEntryWindow final : public BarcodeWindow {
    void ShowBarcodeEntryForm(DataSet& lines, const QPoint& corner) override {
        // A window scans into the lines it was opened for: another document gets a window of its own.
        if (openWindow && openWindow->GelenData == &lines)
            return openWindow->Show();
        auto* owner = lines.Owner();
        auto& window = static_cast<TfrmBarkodGiris&>(keepUntilClosed(makeForm<TfrmBarkodGiris>(owner)));
        openWindow = &window;
        window.GelenData = &lines;
        for (const auto& [edit, field] : {std::pair{"edtMiktar", "QUANTITY"}, {"edtMiktar2", "QUANTITY2"}}) {
            // A field that has no label of its own leaves the box its own.
            if (const Field* quantity = lines.FindField(field);
                quantity && !quantity->DisplayLabel.isEmpty() && quantity->DisplayLabel != field)
                window.get<CustomEdit>(edit).Caption = quantity->DisplayLabel;
        }
        window.Show();
        if (QWidget* shown = window.widget() ? window.widget()->window() : nullptr)
            shown->move(corner.x(), corner.y() - shown->height());
    }
};

[[maybe_unused]] const auto& connected = barcodeWindow.connect<BarcodeEntryWindow>();

} // namespace

} // namespace kavrel
