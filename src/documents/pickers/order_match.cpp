// "Sipariş Eşleştir": the lines of a dispatch or an invoice entered by hand are tied to open order lines of their
// account afterwards, by hand or automatically; "Bağlı Siparişler" shows what a document is tied to.

#include "documents/pickers/order_match.h"

#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/documents/document_kinds.h"
#include "core/messages/dialogs.h"
#include "core/messages/translation.h"
#include "core/numbers/numbers.h"
#include "core/screens/dispatcher.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/items/item_document.h"
#include "documents/pickers/line_card.h"
#include "documents/pickers/source_line_fields.h"
#include "platform/data/memory_data.h"
#include "platform/ui/application.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

constexpr int MatchCode = 900021;

/// The order lines, with the columns of the fields that the company added to them.
QString candidateSql(const QString& userColumns = {}) {
    return R"(
    SELECT T.RECEIPTNO, T.DOCUMENTNO, T.TRANSDATE, T.ACTID, T.DEPOTID BDEPOTID, T.PAYMENTTYPE, T.DUEDATE BDUEDATE, I.*,
        I.QUANTITY USEQUANTITY)" +
           userColumns + R"(
    FROM VE_ORDERS T
    JOIN VE_ORDERSITEM I ON I.COMPANYID = T.COMPANYID AND I.CPERIODID = T.CPERIODID AND I.RECEIPTID = T.RECEIPTID)";
}

/// The links of a document's lines to order lines, made in memory: the caller keeps and saves them.
class TfrmOrderMatch final : public Form {
public:
    TupMemoryData& TblKaynak = add<TupMemoryData>("TblKaynak");
    TupMemoryData& tmpDetail = add<TupMemoryData>("tmpDetail");
    TupMemoryData& tmpTrans = add<TupMemoryData>("tmpTrans");
    TupQuery& qryKaynak = add<TupQuery>("qryKaynak");
    TupCheckBox& cbTarih = add<TupCheckBox>("cbTarih");
    TupLabel& lblProgress = add<TupLabel>("lblProgress");
    int PRoot = 0, SenderRoot = 0;
    bool viewOnly = false;

    /// Candidates are the open lines of the account's open orders of that kind, up to the date unless all are asked.
    void DosyaHazirla(int accountId, int orderKind, const QDateTime& date) {
        account_ = accountId;
        orderKind_ = orderKind;
        date_ = date;
        const SourceLineFields userFields = sourceLineFields(orderKind);
        qryKaynak.sql(candidateSql(userFields.columns()) + R"(
            WHERE T.ACTID = :QACTID AND T.TRANSTYPE = :QTT AND T.COMPANYID = :QCID AND T.CPERIODID = :QCPID
              AND I.STATUS = 2 AND T.STATUS = 2 AND (T.TRANSDATE <= :QTD OR :TARIHIPTAL = 1)
              AND ISNULL((SELECT NOTINVOICE FROM DOCUMENTTYPE
                          WHERE COMPANYID = T.COMPANYID AND DOCUMENTTYPEID = T.RECEIPTTYPE), 0) <> 1
            ORDER BY T.RECEIPTNO, I.ITEMNO)");
        qryKaynak.open(account_, orderKind_, session().CompanyId, session().CPeriodId, date_,
                       cbTarih.Checked() ? 1 : 0);
        if (!userFields.fields.empty()) {
            TblKaynak.like(qryKaynak).describe();
            for (const auto& [name, caption] : userFields.fields)
                Column{"USR_" + name, caption}.readOnly().build(get<TupAdvGrid>("dbgKaynakDBTV").view());
        }
        const Override loading(loading_, true);
        TblKaynak.LoadFromDataSet(qryKaynak);
        for (DataSet& candidate : TblKaynak) {
            candidate.Edit();
            candidate["SQUANTITY"] = 0;
            candidate.Post();
        }
    }

