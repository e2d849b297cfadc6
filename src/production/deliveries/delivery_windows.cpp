// The windows through which a delivery takes its packages and plan rows, and a dispatch its deliveries.
#include "production/deliveries/delivery_windows.h"

#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/session/session.h"
#include "forms/selections/tick_list_form.h"
#include "platform/data/database.h"
#include "platform/data/formats.h"
#include "platform/data/query.h"
#include "platform/ui/forms/forms.h"
#include "platform/ui/screen.h"
#include "production/packages/package_picker.h"
#include "production/packages/package_ports.h"

#include <algorithm>

namespace kavrel::production {
namespace {

/// "Hızlı Paket Seçimi": a range of package numbers, and a stock, grade and customer, fetch open packages; the user
/// moves the wanted ones over. It only selects.
class TfrmPDeliveryFast final : public Form {
public:
    TupMemoryData& tmpPPackage = add<TupMemoryData>("tmpPPackage");
    TupMemoryData& tmpKaynak = add<TupMemoryData>("tmpKaynak");
    TupMemoryData& tmpHedef = add<TupMemoryData>("tmpHedef");
    QString sender; ///< "Paket" lists the packages' item rows

private:
    void define() override {
        Caption = "Hızlı Paket Seçimi";
        WindowSize = {1240, 600};
        tmpPPackage.with({{"STOCKID", ftInteger},
                          {"STOCKNO", ftWideString, 30},
                          {"STOCKNAME", ftWideString, 100},
                          {"STOCKTYPE", ftInteger},
                          {"GRADEID", ftInteger},
                          {"GRADENAME", ftWideString, 150},
                          {"STARTPACKAGE", ftWideString, 40},
                          {"ENDPACKAGE", ftWideString, 40},
                          {"ACTID", ftInteger},
                          {"ACTNO", ftWideString, 30},
                          {"ACTNAME", ftWideString, 100}});
        const std::vector<FieldDef> package{{"PPACKAGEID", ftInteger, 0, "Paket Ref."},
                                            {"PPACKAGENO", ftWideString, 30, "Paket No"},
                                            {"DESCRIPTION", ftWideString, 200, "Açıklama"},
                                            {"GRADENAME", ftWideString, 150, "Nitelik Adı"}};
        tmpHedef.with(package);
        std::vector<FieldDef> source = package;
        source.push_back({"ACTNAME", ftWideString, 100, "Cari Adı"});
        source.push_back({"DEPOTNAME", ftWideString, 50, "Depo"});
        tmpKaynak.with(source);
        for (TupMemoryData* table : {&tmpPPackage, &tmpKaynak, &tmpHedef})
            table->Open();
        declareLookup(tmpPPackage, "STOCKID", {"STOCKNO", "STOCKNAME", "STOCKTYPE"});
        declareLookup(tmpPPackage, "ACTID", {"ACTNO", "ACTNAME"});
        tmpPPackage.Append();
        const std::vector<Column> shown{Column{"PPACKAGENO", "Paket No"}.width(14),
                                        Column{"DESCRIPTION", "Açıklama"}.width(16),
                                        Column{"GRADENAME", "Nitelik Adı"}.width(10)};
        std::vector<Column> sourceColumns = shown;
        sourceColumns.push_back(Column{"ACTNAME", "Cari Adı"}.width(16));
        sourceColumns.push_back(Column{"DEPOTNAME", "Depo"}.width(12));
        layout({
            Columns{Fields{Inline{Lookup{"STOCKNO", "Stok No"}.width(14), Lookup{"STOCKNAME", "Stok Adı"}.width(28)},
                           Choice{"GRADEID", "Nitelik Adı"},
                           Inline{Lookup{"ACTNO", "Cari No"}.width(14), Lookup{"ACTNAME", "Cari Adı"}.width(28)}},
                    Fields{Edit{"STARTPACKAGE", "Başlangıç Paket No"}.width(20),
                           Edit{"ENDPACKAGE", "Bitiş Paket No"}.width(20),
                           Inline{Button{"btnGetir", "Paket Getir", [this] { fetch(); }}.icon("search"),
                                  Button{"btnYazdirilmayan", "Yazdırılmayan Paketler", [this] { fetchUnprinted(); }}
                                      .icon("print")}}}
                .on(tmpPPackage)
                .named("pnlFiltre"),
            Columns{Grid{tmpKaynak, sourceColumns}.readOnly().named("grdKaynak").weight(5),
                    Rows{Stretch{}, Button{"btnBirTasi", ">", [this] { moveOne(tmpKaynak, tmpHedef); }},
                         Button{"btnTumunuTasi", ">>", [this] { moveAll(tmpKaynak, tmpHedef); }},
                         Button{"btnBirGeri", "<", [this] { moveOne(tmpHedef, tmpKaynak); }},
                         Button{"btnTumunuGeri", "<<", [this] { moveAll(tmpHedef, tmpKaynak); }}, Stretch{}},
                    Grid{tmpHedef, shown}.readOnly().named("grdHedef").weight(4)},
            Buttons{OkButton{[this] { tmpPPackage.CheckBrowseMode(); }}, CancelButton{}},
        });
    }

