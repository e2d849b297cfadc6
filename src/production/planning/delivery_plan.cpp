// The delivery plan: open sales-order lines spread over days and hours, as the plan rows that deliveries then fulfil;
// and the confirmation of a plan row's exit.
#include "core/documents/receipt_types.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/settings/settings.h"
#include "platform/data/database.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "platform/ui/controls/displays.h"
#include "platform/ui/screen.h"

#include <QCalendarWidget>

#include <functional>

namespace kavrel {
namespace {

constexpr int SalesOrder = 103;
const QString tooMuch = "Planlanmamış Sevk Miktarından Fazla Miktar Sevk Edemezsiniz.";

/// The open, confirmed lines of one order type, with what is planned of them.
const QString orderLines = R"(
    SELECT I.RECEIPTID, I.ITEMNO, I.STOCKID, I.STOCKNO, I.STOCKNAME, I.GRADEID, I.GRADENAME, I.UNITID, I.UNITNAME,
        I.QUANTITY, I.QUANTITY2, I.QUANTITY3, I.DQUANTITY, I.DELIVERYDATE, I.STATUS, I.DESCRIPTION, I.CERTAIN,
        I.GROUPCODE AGROUPCODE, I.SPECCODE1 ASPECCODE1, I.SPECCODE2 ASPECCODE2,
        O.RECEIPTTYPE, O.TRANSDATE, O.RECEIPTNO, O.ACTID, O.ACTNO, O.ACTNAME,
        ISNULL((SELECT SUM(P.QUANTITY) FROM PDELIVERYPLAN P WHERE P.COMPANYID = I.COMPANYID AND P.RECEIPTID = I.RECEIPTID
                AND P.ITEMNO = I.ITEMNO), 0) SEVKPLANLANAN
    FROM VE_ORDERSITEM I
    JOIN VE_ORDERS O ON O.COMPANYID = I.COMPANYID AND O.CPERIODID = I.CPERIODID AND O.RECEIPTID = I.RECEIPTID
    WHERE I.COMPANYID = :CI AND I.CPERIODID = :PI AND O.RECEIPTTYPE = :TYPE AND O.TRANSTYPE = 103 AND I.STATUS = 2
      AND I.CERTAIN = 1
      AND I.QUANTITY + ISNULL(I.DQUANTITY, 0) > ISNULL((SELECT SUM(P.QUANTITY) FROM PDELIVERYPLAN P
          WHERE P.COMPANYID = I.COMPANYID AND P.RECEIPTID = I.RECEIPTID AND P.ITEMNO = I.ITEMNO), 0)
    ORDER BY O.RECEIPTNO, I.ITEMNO)";

/// The plan rows of a day whose order lines are not fully delivered.
const QString dayRows = R"(
    SELECT D.*, O.TRANSDATE ORDERDATE, O.RECEIPTNO, O.ACTID, O.ACTNO, O.ACTNAME, I.STOCKID, I.STOCKNO, I.STOCKNAME,
        I.GRADENAME, I.QUANTITY ORDERQUANTITY, I.DQUANTITY, I.DELIVERYDATE, I.STATUS, I.UNITID, I.UNITNAME,
        I.DESCRIPTION
    FROM PDELIVERYPLAN D
    JOIN VE_ORDERS O ON O.COMPANYID = D.COMPANYID AND O.RECEIPTID = D.RECEIPTID
    JOIN VE_ORDERSITEM I ON I.COMPANYID = D.COMPANYID AND I.RECEIPTID = D.RECEIPTID AND I.ITEMNO = D.ITEMNO
    WHERE D.COMPANYID = :CI AND D.TRANSDATE BETWEEN :FROM AND :TO AND I.QUANTITY - ISNULL(I.DQUANTITY, 0) > 0
    ORDER BY D.TRANSDATE, O.RECEIPTNO, D.ITEMNO)";

/// "Stok Detay Görünümü": the optional operations of the product tree that an order line was configured with, each
/// with its picture and its stocks. It stays on top of the plan while the pointer goes over the lines.
class TfrmPDeliverPlanPopUp final : public Form {
public:
    TupQuery& qryOperations = add<TupQuery>("qryOperations");
    TupQuery& qryStocks = add<TupQuery>("qryStocks");
    std::function<void()> plan; ///< plans the line that the popup was opened for