    /// Replaces the caller's links by the matches, each of the document `rootId` when one is given.
    void giveMatches(TupMemoryData& links, const Value& rootId = {}) {
        links.EmptyTable();
        tmpTrans.filterBy({});
        for (int row = 0; row < tmpTrans.rowCount(); ++row) {
            links.Append();
            for (Field* field : tmpTrans.Fields())
                if (links.has(field->FieldName()) && field->FieldKind != fkCalculated)
                    links[field->FieldName()] = tmpTrans.valueAt(row, *field);
            if (!rootId.isNull())
                links["ROOTID"] = rootId;
            links.Post();
        }
    }

    /// The document's lines and links, before the window is shown.
    void take(const DataSet& lines, const DataSet& links) {
        for (TupMemoryData* table : {&tmpDetail, &tmpTrans})
            if (!table->Active())
                table->Open();
        const Override loading(loading_, true);
        for (int row = 0; row < lines.rowCount(); ++row) {
            tmpDetail.Append();
            for (Field* field : tmpDetail.Fields())
                if (lines.has(field->FieldName()))
                    *field = lines.valueAt(row, lines[field->FieldName()]);
            tmpDetail["SELORDQUANTITY"] = 0;
            tmpDetail.Post();
        }
        for (int row = 0; row < links.rowCount(); ++row) {
            tmpTrans.Append();
            for (Field* field : tmpTrans.Fields())
                if (links.has(field->FieldName()) && field->FieldKind != fkCalculated)
                    *field = links.valueAt(row, links[field->FieldName()]);
            nameOrderLine();
            tmpTrans.Post();
            markTaken(tmpTrans["RECEIPTID"].value(), tmpTrans["ITEMNO"].value(), tmpTrans["ROOTRECEIPTITEMNO"].value(),
                      tmpTrans["QUANTITY"].AsFloat(), tmpTrans["MANUELCLOSE"].AsBoolean());
        }
        tmpDetail.setSort("STOCKNO;GRADENAME");
        TblKaynak.setSort("BDUEDATE;RECEIPTID;STOCKID;GRADENAME");
        tmpDetail.First();
        followLine();
    }

private:
    void define() override {
        Caption = "Sipariş Eşleştir";
        WindowSize = {1300, 680};
        qryKaynak.sql(candidateSql() + " WHERE 0 = 1");
        TblKaynak.like(qryKaynak).describe();
        TblKaynak.with({{"SQUANTITY", ftFloat, 0, "Seçilen Miktar"}, {"MANUELCLOSE", ftBoolean, 0, "Sipariş Kapat"}});
        TblKaynak.calculated("REMQTY", ftFloat).DisplayLabel = "Bakiye";
        TblKaynak.OnCalcFields +=
            [this] { TblKaynak["REMQTY"] = TblKaynak["QUANTITY"].AsFloat() - TblKaynak["DQUANTITY"].AsFloat(); };
        TblKaynak["USEQUANTITY"].DisplayLabel = "Kullanılacak Miktar";
        TblKaynak["QUANTITY"].DisplayLabel = "Miktar";
        TblKaynak.BeforePost += [this] {
            if (!loading_ && TblKaynak["USEQUANTITY"].AsFloat() > TblKaynak["QUANTITY"].AsFloat() + 1e-9) {
                TblKaynak.Cancel();
                MessageAbort("'" + TblKaynak["USEQUANTITY"].DisplayLabel + "''" + TblKaynak["QUANTITY"].DisplayLabel +
                             "' dan Büyük Olamaz");
            }
        };
        tmpDetail.with({{"ITEMNO", ftInteger},
                        {"STOCKID", ftInteger},
                        {"STOCKNO", ftWideString, 30},
                        {"STOCKNAME", ftWideString, 100},
                        {"GRADEID", ftInteger},
                        {"GRADENAME", ftWideString, 150},
                        {"QUANTITY", ftFloat},
                        {"SELORDQUANTITY", ftFloat, 0, "Eşleşen Miktar"}});
        tmpTrans.with({{"RECEIPTID", ftInteger},
                       {"ITEMNO", ftInteger},
                       {"TRANSITEMNO", ftInteger},
                       {"ROOT", ftInteger},
                       {"ROOTID", ftInteger},
                       {"ROOTRECEIPTNO", ftWideString, 30},
                       {"ROOTRECEIPTITEMNO", ftInteger},
                       {"QUANTITY", ftFloat},
                       {"QUANTITY2", ftFloat},
                       {"QUANTITY3", ftFloat},
                       {"TRANSDATE", ftDateTime},
                       {"MANUELCLOSE", ftBoolean},
                       {"GRADEID", ftInteger},
                       {"GRADENAME", ftWideString, 150},
                       {"DELIVERYDATE", ftDateTime},
                       {"SIPARIS_RECEIPTNO", ftWideString, 30},
                       {"STOCKNO", ftWideString, 30},
                       {"STOCKNAME", ftWideString, 100}});
        tmpTrans.BeforeDelete += [this] {
            if (loading_)
                return;
            markTaken(tmpTrans["RECEIPTID"].value(), tmpTrans["ITEMNO"].value(), tmpTrans["ROOTRECEIPTITEMNO"].value(),
                      -tmpTrans["QUANTITY"].AsFloat(), false);
        };
        tmpDetail.AfterScroll += [this](DataSet&) { followLine(); };

        layout({
            Columns{
                Group{"Evrak Satırları", Grid{tmpDetail,
                                              {Column{"ITEMNO", "Sıra"}.width(5),
                                               {"STOCKNO", "Stok No"},
                                               {"STOCKNAME", "Stok Adı"},
                                               Column{"GRADENAME", "Nitelik"}.hidden(),
                                               {"QUANTITY", "Miktar", Footer::Sum},
                                               {"SELORDQUANTITY", "Eşleşen Miktar", Footer::Sum}}}
                                             .readOnly()
                                             .named("grdDetail")}
                    .named("pnlUst")
                    .weight(2),
                Group{"Eşleştirme Yapılacak Sipariş Listesi",
                      Grid{TblKaynak,
                           {{"RECEIPTNO", "Sipariş No"},
                            {"TRANSDATE", "Tarih"},
                            Column{"ITEMNO", "SiraNo"}.width(5),
                            {"STOCKNO", "Stok No"},
                            Column{"GRADENAME", "Nitelik"}.hidden(),
                            {"QUANTITY", "Miktar"},
                            Column{"USEQUANTITY", "Kullanılacak Miktar"}.editable(),
                            {"DQUANTITY", "Teslim Edilen"},
                            {"REMQTY", "Bakiye"},
                            {"SQUANTITY", "Seçilen Miktar", Footer::Sum},
                            {"DELIVERYDATE", "Teslim Tarihi"},
                            Column{"PRICE", "Fiyat"}.hidden()}}
                          .named("dbgKaynakDBTV"),
                      Inline{Check{cbTarih, "Tüm Siparişler"}.onChange(
                                 [this] { DosyaHazirla(account_, orderKind_, date_); }),
                             Stretch{}, Button{"btnSecAktar", "Seç", [this] { btnSecAktarClick(); }}.icon("select"),
                             Button{"btnOtoEslestir", "Otomatik Sipariş Eşleştir", [this] { btnOtoEslestirClick(); }}
                                 .icon("run"),
                             Label{lblProgress}.bold()}}
                    .named("pnlOrta")
                    .weight(3)},
            Group{"Eşleşen Siparişler",
                  Grid{tmpTrans,
                       {{"SIPARIS_RECEIPTNO", "Sipariş No"},
                        {"ITEMNO", "Sipariş Sıra"},
                        {"STOCKNO", "Stok No"},
                        {"STOCKNAME", "Stok Adı"},
                        Column{"GRADENAME", "Nitelik Adı"}.hidden(),
                        {"ROOTRECEIPTITEMNO", "Evrak Sıra"},
                        {"QUANTITY", "Miktar", Footer::Sum},
                        {"MANUELCLOSE", "Sipariş Kapat"},
                        {"DELIVERYDATE", "Teslim Tarihi"}}}
                      .readOnly()
                      .named("dbgHedefTv"),
                  Inline{Stretch{}, Button{"BtnSecSil", "Sil", [this] { BtnSecSilClick(); }}.icon("delete")}}
                .named("pnlAlt"),
            Buttons{OkButton{[this] { TblKaynak.CheckBrowseMode(); }}.named("BtnTamam"), CancelButton{}},
        });
    }

