#include "core/messages/dialogs.h"
#include "core/screens/form_registry.h"
#include "core/screens/shortcuts.h"
#include "core/session/session.h"
#include "core/settings/settings.h"
#include "forms/base/root_form.h"
#include "shell/menu/menu_library.h"

namespace kavrel {
namespace {

/// Takes the key combination that is pressed in it.
class HotKeyEdit final : public TupTextEdit {
public:
    void capture(KeyEvent& key) {
        if (key.is("Tab") || key.is("Shift+Tab") || key.is("Enter") || key.is("Esc"))
            return;
        // A key that types something would stop working as itself.
        if (key.Key == Qt::Key_Backspace || key.is("Del"))
            setEditValue("Yok");
        else if (key.Text.isEmpty() && !key.shortcut().isEmpty())
            setEditValue(key.shortcut());
        key.swallow();
    }
};

struct Command {
    const char* name;
    const char* caption;
};

ChoiceItems characterSets() {
    const std::pair<int, QString> sets[] = {
        {0, "ANSI"},     {1, "DEFAULT"},  {2, "SYMBOL"},        {77, "MAC"},    {128, "SHIFTJIS"},   {129, "HANGEUL"},
        {130, "JOHAB"},  {134, "GB2312"}, {136, "CHINESEBIG5"}, {161, "GREEK"}, {162, "TURKISH"},    {177, "HEBREW"},
        {178, "ARABIC"}, {186, "BALTIC"}, {204, "RUSSIAN"},     {222, "THAI"},  {238, "EASTEUROPE"}, {255, "OEM"}};
    ChoiceItems items;
    for (const auto& [number, name] : sets)
        items.push_back({QString::number(number), name + "_CHARSET"});
    return items;
}

ChoiceItems openableScreens() {
    constexpr int CaptionWidth = 40;
    ChoiceItems screens{{"", ""}};
    for (const MenuItem* entry : visibleEntries(mnuMenu())) {
        if (entry->Name.startsWith("actfrm") && entry->Enabled)
            screens.push_back({entry->Name.mid(3), plainCaption(*entry).leftJustified(CaptionWidth) + " < " +
                                                       plainCaption(moduleOf(*entry))});
    }
    return screens;
}

} // namespace

/// The user's keys for the commands of the screens, and the screens that this workstation opens at the start.
class TfrmProAyarlar final : public TfrmUpForm {
    TupImageComboBox& cbAcilistaCalis = add<TupImageComboBox>("cbAcilistaCalis");
    TupImageComboBox& cbAcilistaCalis2 = add<TupImageComboBox>("cbAcilistaCalis2");
    TupImageComboBox& edCharSet = add<TupImageComboBox>("edCharSet");

    void define() override {
        Caption = "Kısayol Tanımları";
        layout({
            Pages{screenPage(), popupPage()}.named("pcMain").weight(1),
            Buttons{Button{"btnVarsayilan", "Varsayılan", [this] { restoreDefaults(); }}.icon("undo"), Stretch{},
                    Button{"BtnTamam", "Tamam", [this] { save(); }}.primary(), CancelButton{}.named("BtnVazgec")},
        });
        showShortcuts();
        cbAcilistaCalis.setEditValue(IniReadString("Program", "AcilistaCalis"));
        cbAcilistaCalis2.setEditValue(IniReadString("Program", "AcilistaCalis2"));
        edCharSet.setEditValue(IniReadString("Program", "charSet", "1"));
    }

    Item keys(const QString& prefix, const QString& caption, std::initializer_list<Command> commands) {
        Group group{caption};
        for (const Command& command : commands)
            group.add(Edit{add<HotKeyEdit>(prefix + command.name), command.caption});
        return group;
    }

