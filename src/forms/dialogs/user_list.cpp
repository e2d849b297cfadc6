#include "forms/dialogs/user_list.h"

#include "core/screens/dispatcher.h"
#include "core/session/session.h"
#include "platform/data/query.h"

namespace kavrel {

void TfrmUserList::define() {
    Caption = "Kullanıcı Yetkilendirme";
    WindowSize = {480, 420};
    TupQuery users("SELECT USERID, USERCODE, USERNAME FROM AUTUSERS WHERE ISNULL(ROLES, 0) = 0 ORDER BY USERNAME");
    tmpUsers.LoadFromDataSet(users);
    YetkiVer(true);

    auto& menu = add<PopupMenu>("pmIslemler");
    menu.item("miTumunuSec", "Tümünü Seç", [this] { YetkiVer(true); });
    menu.item("miTumunuIptal", "Tümünü İptal Et", [this] { YetkiVer(false); });
    auto& everyone = add<TupCheckBox>("chkTumunuSec");
    layout({
        Grid{tmpUsers, {"USERCODE", "USERNAME", Column{"ACCESS"}.editable()}}.readOnly().fitColumns().menu(menu),
        Check{everyone, "Tümünü Seç"}.value(true).onChange(
            [this, &everyone] { setAccess(everyone.Checked(), session().UserId); }),
        Buttons{OkButton{[this] { tmpUsers.CheckBrowseMode(); }}.named("BtnTamam"), CancelButton{}.named("BtnVazgec")},
    });
}

void TfrmUserList::YetkiVer(bool granted) {
    setAccess(granted, -1);
    tmpUsers.First();
}

void TfrmUserList::setAccess(bool granted, int exceptUserId) {
    tmpUsers.forEach([&] {
        if (tmpUsers["USERID"].AsInteger() == exceptUserId)
            return;
        tmpUsers.Edit();
        tmpUsers["ACCESS"] = granted;
        tmpUsers.Post();
    });
}

std::vector<int> chooseOtherUsers() {
    const Override noCode(dispatcher().OnExecuteFormTag, 0);
    const auto list = makeForm<TfrmUserList>();
    if (list->tmpUsers.Locate("USERID", session().UserId))
        list->tmpUsers.Delete();
    list->tmpUsers.First();
    std::vector<int> chosen;
    if (list->ShowModal() != mrOk)
        return chosen;
    for (const DataSet& user : list->tmpUsers) {
        if (user["ACCESS"].AsBoolean())
            chosen.push_back(user["USERID"].AsInteger());
    }
    return chosen;
}

} // namespace kavrel