    void FormShow() override {
        lblProgress.Visible = false;
        if (!viewOnly)
            return;
        // Only what the document is tied to.
        Caption = TranslateText("Bağlı Siparişler", "TfrmFISPARAMIKTARCLASS", PRoot, -1, "miSiparisEsle2");
        for (const char* name : {"pnlUst", "pnlOrta", "BtnTamam"})
            get<Control>(name).Visible = false;
    }

    /// The number of the order and the stock of the link's order line.
    void nameOrderLine() {
        TupQuery line("SELECT T.RECEIPTNO, I.STOCKNO, I.STOCKNAME FROM VE_ORDERS T JOIN VE_ORDERSITEM I"
                      " ON I.COMPANYID = T.COMPANYID AND I.CPERIODID = T.CPERIODID AND I.RECEIPTID = T.RECEIPTID"
                      " WHERE T.COMPANYID = :COMPANYID AND T.CPERIODID = :CPERIODID AND T.RECEIPTID = :RECEIPTID"
                      " AND I.ITEMNO = :ITEMNO",
                      session().CompanyId, session().CPeriodId, tmpTrans["RECEIPTID"].value(),
                      tmpTrans["ITEMNO"].value());
        tmpTrans["SIPARIS_RECEIPTNO"] = line["RECEIPTNO"];
        tmpTrans["STOCKNO"] = line["STOCKNO"];
        tmpTrans["STOCKNAME"] = line["STOCKNAME"];
    }

