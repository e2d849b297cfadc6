// A sale paid partly at once and for the rest by promissory notes, cheques and cards, with the customers' open notes
// beside it.
#include "documents/instalments/instalment_sale.h"

#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/data/queries.h"
#include "core/data/select_text.h"
#include "core/documents/document_kinds.h"
#include "core/documents/record_status.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/messages/small_windows.h"
#include "core/messages/translation.h"
#include "core/screens/dispatcher.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/instalments/collection_plan.h"
#include "documents/instalments/instalment_dialogs.h"
#include "documents/retail/retail_slip.h"
#include "documents/saving/document_draft.h"
#include "documents/slips/slip_ports.h"
#include "forms/printing/named_reports.h"
#include "forms/search/list_search.h"
#include "forms/slips/slip_ports.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/ui/screen.h"
#include "posting/engine/instalment_sales.h"
#include "posting/engine/undo.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

constexpr int InstalmentSaleType = 2;
constexpr int InstalmentSalesKind = 112;
constexpr int Credit = 551, Debt = 552;

const QStringList movementTables{"STOCKTRANS", "TSTOCKTRANS", "BSTOCKTRANS", "ACTTRANS",
                                 "CASHTRANS",  "EXPREVTRANS", "BANKTRANS",   "WORKERTRANS"};

const QString customerList = R"(
    SELECT A.ACTID, A.ACTNO, A.ACTNAME, A.REMTOTAL, A.REMTYPE,
        (SELECT SUM(ISNULL(C.TOTAL, 0) - ISNULL(C.PAYMENTTOTAL, 0)) FROM CS C
         WHERE C.COMPANYID = A.COMPANYID AND C.ACTID = A.ACTID AND C.CSTYPE = 510 AND C.LASTPOSITION = 3300) AS BAKIYE
    FROM ACT A
    WHERE A.COMPANYID = :CI AND A.ACTTYPE IN (500, 502) AND A.ACTNO LIKE :ACTNO AND A.ACTNAME LIKE :ACTNAME)";

QString pattern(const QString& typed) {
    const QString text = typed.trimmed();
    return text.isEmpty() ? QString("%") : QString(text).replace('*', '%');
}

class TfrmTaksitliSatis final : public TfrmSatisFisi {
    TupMemoryData& tmpInvPay = detail("InvPay", R"(
        SELECT * FROM VE_INVOICEPAYMENT WHERE COMPANYID = :COMPANYID AND CPERIODID = :CPERIODID
        AND RECEIPTID = :RECEIPTID)");
    TupMemoryData& tmpInvPayCek = detail("InvPayCek", R"(
        SELECT * FROM VE_INVOICEPAYMENTCS WHERE COMPANYID = :COMPANYID AND CPERIODID = :CPERIODID
        AND RECEIPTID = :RECEIPTID AND CSTYPE = 1)");
    TupMemoryData& tmpInvPaySenet = detail("InvPaySenet", R"(
        SELECT * FROM VE_INVOICEPAYMENTCS WHERE COMPANYID = :COMPANYID AND CPERIODID = :CPERIODID
        AND RECEIPTID = :RECEIPTID AND CSTYPE = 2)");
    TupQuery& qryMusteri = add<TupQuery>("qryMusteri");
    TupTextEdit& edtMusteriNo = add<TupTextEdit>("edtMusteriNo");
    TupTextEdit& edtMusteriAdi = add<TupTextEdit>("edtMusteriAdi");
    Owned<TfrmFaturaOdeme> plan;

    PlanDefaults typeExtras() {
        const sql::Result type = db().select(
            "SELECT CASHIDC, CASHIDS, CUTADDPRICE FROM DOCUMENTTYPE WHERE COMPANYID = :CI AND DOCUMENTTYPEID = :ID",
            session().CompanyId, qryMaster["RECEIPTTYPE"].AsInteger());
        if (type.rows.empty())
            return {};
        return {type.rows[0][0].toInt(), type.rows[0][1].toInt(), type.rows[0][2].toBool()};
    }

    /// Unlike the counter slip's, the sale's voucher follows its save where its document type asks for it.
    void describeForPosting(TRootRecord& document) override { TfrmFISPARAMIKTARCLASS::describeForPosting(document); }

