// The incoming-call panel and the day's call log.
#include "restaurant/screens/call_panel.h"

#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "platform/data/query.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/buttons.h"
#include "platform/ui/controls/displays.h"
#include "platform/ui/edits/edits.h"
#include "platform/ui/forms/forms.h"
#include "platform/ui/layout.h"
#include "platform/ui/timer.h"
#include "restaurant/delivery/delivery_addresses.h"
#include "restaurant/screens/customer_search.h"

#include <QDate>
#include <QRegularExpression>

namespace kavrel::restaurant {
namespace {

const QColor Ringing{196, 190, 179}, CallerInfo{144, 238, 144};

/// The caller's details a line each, those left empty left out, so that they stand in the middle of their panel.
QString linesOf(const QStringList& parts) {
    QStringList lines;
    for (const QString& part : parts)
        if (!part.trimmed().isEmpty())
            lines << part.trimmed();
    return lines.join('\n');
}

/// One call: its header to open or fold it, and below it the caller's addresses and the commands.
class CallPanel final : public Frame {
public:
    TArayan caller;
    std::vector<DeliveryAddress> addresses;
    int FAddressId = 0;   ///< of the account card made for a caller without one
    QString FirstAddress; ///< that card's address

    TupFlatButton& btnBaslik = add<TupFlatButton>("btnBaslik");
    TupPanel& pnlIcerik = add<TupPanel>("pnlIcerik");
    TupLabel& pLabel = add<TupLabel>("pLabel");
    TupImageComboBox& EDTADRESLIST = add<TupImageComboBox>("EDTADRESLIST");
    TupLabel& pnlArayanBilgisi = add<TupLabel>("pnlArayanBilgisi");
    TupFlatButton& btnCariKartAc = add<TupFlatButton>("btnCariKartAc");
    TupFlatButton& btnSiparisAl = add<TupFlatButton>("btnSiparisAl");
    TupFlatButton& btnKapat = add<TupFlatButton>("btnKapat");

    QString header() const { return "Tel : " + caller.PhoneNumber + " - (" + caller.ActName + ")"; }
    bool collapsed() const { return !pnlIcerik.Visible(); }

    void setCollapsed(bool fold) {
        pnlIcerik.Visible = !fold;
        btnBaslik.Icon = fold ? "next" : "down";
        pLabel.FontColor = QColor(Qt::black);
    }

    /// The caller as the panel shows them: the header, the addresses, the first one taken.
    void showCaller() {
        btnBaslik.Caption = header();
        ChoiceItems entries;
        for (const DeliveryAddress& address : addresses)
            entries.push_back({address.id, address.number + "-" + address.name});
        EDTADRESLIST.Properties.setItems(entries);
        EDTADRESLIST.setEditValue(entries.empty() ? Value() : entries.front().value);
        pnlArayanBilgisi.Caption =
            linesOf(QString(caller.ArayanBilgisi).replace("\r\n", "\n").split(QRegularExpression("[\r\n]")));
        btnCariKartAc.Enabled = caller.VActId == 0;
    }

    /// The id of the address chosen, 0 for none.
    int chosenAddress() const {
        const Value chosen = EDTADRESLIST.EditValue();
        return chosen.isNull() ? 0 : chosen.toInt();
    }

    /// The address chosen shows with the caller's number and name.
    void EDTADRESLISTPropertiesChange() {
        const auto found = std::ranges::find(addresses, chosenAddress(), &DeliveryAddress::id);
        if (found == addresses.end())
            return;
        const DeliveryAddress& address = *found;
        pnlArayanBilgisi.Caption = linesOf(
            {caller.PhoneNumber, caller.ActName, address.address1, address.address2, address.address3, address.city});
    }

    /// Lays itself out; the form that holds it answers its buttons.
    void build(const std::function<void(CallPanel&)>& toggle, const std::function<void(CallPanel&)>& newCard,
               const std::function<void(CallPanel&)>& order, const std::function<void(CallPanel&)>& close) {
        // A button alone in its columns takes the whole width.
        append({
            Columns{Button{btnBaslik, "", [this, toggle] { toggle(*this); }}},
            Rows{
                Label{pLabel, "!!! Telefon ÇALIYOR !!!"}.align(Qt::AlignCenter).bold(),
                Choice{EDTADRESLIST, "Adres : "}.onChange([this] { EDTADRESLISTPropertiesChange(); }),
                Label{pnlArayanBilgisi}.align(Qt::AlignCenter).wrap(),
                Columns{Button{btnCariKartAc, "Yeni Cari Kart Oluştur", [this, newCard] { newCard(*this); }}},
                Columns{Button{btnSiparisAl, "SİPARİŞ OLUŞTUR", [this, order] { order(*this); }}.bold()},
                Columns{Button{btnKapat, "Kapat", [this, close] { close(*this); }}},
            }
                .as(pnlIcerik),
        });
        btnBaslik.Height = 2;
        btnBaslik.FontSize = 12;
        pLabel.Color = Ringing;
        pLabel.FontSize = 14;
        EDTADRESLIST.FontSize = 12;
        pnlArayanBilgisi.Color = CallerInfo;
        pnlArayanBilgisi.FontSize = 12;
        pnlArayanBilgisi.Height = 4;
        btnSiparisAl.Height = 4;
        btnSiparisAl.FontSize = 14;
        for (TupFlatButton* button : {&btnCariKartAc, &btnKapat})
            button->Height = 2;
        showCaller();
        setCollapsed(false);
    }
};

} // namespace

/// TfrmArayanPanel: a panel a call, the newest on top and open, the older ones folded under their headers.
class TfrmArayanPanel final : public Form {
public:
    explicit TfrmArayanPanel(CallPanelActions& actions) : actions(actions) {}