    /// False when the line has no optional operations.
    bool load(int orderId, int itemNo) {
        qryOperations.Close();
        qryOperations.ParamByName("CI") = session().CompanyId;
        qryOperations.ParamByName("ORDER") = orderId;
        qryOperations.ParamByName("ITEM") = itemNo;
        qryOperations.Open();
        qryStocks.Close();
        qryStocks.Open();
        return !qryOperations.IsEmpty();
    }

private:
    TupLabel& lblOperation = add<TupLabel>("lblOperation");

    void define() override {
        Caption = "Stok Detay Görünümü";
        WindowSize = {560, 440};
        StayOnTop = true;
        Borderless = true;
        qryOperations.sql(R"(
            SELECT C.COMPANYID, C.PPROCONFOPSPRONO, C.PPROCONFOPSPRONAME, C.PPROCONFOPSPROID, P.PICTURE
            FROM PPROCONFITEMORD R
            JOIN PPROTREEOPENTOP T ON T.COMPANYID = R.COMPANYID AND T.PPROTREEID = R.PPROTREEID
            JOIN PPROTREEOPEN I ON I.COMPANYID = T.COMPANYID AND I.PPROTREEID = T.PPROTREEID
            JOIN VE_PPROCESS P ON P.COMPANYID = I.COMPANYID AND P.PPROCESSID = I.PPROCESSID
            JOIN VE_PPROCONFOPSPRO C ON C.COMPANYID = I.COMPANYID AND C.PPROCONFOPSPROID = I.PPROCONFOPSPROID
            WHERE R.COMPANYID = :CI AND R.ORDERSID = :ORDER AND R.ORDERSITEMNO = :ITEM
            ORDER BY C.PPROCONFOPSPRONO)");
        qryStocks
            .sql(R"(
            SELECT ITEMNO, STOCKNO, STOCKNAME, QUANTITY FROM VE_PPROCONFOPSPROST
            WHERE COMPANYID = :COMPANYID AND PPROCONFOPSPROID = :PPROCONFOPSPROID ORDER BY ITEMNO)")
            .detailOf(qryOperations);
        qryOperations.AfterScroll += [this](DataSet&) {
            lblOperation.Caption = "Opsiyonel Operasyon : " + qryOperations["PPROCONFOPSPRONAME"].AsString();
        };
        layout({
            Label{lblOperation}.style(TextStyle::Heading),
            Columns{Grid{qryOperations, {{"PPROCONFOPSPRONO", "Operasyon No"}, {"PPROCONFOPSPRONAME", "Operasyon"}}}
                        .readOnly()
                        .named("grdOperations"),
                    Picture{"PICTURE"}.on(qryOperations).readOnly().noLabel().height(8)},
            Grid{qryStocks,
                 {{"ITEMNO", "Sira No"},
                  {"STOCKNO", "Stok No"},
                  Column{"STOCKNAME", "Stok Adı"}.width(24),
                  {"QUANTITY", "Miktar"}}}
                .readOnly()
                .named("grdStocks"),
            Inline{Stretch{}, Button{"btnAktar", "Aktar", [this] { transfer(); }}.icon("down"),
                   Button{"btnKapat", "Kapat", [this] { Close(); }}.icon("close")},
        });
    }

    void transfer() {
        if (plan)
            plan();
        Close();
    }
};

class TfrmPDeliveryPlan final : public Form {
    TupQuery& qryOrders = add<TupQuery>("qryOrders");
    TupMemoryData& tmpOrders = add<TupMemoryData>("tmpOrders");
    TupQuery& qryDeliveryPlan = add<TupQuery>("qryDeliveryPlan");
    TupMemoryData& tmpDeliveryPlan = add<TupMemoryData>("tmpDeliveryPlan");
    TupMemoryData& tmpFilter = add<TupMemoryData>("tmpFilter");
    WidgetHost& calMonth = add<WidgetHost>("calMonth");
    TupCurrencyEdit& edtFire = add<TupCurrencyEdit>("edtFire");
    QDate day = ServerDate();
    bool planningAll = false, settingQuantity = false;
    Owned<> popup; ///< made when first needed, kept until the plan closes
    int lastHovered = -1;

    static QString settingsSection() { return QString("frmPDeliveryPlan_%1").arg(session().UserId); }