    void define() override {
        // Sales that move no stock of their own stay out of the invoices, until an invoice takes them.
        if (isSwitchOn("YESNO_TAKSITSATISNOSTOCKTRANS"))
            Root.Root = ARoot = InstalmentSalesKind;
        MasterWhere = " SALESTYPE = 2 ";
        typesRoot = InstalmentSalesKind;
        counterSlip = false;
        TfrmSatisFisi::define();
        Caption = TranslateText("Taksitli Satış", ClassName(), Tag, -1, "frmTaksitliSatisCaption");

        tmpInvPay.calculated("REMTOTAL", ftFloat);
        tmpInvPay.calculated("DIFFTOTAL", ftFloat);
        tmpInvPayBanka.calculated("GRANDTOTAL", ftFloat);
        tmpInvPayCek.calculated("GRANDTOTAL", ftFloat);
        declareLookup(tmpInvPay, "CASHID", {"CASHNO", "CASHNAME"});
        declareLookup(tmpInvPayCek, "CASHID", {"CASHNO", "CASHNAME"});
        tmpInvPayCek.BeforePost += [this] { paperRow(tmpInvPayCek, 1); };
        tmpInvPaySenet.BeforePost += [this] { paperRow(tmpInvPaySenet, 2); };

        // The plan takes the payment: the retail slip's choices have no place here.
        slot(Slot::PaymentType).Visible = false;
        get<Control>("rgOdemeSekli").Visible = false;
        get<Control>("cbIade").Visible = false;
        get<Control>("edtBonus").Visible = false;
        static_cast<TabSheet&>(*get<Control>("dbgInvPayBanka").parent()).TabVisible = false;
        // A sale of the invoice tables is an invoice already; one of its own tables is invoiced from the invoice.
        for (const Slot cardPayment : {Slot::CardAccount, Slot::CardAmount, Slot::CardInstalments})
            slot(cardPayment).Visible = false;
        for (const char* retailOnly : {"gbPerakende", "BTNSendFatura"})
            get<Control>(retailOnly).Visible = false;
        slot<Container>(Slot::Movements)
            .append({DateEdit{"SALESDATE", "Satış Tarihi"},
                     Inline{Lookup{"ACTNOEMP", "Firma Personeli"}.width(10), Edit{"ACTNAMEEMP"}.readOnly().width(20)}});
        declareLookup(qryMaster, "EMPACTID", {{"ACTNOEMP", "ACTNO"}, {"ACTNAMEEMP", "ACTNAME"}}, "ACTID");
        for (const char* hiddenLine : {"VAT", "VATINOUT"})
            if (GridColumn* column = DBGDetailBand.findColumn(hiddenLine))
                column->Visible = false;

        toolbar(Button{"btnTahsilatPlani", "Tahsilat Planı [F10]", [this] { btnTahsilatPlaniClick(); }}
                    .icon("calendar")
                    .shortcut("F10"));
        pmIslemler.item("miTahsilatPlani", "Tahsilat Planı [F10]", [this] { btnTahsilatPlaniClick(); });
        get<Control>("btnBilgiFisi").Caption = "Bilgi Fişi";
        pmIslemler.item("miSenetTasarla", "Tasarla", [this] { printNotes(true); });

        defineCustomers();
        qryMaster["TOTAL"].OnChange += [this](Field&) {
            if (plan)
                plan->saleTotalChanged();
        };
        get<MenuItem>("miEvrakIptal").OnClick.clear();
        get<MenuItem>("miEvrakIptal").OnClick += [this] {
            refuseWithCollections();
            miEvrakIptalClick();
        };
    }