    /// The candidates of the current line's stock and grade.
    void followLine() {
        if (followingLine_)
            return;
        const Override once(followingLine_, true);
        const int stock = tmpDetail.IsEmpty() ? -1 : tmpDetail["STOCKID"].AsInteger();
        const int grade = tmpDetail.IsEmpty() ? -1 : tmpDetail["GRADEID"].AsInteger();
        TblKaynak.filterBy([this, stock, grade] {
            return TblKaynak["STOCKID"].AsInteger() == stock && TblKaynak["GRADEID"].AsInteger() == grade &&
                   (!viewOnly || TblKaynak["SQUANTITY"].AsFloat() > 0);
        });
        tmpTrans.filterBy(viewOnly ? std::function<bool()>()
                                   : std::function<bool()>([this, line = tmpDetail["ITEMNO"].AsInteger()] {
                                         return tmpTrans["ROOTRECEIPTITEMNO"].AsInteger() == line;
                                     }));
        TblKaynak.First();
    }

    /// What a link takes of its order line and of the document's line; a negative quantity gives it back.
    void markTaken(const Value& orderId, const Value& orderLine, const Value& line, double quantity, bool closes) {
        const Override quiet(loading_, true);
        if (const int row = TblKaynak.findRow("RECEIPTID;ITEMNO", {orderId, orderLine}); row >= 0) {
            const auto kept = TblKaynak.GetBookmark();
            TblKaynak.moveTo(row);
            TblKaynak.Edit();
            TblKaynak["SQUANTITY"] = TblKaynak["SQUANTITY"].AsFloat() + quantity;
            if (quantity > 0)
                TblKaynak["MANUELCLOSE"] = closes;
            TblKaynak.Post();
            TblKaynak.GotoBookmark(kept);
        } else if (quantity > 0) {
            fetchClosedLine(orderId, orderLine, quantity, closes);
        }
        if (const int row = tmpDetail.findRow("ITEMNO", {line}); row >= 0) {
            const auto kept = tmpDetail.GetBookmark();
            const Override still(followingLine_, true);
            tmpDetail.moveTo(row);
            tmpDetail.Edit();
            tmpDetail["SELORDQUANTITY"] = tmpDetail["SELORDQUANTITY"].AsFloat() + quantity;
            tmpDetail.Post();
            tmpDetail.GotoBookmark(kept);
        }
    }

