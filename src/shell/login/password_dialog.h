#pragma once

#include "core/screens/screen_roles.h"
#include "forms/base/root_form.h"

namespace kavrel {

/// Changes the password of a user, or one that the caller keeps. Show it modally.
class TfrmSifreDegistir final : public TfrmUpForm, public KeptPasswordScreen {
public:
    /// The user whose password is changed; empty for a password of the caller's, `GelenSifre`.
    QString KullaniciKodu;

private:
    void define() override;
    void change();
    bool oldPasswordIsRight() const;
    void storeForUser(const QString& password) const;

    TupTextEdit& edtEskiSifre = add<TupTextEdit>("edtEskiSifre");
    TupTextEdit& edtYeniSifre = add<TupTextEdit>("edtYeniSifre");
    TupTextEdit& edtSifreOnay = add<TupTextEdit>("edtSifreOnay");
};

} // namespace kavrel
