#include "core/session/reconnect_dialog.h"

#include "platform/ui/screen.h"
#include "platform/ui/timer.h"

namespace kavrel {
namespace {

class TfrmConnectionPending final : public Form {
    TupFlatButton& btnBaglan = add<TupFlatButton>("btnBaglan");
    Timer& tmr = add<Timer>("tmr");
    int TimeOut = 10;

    void define() override {
        Caption = "Bağlantı Kesildi";
        StayOnTop = true;
        layout({
            Label{"SQL Sunucuya Bağlanılamıyor. "}.style(TextStyle::Warning).bold().align(Qt::AlignCenter),
            Label{"Sorunu düzeltmek için \"Bağlan\" butonunu kulllanabilir veya"}.align(Qt::AlignCenter),
            Label{"\"Çıkış\" butonu ile yazılımı sonlandırabilirsiniz. "}.align(Qt::AlignCenter),
            // The dialog may appear while a clerk is typing, so Enter must not be the key that ends the program.
            Buttons{Button{btnBaglan, "Bağlan"}.primary().result(mrRetry), Button{"btnCikis", "ÇIKIŞ"}.result(mrAbort)},
        });
        tmr.OnTimer += [this] { countDown(); };
        tmr.start(1000);
    }

    void countDown() {
        btnBaglan.Caption = "Bağlan (" + QString::number(--TimeOut) + u')';
        if (TimeOut < 1)
            btnBaglan.Click();
    }
};

} // namespace

bool askToReconnect() { return makeForm<TfrmConnectionPending>()->ShowModal() != mrAbort; }

} // namespace kavrel