    void defineCustomers() {
        qryMusteri.sql(customerList);
        qryMusteri["REMTYPE"];
        Container::insertBefore(
            pcMain, Split{Group{" Müşteri Listesi ", Edit{edtMusteriNo, "Müşteri No"}.width(8),
                                Edit{edtMusteriAdi, "Müşteri Adı"}.width(12),
                                Columns{Button{"btnGetir", "Getir", [this] { readCustomers(); }},
                                        Button{"btnEkstre", "Ekstre", [this] { statement(); }}},
                                Columns{Button{"btnYeniMusteri", "Yeni Müşteri", [this] { newCustomer(); }}},
                                Grid{qryMusteri,
                                     {Column{"ACTID"}.hidden(), Column{"ACTNO", "Müşteri No"}.width(9),
                                      Column{"ACTNAME", "Müşteri Adı"}.width(14),
                                      Column{"BAKIYE", "Kapanmamış Taksitler"}.format("#,##0.00"),
                                      Column{"REMTOTAL", "Bakiye"}.format("#,##0.00"),
                                      Column{"REMTYPE", "Tip"}.choice({{Credit, "Alacak"}, {Debt, "Borç"}}).width(6)}}
                                    .readOnly()
                                    .named("grdMusteri")}
                              .named("pnlMusteri")
                              .weight(1)}
                        .named("pnlTaksitli"));
        get<Container>("pnlTaksitli").append(pcMain);
        pcMain.Weight = 5;
        // The customer list shares the form's menu, and so saves and restores its layout under the form's code.
        int place = 0;
        for (MenuItem* item :
             {&MainPopupMenu.item("miTahsilat", "Tahsilat", [this] { collect(); }),
              &MainPopupMenu.item("miTahsilatIptal", "Tahsilat İptali", [this] { cancelCollections(); }),
              &MainPopupMenu.item("miIadeAl", "İade Al", [this] { takeBack(); })})
            MainPopupMenu.place(*item, place++);
        MainPopupMenu.place(MainPopupMenu.separator("miMusteriCizgi"), place);
        get<GridView>("grdMusteriTv").GridMode = true;
        for (TupTextEdit* box : {&edtMusteriNo, &edtMusteriAdi})
            box->OnKeyDown += [this](Control&, KeyEvent& key) {
                if (key.is("Enter")) {
                    key.swallow();
                    readCustomers();
                }
            };
        get<GridView>("grdMusteriTv").SortedByData = true;
        get<GridView>("grdMusteriTv").OnSortingChanged += [this] { readCustomers(); };
        qryMusteri.AfterScroll += [this] { customerChosen(); };
    }

    void MainPopupMenuOnPopup() override {
        TfrmSatisFisi::MainPopupMenuOnPopup();
        const bool onCustomers = currentViewIs("grdMusteriTv");
        for (const char* name : {"miTahsilat", "miTahsilatIptal"}) {
            showMenuItem(name, onCustomers);
            enableMenuItem(name, !qryMaster.editing());
        }
        showMenuItem("miIadeAl", onCustomers && documentId() > 0);
        showMenuItem("miMusteriCizgi", onCustomers);
        // A customer is chosen from the list, not copied, pasted or told as a record; the document's grids keep them.
        for (const char* name :
             {"miKopyalaYapistir", "miKayitBilgisi", "miFirmaTanimliAlanlar", "miFirmaTanimliTablo", "miKayitCizgi2"})
            showMenuItem(name, !onCustomers);
        enableMenuItem("miGridMode", false);
    }

    void FormCreate() override {
        TfrmSatisFisi::FormCreate();
        // The customer list stands beside the document from the start, before the record's page first shows.
        GridGorunumDuzenleGrid(get<GridView>("grdMusteriTv"), Tag);
        plan = makeForm<TfrmFaturaOdeme>(
            this, SalePlan{qryMaster, tmpInvPay, tmpInvPayBanka, tmpInvPayCek, tmpInvPaySenet},
            [this] { return qryMaster.editing(); }, [this] { return OnBaslikHesapla; });
        readCustomers();
    }

    // The customers

    void readCustomers() {
        const int kept = qryMusteri.Active() ? qryMusteri["ACTID"].AsInteger() : 0;
        QStringList order;
        for (const GridSortKey& key : get<GridView>("grdMusteriTv").sorting())
            order << "[" + key.column->FieldName() + "]" + (key.order == SortOrder::Descending ? " DESC" : "");
        qryMusteri.sql(customerList + (order.isEmpty() ? QString() : " ORDER BY " + order.join(",")));
        if (order.isEmpty())
            qryMusteri.sql(customerList + " ORDER BY A.ACTNAME");
        const Override quiet(customersReading, true);
        qryMusteri.open(session().CompanyId, pattern(edtMusteriNo.Text()), pattern(edtMusteriAdi.Text()));
        if (kept > 0)
            qryMusteri.Locate("ACTID", kept);
    }

    bool customersReading = false;

