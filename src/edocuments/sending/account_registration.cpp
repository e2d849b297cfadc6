// The button beside the tax and identity numbers of the account card.
#include "core/edocuments/checks.h"
#include "core/edocuments/registered_users_port.h"
#include "core/messages/dialogs.h"
#include "core/numbers/dates.h"
#include "edocuments/sending/registered_users.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

constexpr int BasicDispatch = 1;
constexpr int MostEntriesWithoutAsking = 2;

QString describe(DataSet& entries) {
    QString dispatchLines;
    for (const DataSet& entry : entries) {
        if (entry["iseDesPatch"].AsBoolean())
            dispatchLines += "\r\ne-İrsaliye Kayıt\t: " + entry["kayitZamani"].AsString();
    }
    entries.First();
    entries.Locate("iseDesPatch", false);
    return "\r\n\r\nCari Ünvan\t: " + entries["unvan"].AsString() +
           "\r\nKayıt Tarihi\t: " + entries["kayitZamani"].AsString() + dispatchLines;
}

void record(const DataSet& entry, DataSet& account) {
    const QDate registered = ParseDateText(entry["kayitZamani"].AsString().remove(' ').left(10));
    if (entry["iseDesPatch"].AsBoolean()) {
        account["EIRSALIYE"] = true;
        account["EIRSALIYEREGISTERDATE"] = registered;
        account["EIRSALIYETYPE"] = BasicDispatch;
        account["EIRSGIBETIKET"] = entry["etiket"];
        return;
    }
    if (account["ACTNAME"].AsString().isEmpty())
        account["ACTNAME"] = entry["unvan"];
    account["EFATURA"] = true;
    account["EFATURAREGISTERDATE"] = registered;
    account["GIBETIKET"] = entry["etiket"];
}

void apply(DataSet& entries, DataSet& account) {
    if (!account.editing()) {
        ShowCustomMessageDlg("Cari Bilgisi" + describe(entries), mtInformation);
    } else if (AskYesNo("Cari bilgisi güncellensin mi ?" + describe(entries))) {
        for (const DataSet& entry : entries)
            record(entry, account);
    }
}

class AccountRegistration final : public RegisteredUserLookup {
    void getGIBkayit(DataSet& account, const QString& number, Control& sender) override {
        // A caller that wants no warning says so by the card's hint.
        Form* card = sender.ownerOfType<Form>();
        const bool silent = card && !QString(card->Hint).isEmpty();
        if (card)
            card->Hint = QString();
        const QString taxNo = number.trimmed();
        if (taxNo.isEmpty() || !IsEDocCompany())
            return;

        const std::unique_ptr<AliasList> entries = LoadEDocProviders(taxNo, {dteInvoice, dteDespatch});
        if (!entries)
            return;
        if (entries->IsEmpty() && !silent)
            MsgUyar("İlgili Cari e-Belge mükellefi değil!", mtWarning, {mrOk}, {"Anladım!"});
        if (entries->RecordCount() > MostEntriesWithoutAsking) {
            const QString edit = sender.Name.contains("TCNO") ? "TC Kimlik No" : "Vergi No";
            if (!tickAliases(*entries, '"' + taxNo + "\" " + edit + " için bulunan GİB Etiketleri"))
                return;
            entries->filterBy([&] { return (*entries)["Sec"].AsBoolean(); });
        }
        if (!entries->IsEmpty())
            apply(*entries, account);
    }
};

[[maybe_unused]] const auto& connected = registeredUserLookup.connect<AccountRegistration>();

} // namespace
} // namespace kavrel
