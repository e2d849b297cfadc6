// The restaurant's main window on its table page: the tables as touch boxes with their states.
#include "core/messages/dialogs.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "core/settings/settings.h"
#include "platform/data/database.h"
#include "platform/ui/controls/buttons.h"
#include "platform/ui/controls/displays.h"
#include "platform/ui/controls/panels.h"
#include "platform/ui/forms/forms.h"
#include "platform/ui/layout.h"
#include "platform/ui/timer.h"
#include "restaurant/orders/order_saving.h"
#include "restaurant/tables/table_states.h"

#include <QLocale>

namespace kavrel::restaurant {
namespace {

const QColor Occupied{255, 0, 0}, Reserved{255, 255, 0}, BillPrinted{0, 255, 0}, PartPaid{192, 220, 192};

QString money(double amount) { return QLocale(QLocale::Turkish).toString(amount, 'f', 2) + " TL"; }

/// The table page of the restaurant's main window.
class TfrmRestSiparis final : public Form {
    Timer& tmrMasaDurum = add<Timer>("tmrMasaDurum");
    TupFlatButton& btnMasaGruplari = add<TupFlatButton>("btnMasaGruplari");
    TupFlatButton& btnRezerve = add<TupFlatButton>("btnRezerve");
    TupLabel& pnlMasalar = add<TupLabel>("pnlMasalar");
    TupLabel& pnlMasaInfo = add<TupLabel>("pnlMasaInfo");
    TupLabel& panTarih = add<TupLabel>("panTarih");
    TupPanel& pnlMasaGrup = add<TupPanel>("pnlMasaGrup");
    TupPanel& pnlDigerMasalar = add<TupPanel>("pnlDigerMasalar");

    QString AktifActGrupKodu = "%";
    int AktifActId = 0;
    int Minsipsuresi = 0;
    int PanelWidth = 70, PanelHeight = 90;
    TableMap map;

    void define() override {
        Caption = "MASALAR";
        pnlDigerMasalar.Arrange = Arrangement::Free;
        pnlDigerMasalar.Weight = 4;
        pnlMasaGrup.Arrange = Arrangement::Inline;
        layout({
            Inline{Button{btnMasaGruplari, "Tüm Masalar", [this] { chooseGroup("%"); }}, Label{pnlMasalar, "MASALAR"},
                   Stretch{}, Label{panTarih}, Button{btnRezerve, "Rezerve Et", [this] { btnRezerveClick(); }}},
            Item{pnlMasaGrup},
            Columns{Item{pnlDigerMasalar}, Label{pnlMasaInfo}},
        });
        pnlMasalar.FontSize = 12;
        pnlMasalar.Bold = true;
        for (TupFlatButton* button : {&btnMasaGruplari, &btnRezerve})
            button->Height = 3;
        btnRezerve.Enabled = false;
        tmrMasaDurum.OnTimer += [this](Timer&) { tmrMasaDurumTimer(); };
    }

    void FormShow() override {
        Minsipsuresi = readWaitMinutes();
        PanelWidth = std::max(ReadSystemIni("Restaurant", "KutuGenislik", "70").toInt(), 40);
        PanelHeight = std::max(ReadSystemIni("Restaurant", "KutuYukseklik", "90").toInt(), 40);
        SetMasaPage();
        tmrMasaDurumTimer();
        tmrMasaDurum.start(5000);
    }

    void FormClose(TCloseAction&) override { tmrMasaDurum.stop(); }

    static int readWaitMinutes() { return int(GetSysParamInt("MINSIPSURESI")); }

    /// One box a table group: the codes that some table uses, and the delivery orders.
    void SetMasaPage() {
        const auto& s = session();
        const auto groups = db().select(R"(
            SELECT ITEMNO, CODE FROM GLBSPECDEF WHERE COMPANYID = :CI AND ROOT = 'VE_ACT' AND ROOTFIELD = 'GROUPCODE'
              AND (CODE IN (SELECT GROUPCODE FROM ACT WHERE COMPANYID = :CI) OR CODE = 'PAKET')
            ORDER BY CODE)",
                                        s.CompanyId);
        for (const auto& group : groups.rows) {
            const QString name = "XpnlMG" + group[0].toString(), code = group[1].toString();
            if (find<TupFlatButton>(name))
                continue;
            auto& box = static_cast<TupFlatButton&>(
                pnlMasaGrup.append(Button{name, code, [this, code] { chooseGroup(code); }}));
            box.Height = 3;
            box.Width = 12;
        }
        pnlMasaGrup.Visible = !groups.rows.empty();
    }

    void chooseGroup(const QString& code) {
        AktifActGrupKodu = code;
        pnlMasalar.Caption = code == "%" ? QString("MASALAR") : "MASALAR [" + code + "]";
        tmrMasaDurumTimer();
    }

    /// Re-reads the open orders and redraws every box, the totals and the clock.
    void tmrMasaDurumTimer() {
        tmrMasaDurum.stop();
        const QDateTime now = ServerNow();
        map = readTableMap(AktifActGrupKodu, Minsipsuresi, now);
        for (Control* control : pnlDigerMasalar.controls())
            control->Visible = false;
        const auto places =
            boxGrid(int(map.tables.size()), std::max(pnlDigerMasalar.widget()->width(), 400), PanelWidth, PanelHeight);
        for (size_t n = 0; n < map.tables.size(); ++n)
            showBox(map.tables[n], places[n], now);
        showTotals();
        panTarih.Caption = QLocale().toString(now, "dd MMM yyyy hh:mm");
        selectTable(AktifActId);
        tmrMasaDurum.start(5000);
    }