    void customerChosen() {
        if (customersReading || qryMaster.editing() || !qryMusteri.Active() || qryMusteri.IsEmpty())
            return;
        MasterSorgula(qryMasterList, allOf({MasterWhere}), qryMusteri["ACTID"].AsString(), ftInteger, "ACTID");
        qryMasterReOpen(0);
        // The next search of the list looks among the customer's names.
        if (search().cbAraAlan.Properties.indexOf("ACTNAME") >= 0)
            search().cbAraAlan.setEditValue("ACTNAME");
        search().edtAraDeger.setEditValue(QString());
    }

    /// The list's search stays among the customer's sales.
    void btnGetirClick() override {
        const QString all = MasterWhere;
        const auto restore = qScopeGuard([&] { MasterWhere = all; });
        if (customer() > 0)
            MasterWhere = allOf({MasterWhere, "ACTID = " + QString::number(customer())});
        TfrmSatisFisi::btnGetirClick();
    }

    int customer() const { return qryMusteri.Active() && !qryMusteri.IsEmpty() ? qryMusteri["ACTID"].AsInteger() : 0; }

    void newCustomer() {
        ExecuteFormNewRecord("frmCariKart");
        edtMusteriNo.setText({});
        edtMusteriAdi.setText({});
        readCustomers();
    }

    void statement() {
        if (customer() == 0)
            return;
        const auto range = askDateRange();
        if (!range)
            return;
        QString sql =
            "SELECT * FROM VT_CARIKART K LEFT JOIN VT_CARIHAREKET H ON H.CARIHAREKET_SIRKETID = "
            "K.CARIKART_SIRKETID AND H.CARIHAREKET_CARIID = K.CARIKART_CARIID AND H.CARIHAREKET_DONEMID = :CPI";
        Values parameters{session().CPeriodId};
        if (range->from.isValid()) {
            sql += " AND H.CARIHAREKET_TARIH >= :FROM";
            parameters.push_back(QDateTime(range->from, QTime()));
        }
        if (range->to.isValid()) {
            sql += " AND H.CARIHAREKET_TARIH <= :TO";
            parameters.push_back(QDateTime(range->to, QTime(23, 59, 59)));
        }
        sql += " WHERE K.CARIKART_SIRKETID = :CI AND K.CARIKART_CARIID = :ID ORDER BY H.CARIHAREKET_TARIH";
        parameters.push_back(session().CompanyId);
        parameters.push_back(customer());
        namedReports->RunReportByName(
            {.fileName = "CariEkstre.fr3", .sql = sql, .parameters = parameters, .id = customer()});
    }

    template <class Dialog, class... Arguments>
    void runDialog(Arguments&&... arguments) {
        if (customer() == 0)
            return;
        {
            const Owned<Dialog> dialog = makeForm<Dialog>(this, std::forward<Arguments>(arguments)...);
            dialog->ShowModal();
        }
        readCustomers();
    }

    void collect() {
        if (!qryMaster.editing())
            runDialog<TfrmTaksitliSatisSntTahsil>(
                CollectionRequest{.actId = customer(),
                                  .actName = qryMusteri["ACTNAME"].AsString(),
                                  .VCashId = integerIn(qryMaster, "CASHID"),
                                  .VDocumentType = integerIn(qryMaster, "RECEIPTTYPE"),
                                  .VMasterReceiptId = documentId()});
    }

    void cancelCollections() {
        if (!qryMaster.editing())
            runDialog<TfrmTaksitliSatisSntIptal>(customer());
    }

    void takeBack() {
        if (documentId() > 0)
            runDialog<TfrmTaksitliSatisIade>(customer(), typeExtras().noteCashId);
    }

    static int integerIn(DataSet& data, const char* name) { return data.has(name) ? data[name].AsInteger() : 0; }

    // The plan

    void btnTahsilatPlaniClick() {
        if (!isDetailPageShown())
            showDetailPage();
        if (!qryMaster.editing())
            TableLoadAllTemp();
        if (plan->show(typeExtras()) && tmpInvPay["REMTOTAL"].AsFloat() > 0)
            btnKaydetClick();
    }

