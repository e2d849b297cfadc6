// The serial devices of the workstation, as its settings file keeps them, and a test line to one of them.
#include "core/devices/serial_devices.h"
#include "core/messages/dialogs.h"
#include "core/settings/settings.h"
#include "forms/base/root_form.h"
#include "platform/data/memory_data.h"
#include "platform/ui/application.h"

#include <QSerialPort>

namespace kavrel {
namespace {

enum class KeyKind { Text, Port, Speed, Parity, DataBits, StopBits, Flow, Flag, Number, EncoderType, LineEnd, Model };

struct Key {
    const char* name;
    const char* caption;
    const char* fallback;
    KeyKind kind = KeyKind::Text;
};

struct Section {
    const char* name;
    const char* caption;
    std::vector<Key> keys;
    bool parallelPorts = false; ///< the barcode printer also takes LPT3: and LPT4:
};

std::vector<Key> lineKeys(const char* port) {
    return {{"PortNo", "Port", port, KeyKind::Port},           {"Speed", "Hız", "9600", KeyKind::Speed},
            {"Parity", "Parity", "NONE", KeyKind::Parity},     {"DataBits", "Data Bits", "8", KeyKind::DataBits},
            {"StopBits", "Stop Bits", "1", KeyKind::StopBits}, {"FlowCont", "Akış Kontrolü", "Yok", KeyKind::Flow}};
}

std::vector<Key> with(std::vector<Key> keys, const std::vector<Key>& more) {
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

const std::vector<Key> framing = {{"Ayirac", "Ayraç", "3", KeyKind::Number},
                                  {"Bas", "Başla.", "4", KeyKind::Number},
                                  {"Bit", "Bitiş", "6", KeyKind::Number}};

std::vector<Key> scaleKeys() {
    std::vector<Key> keys = with(lineKeys("COM1"), {{"Model", "Model", "", KeyKind::Model}});
    keys.insert(keys.end(), framing.begin(), framing.end());
    keys.push_back({"OndalikHane", "Ondalık Hane", "2", KeyKind::Number});
    keys.push_back({"OkuHarf", "Okuma Harfi", ""});
    keys.push_back({"TeraziVar", "Var Yok", "E", KeyKind::Flag});
    return keys;
}

/// In the order in which "Seç" writes them.
const std::vector<Section>& sections() {
    static const std::vector<Section> all = [] {
        std::vector<Key> encoder = with(lineKeys("COM1"), framing);
        encoder.insert(encoder.end(), {{"EncoderVar", "Var Yok", "E", KeyKind::Flag},
                                       {"EncoderTipi", "Encoder Tipi", "0", KeyKind::EncoderType},
                                       {"OndalikHane", "Ondalık Hane", "1", KeyKind::Number},
                                       {"MetreOku", "Metre Oku", "R"},
                                       {"Sifirla", "Sıfırla", "S"},
                                       {"Tersle", "Tersle", "E", KeyKind::Flag}});
        std::vector<Key> terminal = with(lineKeys("COM1"), framing);
        terminal.insert(terminal.end(),
                        {{"VeriDosyasi", "Dosya", "C:\\Veri.txt"}, {"ElTerminaliVar", "Var Yok", "E", KeyKind::Flag}});
        return std::vector<Section>{
            {"ComPortSetDG", "Digital Gösterge",
             with(lineKeys("COM4"), {{"YaziciVar", "Var Yok", "E", KeyKind::Flag}})},
            {"ComPortSetYK", "Yazar Kasa",
             with(lineKeys("COM1"), {{"YaziciVar", "Var Yok", "E", KeyKind::Flag},
                                     {"SatırSonu", "Satır Sonu gönder", "Hayır", KeyKind::LineEnd},
                                     {"Çarpan", "Çarpan", "100", KeyKind::Number}})},
            {"ComPortSetBD", "Barcode Yazıcı", with(lineKeys("COM1"), {{"YaziciVar", "Var Yok", "E", KeyKind::Flag}}),
             true},
            {"ComPortSetCT", "Digital Terazi", scaleKeys()},
            {"ComPortSetCT2", "Digital Terazi 2", scaleKeys()},
            {"ComPortSetCM", "Encoder", encoder},
            {"ComPortSetCE", "El Terminali", terminal},
        };
    }();
    return all;
}

QString fieldOf(const Section& section, const Key& key) { return QString(section.name).mid(10) + "_" + key.name; }

ChoiceItems itemsOf(const Section& section, const Key& key) {
    const auto texts = [](QStringList values) {
        ChoiceItems items;
        for (const QString& value : values)
            items.push_back({value, value});
        return items;
    };
    switch (key.kind) {
    case KeyKind::Port:
        return texts(QStringList{"COM1", "COM2", "COM3", "COM4", "LPT1:", "LPT2:"} +
                     (section.parallelPorts ? QStringList{"LPT3:", "LPT4:"} : QStringList{}));
    case KeyKind::Speed:
        return texts({"110", "300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "38400", "56000", "57600",
                      "115200"});
    case KeyKind::Parity:
        return texts({"NONE", "EVEN", "ODD", "MARK", "SPACE"});
    case KeyKind::DataBits:
        return texts({"5", "6", "7", "8"});
    case KeyKind::StopBits:
        return texts({"1", "1.5", "2"});
    case KeyKind::Flow:
        return texts({"Yok", "Donanım", "Yazılım"});
    case KeyKind::EncoderType:
        return {{0, ""}, {1, "Pey-402"}, {2, "BRL-305"}};
    case KeyKind::Model:
        return texts({"DIGI-DC-100", "SELES-150-A1-L"});
    default:
        return {};
    }
}

/// The devices that the test line can be opened to, as the choice numbers them.
const std::vector<std::pair<const char*, const char*>> testDevices = {{"ComPortSetCT", "Digital Terazi"},
                                                                      {"ComPortSetCM", "Encoder"},
                                                                      {"ComPortSetCE", "El Terminali"},
                                                                      {"ComPortSetBD", "Barcode Yazıcı"},
                                                                      {"ComPortSetCT2", "Digital Terazi 2"}};

class TfrmCevreBirimler final : public TfrmUpForm {
    TupMemoryData& tmpAyar = add<TupMemoryData>("tmpAyar");
    TupImageComboBox& rgTest = add<TupImageComboBox>("rgTest");
    TupTextEdit& edtTest = add<TupTextEdit>("edtTest");
    TupDBMemo& memTerminal = add<TupDBMemo>("memTerminal");
    TupLabel& lblAlinan = add<TupLabel>("lblAlinan");
    TupLabel& lblGonderilen = add<TupLabel>("lblGonderilen");
    QSerialPort port;
    QString received;

    void define() override {
        Caption = "Çevre Birim Ayarları";
        WindowSize = {1200, 720};
        std::vector<FieldDef> fields;
        for (const Section& section : sections())
            for (const Key& key : section.keys)
                fields.push_back({fieldOf(section, key), key.kind == KeyKind::Flag ? ftBoolean : ftWideString, 200});
        tmpAyar.with(fields);
        tmpAyar.Open();
        tmpAyar.Append();
        Pages pages;
        for (const Section& section : sections())
            pages.add(Page{section.caption, devicePage(section)});
        ChoiceItems devices;
        for (int index = 0; index < static_cast<int>(testDevices.size()); ++index)
            devices.push_back({index, testDevices[index].second});
        layout({
            pages.named("pcAyarlar").weight(1),
            Group{"Test", Rows{Inline{Choice{rgTest, " Test Seçimi ", devices}.value(0),
                                      Button{"btnPortAc", "Port Aç", [this] { openTestPort(); }}.icon("link"),
                                      Button{"btnPortKapat", "Port Kapat", [this] { closeTestPort(); }}.icon("close"),
                                      Label{lblAlinan, "Alınan"}, Label{lblGonderilen, "Gönderilen"}},
                               Inline{Edit{edtTest, "Test Sözcüğü"}.width(30),
                                      Button{"btnGonder", "Gönder", [this] { sendTest(); }}.icon("export")},
                               Memo{memTerminal, "Terminal"}.readOnly().height(4)}},
            Buttons{Stretch{}, Button{"btnSec", "Seç", [this] { save(); }}.icon("save"),
                    Button{"btnKapat", "Kapat", [this] { Close(); }}.icon("close")},
        });
        QObject::connect(&port, &QSerialPort::readyRead, [this] {
            guarded([this] {
                received += QString::fromLatin1(port.readAll());
                memTerminal.setEditValue(received);
                lblAlinan.Style = TextStyle::Warning;
            });
        });
        showPortState();
    }

    Item devicePage(const Section& section) {
        Rows line, device;
        for (const Key& key : section.keys) {
            const QString field = fieldOf(section, key);
            const bool ofLine = key.kind >= KeyKind::Port && key.kind <= KeyKind::Flow;
            Item edit = key.kind == KeyKind::Flag     ? Item(Check{field, key.caption})
                        : key.kind == KeyKind::Number ? Item(Number{field, key.caption})
                        : key.kind == KeyKind::EncoderType || (ofLine && key.kind != KeyKind::Port)
                            ? Item(Choice{field, key.caption, itemsOf(section, key)})
                        : key.kind == KeyKind::Port || key.kind == KeyKind::Model
                            ? Item(Edit{field, key.caption}.kind(EditKind::Combo).items(itemsOf(section, key)))
                        : key.kind == KeyKind::LineEnd ? Item(Check{field, key.caption}.values("Evet", "Hayır"))
                                                       : Item(Edit{field, key.caption});
            (ofLine ? line : device).add(edit);
        }
        const bool frames =
            std::ranges::any_of(section.keys, [](const Key& key) { return QString(key.name) == "Ayirac"; });
        if (frames)
            device.add(Label{"Ayraç Cihazlarda Genel'de 2, 3, 10, 13 değerleri  olarak bilgi gönderirr."}.style(
                TextStyle::Muted));
        if (section.parallelPorts)
            device.add(Inline{Stretch{}, Button{"btnBilgiFisi", "Bilgi Fişi Tasarımı",
                                                [] { makeForm("TfrmBarkodBilFisAyar")->ShowModal(); }}
                                             .icon("print")});
        return Columns{Group{"Port", line}, Group{"Cihaz", device}}.on(tmpAyar);
    }

    void FormShow() override {
        TfrmUpForm::FormShow();
        Caption = "Çevre Birim Ayarları  [" + QString::number(Tag) + "]";
        read();
    }

    void read() {
        tmpAyar.Edit();
        for (const Section& section : sections()) {
            for (const Key& key : section.keys) {
                const QString value = IniReadString(section.name, key.name, key.fallback);
                Field& field = tmpAyar[fieldOf(section, key)];
                if (key.kind == KeyKind::Flag)
                    field = value.trimmed().toUpper() == "E";
                else
                    field = value;
            }
        }
    }

    void save() {
        tmpAyar.CheckBrowseMode();
        for (const Section& section : sections()) {
            for (const Key& key : section.keys) {
                const Field& field = tmpAyar[fieldOf(section, key)];
                const QString value = key.kind == KeyKind::Flag ? (field.AsBoolean() ? "E" : "H") : field.AsString();
                IniWriteString(section.name, key.name, value);
            }
        }
        // Only once every key is written.
        MsgUyar("Değişiklikler başarıyla kayıt edildi.");
    }

    /// The test line takes the settings as they stand on the screen, saved or not.
    SerialSettings shownSettings(const QString& section) const {
        const auto value = [&](const char* key) { return tmpAyar[section.mid(10) + "_" + key].AsString(); };
        SerialSettings settings{.portName = value("PortNo"),
                                .speed = value("Speed").toInt(),
                                .parity = value("Parity"),
                                .dataBits = value("DataBits").toInt(),
                                .stopBits = value("StopBits"),
                                .flowControl = value("FlowCont")};
        if (tmpAyar.has(section.mid(10) + "_Ayirac"))
            settings.eventChar = char(value("Ayirac").toInt());
        return settings;
    }

    void openTestPort() {
        tmpAyar.CheckBrowseMode();
        if (port.isOpen())
            return;
        const QString section = testDevices.at(std::max(rgTest.EditValue().toInt(), 0)).first;
        setUpPort(port, shownSettings(section));
        received.clear();
        if (!port.open(QIODevice::ReadWrite))
            MsgUyar("Port Açılışı Gerçekleşmedi", mtWarning);
        showPortState();
    }

    void closeTestPort() {
        port.close();
        showPortState();
    }

    void sendTest() {
        if (!port.isOpen())
            return;
        port.write(edtTest.Text().toLatin1());
        port.flush();
        lblGonderilen.Style = TextStyle::Warning;
    }

    void showPortState() {
        const bool open = port.isOpen();
        get<Control>("btnPortAc").Enabled = !open;
        get<Control>("btnPortKapat").Enabled = open;
        get<Control>("btnGonder").Enabled = open;
        edtTest.Enabled = open;
    }

    void FormClose(TCloseAction& action) override {
        port.close();
        TfrmUpForm::FormClose(action);
        action = caFree;
    }
};

const RegisterForm<TfrmCevreBirimler> registration{"TfrmCevreBirimler"};

} // namespace
} // namespace kavrel
