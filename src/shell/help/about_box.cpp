#include "core/screens/form_registry.h"
#include "core/session/session.h"
#include "core/session/workstation.h"
#include "forms/base/root_form.h"
#include "shell/help/product.h"
#include "shell/menu/menu_tree.h"

namespace kavrel {

/// The version, and the modules that the program offers, whatever the user's rights.
class TfrmAbout final : public TfrmUpForm {
    WidgetHost& Image1 = add<WidgetHost>("Image1");
    MenuTree& trlModul = add<MenuTree>("trlModul");
    TupLabel& lblWeb = add<TupLabel>("lblWeb");

    void define() override {
        Caption = "Hakkında...";
        WindowSize = {780, 480};
        Padded = false;
        Image1.make = [] { return makeProductPanel("Ticari yönetim ve muhasebe"); };
        Image1.Weight = 0;
        trlModul.MenuToTree(mnuMenu(), [](const MenuItem& entry) { return entry.Tag > 0; });
        lblWeb.OnClick += openProductWebPage;

        const bool turkish = session().LangId == LangTurkish;
        const QString version =
            QString("(%1) Build: %2 Source: %3").arg(FileVersionString(), buildInfo(), sourceHash());
        layout({Columns{
            Image1,
            Rows{
                Label{version}.named("editBuildHash").style(TextStyle::Heading),
                trlModul,
                Label{turkish ? "Yasal Uyarı  :" : "Legal notice:"}.named("upLabel2").bold(),
                Label{turkish ? "Bu program telif hakkı yasalarıyla korunur. Yalnızca lisansının koşullarına uygun "
                                "olarak kullanılabilir, çoğaltılabilir ve dağıtılabilir."
                              : "This program is protected by copyright law. It may be used, copied and distributed "
                                "only under the terms of its licence."}
                    .named("Label1")
                    .style(TextStyle::Muted)
                    .wrap(),
                Buttons{Label{lblWeb, productWebAddress()}, Stretch{}, CancelButton{"Kapat"}.named("BtnVazgec")},
            }
                .padded(),
        }});
    }
};

const RegisterForm<TfrmAbout> aboutBox{"TfrmAbout"};

} // namespace kavrel
