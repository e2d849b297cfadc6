#include "shell/login/password_dialog.h"

#include "core/data/queries.h"
#include "core/messages/dialogs.h"
#include "core/session/passwords.h"
#include "shell/login/credentials.h"

namespace kavrel {

void TfrmSifreDegistir::define() {
    Caption = "Şifre Değiştir";
    Icon = "key";
    layout({
        Edit{edtEskiSifre, "Eski Şifre"}.password().maxLength(10),
        Edit{edtYeniSifre, "Yeni Şifre"}.password().maxLength(10),
        Edit{edtSifreOnay, "Yeni Şifre Onayı"}.password().maxLength(10),
        Buttons{OkButton{[this] { change(); }}, CancelButton{}},
    });
}

void TfrmSifreDegistir::change() {
    const QString password = edtYeniSifre.Text();
    if (!oldPasswordIsRight())
        MessageAbort("Eski şifre yanlış. Tekrar deneyiniz.");
    if (!password.isEmpty() && password == edtEskiSifre.Text())
        MessageAbort("Eski ve Yeni Şifre Aynı Olamaz");
    if (password != edtSifreOnay.Text())
        MessageAbort("Şifre onayı yanlış girilmiş. Tekrar deneyiniz.");

    if (KullaniciKodu.isEmpty())
        GelenSifre = hashPassword(password);
    else
        storeForUser(password);
}

bool TfrmSifreDegistir::oldPasswordIsRight() const {
    const QString typed = edtEskiSifre.Text();
    // A kept password is the upper-cased text, so one typed in another case is not the same; only a user's password
    // ignores case.
    if (KullaniciKodu.isEmpty())
        return isPasswordHash(GelenSifre) ? typed == typed.toUpper() && passwordMatches(GelenSifre, typed)
                                          : typed == GelenSifre;
    try {
        identifiedUser(KullaniciKodu, typed);
        return true;
    } catch (const LogOnRefusal&) {
        return false;
    }
}

void TfrmSifreDegistir::storeForUser(const QString& password) const {
    const CheckedUser user = activeUser(KullaniciKodu);
    if (TableHasRecord("AUTUSERS", "USERID = :ID AND COMPLEXPASS = 1", {user.id}) && !IsStrongPassword(password))
        MessageAbort("Şifre en az 8 karakter, küçük büyük harf, rakam ve !,#,%,&,*,@ oluşmalıdır.");
    // The log-on would refuse these two.
    checkPasswordLength(password);
    if (user.code == AdministratorCode && password.isEmpty())
        MessageAbort("Şifre Tanımlamak Zorundasınız.");
    setUserPassword(user.id, password);
}

const RegisterForm<TfrmSifreDegistir> passwordDialog{"TfrmSifreDegistir"};

} // namespace kavrel