    bool takePayment() override {
        if (!plan->show(typeExtras()))
            return false;
        qryMaster["CASHTOTAL"] = tmpInvPay["CASHTOTAL"].value(); // what the header shows as paid in cash
        // The papers are stored anew under new keys, drawn before the save takes the books.
        drawKeysAhead("INVOICEPAYMENTCS", "ITEMNO", tmpInvPayCek.RecordCount() + tmpInvPaySenet.RecordCount());
        return true;
    }

    void paperRow(DataSet& paper, int type) {
        paper["CSTYPE"] = type;
        if (paper["ITEMNO"].AsInteger() == 0)
            paper["ITEMNO"] = DetailMaxNoFromGrid(paper, "ITEMNO");
    }

    // Entering

    /// The retail slip's keys of its payment choices are the list's here.
    void FormKeyDown(KeyEvent& key) override {
        for (const char* choice : {"Ctrl+1", "Ctrl+2", "Ctrl+3"})
            if (key.is(choice))
                return TfrmFISPARAMIKTARCLASS::FormKeyDown(key);
        TfrmSatisFisi::FormKeyDown(key);
    }

    void BTNYeniClick() override {
        const int kept = customer();
        TfrmSatisFisi::BTNYeniClick();
        if (!qryMaster.editing())
            return;
        if (kept > 0) {
            headerCard() = kept;
            qryMusteri.Locate("ACTID", kept);
        }
        qryMaster["PAYMENTTYPE"] = PaymentAtOnce;
        plan->startPlan(typeExtras());
    }

    /// A sale by instalments is paid by its plan, at once.
    void settleSaleFields() {
        qryMaster["SALESTYPE"] = InstalmentSaleType;
        // Set when the sale began: set again, it would take the customer's terms and currency once more.
        if (qryMaster["PAYMENTTYPE"].AsInteger() != PaymentAtOnce)
            qryMaster["PAYMENTTYPE"] = PaymentAtOnce;
    }

    void qryMasterRECEIPTTYPEChange() override {
        TfrmSatisFisi::qryMasterRECEIPTTYPEChange();
        if (qryMaster.editing() && documentType().depotId > 0)
            qryMaster["DEPOTID"] = documentType().depotId;
    }

    void SetButtons() override {
        TfrmSatisFisi::SetButtons();
        get<Control>("pnlMusteri").Enabled = !qryMaster.editing();
    }

    // Changing and deleting

    /// Papers that have moved on, or been paid in part, must be taken back first.
    bool DuzeltmeKontrol() {
        if (!isDetailPageShown())
            DetayKayitAc();
        if (!salePapersWorkedOn(Root.Root, documentId()))
            return true;
        // clang-format off
        MsgUyar("Bu Satışa Ait Çek ve Senetlerde İşlem Yapılmış.\rİşlemleri Geri Almadan Düzeltme Veya Silme Yapamazsınız.");
        // clang-format on
        return false;
    }

    void refuseWithCollections() {
        DetayKayitAc();
        if (saleHasCollections(Root.Root, documentId()))
            MessageAbort("Faturaya Bağlı Tahsilat Kayıtları \r  Var Önce Onları İptal Ediniz.");
    }

    void BTNDuzeltClick() override {
        if (qryMaster.IsEmpty() || qryMaster.editing() || !DuzeltmeKontrol())
            return;
        TfrmSatisFisi::BTNDuzeltClick();
    }

    void BTNSilClick() override {
        if (qryMaster.IsEmpty() || qryMaster.editing())
            return;
        refuseWithCollections();
        if (!DuzeltmeKontrol())
            return;
        TableLoadAllTemp();
        TfrmSatisFisi::BTNSilClick();
        readCustomers(); // the customer's open notes went with the sale
    }

    // Saving

    /// The sale goes with its plan's payment, its cards, cheques and notes, from which its kind makes its own
    /// movements once they are stored (`postInstalmentSale`); its voucher follows where its document type asks for it.
    DocumentDraft draft() override {
        settleSaleFields();
        DocumentDraft document = TfrmSatisFisi::draft();
        addRows(document, tmpInvPay, {.table = "INVOICEPAYMENT", .logTable = "VE_INVOICEPAYMENT"});
        // Cheques and notes share one table, told apart by their type; each paper is stored under a key of its own,
        // drawn anew.
        for (const auto& [papers, type] : {std::pair{&tmpInvPayCek, 1}, std::pair{&tmpInvPaySenet, 2}}) {
            addRows(document, *papers,
                    {.table = "INVOICEPAYMENTCS",
                     .ownKey = "ITEMNO",
                     .logTable = "VE_INVOICEPAYMENTCS",
                     .among = QString("CSTYPE = %1").arg(type)});
            for (Record& paper : document.rows.back().rows)
                paper.remove("ITEMNO");
        }
        Root.AUTOACC = integerIn(qryMaster, "RECEIPTTYPE") != 0 ? documentType().automaticVoucher : DefOtoAcc;
        return document;
    }