    void define() override {
        Caption = "Sevkiyat Planları";
        WindowSize = {1340, 740};
        qryOrders.sql(orderLines);
        tmpOrders.like(qryOrders).with({{"SEVKEDILECEKMIKTAR", ftFloat, 0, "Sevk Edilecek"},
                                        {"SEC", ftBoolean, 0, "Seç"},
                                        {"SEVKKALAN", ftFloat, 0, "Sevk Plan.Kalan"},
                                        {"TESLIMKALAN", ftFloat, 0, "Teslim Kalan"},
                                        {"SEVKSAAT", ftTime, 0, "Sevk Saati"},
                                        {"PLANGROUPCODE", ftWideString, 20, "Plan Grubu"}});
        qryDeliveryPlan.sql(dayRows);
        tmpDeliveryPlan.like(qryDeliveryPlan);
        tmpFilter.with({{"RECEIPTTYPE", ftInteger, 0, "Sipariş Evrak Türü"}});
        tmpFilter.Open();
        tmpFilter.Append();
        tmpOrders["PLANGROUPCODE"].LookupKeyFields = "SPECCODE_PDELIVERYPLANGROUP";
        calMonth.make = [this] { return makeCalendar(); };

        layout({
            Inline{Choice{"RECEIPTTYPE", "Sipariş Evrak Türü"}
                       .on(tmpFilter)
                       .width(30)
                       .with([](CustomEdit& edit) { LoadReceiptType(edit.Properties, SalesOrder); })
                       .named("cmbOrderType"),
                   Button{"btnGetir", "Getir", [this] { loadOrderLines(); }}.icon("search"), Stretch{},
                   Number{edtFire, "+Fire Oranı"}
                       .format("0")
                       .width(6)
                       .value(IniReadInteger(settingsSection(), "edtFire"))
                       .onChange([this] {
                           IniWriteString(settingsSection(), "edtFire", QString::number(qRound(wastePercent())));
                       }),
                   Button{"btnKapat", "Kapat", [this] { Close(); }}.icon("close")},
            Grid{tmpOrders,
                 {Column{"SEC", "Seç"}.editable().fixed(),
                  {"RECEIPTNO", "Sipariş No"},
                  {"TRANSDATE", "Sip.Tarih"},
                  Column{"ACTNAME", "Cari Adı"}.width(16),
                  {"ITEMNO", "Sıra"},
                  {"STOCKNO", "Stok No"},
                  Column{"STOCKNAME", "Stok Adı"}.width(16),
                  Column{"GRADENAME", "Nitelik Adı"}.hidden(),
                  {"QUANTITY", "Miktar"},
                  {"DQUANTITY", "Teslim Edilen"},
                  {"TESLIMKALAN", "Teslim Kalan"},
                  {"SEVKPLANLANAN", "Sevke Planlanan"},
                  {"SEVKKALAN", "Sevk Plan.Kalan"},
                  Column{"SEVKEDILECEKMIKTAR", "Sevk Edilecek", Footer::Sum}.editable(),
                  Column{"SEVKSAAT", "Sevk Saati"}.format("hh:mm").editable(),
                  Column{"PLANGROUPCODE", "Plan Grubu"}.choice().editable().width(14),
                  Column{"AGROUPCODE", "Grup Kodu"}.hidden(),
                  Column{"ASPECCODE1", "Özel 1"}.hidden(),
                  Column{"ASPECCODE2", "Özel 2"}.hidden()}}
                .named("grdOrders")
                .weight(3),
            Inline{Button{"btnPlanla", "Planla", [this] { planCurrent(); }}.icon("down"),
                   Button{"btnTumunuPlanla", "Tümünü Planla", [this] { planAll(); }}.icon("down"),
                   Button{"btnPlanSil", "Planı Sil", [this] { removeCurrent(); }}.icon("up"),
                   Button{"btnTumPlanSil", "Tüm Planları Sil", [this] { removeAll(); }}.icon("up"), Stretch{}},
            Columns{calMonth, Grid{tmpDeliveryPlan,
                                   {{"RECEIPTNO", "Sipariş No"},
                                    Column{"ACTNAME", "Cari Adı"}.width(22),
                                    {"ITEMNO", "Sıra"},
                                    {"STOCKNO", "Stok No"},
                                    Column{"STOCKNAME", "Stok Adı"}.width(24),
                                    {"ORDERQUANTITY", "Miktar"},
                                    {"QUANTITY", "Sevk Edilecek", Footer::Sum},
                                    Column{"TRANSDATE", "Sevk Saati"}.format("hh:mm"),
                                    Column{"PLANGROUPCODE", "Plan Grubu"}.width(12),
                                    {"TRANSFERRED", "Çıkış"},
                                    Column{"EXITEMPLOYEEID", "Çıkış Personel"}.choice().width(14),
                                    {"EXITDATE", "Çıkış Tarih"},
                                    {"DRIVER", "Sürücü"},
                                    {"PLATE", "Plaka"}}}
                                  .readOnly()
                                  .named("grdDeliveryPlan")
                                  .weight(5)}
                .weight(3),
        });
        tmpOrders.Open();
        tmpDeliveryPlan.Open();
        declareLookup(tmpOrders, "PLANGROUPCODE", {}, "SPECCODE_PDELIVERYPLANGROUP");
        declareLookup(tmpDeliveryPlan, "EXITEMPLOYEEID", {}, "EMPLOYEEID");
        tmpOrders["SEC"].OnChange += [this] { tickChanged(); };
        tmpOrders["SEVKEDILECEKMIKTAR"].OnChange += [this] { quantityTyped(); };
        tmpOrders.BeforePost += [this] {
            tmpOrders["SEVKKALAN"] = tmpOrders["QUANTITY"].AsFloat() - tmpOrders["SEVKPLANLANAN"].AsFloat();
            tmpOrders["TESLIMKALAN"] = tmpOrders["QUANTITY"].AsFloat() - tmpOrders["DQUANTITY"].AsFloat();
        };
        std::vector<Value> types;
        for (const ChoiceItem& item : get<CustomEdit>("cmbOrderType").Properties.Items())
            if (!item.value.isNull() && item.value.toInt() != 0)
                types.push_back(item.value);
        if (types.size() > 1)
            tmpFilter["RECEIPTTYPE"] = types[1];
        get<TupAdvGrid>("grdOrders").view().OnCellHover +=
            [this](GridColumn& column, int record, const QPoint& at) { hoveredOver(column, record, at); };
        loadDay(day);
    }