    void FormKeyDown(KeyEvent& key) override {
        if (key.is("Enter") && dynamic_cast<CustomEdit*>(ActiveControl())) {
            key.swallow();
            return SelectNext();
        }
        Form::FormKeyDown(key);
    }

    /// An empty bound leaves that side open, so that numbers with letters in them are fetched too.
    QString range(const QString& column) const {
        QString condition;
        if (!tmpPPackage["STARTPACKAGE"].AsString().trimmed().isEmpty())
            condition += " AND " + column + " >= :FROM";
        if (!tmpPPackage["ENDPACKAGE"].AsString().trimmed().isEmpty())
            condition += " AND " + column + " <= :TO";
        return condition;
    }

    void bind(TupQuery& query) const {
        for (const auto& [parameter, field] : {std::pair{"FROM", "STARTPACKAGE"}, {"TO", "ENDPACKAGE"}})
            if (query.hasParam(parameter))
                query.ParamByName(parameter) = tmpPPackage[field].AsString().trimmed();
    }

    void fetch() {
        tmpPPackage.CheckBrowseMode();
        tmpKaynak.EmptyTable();
        if (sender == "Paket") {
            TupQuery items;
            items.sql(QString(R"(
                SELECT A.PPACKAGEID, A.PPACKAGENO, T.DESCRIPTION, A.GRADENAME, T.ACTNAME, T.DEPOTNAMEENTRY DEPOTNAME,
                    (SELECT TOP 1 J.RECEIPTNO FROM VE_PJOBORDERPROT J WHERE J.COMPANYID = A.COMPANYID
                        AND J.RECEIPTID = A.PJOBORDERID) JOBORDERNO,
                    (SELECT TOP 1 R.RECEIPTNO FROM VE_PRECEIPTOT R WHERE R.COMPANYID = A.COMPANYID
                        AND R.RECEIPTID = A.PJOBENTRYID) ENTRYNO,
                    (SELECT TOP 1 R.LOTNO FROM VE_PRECEIPTOT R WHERE R.COMPANYID = A.COMPANYID
                        AND R.RECEIPTID = A.PJOBENTRYID) LOTNO
                FROM VE_PPACKAGEITEM A JOIN VE_PPACKAGE T ON T.COMPANYID = A.COMPANYID AND T.CPERIODID = A.CPERIODID
                    AND T.PPACKAGEID = A.PPACKAGEID
                WHERE A.COMPANYID = :CI AND T.STATUS = 2 %1
                ORDER BY A.PPACKAGENO, A.ITEMNO)")
                          .arg(range("A.PPACKAGENO")));
            items.ParamByName("CI") = session().CompanyId;
            bind(items);
            items.Open();
            take(items);
            return;
        }
        TupQuery packages;
        packages.sql(QString(R"(
            SELECT T.PPACKAGEID, T.PPACKAGENO, T.COMPANYID, T.CPERIODID, T.ACTNAME, T.DEPOTNAMEENTRY DEPOTNAME,
                T.DESCRIPTION
            FROM VE_PPACKAGE T
            WHERE T.COMPANYID = :CI AND T.STATUS = 2 %1
              AND (:ACT = 0 OR T.ACTID = :ACT)
              AND (:STOCK = 0 OR EXISTS (SELECT 1 FROM PPACKAGEITEM I WHERE I.COMPANYID = T.COMPANYID
                   AND I.CPERIODID = T.CPERIODID AND I.PPACKAGEID = T.PPACKAGEID AND I.STOCKID = :STOCK))
              AND (:GRADE = 0 OR EXISTS (SELECT 1 FROM PPACKAGEITEM I WHERE I.COMPANYID = T.COMPANYID
                   AND I.CPERIODID = T.CPERIODID AND I.PPACKAGEID = T.PPACKAGEID AND I.GRADEID = :GRADE))
            ORDER BY T.PPACKAGENO)")
                         .arg(range("T.PPACKAGENO")));
        packages.ParamByName("CI") = session().CompanyId;
        packages.ParamByName("ACT") = tmpPPackage["ACTID"].AsInteger();
        packages.ParamByName("STOCK") = tmpPPackage["STOCKID"].AsInteger();
        packages.ParamByName("GRADE") = tmpPPackage["GRADEID"].AsInteger();
        bind(packages);
        packages.Open();
        take(packages);
    }