    /// A line that is no longer open, that the document is tied to already.
    void fetchClosedLine(const Value& orderId, const Value& orderLine, double quantity, bool closes) {
        TupQuery line(candidateSql(sourceLineFields(orderKind_).columns()) +
                          " WHERE T.COMPANYID = :COMPANYID AND T.CPERIODID = :CPERIODID"
                          " AND T.RECEIPTID = :RECEIPTID AND I.ITEMNO = :ITEMNO",
                      session().CompanyId, session().CPeriodId, orderId, orderLine);
        if (line.IsEmpty())
            return;
        TblKaynak.Append();
        KarsilikliAlanYaz(line, TblKaynak);
        TblKaynak["SQUANTITY"] = quantity;
        TblKaynak["MANUELCLOSE"] = closes;
        TblKaynak.Post();
    }

    /// Orders are served by their delivery dates: an earlier line of the same stock comes first.
    void TarihKontrolEt() {
        if (!isSwitchOn("YESNO_SIPARISSECIMTARIH_" + QString::number(SenderRoot)))
            return;
        const QDateTime due = TblKaynak["DELIVERYDATE"].AsDateTime();
        const int line = tmpDetail["ITEMNO"].AsInteger();
        for (int row = 0; row < TblKaynak.rowCount(); ++row) {
            const QDateTime other = TblKaynak.valueAt(row, TblKaynak["DELIVERYDATE"]).toDateTime();
            const Value item = TblKaynak.valueAt(row, TblKaynak["ITEMNO"]);
            if (other.isValid() && other < due && tmpTrans.findRow("ITEMNO;ROOTRECEIPTITEMNO", {item, line}) < 0)
                MessageAbort(due.toString("dd.MM.yyyy") + "Tarihinden Önce Sipariş Var.");
        }
    }

    void btnSecAktarClick() {
        messages_.clear();
        if (tmpDetail.IsEmpty() || TblKaynak.IsEmpty())
            return;
        if (get<TupAdvGrid>("grdDetail").view().selectedRecords().size() > 1 &&
            get<TupAdvGrid>("dbgKaynakDBTV").view().selectedRecords().size() > 1)
            MessageAbort("İki Bölümde birden fazla satır seçtiniz.");
        balance_ = tmpDetail["QUANTITY"].AsFloat() - tmpDetail["SELORDQUANTITY"].AsFloat();
        lastOfPass_ = false;
        select(false);
        showMessages();
    }

    /// Links the current line to the focused candidate and, by hand, to those after it until its quantity is spread.
    void select(bool automatic) {
        if (TblKaynak["STOCKID"].AsInteger() != tmpDetail["STOCKID"].AsInteger() ||
            TblKaynak["GRADEID"].AsInteger() != tmpDetail["GRADEID"].AsInteger()) {
            balance_ = 0;
            return;
        }
        TarihKontrolEt();
        for (int row = TblKaynak.currentRow(); row < TblKaynak.rowCount(); ++row) {
            TblKaynak.moveTo(row);
            linkCandidate();
            if (automatic || balance_ <= 0)
                break;
        }
    }