    /// Over the grade of another line, the optional operations of its configured tree show beside the pointer.
    void hoveredOver(const GridColumn& column, int record, const QPoint& at) {
        if (column.FieldName() != "GRADENAME" || tmpOrders.IsEmpty() || record == lastHovered)
            return;
        lastHovered = record;
        auto* window = static_cast<TfrmPDeliverPlanPopUp*>(popup.get());
        if (tmpOrders.valueAt(record, tmpOrders["GRADENAME"]).toString().trimmed().isEmpty()) {
            if (window && window->Showing())
                window->Close();
            return;
        }
        if (!window) {
            popup = makeFormWithCode("TfrmPDeliverPlanPopUp", 0, this);
            window = static_cast<TfrmPDeliverPlanPopUp*>(popup.get());
            window->OnClosed += [this](Form&) { lastHovered = -1; };
        }
        const int order = tmpOrders.valueAt(record, tmpOrders["RECEIPTID"]).toInt();
        const int item = tmpOrders.valueAt(record, tmpOrders["ITEMNO"]).toInt();
        if (!window->load(order, item)) {
            if (window->Showing())
                window->Close();
            return;
        }
        window->plan = [this, order, item] { planFromPopup(order, item); };
        window->Show();
        if (QWidget* shown = window->existingWidget())
            shown->window()->move(at);
    }

    void planFromPopup(int order, int item) {
        if (!tmpOrders.Locate("RECEIPTID;ITEMNO", {order, item}))
            return;
        tmpOrders.Edit();
        tmpOrders["SEC"] = true;
        tmpOrders.Post();
        planCurrent();
    }

    QWidget* makeCalendar() {
        auto* calendar = new QCalendarWidget;
        calendar->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
        calendar->setGridVisible(true);
        calendar->setSelectedDate(day);
        QObject::connect(calendar, &QCalendarWidget::selectionChanged, calendar,
                         [this, calendar] { guarded([&] { loadDay(calendar->selectedDate()); }); });
        return calendar;
    }

