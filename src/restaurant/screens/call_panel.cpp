// The incoming-call panel and the day's call log.
#include "restaurant/screens/call_panel.h"

#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "platform/data/query.h"
#include "platform/ui/controls/buttons.h"
#include "platform/ui/controls/displays.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/forms/forms.h"
#include "platform/ui/layout.h"
#include "platform/ui/timer.h"
#include "restaurant/delivery/delivery_addresses.h"
#include "restaurant/screens/customer_search.h"

#include <QDate>

namespace kavrel::restaurant {
namespace {

const QColor Ringing{196, 190, 179}, CallerInfo{144, 238, 144};

struct Call {
    TArayan caller;
    std::vector<DeliveryAddress> addresses;
    int FAddressId = 0;   ///< of the account card made for a caller without one
    QString FirstAddress; ///< that card's address
    QString header() const { return "Tel : " + caller.PhoneNumber + " - (" + caller.ActName + ")"; }
};

} // namespace

/// TfrmArayanPanel: the list of calls, and the one chosen with its addresses and commands.
class TfrmArayanPanel final : public Form {
public:
    explicit TfrmArayanPanel(CallPanelActions& actions) : actions(actions) {}

    ListBox& lstCagrilar = add<ListBox>("lstCagrilar");
    TupLabel& pLabel = add<TupLabel>("pLabel");
    TupLabel& pnlArayanBilgisi = add<TupLabel>("pnlArayanBilgisi");
    ListBox& EDTADRESLIST = add<ListBox>("EDTADRESLIST");
    TupFlatButton& btnCariKartAc = add<TupFlatButton>("btnCariKartAc");
    Timer& glbTimer = add<Timer>("glbTimer");
    std::vector<Call> calls;
    bool orderMade = false;

    void addCall(const TArayan& caller) {
        orderMade = false;
        Call call{caller, addressesOf(caller.VActId)};
        calls.push_back(call);
        lstCagrilar.Add(calls.back().header());
        lstCagrilar.ItemIndex = int(calls.size()) - 1;
        showCall();
        glbTimer.start(1000);
    }

private:
    CallPanelActions& actions;

    /// The close box asks about the calls left, as "Listeyi Kapat" does, and only hides the panel.
    void FormClose(TCloseAction& action) override {
        action = caHide;
        glbTimer.stop();
        // Right after an order was made from a call, the panel closes without a question.
        if (!calls.empty() && !orderMade && MsgSor("Tüm çağrılar listeden silinsin mi ?")) {
            calls.clear();
            lstCagrilar.Clear();
            showCall();
        }
        orderMade = false;
    }

    void define() override {
        Caption = "Gelen Çağrılar";
        WindowSize = {420, 640};
        StayOnTop = true;
        lstCagrilar.FontSize = 12;
        EDTADRESLIST.FontSize = 12;
        lstCagrilar.Height = 4;
        EDTADRESLIST.Height = 4;
        lstCagrilar.OnClick += [this](ListBox&) { showCall(); };
        EDTADRESLIST.OnClick += [this](ListBox&) { EDTADRESLISTPropertiesChange(); };
        layout({
            Item{lstCagrilar},
            Label{pLabel, "!!! Telefon ÇALIYOR !!!"}.align(Qt::AlignCenter).bold(),
            Group{"Adres : ", Item{EDTADRESLIST}},
            Label{pnlArayanBilgisi}.align(Qt::AlignCenter).wrap(),
            Button{btnCariKartAc, "Yeni Cari Kart Oluştur", [this] { btnCariKartAcClick(); }},
            Button{"btnSiparisAl", "SİPARİŞ OLUŞTUR", [this] { btnSiparisAlClick(); }}.bold(),
            Button{"btnKapat", "Kapat", [this] { GlobalOnClick(true); }},
            Button{"Button1", "Listeyi Kapat", [this] { Button1Click(); }},
        });
        pLabel.Color = Ringing;
        pLabel.FontSize = 14;
        pnlArayanBilgisi.Color = CallerInfo;
        pnlArayanBilgisi.FontSize = 12;
        pnlArayanBilgisi.Height = 6;
        get<TupFlatButton>("btnSiparisAl").Height = 4;
        get<TupFlatButton>("btnSiparisAl").FontSize = 14;
        for (const char* name : {"btnCariKartAc", "btnKapat", "Button1"})
            get<TupFlatButton>(name).Height = 2;
        for (const char* name : {"btnCariKartAc", "btnSiparisAl", "btnKapat", "Button1"})
            get<TupFlatButton>(name).Width = 40;
        glbTimer.OnTimer += [this](Timer&) { GlobalTimer(); };
    }

    Call* current() {
        const int row = lstCagrilar.ItemIndex();
        return row >= 0 && row < int(calls.size()) ? &calls[size_t(row)] : nullptr;
    }

    /// The chosen call opens, its addresses listed, the first one taken.
    void showCall() {
        Call* call = current();
        EDTADRESLIST.Clear();
        for (Control* control : {static_cast<Control*>(&pLabel), static_cast<Control*>(&pnlArayanBilgisi),
                                 static_cast<Control*>(&EDTADRESLIST), &get<Control>("btnSiparisAl"),
                                 &get<Control>("btnKapat"), static_cast<Control*>(&btnCariKartAc)})
            control->Visible = call != nullptr;
        if (!call)
            return;
        for (const DeliveryAddress& address : call->addresses)
            EDTADRESLIST.Add(listText(address), address.id);
        EDTADRESLIST.ItemIndex = call->addresses.empty() ? -1 : 0;
        pnlArayanBilgisi.Caption = QString(call->caller.ArayanBilgisi).replace('\r', '\n');
        btnCariKartAc.Enabled = call->caller.VActId == 0;
        pLabel.FontColor = QColor(Qt::black);
    }