    void linkCandidate() {
        const Value orderId = TblKaynak["RECEIPTID"].value(), orderLine = TblKaynak["ITEMNO"].value();
        const Value line = tmpDetail["ITEMNO"].value();
        if (tmpTrans.findRow("RECEIPTID;ITEMNO;ROOTRECEIPTITEMNO", {orderId, orderLine, line}) >= 0)
            return;
        const double available =
            TblKaynak["USEQUANTITY"].AsFloat() - TblKaynak["SQUANTITY"].AsFloat() - TblKaynak["DQUANTITY"].AsFloat();
        if (available <= 0)
            return;
        const double quantity = lastOfPass_ ? balance_ : available <= balance_ || balance_ <= 0 ? available : balance_;
        const double beyond = balance_ - available;
        const Override loading(loading_, true);
        tmpTrans.Append();
        tmpTrans["RECEIPTID"] = orderId;
        tmpTrans["ITEMNO"] = orderLine;
        tmpTrans["GRADEID"] = tmpDetail["GRADEID"];
        tmpTrans["GRADENAME"] = tmpDetail["GRADENAME"];
        tmpTrans["ROOT"] = SenderRoot;
        tmpTrans["ROOTRECEIPTITEMNO"] = line;
        tmpTrans["TRANSDATE"] = ServerNow();
        tmpTrans["QUANTITY"] = quantity;
        tmpTrans["MANUELCLOSE"] = TblKaynak["MANUELCLOSE"].AsBoolean();
        tmpTrans["DELIVERYDATE"] = TblKaynak["DELIVERYDATE"];
        nameOrderLine();
        tmpTrans.Post();
        balance_ -= quantity;
        if (SameFloat(balance_, 0) && beyond > 0)
            messages_ += "Stok No : " + TblKaynak["STOCKNO"].AsString() +
                         " Sipariş Fazlası : " + QString::number(beyond) + "\r\n";
        markTaken(orderId, orderLine, line, quantity, TblKaynak["MANUELCLOSE"].AsBoolean());
    }

    /// Every line in turn takes the candidates of its stock and grade, earliest due first; lines of one stock and
    /// grade that follow each other pool their quantities.
    void btnOtoEslestirClick() {
        messages_.clear();
        balance_ = 0;
        int previousStock = -1, previousGrade = -1;
        const Override automatic(automatic_, true);
        const int lineCount = tmpDetail.rowCount();
        const auto progress = [&](int row, const char* state) {
            lblProgress.Caption = QString::number(lineCount) + "/" + QString::number(row + 1) + state;
            ProcessMessages();
        };
        lblProgress.Visible = lineCount > 0;
        const auto hideProgress = qScopeGuard([this] { lblProgress.Visible = false; });
        for (int row = 0; row < lineCount; ++row) {
            tmpDetail.moveTo(row);
            if (tmpDetail["STOCKID"].AsInteger() != previousStock || tmpDetail["GRADEID"].AsInteger() != previousGrade)
                balance_ = 0;
            previousStock = tmpDetail["STOCKID"].AsInteger();
            previousGrade = tmpDetail["GRADEID"].AsInteger();
            progress(row, " işleniyor...");
            balance_ += tmpDetail["QUANTITY"].AsFloat() - tmpDetail["SELORDQUANTITY"].AsFloat();
            if (TblKaynak.IsEmpty()) {
                MsgUyar(tmpDetail["STOCKNO"].AsString() + "Nolu Stok Siparişte Bulunamadı");
            } else {
                for (int candidate = 0; candidate < TblKaynak.rowCount() && balance_ > 0; ++candidate) {
                    TblKaynak.moveTo(candidate);
                    lastOfPass_ = candidate == TblKaynak.rowCount() - 1;
                    select(true);
                }
                lastOfPass_ = false;
            }
            progress(row, " işlem tamamlandı");
        }
        showMessages();
        tmpDetail.First();
    }

    void BtnSecSilClick() {
        if (tmpTrans.IsEmpty() || !MsgSor(" Eminmisiniz?"))
            return;
        tmpTrans.Delete();
    }