    void take(const DataSet& found) {
        for (DataRow row : found.rows())
            tmpKaynak.append({{"PPACKAGEID", row["PPACKAGEID"].value()},
                              {"PPACKAGENO", row["PPACKAGENO"].value()},
                              {"DESCRIPTION", row["DESCRIPTION"].value()},
                              {"GRADENAME", found.has("GRADENAME") ? row["GRADENAME"].value() : Value()},
                              {"ACTNAME", row["ACTNAME"].value()},
                              {"DEPOTNAME", row["DEPOTNAME"].value()}});
        tmpKaynak.First();
    }

    void fetchUnprinted() {
        tmpPPackage.CheckBrowseMode();
        if (tmpPPackage["STOCKID"].AsInteger() < 1)
            return (void)MsgUyar("Stok Seçiniz", mtWarning);
        tmpKaynak.EmptyTable();
        take(TupQuery(R"(
            SELECT T.PPACKAGEID, T.PPACKAGENO, NULL DESCRIPTION, NULL ACTNAME, NULL DEPOTNAME
            FROM PPACKAGE T JOIN PPACKAGEITEM I ON I.COMPANYID = T.COMPANYID AND I.CPERIODID = T.CPERIODID
                AND I.PPACKAGEID = T.PPACKAGEID
            WHERE T.COMPANYID = :CI AND I.STOCKID = :STOCK AND ISNULL(T.PRINTCOUNT, 0) = 0
            ORDER BY T.PPACKAGENO)",
                      session().CompanyId, tmpPPackage["STOCKID"].AsInteger()));
    }

    /// Customer and warehouse names stay behind.
    static void moveOne(TupMemoryData& from, TupMemoryData& to) {
        if (from.IsEmpty() || from.Eof())
            return;
        to.append({{"PPACKAGEID", from["PPACKAGEID"].value()},
                   {"PPACKAGENO", from["PPACKAGENO"].value()},
                   {"DESCRIPTION", from["DESCRIPTION"].value()},
                   {"GRADENAME", from["GRADENAME"].value()}});
        from.Delete();
    }

    /// The current row and those after it.
    static void moveAll(TupMemoryData& from, TupMemoryData& to) {
        while (!from.IsEmpty() && !from.Eof()) {
            const int before = from.rowCount();
            const bool last = from.currentRow() == from.rowCount() - 1;
            moveOne(from, to);
            if (last || from.rowCount() == before)
                break;
        }
    }
};

/// "Planlanan Sevkiyatlar": the plan rows of a delivery line's stock for its customer, with what other deliveries
/// have sent against their order lines. The user ticks rows and says how much the line sends against each.
class TfrmPDeliveryPlanSec final : public TfrmUpSecimClass {
public:
    PlanRowRequest request;

    void DosyaHazirla(int ACTID, int TRANSTYPE, const QDateTime& TRANSDATE) override {
        qrySecilen.ParamByName("DELIVERYID") = request.deliveryId;
        qrySecilen.ParamByName("STOCKID") = request.stockId;
        TfrmUpSecimClass::DosyaHazirla(ACTID, TRANSTYPE, TRANSDATE);
        const Override<bool> quiet(settingQuantity, true);
        for (DataSet& row : tmpSecilen) {
            row.Edit();
            row["SEVKKALAN"] = std::max(0.0, row["PLANMIKTAR"].AsFloat() - row["SEVKEDILEN"].AsFloat());
            row["SEVKMIKTAR"] = 0;
            for (const PlanLink& link : request.links)
                if (link.orderId == row["RECEIPTID"].AsInteger() && link.orderItemNo == row["ITEMNO"].AsInteger() &&
                    link.planned == row["PLANTARIH"].AsDateTime()) {
                    row["SEC"] = true;
                    row["SEVKMIKTAR"] = link.quantity;
                }
            row.Post();
        }
        tmpSecilen.First();
    }

private:
    bool settingQuantity = false;
    TupLabel& lblStock = add<TupLabel>("lblStock");