    TupScrollBox& _PanelGroup = add<TupScrollBox>("_PanelGroup");
    Timer& glbTimer = add<Timer>("glbTimer");
    bool orderMade = false;

    std::vector<CallPanel*> panels() const {
        std::vector<CallPanel*> shown;
        for (Control* control : _PanelGroup.controls())
            if (auto* panel = dynamic_cast<CallPanel*>(control))
                shown.push_back(panel);
        return shown;
    }

    void addCall(const TArayan& caller) {
        orderMade = false;
        if (panels().empty())
            panelNumber = 0;
        for (CallPanel* panel : panels())
            panel->setCollapsed(true);
        auto& panel = add<CallPanel>("MyPanel" + QString::number(++panelNumber));
        panel.caller = caller;
        panel.addresses = addressesOf(caller.VActId);
        panel.build([](CallPanel& call) { call.setCollapsed(!call.collapsed()); },
                    [this](CallPanel& call) { btnCariKartAcClick(call); },
                    [this](CallPanel& call) { btnSiparisAlClick(call); },
                    [this](CallPanel& call) { GlobalOnClick(call, true); });
        _PanelGroup.prepend(Item{panel});
        glbTimer.start(1000);
    }

private:
    CallPanelActions& actions;
    int panelNumber = 0; ///< of the last panel; starts again when none is left

    /// The close box asks about the calls left, as "Listeyi Kapat" does, and only hides the panel.
    void FormClose(TCloseAction& action) override {
        action = caHide;
        glbTimer.stop();
        // Right after an order was made from a call, the panel closes without a question.
        if (!panels().empty() && !orderMade && MsgSor("Tüm çağrılar listeden silinsin mi ?"))
            for (CallPanel* panel : panels())
                remove(*panel);
        orderMade = false;
    }

    void define() override {
        Caption = "Gelen Çağrılar";
        WindowSize = {440, 720};
        StayOnTop = true;
        _PanelGroup.Weight = 1;
        layout({Item{_PanelGroup}, Columns{Button{"Button1", "Listeyi Kapat", [this] { Button1Click(); }}}});
        get<TupFlatButton>("Button1").Height = 2;
        glbTimer.OnTimer += [this](Timer&) { GlobalTimer(); };
    }

    /// The ringing label of each open call blinks.
    void GlobalTimer() {
        for (CallPanel* panel : panels())
            if (!panel->collapsed())
                panel->pLabel.FontColor =
                    panel->pLabel.FontColor() == QColor(Qt::black) ? QColor(Qt::white) : QColor(Qt::black);
    }

    /// A caller without an account gets a new account card with the number; once saved, the order follows.
    void btnCariKartAcClick(CallPanel& call) {
        const int actId = newCustomerCard(call.caller.PhoneNumber);
        if (actId <= 0)
            return;
        const auto account = db().select(R"(SELECT ACTNAME, ISNULL(ADDRESS1, ''), ISNULL(ADDRESS2, ''),
                ISNULL(TOWN, '') FROM ACT WHERE COMPANYID = :CI AND ACTID = :ID)",
                                         session().CompanyId, actId)
                                 .rows;
        call.caller.VActId = actId;
        call.addresses = addressesOf(actId);
        if (!account.empty()) {
            call.caller.ActName = account[0][0].toString();
            call.FirstAddress = (account[0][1].toString() + " " + account[0][2].toString()).trimmed();
            for (const DeliveryAddress& address : call.addresses)
                if (address.address1 == account[0][1].toString() && address.address2 == account[0][2].toString())
                    call.FAddressId = address.id;
            const QString town = account[0][3].toString();
            call.FirstAddress = call.FirstAddress.isEmpty() ? town : call.FirstAddress + " / " + town;
        }
        call.showCaller();
        btnSiparisAlClick(call);
    }

    /// A delivery order for the caller, whose panel then goes without a question.
    void btnSiparisAlClick(CallPanel& call) {
        int addressId = call.chosenAddress();
        if (addressId == 0)
            addressId = call.FAddressId;
        const int actId = call.caller.VActId;
        GlobalOnClick(call, false);
        orderMade = true;
        if (actId > 0)
            actions.orderFor(actId, addressId);
        else
            actions.orderForUnknown();
    }

    /// Removes a call: after a question, unless an order was made from it.
    void GlobalOnClick(CallPanel& call, bool ask) {
        call.setCollapsed(true);
        if (ask && !MsgSor("\"" + call.header() + " listeden silinsin mi ?"))
            return;
        remove(call);
        if (panels().empty()) {
            glbTimer.stop();
            if (!ask)
                Hide();
        }
    }

    /// Takes the panel off the screen at once; it goes once the touch on one of its buttons has been handled.
    void remove(CallPanel& call) {
        _PanelGroup.take(call);
        later([this, &call, alive = call.lifetime()] {
            if (!alive.expired())
                destroy(call);
        });
    }

    /// "Listeyi Kapat" asks about the calls left, even right after an order was made from another one.
    void Button1Click() {
        orderMade = false;
        Close();
    }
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
