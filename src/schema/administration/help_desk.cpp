#include "core/log/log.h"
#include "core/messages/translation.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/sql/connection.h"
#include "platform/sql/error.h"
#include "platform/ui/screen.h"
#include "schema/manager/manager_tools.h"

#include <cxxabi.h>
#include <ios>
#include <typeinfo>

namespace kavrel::schema {
namespace {

struct ErrorKind {
    int number = 0;
    QString className;
    QString description;
};

QString demangled(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? QString::fromUtf8(name.get()) : QString::fromUtf8(type.name());
}

/// The kinds that the help desk numbers, by the error's own class; any other is number 0.
ErrorKind kindOf(const std::exception& error) {
    const std::type_info& type = typeid(error);
    static const std::vector<std::tuple<const std::type_info*, int, const char*>> kinds{
        {&typeid(std::bad_alloc), 21, "Yetersiz bellek hatası."},
        {&typeid(std::bad_cast), 16, "Geçersiz tip ataması hatası."},
        {&typeid(std::overflow_error), 15, "Tamsayı hesaplamasında çok büyük değerler oluştu.."},
        {&typeid(std::out_of_range), 27, "Aralık dışı değer hatası."},
        {&typeid(std::invalid_argument), 10, "Dönüştürme hatası."},
        {&typeid(std::ios_base::failure), 12, "Giriş/Çıkış hatası."},
        {&typeid(sql::SqlError), 35, "ADO veritabanı hatası."},
    };
    const QString name = demangled(type);
    for (const auto& [kind, number, description] : kinds)
        if (*kind == type)
            return {number, name, description};
    return {0, name, name};
}

/// Shows what went wrong, and that the user should call the seller before going on.
class TfrmYardimMasasi final : public Form {
public:
    TupDBMemo& mmHata = add<TupDBMemo>("mmHata");

private:
    void define() override {
        Caption = "Yardım Masası";
        mmHata.Monospace = true;
        WindowSize = {560, 300};
        layout({
            Label{" Çalışma esnasında bir hata oluştu:"}.bold(),
            Label{"Lütfen İşleme Devam etmeden satıcınıza ulaşınız!!!!"}.style(TextStyle::Warning),
            Memo{mmHata}.readOnly().noLabel(),
            Buttons{OkButton{{}, "Tamam"}.named("btnTamam")},
        });
    }

    void FormKeyDown(KeyEvent& key) override {
        if (key.is("Escape")) {
            key.swallow();
            ModalResult = mrCancel;
        }
    }
};
const RegisterForm<TfrmYardimMasasi> window{"TfrmYardimMasasi"};

class Desk final : public HelpDesk {
    bool showing = false;

    void show(const std::exception& error) override {
        WriteLog(QString::fromUtf8(error.what()));
        // While one is open, further errors are only logged.
        if (showing)
            return;
        showing = true;
        const auto done = qScopeGuard([this] { showing = false; });
        const ErrorKind kind = kindOf(error);
        if (db().scalar("SELECT COUNT(*) FROM GLBERRORS WHERE ERRORNUMBER = :NUMBER", kind.number).toInt() == 0)
            db().execute("INSERT INTO GLBERRORS (ERRORNUMBER) VALUES (:NUMBER)", kind.number);
        const auto label = [](const char* text, const char* key) {
            return TranslateText(text, "frmYardimMasasi", 0, -1, key);
        };
        QStringList lines{label("Hata Numarası", "HataNo1") + "    : " + QString::number(kind.number),
                          label("Hata Sınıfı", "HataNo2") + "      : " + kind.className};
        if (session().LangId == LangTurkish)
            lines << label("Açıklama", "HataNo3") + "         : " +
                         TranslateText(kind.description, "frmYardimMasasi", 0, -1, QString::number(kind.number));
        lines << label("Detaylı Açıklama", "HataNo4") + " : " + QString::fromUtf8(error.what());
        auto form = makeForm<TfrmYardimMasasi>();
        form->mmHata.setEditValue(lines.join('\n'));
        form->ShowModal();
    }
};

[[maybe_unused]] const auto& connected = helpDesk.connect<Desk>();

} // namespace
} // namespace kavrel::schema