    void define() override {
        Caption = "Planlanan Sevkiyatlar";
        WindowSize = {1280, 560};
        candidates({.sql = R"(
            SELECT M.TRANSDATE AS PLANTARIH, M.QUANTITY AS PLANMIKTAR, O.*, D.RECEIPTNO, D.DOCUMENTNO, D.ACTID,
                D.ACTNO, D.ACTNAME, D.TRANSDATE,
                ISNULL((SELECT SUM(P.QUANTITY) FROM PDELIVERYPLANTRANS P WHERE P.COMPANYID = M.COMPANYID
                        AND P.ORDERSID = M.RECEIPTID AND P.ORDERSITEMNO = M.ITEMNO AND P.PDELIVERYID <> :DELIVERYID),
                       0) SEVKEDILEN
            FROM PDELIVERYPLAN M
            LEFT JOIN VE_ORDERSITEM O ON O.COMPANYID = M.COMPANYID AND O.RECEIPTID = M.RECEIPTID AND O.ITEMNO = M.ITEMNO
            LEFT JOIN VE_ORDERS D ON D.COMPANYID = M.COMPANYID AND D.RECEIPTID = M.RECEIPTID
            WHERE M.COMPANYID = :QCID AND D.ACTID = :QACTID AND D.TRANSTYPE = 103 AND D.STATUS = 2
              AND M.TRANSDATE <= DATEADD(DAY, 30, :QTD) AND O.STOCKID = :STOCKID
              AND M.QUANTITY - ISNULL((SELECT SUM(P.QUANTITY) FROM PDELIVERYPLANTRANS P
                    WHERE P.COMPANYID = M.COMPANYID AND P.ORDERSID = M.RECEIPTID AND P.ORDERSITEMNO = M.ITEMNO
                    AND P.PDELIVERYID <> :DELIVERYID), 0) > 0
            ORDER BY M.TRANSDATE)",
                    .key = "RECEIPTID"});
        tmpSecilen.with({{"SEVKKALAN", ftFloat, 0, "Sevk Kalan"}, {"SEVKMIKTAR", ftFloat, 0, "Sevk Miktar"}});
        header(Label{lblStock}.style(TextStyle::Heading));
        list({{"RECEIPTNO", "Sipariş No"},
              {"TRANSDATE", "Sip.Tarih"},
              {"ITEMNO", "Sip.Sıra No"},
              Column{"STOCKNO", "Stok No"}.hidden(), // all of the line's stock, which the label names
              Column{"STOCKNAME", "Stok Adı"}.hidden(),
              Column{"GRADENAME", "Nitelik"}.hidden(),
              {"UNITNAME", "Birim"},
              {"QUANTITY", "Sip.Miktar"},
              {"DQUANTITY", "Teslim Miktar"},
              Column{"PLANTARIH", "Plan.Tarih"}.format("dd.MM.yyyy"),
              Column{"PLANTARIH", "Saat"}.format("hh:mm").named("colPlanSaat"),
              {"PLANMIKTAR", "Plan.Miktar"},
              {"SEVKEDILEN", "Sevk Edilen"},
              {"SEVKKALAN", "Sevk Kalan"},
              Column{"SEVKMIKTAR", "Sevk Miktar", Footer::Sum}.editable()});
        insertBefore(get<Control>("BtnTamam"),
                     Button{"btnOtomatikKapat", "Otomatik Kapat", [this] { closeAutomatically(); }}.icon("run"));
        tmpSecilen["SEC"].OnChange += [this] { tickChanged(); };
        tmpSecilen["SEVKMIKTAR"].OnChange += [this] { quantityTyped(); };
        get<TupFlatButton>("BtnTamam").OnClick += [this] { confirm(); };
    }

    void FormShow() override {
        TfrmUpSecimClass::FormShow();
        lblStock.Caption = request.stockNo + " / " + request.stockName + " / " + request.quantityText;
    }

    double sentByOthers() const {
        double sent = 0;
        const int self = tmpSecilen.currentRow();
        for (int row = 0; row < tmpSecilen.rowCount(); ++row)
            if (row != self && tmpSecilen.valueAt(row, tmpSecilen["SEC"]).toBool())
                sent += tmpSecilen.valueAt(row, tmpSecilen["SEVKMIKTAR"]).toDouble();
        return sent;
    }