    void FormKeyDown(KeyEvent& key) override {
        if (key.is("Esc") && !tmpOrders.editing() && !tmpDeliveryPlan.editing()) {
            key.swallow();
            Close();
            return;
        }
        Form::FormKeyDown(key);
    }

    double wastePercent() const { return edtFire.EditValue().toDouble(); }

    // The order lines

    void loadOrderLines() {
        tmpFilter.CheckBrowseMode();
        qryOrders.Close();
        qryOrders.ParamByName("CI") = session().CompanyId;
        qryOrders.ParamByName("PI") = session().CPeriodId;
        qryOrders.ParamByName("TYPE") = tmpFilter["RECEIPTTYPE"].AsInteger();
        qryOrders.Open();
        const Override<bool> quiet(settingQuantity, true);
        tmpOrders.EmptyTable();
        for (DataRow line : qryOrders.rows()) {
            tmpOrders.Append();
            for (Field* field : qryOrders.Fields())
                tmpOrders[field->FieldName()] = line[*field].value();
            tmpOrders["SEVKEDILECEKMIKTAR"] = 0;
            tmpOrders["SEC"] = false;
            tmpOrders["SEVKSAAT"] = QTime(8, 0);
            tmpOrders.Post();
        }
        tmpOrders.First();
    }

    double unplanned() const { return tmpOrders["QUANTITY"].AsFloat() - tmpOrders["SEVKPLANLANAN"].AsFloat(); }

    void tickChanged() {
        if (settingQuantity)
            return;
        const Override<bool> quiet(settingQuantity, true);
        if (!tmpOrders["SEC"].AsBoolean())
            tmpOrders["SEVKEDILECEKMIKTAR"] = 0;
        else if (tmpOrders["SEVKEDILECEKMIKTAR"].AsFloat() == 0)
            tmpOrders["SEVKEDILECEKMIKTAR"] = unplanned();
    }

    void quantityTyped() {
        if (settingQuantity)
            return;
        const double typed = tmpOrders["SEVKEDILECEKMIKTAR"].AsFloat();
        if (typed > unplanned() + 1e-9)
            return (void)MsgUyar(tooMuch, mtWarning);
        const Override<bool> quiet(settingQuantity, true);
        tmpOrders["SEC"] = typed > 0;
    }

