// The main window's work with the workstation's printers, display and payment.
#include "restaurant/screens/station.h"

#include "core/messages/dialogs.h"
#include "core/screens/user_properties.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "core/settings/settings.h"
#include "platform/data/database.h"
#include "platform/os/error.h"
#include "restaurant/payments/restaurant_invoice.h"
#include "restaurant/screens/payment_screen.h"
#include "restaurant/screens/touch_dialogs.h"

namespace kavrel::restaurant {

void RestaurantStation::read() {
    YazarKasaKullan = ReadSystemIni("Restaurant", "YazarKasa", "0") == "1";
    usePrintServer = ReadSystemIni("Printers", "usePrintServer", "false").trimmed().toLower() == "true";
    KartliSistem = ReadSystemIni("Program", "RestKartliSistem") == "E";
    AdisyonSorma = GetSysParam("YESNO_KOMIADISYONYAZ") == "20";
    PersonelFromRFID = GetSysParam("YESNO_YENISIPPERSONELSECRF") == "20";
    PersonelSecilsin = GetSysParam("YESNO_YENISIPPERSONELSEC") == "20";
    display.open();
    ensureOrderArchive();
}

QString noEmployeeText() {
    return "Kullanıcıya Bağlı Personel Tanımı Bulunamadı\r\nSipariş, kullanıcıya bağlı personel adına alınır: "
           "Genel > Tanımlar > Personel Tanımları'nda personelin \"Kullanıcısı\" alanına bu kullanıcıyı seçiniz.";
}

int GetPersonelPage(const RestaurantStation& station, bool choose, int employeeType) {
    if (!choose && !station.PersonelSecilsin) {
        // An employee linked to the user since the log-on counts at once.
        if (session().EmployeeId <= 0)
            reloadUserEmployee();
        return session().EmployeeId;
    }
    return choosePersonel(employeeType, station.PersonelFromRFID);
}

SavedOrder saveAndPrintTickets(RestaurantStation& station, RestaurantOrder& order, int waiter) {
    const Snapshot before = takeSnapshot(order.header.siparisId);
    const SavedOrder saved = saveOrder(order, waiter);
    const TicketKind kind = saved.newTicket      ? TicketKind::New
                            : saved.linesChanged ? TicketKind::Changed
                                                 : TicketKind::Added;
    if (saved.newTicket ? !order.lines().empty() : saved.linesChanged) {
        if (station.AdisyonSorma || OnayMesajGoster("Adisyon Yazdırılsınmı?")) {
            try {
                AdisyonYaz(order.header.siparisId, before, kind, station.usePrintServer);
            } catch (const Error& error) {
                // The order is saved; only its tickets are missing.
                MsgUyar(error.message());
            }
        }
    }
    return saved;
}

void printOrderBill(RestaurantStation& station, RestaurantOrder& order, int waiter) {
    if (!OnayMesajGoster("Hesap Yazdırılsın mı?"))
        return;
    if (order.header.siparisId == 0 || !order.lines().empty())
        saveOrder(order, waiter);
    printBill(order.header.siparisId, station.usePrintServer);
}

bool payOrder(RestaurantStation& station, RestaurantOrder& order, int waiter) {
    if (order.lines().empty() && order.header.siparisId == 0)
        return false;
    saveAndPrintTickets(station, order, waiter);
    const auto& s = session();
    const double total = db().scalar("SELECT TOTAL FROM ORDERS WHERE COMPANYID = :CI AND CPERIODID = :CPI "
                                     "AND RECEIPTID = :ID",
                                     s.CompanyId, s.CPeriodId, order.header.siparisId)
                             .toDouble();
    station.display.SendGosterge("TOPLAM TUTAR", total);
    return takePayment(order.header.siparisId, {.fiscalRegister = station.YazarKasaKullan,
                                                .usePrintServer = station.usePrintServer,
                                                .prepaidCards = station.KartliSistem});
}

} // namespace kavrel::restaurant