    void tickChanged() {
        if (OnLoadTmp || settingQuantity)
            return;
        const Override<bool> quiet(settingQuantity, true);
        if (!tmpSecilen["SEC"].AsBoolean()) {
            tmpSecilen["SEVKMIKTAR"] = 0;
            return;
        }
        const double others = sentByOthers();
        if (others >= request.quantity) {
            tmpSecilen["SEC"] = false;
            return;
        }
        tmpSecilen["SEVKMIKTAR"] = std::min(tmpSecilen["SEVKKALAN"].AsFloat(), request.quantity - others);
    }

    void quantityTyped() {
        if (OnLoadTmp || settingQuantity)
            return;
        const double typed = tmpSecilen["SEVKMIKTAR"].AsFloat();
        const bool ticked = tmpSecilen["SEC"].AsBoolean();
        if (typed == 0 && ticked)
            tmpSecilen["SEC"] = false;
        else if (typed > 0 && !ticked)
            tmpSecilen["SEC"] = true;
    }

    void closeAutomatically() {
        const Override<bool> quiet(settingQuantity, true);
        for (DataSet& row : tmpSecilen) {
            row.Edit();
            row["SEC"] = false;
            row["SEVKMIKTAR"] = 0;
            row.Post();
        }
        double remaining = request.quantity;
        for (DataSet& row : tmpSecilen) {
            if (remaining <= 0)
                break;
            row.Edit();
            row["SEC"] = true;
            row["SEVKMIKTAR"] = std::min(row["SEVKKALAN"].AsFloat(), remaining);
            remaining -= row["SEVKMIKTAR"].AsFloat();
            row.Post();
        }
        tmpSecilen.First();
    }

    void confirm() {
        tmpSecilen.CheckBrowseMode();
        double sent = 0;
        for (DataRow row : tmpSecilen.rows())
            if (row["SEC"].AsBoolean())
                sent += row["SEVKMIKTAR"].AsFloat();
        if (sent > request.quantity + 1e-9 && !MsgSor("Fazla Sevk Çıkışı Yapıyorsunuz. Eminmisiniz?"))
            throw Abort();
        if (sent < request.quantity - 1e-9 && !MsgSor("Eksik Sevk Çıkışı Yapıyorsunuz. Eminmisiniz?"))
            throw Abort();
    }
};

/// "Sevkiyat Seçim": the open deliveries of a dispatch's customer, with the item rows of their packages below.
class TfrmPSevkSecim final : public TfrmUpSecimClass {
    TupQuery& qryPackages = add<TupQuery>("qryPackages");

    void define() override {
        Caption = "Sevkiyat Seçim";
        candidates({.sql = R"(
            SELECT PDELIVERYID RECEIPTID, PDELIVERYNO RECEIPTNO, T.* FROM VE_PDELIVERY T
            WHERE T.ACTID = :QACTID AND T.COMPANYID = :QCID AND T.CPERIODID = :QCPID AND T.DELIVERYSTATUS = 15076
            ORDER BY T.TRANSDATE, T.PDELIVERYID)",
                    .byId = R"(
            SELECT PDELIVERYID RECEIPTID, PDELIVERYNO RECEIPTNO, T.* FROM VE_PDELIVERY T
            WHERE T.COMPANYID = :COMPANYID AND T.CPERIODID = :CPERIODID AND T.PDELIVERYID = :RECEIPTID)"});
        list({Column{"RECEIPTID", "Sevk Ref."}.hidden(),
              {"RECEIPTNO", "Sevk No"},
              {"TRANSDATE", "Tarih"},
              Column{"ACTNAME", "Cari Adı"}.width(24),
              Column{"DEPOTIDEXIT", "Depo"}.choice(),
              Column{"PORDERSID", "Ürt.Sip.Ref."}.hidden(),
              {"PORDERSNO", "Ürt.Sip.No"}});
        qryPackages
            .sql(R"(
            SELECT C.TRANSDATE, C.STOCKPACKAGEID, B.ITEMNO, A.PPACKAGENO, B.STOCKNAME, B.QUANTITY, B.QUANTITY2,
                B.QUANTITY3
            FROM VE_PDELIVERYPACK A
            JOIN VE_PPACKAGEITEM B ON B.COMPANYID = A.COMPANYID AND B.CPERIODID = A.CPERIODID
                AND B.PPACKAGEID = A.PPACKAGEID
            JOIN VE_PPACKAGE C ON C.COMPANYID = A.COMPANYID AND C.CPERIODID = A.CPERIODID AND C.PPACKAGEID = A.PPACKAGEID
            WHERE A.COMPANYID = :COMPANYID AND A.CPERIODID = :CPERIODID AND A.PDELIVERYID = :RECEIPTID
            ORDER BY A.PPACKAGENO, B.ITEMNO)")
            .detailOf(tmpSecilen);
        insertBefore(get<Control>("pnlButtons"),
                     Group{" Sevk Edilen Paket Detayları ", Grid{qryPackages,
                                                                 {{"PPACKAGENO", "Paket No"},
                                                                  {"TRANSDATE", "Paket Tarihi"},
                                                                  {"ITEMNO", "Sıra No"},
                                                                  Column{"STOCKNAME", "Stok Adı"}.width(28),
                                                                  {"QUANTITY", "Miktar", Footer::Sum},
                                                                  {"QUANTITY2", "Miktar 2"},
                                                                  {"QUANTITY3", "Miktar 3"}}}
                                                                .readOnly()
                                                                .named("grdPackages")});
    }