    /// A plan row for the line on the chosen day, an hour after the line's send time, with the waste on top.
    void planCurrent() {
        tmpOrders.CheckBrowseMode();
        if (tmpOrders.IsEmpty())
            return;
        const double quantity = tmpOrders["SEVKEDILECEKMIKTAR"].AsFloat();
        if (quantity <= 0)
            return;
        // Planning all goes on with the next line.
        if (quantity > unplanned() + 1e-9)
            return (void)MsgUyar(tooMuch, mtWarning);
        const QTime sendTime = tmpOrders["SEVKSAAT"].AsDateTime().time().addSecs(3600);
        const QDateTime planned(day, sendTime);
        db().execute(R"(
            INSERT INTO PDELIVERYPLAN (COMPANYID, CPERIODID, TRANSDATE, RECEIPTID, ITEMNO, QUANTITY, QUANTITY2, QUANTITY3,
                TRANSFERRED, PLANGROUPCODE, INSERTUSERID, INSERTDATE)
            VALUES (:CI, :PI, :DATE, :ORDER, :ITEM, :QUANTITY, :QUANTITY2, :QUANTITY3, 0, :GROUP, :USER, :NOW))",
                     session().CompanyId, session().CPeriodId, planned, tmpOrders["RECEIPTID"].AsInteger(),
                     tmpOrders["ITEMNO"].AsInteger(), quantity * (1 + wastePercent() / 100),
                     tmpOrders["QUANTITY2"].value(), tmpOrders["QUANTITY3"].value(), tmpOrders["PLANGROUPCODE"].value(),
                     session().UserId, ServerNow());
        {
            const Override<bool> quiet(settingQuantity, true);
            tmpOrders.Edit();
            tmpOrders["SEVKSAAT"] = sendTime;
            tmpOrders["SEC"] = false;
            tmpOrders["SEVKEDILECEKMIKTAR"] = 0;
            tmpOrders.Post();
        }
        refreshPlanned(tmpOrders["RECEIPTID"].AsInteger(), tmpOrders["ITEMNO"].AsInteger());
        if (!planningAll) {
            loadDay(day);
            tmpDeliveryPlan.Locate("RECEIPTID;ITEMNO;TRANSDATE",
                                   {tmpOrders["RECEIPTID"].value(), tmpOrders["ITEMNO"].value(), planned});
        }
    }

    void planAll() {
        tmpOrders.CheckBrowseMode();
        const Override<bool> all(planningAll, true);
        const int current = tmpOrders.currentRow();
        for (int row = 0; row < tmpOrders.rowCount(); ++row) {
            tmpOrders.moveTo(row);
            planCurrent();
        }
        if (current >= 0)
            tmpOrders.moveTo(current);
        planningAll = false;
        loadDay(day);
    }

    void refreshPlanned(int order, int item) {
        if (!tmpOrders.Locate("RECEIPTID;ITEMNO", {order, item}))
            return;
        const double planned =
            db().scalar("SELECT ISNULL(SUM(QUANTITY), 0) FROM PDELIVERYPLAN WHERE COMPANYID = :CI AND RECEIPTID = :ID "
                        "AND ITEMNO = :ITEM",
                        session().CompanyId, order, item)
                .toDouble();
        const Override<bool> quiet(settingQuantity, true);
        tmpOrders.Edit();
        tmpOrders["SEVKPLANLANAN"] = planned;
        tmpOrders.Post();
    }

    // The day

    void loadDay(QDate chosen) {
        day = chosen;
        qryDeliveryPlan.Close();
        qryDeliveryPlan.ParamByName("CI") = session().CompanyId;
        qryDeliveryPlan.ParamByName("FROM") = day.startOfDay();
        qryDeliveryPlan.ParamByName("TO") = QDateTime(day, QTime(23, 59, 59));
        qryDeliveryPlan.Open();
        tmpDeliveryPlan.LoadFromDataSet(qryDeliveryPlan);
        tmpDeliveryPlan.First();
    }

    /// False when the row's exit is confirmed, which keeps it.
    bool removeCurrentRow() {
        if (tmpDeliveryPlan["TRANSFERRED"].AsBoolean()) {
            MsgUyar("Çıkış Yapılmış Bir Planı İptal Edemezsiniz.", mtWarning);
            return false;
        }
        const int order = tmpDeliveryPlan["RECEIPTID"].AsInteger(), item = tmpDeliveryPlan["ITEMNO"].AsInteger();
        db().execute("DELETE FROM PDELIVERYPLAN WHERE COMPANYID = :CI AND RECEIPTID = :ID AND ITEMNO = :ITEM AND "
                     "TRANSDATE = :DATE",
                     session().CompanyId, order, item, tmpDeliveryPlan["TRANSDATE"].value());
        tmpDeliveryPlan.Delete();
        refreshPlanned(order, item);
        return true;
    }

    void removeCurrent() {
        if (tmpDeliveryPlan.IsEmpty())
            return;
        const int order = tmpDeliveryPlan["RECEIPTID"].AsInteger(), item = tmpDeliveryPlan["ITEMNO"].AsInteger();
        if (removeCurrentRow() && tmpOrders.findRow("RECEIPTID;ITEMNO", {order, item}) < 0) {
            loadOrderLines();
            loadDay(day);
        }
    }

    void removeAll() {
        for (int row = tmpDeliveryPlan.rowCount() - 1; row >= 0; --row) {
            tmpDeliveryPlan.moveTo(row);
            removeCurrentRow();
        }
        loadOrderLines();
        loadDay(day);
    }
};

/// "Sevkiyat Çıkış Onayı": the plan rows of a day whose exit is confirmed here, with who confirmed it, the driver and
/// the vehicle. A confirmed row can no longer be removed from the plan.
class TfrmPDeliveryPlanClose final : public Form {
    TupQuery& qryPlan = add<TupQuery>("qryPlan");
    TupMemoryData& tmpFilter = add<TupMemoryData>("tmpFilter");

