// The small window in which barcodes are scanned into a document's lines, with the weight of a scale beside them.
#include "core/devices/serial_devices.h"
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
#include "platform/ui/timer.h"

#include <QSerialPort>

namespace kavrel {
namespace {

constexpr auto mergeSetting = "BarkodGirisStokBirlestir";
/// A frame that has begun and not ended after this long is taken for a stalled line.
constexpr int stalledAfter = 2000;

/// The weight in a frame of the scale: `length` characters from `start` (from 1), without its first point and
/// comma, read as digits with `decimals` places. Empty when the field holds no number.
std::optional<double> weightOf(const QString& frame, int start, int length, int decimals) {
    QString field = frame.mid(std::max(start - 1, 0), std::max(length, 0));
    field.remove(field.indexOf('.'), field.contains('.') ? 1 : 0);
    field.remove(field.indexOf(','), field.contains(',') ? 1 : 0);
    field = field.trimmed();
    if (field.isEmpty())
        field = "0";
    bool isNumber = false;
    const qlonglong digits = field.toLongLong(&isNumber);
    if (!isNumber || decimals < 0 || decimals > 4)
        return {};
    return digits / std::pow(10.0, decimals);
}

QString weightPattern(int decimals) { return decimals == 0 ? "#,##0" : "#,##0." + QString(decimals, '0'); }

class TfrmBarkodGiris;
Watched<TfrmBarkodGiris> openWindow; ///< one at a time

class TfrmBarkodGiris final : public TfrmUpForm {
public:
    DataSet* GelenData = nullptr;
    int Ondalik = 2, Bas = 4, Bit = 6;
    QString NetBilgiMetre, GelenBilgi;

    /// Takes what the scale sent; a frame ends with the event character.
    void takeFromScale(const QByteArray& received) {
        for (const char character : received) {
            if (resyncing_) {
                // What follows a stalled line up to the end of its frame is no weight.
                resyncing_ = character != eventChar_;
                continue;
            }
            if (character != eventChar_) {
                NetBilgiMetre += QChar::fromLatin1(character);
                continue;
            }
            takeFrame(std::exchange(NetBilgiMetre, {}));
        }
        NetBilgiMetre.isEmpty() ? stalled_.stop() : stalled_.start(stalledAfter);
    }

    void scanned() {
        if (cbManuel.Checked())
            cxKg.setEditValue("");
        DataSet& lines = *GelenData;
        if (lines.has("DEPOTID")) {
            if (const DataSet* header = lines.Owner() ? lines.Owner()->find<DataSet>("qryMaster") : nullptr;
                header && header->has("DEPOTID")) {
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
    Timer& stalled_ = add<Timer>("tmrTerazi");
    std::unique_ptr<QSerialPort> cp = std::make_unique<QSerialPort>();
    char eventChar_ = 3;
    bool resyncing_ = false;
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
        stalled_.OnTimer += [this](Timer&) {
            stalled_.stop();
            NetBilgiMetre.clear();
            resyncing_ = true;
            refuseWeight("Teraziden gelen veri tamamlanmadı; ağırlık alınmadı.");
        };
        QObject::connect(cp.get(), &QSerialPort::readyRead,
                         [this] { guarded([this] { takeFromScale(cp->readAll()); }); });
        QObject::connect(cp.get(), &QSerialPort::errorOccurred, [this](QSerialPort::SerialPortError error) {
            // A line that was pulled out reads as an error of its own kind, or as a failed read.
            if (error == QSerialPort::ResourceError || error == QSerialPort::ReadError ||
                error == QSerialPort::PermissionError) {
                guarded([this] {
                    cp->close();
                    refuseWeight("Terazi bağlantısı kesildi; ağırlık alınmadı.");
                });
            }
        });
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
        ApplyComPortSet(SerialDevice::Scale, *cp);
        const SerialSettings settings = serialSettings(SerialDevice::Scale);
        eventChar_ = settings.eventChar;
        Ondalik = settings.decimals;
        Bas = settings.start;
        Bit = settings.length;
        lblTerazi.Caption = cp->isOpen() ? QString() : "Terazi bağlı değil; miktar elle girilir.";
    }

    void applyManual() {
        if (cbManuel.Checked())
            cp->close();
        else if (scale_)
            openScale();
    }

    void takeFrame(const QString& frame) {
        const std::optional<double> weight = weightOf(frame, Bas, Bit, Ondalik);
        if (!weight)
            return refuseWeight("Teraziden okunamayan veri geldi; ağırlık alınmadı.");
        GelenBilgi = QString::number(*weight, 'f', Ondalik);
        cxKg.setEditValue(formatNumber(*weight, weightPattern(Ondalik)));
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
        cp->close();
        if (auto* slip = GelenData && GelenData->Owner() ? GelenData->Owner()->ownerOfType<TfrmupFisForm>() : nullptr)
            slip->BarkodluGiris = false;
        TfrmUpForm::FormClose(action);
        action = caFree;
    }
};

class BarcodeEntryWindow final : public BarcodeWindow {
    void ShowBarcodeEntryForm(DataSet& lines, const QPoint& corner) override {
        if (openWindow)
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
