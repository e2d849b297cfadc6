// The lines and print settings of the information slip that the label printer gives after a barcode sale.
#include "core/messages/dialogs.h"
#include "core/screens/window_services.h"
#include "core/settings/settings.h"
#include "forms/base/root_form.h"
#include "platform/data/memory_data.h"
#include "platform/ui/screen.h"
#include "stock/labels/label_printing.h"

namespace kavrel {
namespace {

constexpr const char* Section = "BilgiFisFormu";
constexpr int SlipLines = 6;

QString headingKey(int line) { return QString("FBS%1").arg(line); }
QString closingKey(int line) { return QString("FSS%1").arg(line); }

/// The measurements, each with the key that keeps it; the paper width is only read, since the printer decides it.
struct Measurement {
    const char* key;
    const char* caption;
    const char* fallback;
    bool written = true;
};
constexpr Measurement measurements[] = {{"BASX", "Kağıt genişliği", "280", false},
                                        {"FONT", "Font", "2"},
                                        {"FONTTIP", "Font tipi", "1"},
                                        {"YOLCEK", "Yatay Ölçek", "1"},
                                        {"DOLCEK", "Dikey Ölçek", "1"}};

class TfrmBarkodBilFisAyar final : public TfrmUpForm {
    TupMemoryData& tmpAyar = add<TupMemoryData>("tmpAyar");
    TupLabel& lblLogo = add<TupLabel>("lblLogo");

    void define() override {
        Caption = "Barkodla Perakende Bilgi Fişi Tasarımı";
        Icon = "print";
        WindowSize = {820, 400};
        std::vector<FieldDef> fields{{"FBCB", ftBoolean}};
        for (int line = 1; line <= SlipLines; ++line)
            fields.insert(fields.end(), {{headingKey(line), ftWideString, 46}, {closingKey(line), ftWideString, 46}});
        for (const Measurement& measurement : measurements)
            fields.push_back({measurement.key, ftWideString, 10});
        tmpAyar.with(fields);
        tmpAyar.Open();
        tmpAyar.Append();

        Rows headings, closings, sizes;
        for (int line = 1; line <= SlipLines; ++line) {
            headings.add(Edit{headingKey(line), QString("%1. Satır").arg(line)}.width(46));
            closings.add(Edit{closingKey(line), QString("%1. Satır").arg(line)}.width(46));
        }
        for (const Measurement& measurement : measurements)
            sizes.add(Edit{measurement.key, measurement.caption}.width(8).readOnly(!measurement.written));
        layout({
            Columns{Group{"Fiş Başlık Bilgileri", headings}, Group{"Fiş Sonu Bilgileri", closings}}.on(tmpAyar),
            Fields{Check{"FBCB", "Başlıkta Cari Bilgileri Çıksın"}}.on(tmpAyar),
            Group{"Ölçüm Ayarları", sizes}.on(tmpAyar).named("grpOlcum").hidden(),
            Inline{Label{lblLogo, "Logo"}, Button{"btnLogo", "Logo", [this] { chooseLogo(); }}.icon("image")}
                .named("pnlLogo")
                .hidden(),
            Buttons{Button{"btnTest", "Test", [] { testPrint(); }}.icon("print"), Stretch{},
                    Button{"btnKaydet", "Kaydet", [this] { save(); }}.icon("save").primary(),
                    Button{"btnKapat", "Kapat", [this] { Close(); }}.icon("close").cancels()},
        });
    }

    void FormShow() override {
        TfrmUpForm::FormShow();
        read();
    }

    void read() {
        for (int line = 1; line <= SlipLines; ++line) {
            tmpAyar[headingKey(line)] = IniReadString(Section, headingKey(line)).trimmed();
            tmpAyar[closingKey(line)] = IniReadString(Section, closingKey(line));
        }
        tmpAyar["FBCB"] = IniReadBool(Section, "FBCB", false);
        for (const Measurement& measurement : measurements)
            tmpAyar[measurement.key] = IniReadString(Section, measurement.key, measurement.fallback);
        lblLogo.Caption = IniReadString(Section, "LOGO", "Logo");
    }

    void chooseLogo() {
        if (const QString chosen = SelectOpenFile(lblLogo.Caption(), OpenFilter::All); !chosen.isEmpty())
            lblLogo.Caption = chosen;
    }

    void save() {
        commit();
        for (int line = 1; line <= SlipLines; ++line)
            IniWriteString(Section, headingKey(line), tmpAyar[headingKey(line)].AsString());
        IniWriteBool(Section, "FBCB", tmpAyar["FBCB"].AsBoolean());
        IniWriteString(Section, "LOGO", lblLogo.Caption());
        for (int line = 1; line <= SlipLines; ++line)
            IniWriteString(Section, closingKey(line), tmpAyar[closingKey(line)].AsString());
        for (const Measurement& measurement : measurements)
            if (measurement.written)
                IniWriteString(Section, measurement.key, tmpAyar[measurement.key].AsString());
        MsgUyar("Kayıt İşlemi Tamamlandı.", mtInformation);
    }

    /// A slip without a sale, with the stored settings: what is not saved yet is not on it.
    static void testPrint() {
        TupMemoryData header;
        header.with({{"ACTNAME", ftWideString, 100}, {"RECEIPTNO", ftWideString, 30}});
        header.Open();
        BilgiFisiYazNew(header, nullptr);
    }

    void FormKeyDown(KeyEvent& key) override {
        if (key.is("Esc")) {
            key.swallow();
            Close();
            return;
        }
        TfrmUpForm::FormKeyDown(key);
    }
};

const RegisterForm<TfrmBarkodBilFisAyar> registration{"TfrmBarkodBilFisAyar"};

} // namespace
} // namespace kavrel