    Item screenPage() {
        const ChoiceItems screens = openableScreens();
        // clang-format off
        return Page{"Ana Ekran", Columns{
            keys("EDT", "Standart Butonlar",
                 {{"Yeni", "Yeni"}, {"Duzelt", "Düzelt"}, {"Sil", "Sil"}, {"Yaz", "Yaz"}, {"Kaydet", "Kaydet"},
                  {"Vazgec", "Vazgeç"}, {"Kapat", "Kapat"}, {"Sec", "Seç"}}),
            Rows{keys("EDT", "Kayıt Gezinme Butonları",
                      {{"First", "İlk Kayıt"}, {"Prior", "Önceki Kayıt"}, {"Next", "Sonraki Kayıt"}, {"Last", "Son Kayıt"}}),
                 keys("EDT", "Sorgulama",
                      {{"DetayAc", "Liste & Detay"}, {"Sorgula", "Sorgula"}, {"TanimEkran", "Tanım Ekranı"}})},
            Rows{keys("EDT", "Yazdırma Ekranı Tuşları",
                      {{"Ekran", "Ekrana"}, {"Yazici", "Yazıcıya"}, {"Dosyaya", "Dosyaya"}, {"Postaya", "Postaya"}}),
                 keys("EDT", "Muhasebe Butonları",
                      {{"MuhKayitAt", "Muhasebeleştir"}, {"MuhKayitSil", "Muh. Fişi Sil"}, {"MuhFisBul", "Muh. Fişi Bul"}})},
            keys("EDT", "Diğer",
                 {{"Documents", "Bağlı Döküman."}, {"UstPanel", "Başlık Bilgileri"}, {"AltPanel", "Detay Bilgileri"},
                  {"Formula", "Formul Girişi"}})},
            Label{"Tuş Ataması  Yapmak İçin Metin Kutusundayken istediğiniz tuşlara basınız; atamayı Del tuşu kaldırır. "
                  "(Örneğin CTRL+A Tuşlarını Seçiniz...)"}
                .named("upLabel8").style(TextStyle::Muted).wrap().hidden(session().LangId != LangTurkish),
            Group{"Açılışta Çalışsın ve Karakter Seti",
                  Choice{cbAcilistaCalis, "1. Ekran", screens}.width(60),
                  Choice{cbAcilistaCalis2, "2. Ekran", screens}.width(60),
                  Choice{edCharSet, "Karakter Seti", characterSets()}.width(24)}};
        // clang-format on
    }

    Item popupPage() {
        // clang-format off
        return Page{"Popup Menu", Columns{
            keys("mi", "Satırlar",
                 {{"GridKayitKopyala", "Kayıt Kopyala & Yapıştır"}, {"GridDegerKopyala", "Değer Kopyala"},
                  {"GridDegerYapistir", "Değer Yapıştır"}, {"ExceldenYapistir", "Excelden Yapıştır"},
                  {"KarakterEslem", "Simgeler"}, {"StockSeriBilgi", "Seri Bilgileri"}, {"Lotlar", "Lotlar"}}),
            keys("mi", "Evraklar",
                 {{"Irsaliye", "İrsaliye Seç"}, {"Siparis", "Sipariş Seç"}, {"Teklif", "Teklif Seç"},
                  {"SatinalmaTalep", "Satınalma Talebi Seç"}, {"StokTalep", "Stok Talebi Seç"},
                  {"BakiyeKapama", "Bakiye Kapama"}}),
            keys("mi", "Ekstreler",
                 {{"StokExtre", "Stok Ekstre"}, {"CariExtre", "Cari Ekstre"}, {"BankaExtre", "Banka Ekstre"},
                  {"GelirGiderExtre", "Gelir / Gider Ekstre"}, {"HesapEkstre", "Muh.Hesap Ekstre"},
                  {"PersonelEkstre", "Personel Ekstre"}, {"KasaExtre", "Kasa Ekstre"}})}};
        // clang-format on
    }

    void FormKeyDown(KeyEvent& key) override {
        if (auto* editor = dynamic_cast<HotKeyEdit*>(ActiveControl()))
            editor->capture(key);
        TfrmUpForm::FormKeyDown(key);
    }

    HotKeyEdit* editorOf(const Shortcut& shortcut) const {
        HotKeyEdit* editor = find<HotKeyEdit>("EDT" + shortcut.command);
        return editor ? editor : find<HotKeyEdit>("mi" + shortcut.command);
    }

    void showShortcuts() {
        for (const Shortcut& shortcut : KisaYollar()) {
            if (HotKeyEdit* editor = editorOf(shortcut))
                editor->setEditValue(shortcut.key);
        }
    }

    void save() {
        for (Shortcut& shortcut : KisaYollar()) {
            if (const HotKeyEdit* editor = editorOf(shortcut))
                shortcut.key = editor->Text();
        }
        ProAyarlariYaz();
        IniWriteString("Program", "AcilistaCalis", cbAcilistaCalis.EditValue().toString());
        IniWriteString("Program", "AcilistaCalis2", cbAcilistaCalis2.EditValue().toString());
        IniWriteString("Program", "charSet", edCharSet.EditValue().toString());
        Close();
    }

    void restoreDefaults() {
        if (!MsgSor(" Eminmisiniz?"))
            return;
        db().execute("DELETE PROSETTING WHERE USERID = :USERID", session().UserId);
        KisaYollariYukle();
        showShortcuts();
    }
};

const RegisterForm<TfrmProAyarlar> shortcutSettings{"TfrmProAyarlar"};

} // namespace kavrel