    void showBox(const TableState& table, BoxPlace place, const QDateTime& now) {
        const QString name = "XpnlACT" + QString::number(table.actId);
        auto* box = find<TupFlatButton>(name);
        if (!box)
            box = &static_cast<TupFlatButton&>(pnlDigerMasalar.append(
                Button{name, table.actNo, [this, id = table.actId] { selectTable(id); }}.hint(table.groupCode)));
        box->FontSize = 8;
        box->Bounds = QRect(place.left, place.top, PanelWidth, PanelHeight);
        box->Visible = true;
        QString text = table.actNo;
        QColor color, font = Qt::black;
        switch (table.kind) {
        case TableKind::Free:
            break;
        case TableKind::Reserved:
            text += "\n" + table.reservationNote;
            color = Reserved;
            break;
        case TableKind::Occupied:
            text += "\n" + occupiedLabel(table, now);
            color = table.partPaid ? PartPaid : table.billPrinted ? BillPrinted : Occupied;
            font = color == Occupied ? QColor(Qt::white) : QColor(Qt::black);
            if (table.severalOrders && color == Occupied)
                color = QColor(0, 120, 215);
            break;
        }
        if (table.waiting)
            text = "⏰ " + text;
        box->Caption = text.trimmed();
        box->Color = color;
        box->FontColor = font;
        box->Bold = table.actId == AktifActId;
    }

    void showTotals() {
        const MapTotals& t = map.totals;
        QString text = " Toplam : " + money(t.total) + "\n Toplam Dolu/Boş : " + QString::number(t.occupied) + " / " +
                       QString::number(t.allFree) + "\n";
        if (AktifActGrupKodu != "%") {
            text += " " + AktifActGrupKodu + " Toplam : " + money(t.groupTotal) + "\n " + AktifActGrupKodu +
                    " Dolu/Boş : " + QString::number(t.groupOccupied) + " / " + QString::number(t.groupFree) + "\n";
            if (t.groupReserved >= 1)
                text += " " + AktifActGrupKodu + " Rezervasyon : " + QString::number(t.groupReserved);
        }
        pnlMasaInfo.Caption = text;
    }

    const TableState* current() const {
        for (const TableState& table : map.tables)
            if (table.actId == AktifActId)
                return &table;
        return nullptr;
    }

    /// A touch on a table makes it the table that the commands act on.
    void selectTable(int actId) {
        const int before = AktifActId;
        AktifActId = actId;
        const TableState* table = current();
        if (!table)
            AktifActId = 0;
        btnRezerve.Enabled = table && table->kind != TableKind::Occupied;
        btnRezerve.Caption = table && table->kind == TableKind::Reserved ? "Rezerve İptal" : "Rezerve Et";
        for (const int id : {before, AktifActId})
            if (auto* box = find<TupFlatButton>("XpnlACT" + QString::number(id)))
                box->Bold = id == AktifActId && id != 0;
    }

    /// Reserves a free table with a note, or frees a reserved one.
    void btnRezerveClick() {
        const TableState* table = current();
        if (!table || table->kind == TableKind::Occupied)
            return;
        if (table->kind == TableKind::Reserved) {
            if (!MsgSor("Eminmisiniz?"))
                return;
            freeReservation(table->actId);
        } else {
            const auto note = ShowInputBox("Rezervasyon Açıklaması Girişi", "Açıklama");
            if (!note || note->trimmed().isEmpty())
                return;
            RestaurantOrder order;
            order.header.actId = table->actId;
            order.header.reserve = true;
            order.header.description = ReservedText;
            order.header.description1 = *note;
            saveOrder(order, 0);
            MsgUyar("Rezervasyon Yapıldı", mtInformation);
        }
        tmrMasaDurumTimer();
    }

    /// A reservation without lines goes with everything recorded against it, in one transaction.
    static void freeReservation(int actId) {
        const auto& s = session();
        Transaction work{db()};
        for (const int receiptId : openOrders(actId)) {
            const auto rows = db().select("SELECT DESCRIPTION FROM ORDERS WHERE COMPANYID = :CI AND RECEIPTID = :ID",
                                          s.CompanyId, receiptId)
                                  .rows;
            if (rows.empty() || rows.front()[0].toString() != ReservedText)
                continue;
            const bool hasLines = !db().select("SELECT 1 FROM ORDERSITEM WHERE COMPANYID = :CI AND RECEIPTID = :ID",
                                               s.CompanyId, receiptId)
                                       .rows.empty();
            if (hasLines) {
                db().execute("UPDATE ORDERS SET DESCRIPTION = '' WHERE COMPANYID = :CI AND RECEIPTID = :ID",
                             s.CompanyId, receiptId);
                continue;
            }
            for (const char* table : {"RESTTAHSIL", "RESTTAHSILPARA", "RESTTAHSILURUN", "ORDERSITEM", "ORDERS"})
                db().execute(QString("DELETE FROM %1 WHERE COMPANYID = :CI AND RECEIPTID = :ID").arg(table),
                             s.CompanyId, receiptId);
        }
        work.commit();
    }
};

const RegisterForm<TfrmRestSiparis> registration{"TfrmRestSiparis"};

} // namespace
} // namespace kavrel::restaurant
