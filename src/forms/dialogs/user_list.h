#pragma once

#include "forms/base/root_form.h"
#include "platform/data/memory_data.h"

namespace kavrel {

/// The dialog in which a set of users is ticked. All start ticked; after OK the caller reads `tmpUsers`.
class TfrmUserList final : public TfrmUpForm {
public:
    TupMemoryData& tmpUsers = add<TupMemoryData>("tmpUsers")
                                  .with({
                                      {"USERID", ftInteger, 0, "Kullanıcı Ref."},
                                      {"USERCODE", ftWideString, 50, "Kullanıcı Kodu"},
                                      {"USERNAME", ftWideString, 50, "Kullanıcı Adı"},
                                      {"ACCESS", ftBoolean, 0, "Yetki"},
                                  });

    void YetkiVer(bool granted);

private:
    void define() override;
    void setAccess(bool granted, int exceptUserId);
};

/// Lets the user tick among the other users, and answers their ids; none when cancelled.
std::vector<int> chooseOtherUsers();

} // namespace kavrel