    /// The open call's ringing label blinks.
    void GlobalTimer() {
        pLabel.FontColor = pLabel.FontColor() == QColor(Qt::black) ? QColor(Qt::white) : QColor(Qt::black);
    }

    /// The address chosen shows with the caller's number and name.
    void EDTADRESLISTPropertiesChange() {
        Call* call = current();
        const int row = EDTADRESLIST.ItemIndex();
        if (!call || row < 0 || row >= int(call->addresses.size()))
            return;
        const DeliveryAddress& address = call->addresses[size_t(row)];
        pnlArayanBilgisi.Caption = QStringList{call->caller.PhoneNumber, call->caller.ActName, address.address1,
                                               address.address2,         address.address3,     address.city}
                                       .join('\n');
    }

    /// A caller without an account gets a new account card with the number; once saved, the order follows.
    void btnCariKartAcClick() {
        Call* call = current();
        if (!call)
            return;
        const int actId = newCustomerCard(call->caller.PhoneNumber);
        if (actId <= 0)
            return;
        const auto account = db().select(R"(SELECT ACTNAME, ISNULL(ADDRESS1, ''), ISNULL(ADDRESS2, ''),
                ISNULL(TOWN, '') FROM ACT WHERE COMPANYID = :CI AND ACTID = :ID)",
                                         session().CompanyId, actId)
                                 .rows;
        call->caller.VActId = actId;
        call->addresses = addressesOf(actId);
        if (!account.empty()) {
            call->caller.ActName = account[0][0].toString();
            call->FirstAddress = (account[0][1].toString() + " " + account[0][2].toString()).trimmed();
            for (const DeliveryAddress& address : call->addresses)
                if (address.address1 == account[0][1].toString() && address.address2 == account[0][2].toString())
                    call->FAddressId = address.id;
            const QString town = account[0][3].toString();
            call->FirstAddress = call->FirstAddress.isEmpty() ? town : call->FirstAddress + " / " + town;
        }
        btnSiparisAlClick();
    }

    /// A delivery order for the caller, whose panel then goes without a question.
    void btnSiparisAlClick() {
        Call* call = current();
        if (!call)
            return;
        const int row = EDTADRESLIST.ItemIndex();
        int addressId = row >= 0 && row < int(call->addresses.size()) ? call->addresses[size_t(row)].id : 0;
        if (addressId == 0)
            addressId = call->FAddressId;
        const int actId = call->caller.VActId;
        GlobalOnClick(false);
        orderMade = true;
        if (actId > 0)
            actions.orderFor(actId, addressId);
        else
            actions.orderForUnknown();
    }

    /// Removes the open call: after a question, unless an order was made from it.
    void GlobalOnClick(bool ask) {
        Call* call = current();
        if (!call)
            return;
        if (ask && !MsgSor("\"" + call->header() + " listeden silinsin mi ?"))
            return;
        const int row = lstCagrilar.ItemIndex();
        calls.erase(calls.begin() + row);
        lstCagrilar.Delete(row);
        lstCagrilar.ItemIndex = calls.empty() ? -1 : int(calls.size()) - 1;
        showCall();
        if (calls.empty()) {
            glbTimer.stop();
            if (!ask)
                Hide();
        }
    }

    void Button1Click() { Close(); }
};

IncomingCalls::IncomingCalls(Form& owner, CallPanelActions actions) : owner(owner), actions(std::move(actions)) {}

void IncomingCalls::add(const TArayan& caller) {
    if (!panel)
        panel = &keepUntilClosed(makeForm<TfrmArayanPanel>(&owner, actions));
    static_cast<TfrmArayanPanel*>(panel)->addCall(caller);
    if (!panel->Showing())
        panel->Show();
}

Form* IncomingCalls::form() const { return panel; }

namespace {

class TfrmResLogKayitlar final : public Form {
public:
    TupQuery& qryMaster = add<TupQuery>("qryMaster");

    void FormShow() override {
        qryMaster
            .sql(R"(SELECT UNIID, COMPANYID, DEVICEID, LINE, PHONENUMBER, DATETIME, OTHERTEXT, INSERTDATE
                FROM RESTCALLLOG WHERE COMPANYID = :CI AND INSERTDATE = :DAY ORDER BY UNIID)")
            .open(session().CompanyId, QDate::currentDate());
    }

private:
    void define() override {
        Caption = "\"Telefonla Sipariş\" Arama Kaydı";
        WindowSize = {900, 560};
        layout({
            Grid{qryMaster,
                 {Column{"DEVICEID", "cihazID"}, Column{"PHONENUMBER", "TelefonNumarası"}.width(16),
                  Column{"DATETIME", "Log Tarihi"}, Column{"OTHERTEXT", "Diğer"}.width(30),
                  Column{"INSERTDATE", "EklemeTarihi"}}}
                .named("grdLog")
                .readOnly()
                .fitColumns(),
            Buttons{CancelButton{"Kapat"}},
        });
        get<TupFlatButton>("btnCancel").Height = 3;
    }
};

const RegisterForm<TfrmResLogKayitlar> callLog{"TfrmResLogKayitlar"};

} // namespace

void showCallLog() { makeForm<TfrmResLogKayitlar>()->ShowModal(); }

} // namespace kavrel::restaurant