    void FormShow() override {
        TfrmUpSecimClass::FormShow();
        qryPackages.Open();
    }
};

const RegisterForm<TfrmPDeliveryFast> quickSelection{"TfrmPDeliveryFast"};
const RegisterForm<TfrmPDeliveryPlanSec> planSelection{"TfrmPDeliveryPlanSec"};
const RegisterForm<TfrmPSevkSecim> deliveryPicker{"TfrmPSevkSecim"};

} // namespace

std::vector<int> pickOpenPackages(Component& owner, const PackagePick& pick) {
    // The picker's own entry point gives it the warehouse that its list asks for.
    std::vector<int> chosen;
    for (const PickedPackage& row : pickPackages(&owner, pick.accountId, pick.depotId, pick.date.date()))
        if (std::find(chosen.begin(), chosen.end(), row.packageId) == chosen.end())
            chosen.push_back(row.packageId);
    return chosen;
}

std::vector<QuickPackage> chooseQuickPackages(Component& owner, const QuickPackageFilter& filter) {
    const Owned<> form = makeFormWithCode("TfrmPDeliveryFast", 0, &owner);
    auto& window = dynamic_cast<TfrmPDeliveryFast&>(*form);
    window.sender = filter.sender;
    if (filter.accountId > 0) {
        window.tmpPPackage.Edit();
        window.tmpPPackage["ACTID"] = filter.accountId;
        const TupQuery account("SELECT ACTNO, ACTNAME FROM ACT WHERE COMPANYID = :CI AND ACTID = :ID",
                               session().CompanyId, filter.accountId);
        window.tmpPPackage["ACTNO"] = account["ACTNO"].value();
        window.tmpPPackage["ACTNAME"] = account["ACTNAME"].value();
    }
    std::vector<QuickPackage> chosen;
    if (window.ShowModal() != mrOk)
        return chosen;
    for (DataRow row : window.tmpHedef.rows())
        chosen.push_back({row["PPACKAGEID"].AsInteger(), row["PPACKAGENO"].AsString(), row["DESCRIPTION"].AsString(),
                          row["GRADENAME"].AsString()});
    return chosen;
}

namespace {

/// The packaging form's bulk print chooses its packages here; a package of many lines is chosen once.
class Chooser final : public PackageChooser {
    std::vector<int> choosePackages(Component& owner, const QString& sender, int actId) override {
        std::vector<int> ids;
        for (const QuickPackage& package : chooseQuickPackages(owner, {.accountId = actId, .sender = sender}))
            if (std::find(ids.begin(), ids.end(), package.id) == ids.end())
                ids.push_back(package.id);
        return ids;
    }
};
[[maybe_unused]] const auto& choosing = packageChooser.connect<Chooser>();

} // namespace

std::optional<std::vector<PlanLink>> choosePlanRowsOf(Component& owner, const PlanRowRequest& request) {
    const Owned<> form = makeFormWithCode("TfrmPDeliveryPlanSec", 0, &owner);
    auto& window = dynamic_cast<TfrmPDeliveryPlanSec&>(*form);
    window.request = request;
    window.DosyaHazirla(request.accountId, 103, request.date);
    if (window.tmpSecilen.IsEmpty() || window.ShowModal() != mrOk)
        return std::nullopt;
    std::vector<PlanLink> links;
    for (DataRow row : window.tmpSecilen.rows())
        if (row["SEVKMIKTAR"].AsFloat() > 0)
            links.push_back({row["RECEIPTID"].AsInteger(), row["ITEMNO"].AsInteger(), row["PLANTARIH"].AsDateTime(),
                             row["SEVKMIKTAR"].AsFloat()});
    return links;
}

} // namespace kavrel::production