    void define() override {
        Caption = "Sevkiyat Çıkış Onayı";
        WindowSize = {1200, 640};
        tmpFilter.with({{"TRANSDATE", ftDate, 0, "Tarih"}});
        tmpFilter.Open();
        tmpFilter.Append();
        tmpFilter["TRANSDATE"] = ServerDate();
        qryPlan.sql(R"(
            SELECT * FROM VE_PDELIVERYPLAN WHERE COMPANYID = :CI AND TRANSDATE BETWEEN :FROM AND :TO
            ORDER BY TRANSDATE, RECEIPTID, ITEMNO)");
        for (const char* shown : {"RECEIPTNO", "ACTNAME", "STOCKNAME"})
            qryPlan.calculated(shown, ftWideString, 100);
        qryPlan.OnCalcFields += [](DataSet& row) { nameOrderLine(row); };
        qryPlan.BeforePost += [this] {
            if (qryPlan["TRANSFERRED"].AsBoolean() && qryPlan["EXITDATE"].IsNull())
                qryPlan["EXITDATE"] = ServerNow();
            qryPlan["EDITUSERID"] = session().UserId;
            qryPlan["EDITDATE"] = ServerNow();
        };
        layout({
            Inline{DateEdit{"TRANSDATE", "Tarih"}.on(tmpFilter).width(12).named("edtTarih"),
                   Button{"btnGetir", "Getir", [this] { load(); }}.icon("search"), Stretch{},
                   Button{"btnKapat", "Kapat", [this] { Close(); }}.icon("close")},
            Grid{qryPlan,
                 {Column{"TRANSDATE", "Sevk Saati"}.format("dd.MM.yyyy hh:mm").readOnly(),
                  Column{"RECEIPTNO", "Sipariş No"}.readOnly(), Column{"ACTNAME", "Cari Adı"}.readOnly().width(18),
                  Column{"ITEMNO", "Sıra"}.readOnly(), Column{"STOCKNAME", "Stok Adı"}.readOnly().width(18),
                  Column{"QUANTITY", "Sevk Edilecek", Footer::Sum}.readOnly(),
                  Column{"PLANGROUPCODE", "Plan Grubu"}.readOnly(), Column{"TRANSFERRED", "Çıkış"}.editable(),
                  Column{"EXITEMPLOYEEID", "Çıkış Personel"}.choice().editable().width(16),
                  Column{"EXITDATE", "Çıkış Tarih"}.editable(), Column{"DRIVER", "Sürücü"}.editable().width(16),
                  Column{"PLATE", "Plaka"}.editable(), Column{"EXITDESCRIPTION", "Açıklama"}.editable().width(24)}}
                .named("grdPlan"),
        });
        declareLookup(qryPlan, "EXITEMPLOYEEID", {}, "EMPLOYEEID");
        load();
    }

    static void nameOrderLine(DataSet& row) {
        const TupQuery line("SELECT O.RECEIPTNO, O.ACTNAME, I.STOCKNAME FROM VE_ORDERS O JOIN VE_ORDERSITEM I ON "
                            "I.COMPANYID = O.COMPANYID AND I.RECEIPTID = O.RECEIPTID WHERE O.COMPANYID = :CI AND "
                            "O.RECEIPTID = :ID AND I.ITEMNO = :ITEM",
                            session().CompanyId, row["RECEIPTID"].AsInteger(), row["ITEMNO"].AsInteger());
        for (const char* shown : {"RECEIPTNO", "ACTNAME", "STOCKNAME"})
            row[shown] = line.IsEmpty() ? Value() : line[shown].value();
    }

    void FormClose(TCloseAction& action) override {
        qryPlan.CheckBrowseMode();
        Form::FormClose(action);
    }

    void load() {
        tmpFilter.CheckBrowseMode();
        if (qryPlan.Active())
            qryPlan.CheckBrowseMode();
        const QDate day = tmpFilter["TRANSDATE"].AsDate();
        qryPlan.Close();
        qryPlan.ParamByName("CI") = session().CompanyId;
        qryPlan.ParamByName("FROM") = day.startOfDay();
        qryPlan.ParamByName("TO") = QDateTime(day, QTime(23, 59, 59));
        qryPlan.Open();
    }
};

const RegisterForm<TfrmPDeliverPlanPopUp> planPopup{"TfrmPDeliverPlanPopUp"};
const RegisterForm<TfrmPDeliveryPlan> plan{"TfrmPDeliveryPlan"};
const RegisterForm<TfrmPDeliveryPlanClose> planClose{"TfrmPDeliveryPlanClose"};

} // namespace
} // namespace kavrel
