#include "finance/statements/statement_form.h"

#include "core/data/conditions.h"
#include "core/messages/translation.h"
#include "core/screens/dispatcher.h"
#include "core/session/session.h"
#include "forms/printing/named_reports.h"
#include "platform/data/formats.h"
#include "platform/ui/application.h"

namespace kavrel {
namespace {

constexpr struct CardKind {
    const char *table, *word, *form;
} cardKinds[] = {
    {"ACT", "Cari", "frmCariKart"},         {"CASH", "Kasa", "frmKAsa"},     {"BANK", "Banka", "frmBanka"},
    {"EXPREV", "Gelir/Gider", "frmExprev"}, {"ACC", "Hesap", "frmMuhHesap"}, {"WORKER", "Personel", "frmPersonelKart"},
};

enum Side { NoSide = -1, DebitSide = 1, CreditSide = 2 };
enum StatementPage { SummaryPage, TypesPage, MovementsPage };
constexpr auto money = "#,##0.00";

double balanceOf(const DataSet& sums, const QString& prefix = {}) {
    return roundDecimal(sums[prefix + "DEBIT"].AsFloat() - sums[prefix + "CREDIT"].AsFloat(), 2);
}

Side sideOf(double balance) { return balance > 0 ? DebitSide : balance < 0 ? CreditSide : NoSide; }

Column amount(const QString& field, const QString& caption, Footer footer = Footer::Sum) {
    return Column{field, caption, footer}.format(money).width(14);
}

Column side(const QString& field) {
    return Column{field, "Bakiye Tipi"}.choice({{DebitSide, "Borç"}, {CreditSide, "Alacak"}, {NoSide, ""}});
}

Column period() { return Column{"CPERIODID", "Dönem"}.choice().hidden(!session().HasOtherPeriods()); }

} // namespace

// The look

void TfrmClassExtre::define() {
    WindowSize = {1100, 620};
    QRYEXTRE.calculated("REMAINDER", ftFloat);
    QRYEXTRE.calculated("REMAINDERTYPE", ftInteger);
    QRYEXTRE.OnCalcFields += [](DataSet& row) {
        row["REMAINDER"] = std::abs(balanceOf(row, "CURR"));
        row["REMAINDERTYPE"] = sideOf(balanceOf(row, "CURR"));
    };
    qryEkstreTransType.calculated("REMTOTAL", ftFloat);
    qryEkstreTransType.calculated("CURRREMTOTAL", ftFloat);
    qryEkstreTransType.calculated("REMTYPE", ftInteger);
    qryEkstreTransType.OnCalcFields += [](DataSet& row) {
        row["REMTOTAL"] = std::abs(balanceOf(row));
        row["CURRREMTOTAL"] = std::abs(balanceOf(row, "CURR"));
        row["REMTYPE"] = sideOf(balanceOf(row));
    };

    layout({cardHeader(), summaryPages()});
    addMovementsPage();
    addPrintButtons();
    pcGenel.OnChange += [this] { pcGenelChange(); };
}

Item TfrmClassExtre::cardHeader() {
    const auto shown = [](const char* field, const char* name) {
        return Edit{field}.named(name).readOnly().noTabStop();
    };
    const auto total = [this](const char* name, const char* caption) {
        return Number{add<TupCurrencyEdit>(name), caption}.format(money).readOnly().noTabStop().width(16);
    };
    const auto openCard = [this] {
        const QString key = TableName + "ID";
        ExecuteModalFormParam({.FormName = FormName,
                               .SendValues = QString::number(CardId),
                               .SendField = key,
                               .ResultField = key,
                               .Tanim = true});
    };
    return Group{"",
                 Inline{shown("CARDNO", "EDTNO").width(18),
                        Edit{"CARDNAME", "Adı"}.named("EDTNAME").readOnly().noTabStop().weight(1),
                        Edit{"CARDID", "Ref."}.named("EDTID").readOnly().noTabStop().width(8),
                        Button{"btnKartAc", "  Kartını Aç", openCard}.icon("card")},
                 Inline{total("edtBorc", "Toplam Borç"), total("edtAlacak", "Toplam Alacak"),
                        total("edtBakiye", "Bakiye").bold(), Label{""}.named("lblRemainder").bold(), Stretch{}}}
        .on(qryCard);
}

Item TfrmClassExtre::summaryPages() {
    // Amounts in different currencies have no sum.
    const Grid byCurrency{QRYEXTRE,
                          {period(),
                           {"CURRCODE", "Döviz"},
                           amount("DEBIT", "Borç"),
                           amount("CREDIT", "Alacak"),
                           amount("CURRDEBIT", "Döviz Borç", Footer::None),
                           amount("CURRCREDIT", "Döviz Alacak", Footer::None),
                           amount("REMAINDER", "Döviz Bakiye", Footer::None),
                           side("REMAINDERTYPE")}};
    const Grid byType{qryEkstreTransType,
                      {period(),
                       Column{"TRANSTYPE", "Hareket Tipi"}.choice().width(24),
                       {"CURRCODE", "Döviz"},
                       amount("DEBIT", "Borç"),
                       amount("CREDIT", "Alacak"),
                       amount("REMTOTAL", "Bakiye", Footer::None),
                       side("REMTYPE"),
                       amount("CURRDEBIT", "Döviz Borç"),
                       amount("CURRCREDIT", "Döviz Alacak"),
                       amount("CURRREMTOTAL", "Döviz Bakiye", Footer::None)}};
    return Pages{Page{"Genel Durum", Grid{byCurrency}.readOnly().named("grdGenel")},
                 Page{"Hareket Tipleri", Grid{byType}.readOnly().named("grdTipler")}}
        .as(pcGenel);
}

void TfrmClassExtre::addMovementsPage() {
    std::vector<Column> columns{{"TRANSDATE", "Tarih"},
                                {"ROOTRECEIPTNO", "Fiş No"},
                                {"TRANSTYPENAME", "İşlem Tipi"},
                                {"DESCRIPTION", "Açıklama"},
                                amount("DEBIT", "Borç"),
                                amount("CREDIT", "Alacak"),
                                {"CURRCODE", "Döviz"},
                                amount("CURRDEBIT", "Döviz Borç"),
                                amount("CURRCREDIT", "Döviz Alacak"),
                                {"RECEIPTTYPENAME", "Evrak Türü"},
                                period()};
    for (const char* field : {"ITEMNO", "GROUPCODE", "SPECCODE1", "SPECCODE2", "TRANSCODE", "EMPLOYEENAME", "PROJECTNO",
                              "PROJECTNAME", "ACCCOSTCENTERNO", "ACCCOSTCENTERNAME", "ROOT", "ROOTID",
                              "ROOTRECEIPTITEMNO", "CURRDATE", "CURREXC", "INSERTDATE", "EDITDATE"})
        columns.push_back(Column{field}.hidden());

    const QString note = "Not : İlk kayıt Borç ise tüme seçili kayıtların borçlarını toplayıp ortalamasını alır. \r\n"
                         "         Alacak ise alacak kısımlarını toplayıp ortalamasını alır.";
    pcGenel.append(Page{"Hareketler", Grid{qryTrans, columns}.readOnly().multiSelect().as(grdHareket),
                        Inline{Label{"Ortalama Vade :"}, Label{""}.named("lblOrtalamaVade").bold(), Stretch{},
                               Label{note}.style(TextStyle::Muted)}
                            .named("pnlOrtalamaVade")
                            .hidden()});
    grdHareket.view().OnSelectionChanged += [this] { OrtalamaVadeHesapla(); };
}

void TfrmClassExtre::movementColumns(const std::vector<Column>& columns) {
    GridView& view = grdHareket.view();
    for (const Column& column : columns)
        column.build(view).setIndex(view.column("CURRCODE").Index());
}

void TfrmClassExtre::addPrintButtons() {
    pmTasarla.item("miTasarla", "Tasarla", [this] {
        const Override designing(DesingReport, true);
        if (auto* button = dynamic_cast<TupFlatButton*>(pmTasarla.PopupComponent.get()))
            button->Click();
    });
    get<MenuItem>("miTasarla").Visible = session().AdminMode || session().glbReportDesign;

    const auto unused = [](const char* name, const QString& caption) { return Button{name, caption}.hidden(); };
    append(Inline{unused("btnEkstreYaz", "Ekstre"), unused("btnEkstreDvzYaz", "Ekstre Dövizli"),
                  unused("btnEkstreDvzDinamikYaz", "Ekstre Dövizli Dinamik"),
                  unused("btnEkstreDvzTlYaz", "Ekstre " + session().SystemDoviz + " + Dövizli"),
                  Stretch{}.named("endOfPrintouts"), closeButton(CancelButton{"Kapat"}.named("btnKapat"))});
}

void TfrmClassExtre::printout(const QString& name, const QString& fileName, Order order, const QString& caption) {
    if (!FindComponent(name))
        insertBefore(get<Control>("endOfPrintouts"), Button{name, caption});
    auto& button = get<TupFlatButton>(name);
    button.Visible = true;
    button.Icon = "print";
    button.Menu = &pmTasarla;
    button.OnClick += [this, fileName, order] { print(fileName, order); };
}

void TfrmClassExtre::usualPrintouts(const QString& stem) {
    printout("btnEkstreYaz", stem + ".fr3");
    printout("btnEkstreDvzYaz", stem + "Dvz.fr3", Order::ByCurrency);
    printout("btnEkstreDvzDinamikYaz", stem + "Dinamik.fr3");
    printout("btnEkstreDvzTlYaz", stem + "DvzTl.fr3", Order::ByCurrency);
}

// The card

void TfrmClassExtre::ExtreDuzenle(const QString& Value, int Id) {
    TableName = checkedName(Value);
    CardId = Id;
    const CardKind* kind =
        std::ranges::find(cardKinds, Value, [](const CardKind& each) { return QString(each.table); });
    const bool isKnown = kind != std::end(cardKinds);
    FormName = isKnown ? kind->form : "";
    get<Control>("btnKartAc").Visible = isKnown;

    const QString ofCard = QString(" WHERE %1 AND %2ID = %3").arg(CompanyCond(), TableName).arg(Id);
    qryCard.sql(QString("SELECT %1ID AS CARDID, %1NO AS CARDNO, %1NAME AS CARDNAME FROM %1").arg(TableName) + ofCard)
        .Open();
    QRYEXTRE.sql(sumsBy("CURRCODE")).Open();
    qryEkstreTransType.sql(sumsBy("TRANSTYPE, CURRCODE")).describe();
    qryEkstreTransType["TRANSTYPE"].LookupKeyFields = "TRANSTYPEALL";
    qryTrans.sql("SELECT * FROM VE_" + TableName + "TRANS" + ofCard).describe();
    SetStartOtherComponent(Tag);

    showCaptions(isKnown ? kind->word : "");
    showTotals();
    pcGenel.setActivePageIndex(SummaryPage);
}

/// Over all periods; split by period for a user who works in several.
QString TfrmClassExtre::sumsBy(const QString& columns) const {
    return AddPeriodColumn("SELECT", "A") + columns +
           ", SUM(DEBIT) AS DEBIT, SUM(CREDIT) AS CREDIT, SUM(CURRDEBIT) AS CURRDEBIT, SUM(CURRCREDIT) AS CURRCREDIT" +
           " FROM " + TableName + "TRANS A WHERE " + CompanyCond() +
           (CardId > 0 ? QString(" AND %1ID = %2 ").arg(TableName).arg(CardId) : " ") +
           AddPeriodColumn("GROUP BY " + columns, "A") + " ORDER BY " + columns;
}

void TfrmClassExtre::showCaptions(const QString& word) {
    Caption = TranslateText(word + " Durum", ClassName(), Tag, -1, "Caption");
    for (const auto& [edit, ending] : {std::pair{"EDTID", " Ref."}, {"EDTNO", " No"}, {"EDTNAME", " Adı"}})
        get<Control>(edit).Caption = TranslateText(word + ending, ClassName(), Tag, -1, edit);
}

void TfrmClassExtre::showTotals() {
    DToplamBorc = QRYEXTRE.sum("DEBIT");
    DToplamAlacak = QRYEXTRE.sum("CREDIT");
    const double balance = roundDecimal(DToplamBorc - DToplamAlacak, 2);
    get<CustomEdit>("edtBorc").setEditValue(DToplamBorc);
    get<CustomEdit>("edtAlacak").setEditValue(DToplamAlacak);
    get<CustomEdit>("edtBakiye").setEditValue(std::abs(balance));
    get<Control>("lblRemainder").Caption = balance > 0 ? TranslateText("Borç", "TfrmClassExtre", 0, -1, "LBLREMAINDER1")
                                           : balance < 0
                                               ? TranslateText("Alacak", "TfrmClassExtre", 0, -1, "LBLREMAINDER2")
                                               : QString();
}

void TfrmClassExtre::pcGenelChange() {
    const BusyCursor busy;
    if (pcGenel.ActivePageIndex() == TypesPage)
        qryEkstreTransType.Open();
    else if (pcGenel.ActivePageIndex() == MovementsPage)
        qryTrans.Open();
}

void TfrmClassExtre::OrtalamaVadeHesapla() {
    const std::vector<int> selected = grdHareket.view().selectedRecords();
    get<Control>("pnlOrtalamaVade").Visible = selected.size() > 1;
    if (selected.size() > 1)
        get<Control>("lblOrtalamaVade").Caption = averageDueDate(qryTrans, selected).toString("dd.MM.yyyy");
}

QDate averageDueDate(const DataSet& movements, const std::vector<int>& records) {
    const Field* dueDate = movements.FindField("DUEDATE");
    const auto dateOf = [&](int record) {
        const bool isDue = dueDate && !movements.valueAt(record, *dueDate).isNull();
        return movements.valueAt(record, isDue ? *dueDate : movements["TRANSDATE"]).toDate();
    };
    const auto isSet = [&](const char* side) { return movements.valueAt(records[0], movements[side]).toDouble() != 0; };
    if (records.empty() || !(isSet("DEBIT") || isSet("CREDIT")))
        return {};

    const Field& amounts = movements[isSet("DEBIT") ? "DEBIT" : "CREDIT"];
    const QDate earliest = dateOf(std::ranges::min(records, {}, dateOf));
    // In kuruş, so that a whole number of days comes out whole.
    qint64 weight = 0, weightedDays = 0;
    for (const int record : records) {
        const qint64 amount = qRound64(movements.valueAt(record, amounts).toDouble() * 100);
        weight += amount;
        weightedDays += amount * earliest.daysTo(dateOf(record));
    }
    return weight > 0 ? earliest.addDays(weightedDays / weight) : QDate();
}

int TfrmClassExtre::GetGroupInterval(int Index) {
    constexpr int lastInterval = 16;
    return Index >= 1 && Index <= lastInterval ? Index : 0;
}

void TfrmClassExtre::FormKeyDown(KeyEvent& key) {
    TfrmupDBForm::FormKeyDown(key);
    if (key.is("Esc") && !controlWantsEscape()) {
        key.swallow();
        Close();
    }
}

void TfrmClassExtre::MainPopupMenuOnPopup() {
    TfrmupDBForm::MainPopupMenuOnPopup();
    for (const char* item : {"miKopyalaYapistir", "miGridKayitKopyala"})
        showMenuItem(item, false);
}

// Printing

QString TfrmClassExtre::GetReportSql(const QString& VKartId, const QString& VKartTable, const QString& VHareketTable) {
    const auto dates = askDateRange();
    if (!dates)
        throw Abort();
    reportDates_ = *dates;

    QString between;
    if (dates->from.isValid())
        between += " AND %3_TARIH >= " + DateToSqlConvert(dates->from);
    if (dates->to.isValid()) // with all hours of the last day
        between += " AND %3_TARIH < " + DateToSqlConvert(dates->to.addDays(1));
    return QString("SELECT * FROM VT_%2 LEFT OUTER JOIN VT_%3 ON %2_SIRKETID = %3_SIRKETID AND %2_%1 = %3_%1"
                   " AND %3_DONEMID = %4" +
                   between + " WHERE %2_SIRKETID = %5 AND %2_%1 = %6")
        .arg(VKartId, VKartTable, VHareketTable, session().PeriodIdText(), session().CompanyIdText(),
             QString::number(CardId));
}

void TfrmClassExtre::print(const QString& fileName, Order order) {
    const QString sorting =
        order == Order::ByCurrency ? " ORDER BY %1_DOVIZ, %1_TARIH, %1_PARCANO" : " ORDER BY %1_TARIH, %1_PARCANO";
    ReportSql = GetReportSql(views.key, views.card, views.movements) + sorting.arg(views.movements);
    namedReports->RunReportByName({
        .fileName = fileName,
        .sql = ReportSql,
        .id = CardId,
        .values = {{"edtBaslangicTarih", reportDates_.from}, {"edtBitisTarih", reportDates_.to}},
        .design = DesingReport,
    });
}

const RegisterForm<TfrmClassExtre> statement{"TfrmClassExtre"};

} // namespace kavrel