    /// The sale stays on the screen, for its notes to be printed.
    void afterSave() override {
        TfrmSatisFisi::afterSave();
        readCustomers();
    }

    // Printing

    void printInformationSlip() override { printNotes(false); }

    void printNotes(bool design) {
        if (qryMaster.IsEmpty() || documentId() == 0)
            return;
        namedReports->RunReportByName(
            {.fileName = "SenetYaz.fr3",
             .sql = "SELECT * FROM VT_FATURABASLIK WHERE FATURABASLIK_SIRKETID = :CI AND FATURABASLIK_DONEMID = :CPI"
                    " AND FATURABASLIK_FISID = :ID",
             .parameters = {session().CompanyId, session().CPeriodId, documentId()},
             .id = documentId(),
             .design = design});
    }
};

const RegisterForm<TfrmTaksitliSatis> instalmentSale{"TfrmTaksitliSatis"};

} // namespace

bool salePapersWorkedOn(int root, int saleId) {
    return TableHasRecord("CS",
                          CompanyCond() + " AND ROOT = :ROOT AND ROOTID = :ID AND (LASTPOSITION NOT IN (3300, 1500)"
                                          " OR ROUND(ISNULL(PAYTOTAL, 0), 0) >= 1"
                                          " OR ROUND(ISNULL(PAYMENTTOTAL, 0), 0) >= 1)",
                          {root, saleId});
}

bool saleHasCollections(int root, int saleId) {
    return TableHasRecord("CSTRANS T",
                          AliasCompanyCond("T") + " AND T.ROOT = 113 AND T.CSID IN (SELECT C.CSID FROM CS C"
                                                  " WHERE C.COMPANYID = T.COMPANYID AND C.ROOT = :ROOT"
                                                  " AND C.ROOTID = :ID)",
                          {root, saleId});
}

void removeSalePapers(int kind, int saleId) {
    EntegreGeriAl(kind, saleId, {"CSTRANS"});
    db().execute("DELETE FROM CS WHERE COMPANYID = :CI AND ROOT = :ROOT AND ROOTID = :ID", session().CompanyId, kind,
                 saleId);
}

void postInstalmentSale(int kind, int id) {
    // The papers take their columns and descriptions from the header as its screen reads it.
    const QString view = IslemlerQuery(kind)["BASLIKTABLO"].AsString();
    TupQuery header("SELECT * FROM " + view + " WHERE" + CompanyPeriodCond() + " AND RECEIPTID = :ID", id);
    if (header.IsEmpty() || header["STATUS"].AsInteger() == StatusCancelled)
        return;
    const TRootRecord sale{.Root = kind,
                           .RootId = id,
                           .RootNo = header["RECEIPTNO"].AsString(),
                           .TransDate = header["TRANSDATE"].AsDateTime(),
                           .TransType = header["TRANSTYPE"].AsInteger(),
                           .TableMaster = &header,
                           .SystemCurrCode = session().SystemDoviz};
    removeSalePapers(kind, id);
    if (balanceCloser)
        balanceCloser->DeleteActRemTrans(kind, id);
    EntegreGeriAl(kind, id, movementTables);
    if (kind == InstalmentSalesKind)
        cmdPartySalesEntegre(session().CompanyId, session().CPeriodId, id);
    else
        cmdTaksitliSatisEntegre(session().CompanyId, session().CPeriodId, id);
    const bool closes = balanceCloser && isSwitchOn("YESNO_OTOBAKIYEKAPA");
    if (closes)
        balanceCloser->closeAutomatically(kind, id, header["ACTID"].AsInteger());
    TaksitliSatisKapamaIslemleri(sale, "Ekle");
    if (closes)
        balanceCloser->reattachClosings(kind, id);
}

} // namespace kavrel