    void showMessages() {
        if (!messages_.isEmpty())
            MsgUyar(messages_);
        messages_.clear();
    }

    int account_ = 0, orderKind_ = 0;
    QDateTime date_;
    double balance_ = 0;
    bool lastOfPass_ = false, loading_ = false, followingLine_ = false, automatic_ = false;
    QString messages_;
};

const RegisterForm<TfrmOrderMatch> registration{"TfrmOrderMatch"};

} // namespace

void matchOrderLinks(TfrmFISPARAMIKTARCLASS& document) {
    const int root = document.Root.Root;
    const Owned<> form = makeFormWithCode("TfrmOrderMatch", MatchCode, &document);
    auto& window = dynamic_cast<TfrmOrderMatch&>(*form);
    window.viewOnly = !document.qryMaster.editing();
    window.PRoot = window.SenderRoot = root;
    window.DosyaHazirla(document.accountId(), root < 200 ? kind::SalesOrder : kind::PurchaseOrder,
                        document.qryMaster["TRANSDATE"].AsDateTime());
    window.take(document.tmpDetail, document.tmpOrdersTrans);
    const Override matching(document.OnIslemSecim, true);
    if (window.ShowModal() != mrOk || window.viewOnly)
        return;

    TupMemoryData& links = document.tmpOrdersTrans;
    window.giveMatches(links, document.documentId());
    // The lines take the prices and discounts of their order lines.
    DataSet& lines = document.tmpDetail;
    TModalResult contractAnswer = mrNone; // an answer for all lines, about the contract's price
    const QStringList terms{"CURRPRICE", "DISCOUNT1", "DISCOUNT2", "DISCOUNT3", "DISCOUNT4", "DISCOUNT5", "DISCOUNT6"};
    for (DataSet& line : lines) {
        const int link = links.findRow("ROOTRECEIPTITEMNO", {line["ITEMNO"].value()});
        if (link < 0)
            continue;
        TupQuery order("SELECT PRICE, CURRCODE, CURRPRICE, DISCOUNT1, DISCOUNT2, DISCOUNT3, DISCOUNT4, DISCOUNT5,"
                       " DISCOUNT6 FROM ORDERSITEM WHERE " +
                           CompanyPeriodCond() + " AND RECEIPTID = :ID AND ITEMNO = :ITEMNO",
                       links.valueAt(link, links["RECEIPTID"]), links.valueAt(link, links["ITEMNO"]));
        if (order.IsEmpty())
            continue;
        line.Edit();
        const bool same = line["CURRCODE"].AsString() == order["CURRCODE"].AsString() &&
                          std::ranges::all_of(terms, [&](const QString& name) {
                              return line[name].AsFloat() == order[name].AsFloat();
                          });
        if (!same) {
            for (const QString& name : QStringList{"PRICE", "CURRCODE"} + terms)
                line[name] = order[name];
            document.DetayTutarIslemleri(line["PRICE"]);
            // Answered as if the price were typed: while lines are matched a field change leaves the line alone.
            const Override asTyped(document.OnIslemSecim, false);
            document.SozlesmeFiyatDegisikligiKontrolEt(line, contractAnswer);
        }
        takeOverLineCard(line, line);
        line.Post();
    }
    document.BaslikHesapla();
}

bool matchLinesToOrders(const OrderMatchRequest& request, TupMemoryData& links) {
    const Owned<> form = makeFormWithCode("TfrmOrderMatch", MatchCode, &request.owner);
    auto& window = dynamic_cast<TfrmOrderMatch&>(*form);
    window.viewOnly = request.viewOnly;
    window.PRoot = request.root;
    window.SenderRoot = request.senderRoot;
    window.DosyaHazirla(request.accountId, request.orderKind, request.date);
    window.take(request.lines, links);
    if (window.ShowModal() != mrOk || request.viewOnly)
        return false;
    window.giveMatches(links);
    return true;
}

} // namespace kavrel
