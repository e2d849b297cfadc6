#include "core/session/clock.h"
#include "core/session/session.h"
#include "documents/items/item_document.h"
#include "documents/pickers/request_picker.h"
#include "documents/requests/request_approvals.h"
#include "documents/requests/request_form.h"
#include "documents/requests/request_status.h"
#include "documents/saving/document_save.h"
#include "documents/saving/document_withdraw.h"
#include "platform/data/document_writes.h"
#include "platform/data/memory_data.h"
#include "platform/ui/screen.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/books/stored_document.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/trading_test.h"

#include <QScopeGuard>
#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;

/// How a request and its lines stand once their lines took their states from their links.
struct StatesCase {
    const char* name;
    RequestStates request;
    std::optional<int> ordered;
    std::optional<int> header;
    std::vector<std::optional<int>> lines;
};

TEST(RequestStates, FollowTheFurthestLineTheApprovalAndTheStatuses) {
    using Line = RequestStates::Line;
    const std::vector<StatesCase> cases{
        {"the furthest line leads", {true, 2, 9610, {Line{1, 2, 9635}, Line{2, 2, 9615}}}, {}, 9635, {9635, 9615}},
        {"a closed request too", {true, 3, 9615, {Line{1, 3, 9620}}}, {}, 9620, {9620}},
        {"without lines, none", {true, 2, 9615, {}}, {}, std::nullopt, {}},
        {"unapproved, all await it", {false, 2, 9615, {Line{1, 2, 9625}}}, {}, 9610, {9610}},
        {"cancelled, though unapproved", {false, 4, 9610, {Line{1, 2, 9625}}}, {}, 9612, {9612}},
        {"rejected", {true, 15111, 9615, {Line{1, 2, 9625}}}, {}, 9611, {9611}},
        {"a line of its own status",
         {true, 2, 9615, {Line{1, 2, 9620}, Line{2, 4, 9625}, Line{3, 15111, 9615}}},
         {},
         9625,
         {9620, 9612, 9611}},
        {"an order's state stands", {true, 2, 9615, {Line{1, 2, 9625}}}, 9616, 9616, {9625}},
    };
    for (StatesCase test : cases) {
        SCOPED_TRACE(test.name);
        settleRequestStates(test.request, test.ordered);
        EXPECT_EQ(test.request.state, test.header);
        std::vector<std::optional<int>> lines;
        for (const Line& line : test.request.lines)
            lines.push_back(line.state);
        EXPECT_EQ(lines, test.lines);
    }
}

/// Material requests of the pen, each of one line: its request, quantity, work order and the day it is needed.
struct MaterialRequestLine {
    int receipt;
    double quantity;
    int jobOrder = 0;
    int daysLater = 0;
    bool approved = false;
    double delivered = 0;
};

/// A purchasing department of three stages: Ayşe asks and gives the first, Deniz the second, Cem the final approval.
class PurchaseRequests : public TradingTest {
protected:
    static constexpr int Purchasing = 5;
    static constexpr int Ayse = 7, Deniz = 8, Cem = 9;

    PurchaseRequests() {
        setSwitch("YESNO_BUTCEONAYKONTROL");
        insert("DEPARTMAN", {{"DEPARTMANID", Purchasing},
                             {"DEPARTMANNO", "SAT"},
                             {"DEPARTMANNAME", "Satınalma"},
                             {"APPROVESTEP", 3},
                             {"STATUS", 2}});
        employ(Ayse, "Ayşe Kaya", 1, 100, "ayse@firma.test");
        employ(Deniz, "Deniz Er", 2, 100, "deniz@firma.test");
        employ(Cem, "Cem Ak", 3, 5000, "cem@firma.test");
        session().EmployeeId = Ayse;
    }

    static void employ(int id, const QString& name, int stage, double limit, const QString& mail) {
        insert("EMPLOYEE", {{"EMPLOYEEID", id},
                            {"EMPLOYEENO", QString("P%1").arg(id)},
                            {"EMPLOYEENAME", name},
                            {"DEPARTMANID", Purchasing},
                            {"APPROVEITEM", stage},
                            {"SIGNLIMIT", limit},
                            {"EMAIL", mail},
                            {"STATUS", 2}});
    }

    static CardDriver openRequests() { return openCard("frmSatinalmaTalepleri", 322); }

    static QString tomorrow() { return ServerDate().addDays(1).toString("dd.MM.yyyy"); }

    /// A saved request of these lines, needed tomorrow.
    static CardDriver request(const TradeLines& lines) {
        CardDriver document = openRequests();
        document.add();
        for (const TradeLine& line : lines) {
            TradeLine dated = line;
            dated.cells.push_back({"REQUIREDDATE", tomorrow()});
            enterLine(document, dated);
        }
        EXPECT_FALSE(document.save().editing()) << "The request was not saved.";
        return document;
    }

    static void requestMaterials(const std::vector<MaterialRequestLine>& requests) {
        for (const MaterialRequestLine& request : requests) {
            const QString number = QString("315-%1").arg(request.receipt, 5, 10, QChar('0'));
            insert("STOCKREQ", {{"RECEIPTID", request.receipt},
                                {"TRANSTYPE", 315},
                                {"RECEIPTNO", number},
                                {"TRANSDATE", QDateTime(ServerDate(), {})},
                                {"STATUS", 2},
                                {"APPROVE", request.approved},
                                {"DEPOTIDREQ", firm::MainDepot}});
            insert("STOCKREQITEM", {{"RECEIPTID", request.receipt},
                                    {"ITEMNO", 1},
                                    {"STOCKID", firm::Pen},
                                    {"QUANTITY", request.quantity},
                                    {"DQUANTITY", request.delivered},
                                    {"STATUS", 2},
                                    {"PJOBORDERID", request.jobOrder},
                                    {"REQUIREDDATE", QDateTime(ServerDate().addDays(request.daysLater), {})},
                                    {"DEPOTIDREQ", firm::MainDepot}});
        }
    }

    /// Ticks the picker's rows of these requests, and leaves the others unticked.
    void takeMaterialRequests(CardDriver& document, const QList<int>& ticked) {
        whenShown("TfrmStokTalepSelect", [ticked](Screen picker) {
            const DataSet& offered = picker.form().get<DataSet>("tmpSecilen");
            for (int row = 0; row < offered.rowCount(); ++row) {
                const bool wanted = ticked.contains(offered.valueAt(row, offered["RECEIPTID"]).toInt());
                if (wanted != offered.valueAt(row, offered["SEC"]).toBool())
                    picker.clickCell("dbgSecilen", row, "SEC");
            }
            picker.click("BtnTamam");
        });
        document.chooseFromMenu("DBGDetail", "miStokTalep");
    }
};

TEST_F(PurchaseRequests, ARequestIsEnteredForTheDepartmentAndAwaitsItsFinalApproval) {
    auto requests = request({{"KALEM", 10, 6}, {"DEFTER", 4, 15}});
    requests.screenshot("purchase_request");
    EXPECT_THAT(rows("SELECT STATUS, REQSTATUS, DEPARTMANID, EMPLOYEEID, TOTAL FROM REQUEST"),
                ElementsAre("2|9610|5|7|120"));
    EXPECT_THAT(requests.lines({"CARDNO", "QUANTITY", "REMQUANTITY", "STATUS", "REQSTATUS"}),
                ElementsAre("KALEM|10|10|Aktif|Son Onayı Bekliyor", "DEFTER|4|4|Aktif|Son Onayı Bekliyor"));
    requests.toList().screenshot("purchase_request_list");
}

/// The boxes that the user may tick, "1. Onay" to "4. Onay" and "Son Onay", as 0 and 1.
QString enabledBoxes(const CardDriver& request) {
    QString boxes;
    for (const char* box : {"cbOnay1", "cbOnay2", "cbOnay3", "cbOnay4", "cbOnay5"})
        boxes += request.control(box).Enabled ? '1' : '0';
    return boxes;
}

TEST_F(PurchaseRequests, EachStageIsApprovedByWhoHoldsItInOrderAndTheFinalApprovalLocksTheRequest) {
    auto requests = request({{"KALEM", 10, 6}, {"DEFTER", 4, 15}});

    session().EmployeeId = Deniz;
    requests.change();
    EXPECT_EQ(enabledBoxes(requests), "11000") << "above his limit, up to his own stage";
    expectMessage("Bağlı olduğunuz Departman Onay Mekanizması Aşamalı. Önceki Onay İşaretlenmemiş! \rAşama Sayısı : 3");
    requests.click("cbOnay2");
    EXPECT_FALSE(requests["APPROVE3"].AsBoolean()) << "the refused box is put back";
    answer(Yes).to("vazgeç");
    requests.cancel();

    session().EmployeeId = Ayse;
    whenShown("TfrmChangedTransPrice", [](Screen window) {
        EXPECT_EQ(window.text("edtKime"), "deniz@firma.test;") << "he gives the next stage, and Cem the one after";
        EXPECT_EQ(window.text("edtKonu"), "322-00001 Nolu Satınalma Talebi Onayınızı Bekliyor");
        window.screenshot("request_reminder");
        window.click("Kapat");
    });
    requests.change();
    EXPECT_EQ(enabledBoxes(requests), "10000");
    requests.click("cbOnay1");
    requests.save();
    EXPECT_THAT(rows("SELECT APPROVE2, APPROVEEMPLOYEE2, APPROVEDATE2 FROM REQUEST"),
                ElementsAre("1|7|" + ServerDate().toString("yyyy-MM-dd") + " 00:00:00.000"));

    session().EmployeeId = Deniz;
    requests.change();
    EXPECT_EQ(enabledBoxes(requests), "11000");
    requests.click("cbOnay2"); // the final approver is no stage 3, so nobody is reminded
    requests.save();

    session().EmployeeId = Cem;
    requests.change();
    EXPECT_EQ(enabledBoxes(requests), "00001") << "his stage is the last";
    requests.click("cbOnay5");
    requests.save();
    EXPECT_THAT(rows("SELECT REQSTATUS, APPROVEEMPLOYEE FROM REQUEST"), ElementsAre("9615|9"));
    EXPECT_THAT(requests.lines({"CARDNO", "REQSTATUS"}),
                ElementsAre("KALEM|Talep Havuzunda", "DEFTER|Talep Havuzunda"));
    requests.click("Onay Bilgileri").screenshot("request_approvals");

    session().EmployeeId = Ayse;
    requests.change();
    EXPECT_EQ(enabledBoxes(requests), "00000");
    EXPECT_FALSE(requests.form().get<GridView>("DBGDetailBand").Inserting) << "the approved lines are locked";
    EXPECT_FALSE(requests.control("EDTTRANSDATE").Enabled);
    answer(Yes).to("vazgeç");
    requests.cancel();
    expectMessage("Onaylanmış bir Talep silinemez");
    requests.remove();
    EXPECT_EQ(count("REQUEST"), 1);
}

TEST_F(PurchaseRequests, ARequestThatAnotherFinallyApprovedIsLockedWhateverTheRequestShownBefore) {
    request({{"KALEM", 10, 6}});
    request({{"DEFTER", 4, 15}});
    {
        const DocumentSeeding seeding;
        db().execute("UPDATE REQUEST SET APPROVE = 1, APPROVEEMPLOYEE = :CEM WHERE RECEIPTNO = '322-00002'", Cem);
    }
    employ(10, "Ece Şen", 0, 0, "ece@firma.test");
    for (const int employee : {Ayse, 10}) { // a stage holder, and one of no stage
        session().EmployeeId = employee;
        auto requests = openRequests();
        requests.goTo("RECEIPTNO", "322-00001").change();
        ASSERT_TRUE(requests.form().get<GridView>("DBGDetailBand").Inserting) << "the open request is editable";
        answer(Yes).to("vazgeç");
        requests.cancel();
        requests.goTo("RECEIPTNO", "322-00002").change();
        EXPECT_EQ(enabledBoxes(requests), "00000");
        EXPECT_FALSE(requests.form().get<GridView>("DBGDetailBand").Inserting) << employee;
        EXPECT_FALSE(requests.form().get<GridView>("DBGDetailBand").column("QUANTITY").Editing) << employee;
        answer(Yes).to("vazgeç");
        requests.cancel();
    }
}

/// Once another has given the final approval, a stage holder can still take back his own, and so is the one to
/// hear of the stage that he gave.
TEST_F(PurchaseRequests, AStageHolderHearsOfHisOwnStageAfterTheFinalApproval) {
    TupMemoryData header({{"TOTAL", ftFloat},
                          {"OFFBUDGET", ftBoolean},
                          {"EMERGENCY", ftBoolean},
                          {"DEPARTMANID", ftInteger},
                          {"TRANSDATE", ftDateTime},
                          {"APPROVE2", ftBoolean},
                          {"APPROVE3", ftBoolean},
                          {"APPROVE4", ftBoolean},
                          {"APPROVE5", ftBoolean},
                          {"APPROVE", ftBoolean},
                          {"APPROVEEMPLOYEE2", ftInteger},
                          {"APPROVEEMPLOYEE3", ftInteger},
                          {"APPROVEEMPLOYEE4", ftInteger},
                          {"APPROVEEMPLOYEE5", ftInteger},
                          {"APPROVEEMPLOYEE", ftInteger}});
    header.append({{"TOTAL", 10000},
                   {"DEPARTMANID", Purchasing},
                   {"TRANSDATE", ServerNow()},
                   {"APPROVE3", true},
                   {"APPROVEEMPLOYEE3", Deniz},
                   {"APPROVE", true},
                   {"APPROVEEMPLOYEE", Cem}});
    EXPECT_THAT(GetBudgetMailList(header, 1), ElementsAre("deniz@firma.test"));
}

TEST_F(PurchaseRequests, APurchaseDispatchTakesTheRequestLinesThatTheUserTicksAndTheirStateFollows) {
    auto requests = request({{"KALEM", 10, 6}, {"DEFTER", 4, 15}});
    session().EmployeeId = Cem;
    requests.change().click("cbOnay5");
    requests.save();

    auto dispatch = draft(202, "320.001", {});
    whenShown("TfrmSatinalmaTalepSelect", [](Screen picker) {
        EXPECT_THAT(picker.rows("dbgSecilen", {"RECEIPTNO", "CARDNO", "QUANTITY"}),
                    ElementsAre("322-00001|KALEM|10", "322-00001|DEFTER|4"));
        picker.clickCell("dbgSecilen", 0, "SEC").clickCell("dbgSecilen", 0, "SQUANTITY").type("6\t");
        picker.screenshot("request_picker");
        picker.click("BtnTamam");
    });
    dispatch.chooseFromMenu("DBGDetail", "miSatinalmaTalep");
    EXPECT_THAT(dispatch.lines({"CARDNO", "QUANTITY"}), ElementsAre("KALEM|6"));
    EXPECT_FALSE(dispatch.save().editing());
    EXPECT_THAT(rows("SELECT ITEMNO, ROOT, QUANTITY FROM REQUESTTRANS"), ElementsAre("1|202|6"));
    EXPECT_THAT(rows("SELECT ITEMNO, DQUANTITY, REQSTATUS FROM REQUESTITEM ORDER BY ITEMNO"),
                ElementsAre("1|6|9630", "2|0|9615"))
        << "the dispatched line says so, the other stays in the pool";
}

TEST_F(PurchaseRequests, WhatARequestRefusesLeavesItAsItWas) {
    const QString yesterday = ServerDate().addDays(-1).toString("dd.MM.yyyy");
    db().execute("UPDATE STOCK SET MINREQQUANTITY = 5 WHERE STOCKID = :ID", firm::Pen);
    auto requests = openRequests();
    requests.add();
    expectMessage("Bu Stoğun Stok Kartındaki Minumum Talep Miktarı 5 Olduğundan bu miktarı talep ediniz");
    enterLine(requests, {"KALEM", 4, 6});
    EXPECT_TRUE(requests.form().get<DataSet>("tmpDetail").editing()) << "the line is not posted";
    requests.form().get<DataSet>("tmpDetail").Cancel();
    enterLine(requests, {"KALEM", 5, 6, {{"REQUIREDDATE", yesterday}}});
    EXPECT_THAT(requests.lines({"CARDNO", "QUANTITY", "REQUIREDDATE"}),
                ElementsAre("KALEM|5|" + ServerDate().toString("dd.MM.yyyy")))
        << "a past date becomes today";
    setSwitch("YESNO_ISTTARIHKONTROL");
    requests.save();

    auto refused = openRequests();
    refused.add();
    expectMessage("İstenen Tarih Bugünden önce olamaz!");
    EXPECT_THROW(enterLine(refused, {"DEFTER", 2, 15, {{"REQUIREDDATE", yesterday}}}), Abort);
    EXPECT_TRUE(refused.form().get<DataSet>("tmpDetail")["REQUIREDDATE"].IsNull()) << "the line waits for another date";
    refused.form().get<DataSet>("tmpDetail").Cancel();
    answer(Yes).to("vazgeç");
    refused.cancel();

    // Cancelling needs the one who cancels and a note.
    answer(Yes).to("Satırlardaki Talepler Kapatılsın mı?");
    answerInput("İptal Gerekçesi", "Vazgeçildi");
    requests.change().enter({{"EDTSTATUS", "İptal"}});
    expectMessage("Talebi İptal Ettiğinizde İptal Eden Personeli ve Not Girmek Zorundasınız.");
    EXPECT_TRUE(requests.save().editing());
    EXPECT_EQ(count("REQUEST", "STATUS = 4"), 0);
    answer(Yes).to("vazgeç");
    requests.cancel();

    // What an order took stays as it was taken, and keeps the request.
    insert("REQUESTTRANS", {{"RECEIPTID", requests["RECEIPTID"].value()},
                            {"ITEMNO", 1},
                            {"TRANSITEMNO", 1},
                            {"ROOT", 203},
                            {"ROOTID", 99},
                            {"QUANTITY", 5}});
    requests.change();
    expectMessage("Bu Satır Teklif veya Siparişlere Bağlanmıştır. Düzenlenemez.!");
    requests.clickCell("DBGDetail", 0, "QUANTITY").type("7\t");
    EXPECT_THAT(requests.lines({"QUANTITY"}), ElementsAre("5"));
    answer(Yes).to("vazgeç");
    requests.cancel();
    expectMessage("Talepde Teklif, Siparişe veya Fatura Alınmış Satırlar Var. Silemezsiniz.");
    requests.remove();
    EXPECT_EQ(count("REQUEST"), 1);

    // Deleted by code, it is refused as its screen refuses it; so is one that a stage has approved.
    const int id = requests["RECEIPTID"].AsInteger();
    const auto refusal = [id] {
        try {
            withdrawDocument({.kind = 322, .id = id});
        } catch (const SaveRefused& refused) {
            return refused.message();
        }
        return QString();
    };
    EXPECT_EQ(refusal(), "Talepde Teklif, Siparişe veya Fatura Alınmış Satırlar Var. Silemezsiniz. ");
    db().execute("DELETE FROM REQUESTTRANS");
    {
        const DocumentSeeding seeding;
        db().execute("UPDATE REQUEST SET APPROVE2 = 1");
    }
    EXPECT_EQ(refusal(), "Onaylanmış bir Talep silinemez");
    EXPECT_EQ(count("REQUEST"), 1);
    EXPECT_EQ(count("REQUESTITEM"), 1);

    // Cancelled by code, it names who cancelled it and why, as on its screen.
    DocumentDraft cancelled = loadDraft(322, id);
    cancelled.header["STATUS"] = 4;
    cancelled.header["CANCELEMPLOYEE"] = Cem;
    const auto saved = [&cancelled] {
        try {
            saveDocument(cancelled);
        } catch (const SaveRefused& refused) {
            return refused.message();
        }
        return QString();
    };
    EXPECT_EQ(saved(), "Talebi İptal Ettiğinizde İptal Eden Personeli ve Not Girmek Zorundasınız.");
    EXPECT_EQ(count("REQUEST", "STATUS = 4"), 0);
    cancelled.notes = "Bütçe kapandı";
    EXPECT_EQ(saved(), "");
    EXPECT_EQ(count("REQUEST", "STATUS = 4 AND CANCELEMPLOYEE = 9"), 1);
}

/// A change of a stored request by code, and what its save answers: empty where it is saved.
struct RequestChangeCase {
    const char* name;
    bool approved; ///< the final approval stands before the change
    std::function<void(DocumentDraft&)> change;
    QString refusal;
};

Record& lineOf(DocumentDraft& draft, int itemNo) {
    for (Record& line : draft.lines)
        if (line["ITEMNO"].toInt() == itemNo)
            return line;
    throw std::runtime_error("no such line");
}

void dropLine(DocumentDraft& draft, int itemNo) {
    std::erase_if(draft.lines, [itemNo](const Record& line) { return line["ITEMNO"].toInt() == itemNo; });
}

/// Whoever saves a request, what offers and orders took of it, its closed lines and what its final approval locks stay
/// as they are; the rest may change.
/// A reason typed for a rejection keeps to its column, on the header as on the lines that take it.
TEST_F(PurchaseRequests, ARejectionsReasonTypedPastItsColumnKeepsToIt) {
    CardDriver requests = request({{"KALEM", 5, 6}, {"DEFTER", 2, 15}});
    answerInput("Red Gerekçe", QString(99, 'r') + "ğü");
    answer(Yes).to("Satırlardaki Talepler Kapatılsın mı?");
    requests.change().enter({{"EDTSTATUS", "Red"}});
    EXPECT_FALSE(requests.save().editing());
    requests.screenshot("purchase_request_rejected");
    const QString kept = QString(99, 'r') + "ğ";
    EXPECT_THAT(rows("SELECT H.REJECTREASON, I.REJECTREASON, I.STATUS FROM REQUEST H JOIN REQUESTITEM I ON "
                     "I.COMPANYID = H.COMPANYID AND I.RECEIPTID = H.RECEIPTID ORDER BY I.ITEMNO"),
                ElementsAre(kept + "|" + kept + "|15111", kept + "|" + kept + "|15111"));
}

TEST_F(PurchaseRequests, AChangeByCodeIsRefusedWhereTheScreenRefusesItAndSavedWhereItAllowsIt) {
    auto requests = request({{"KALEM", 10, 6}, {"DEFTER", 4, 15}, {"KAGIT", 2, 30}});
    const int id = requests["RECEIPTID"].AsInteger();
    insert("REQUESTTRANS",
           {{"RECEIPTID", id}, {"ITEMNO", 1}, {"TRANSITEMNO", 1}, {"ROOT", 203}, {"ROOTID", 99}, {"QUANTITY", 5}});
    const auto seed = [](const QString& statement) {
        const DocumentSeeding seeding;
        db().execute(statement);
    };
    seed("UPDATE REQUESTITEM SET STATUS = 3 WHERE ITEMNO = 3");
    db().execute("UPDATE STOCK SET MINREQQUANTITY = 5 WHERE STOCKID = :ID", firm::Paper); // above the stored line's
    setSwitch("YESNO_ISTTARIHKONTROL");
    const QDateTime yesterday(ServerDate().addDays(-1), {});
    const QString taken = "Bu Satır Teklif veya Siparişlere Bağlanmıştır. Düzenlenemez.! ";
    const QString closed = "Bu Satır ile ilgili sipariş oluşturulmuş Silemezsiniz.";
    const QString locked = "Son Onayı Verilmiş Talebin Tarihi, Dövizi ve Satırları Değiştirilemez.";
    const QString outOfTurn =
        "Bağlı olduğunuz Departman Onay Mekanizması Aşamalı. Önceki Onay İşaretlenmemiş! \rAşama Sayısı : 3";
    const auto quantity = [](int itemNo, double value) {
        return [=](DocumentDraft& draft) { lineOf(draft, itemNo)["QUANTITY"] = value; };
    };
    const auto newLine = [](DocumentDraft& draft) {
        Record line = lineOf(draft, 2);
        line.remove("ITEMNO");
        draft.lines.push_back(line);
    };
    const std::vector<RequestChangeCase> cases{
        {"a taken line's quantity raised", false, quantity(1, 12), taken},
        {"a taken line's quantity below what was taken", false, quantity(1, 4), taken},
        {"a taken line's description", false, [](DocumentDraft& d) { lineOf(d, 1)["DESCRIPTION"] = "Mavi"; }, taken},
        {"a taken line's stock", false, [](DocumentDraft& d) { lineOf(d, 1)["STOCKID"] = firm::Paper; }, taken},
        {"a taken line deleted", false, [](DocumentDraft& d) { dropLine(d, 1); }, taken},
        {"a closed line deleted", false, [](DocumentDraft& d) { dropLine(d, 3); }, closed},
        {"an approved line's quantity", true, quantity(2, 5), locked},
        {"an approved request's date", true,
         [](DocumentDraft& d) {
             // another day of the period, on its first day the next
             const bool first = ServerDate() == session().glbPeriodStart.date();
             d.header["TRANSDATE"] = QDateTime(ServerDate().addDays(first ? 1 : -1), {});
         },
         locked},
        {"a line added to an approved request", true, newLine, locked},
        {"a line of an approved request deleted", true, [](DocumentDraft& d) { dropLine(d, 2); }, locked},
        {"a new line below its stock's minimum", false,
         [](DocumentDraft& d) {
             Record line = lineOf(d, 3);
             line.remove("ITEMNO");
             line["STATUS"] = 2;
             line["QUANTITY"] = 4;
             d.lines.push_back(line);
         },
         "Bu Stoğun Stok Kartındaki Minumum Talep Miktarı 5 Olduğundan bu miktarı talep ediniz"},
        {"an open line needed in the past", false, [=](DocumentDraft& d) { lineOf(d, 2)["REQUIREDDATE"] = yesterday; },
         "İstenen Tarih Bugünden önce olamaz!"},
        {"a closed line needed in the past", false, [=](DocumentDraft& d) { lineOf(d, 3)["REQUIREDDATE"] = yesterday; },
         ""},
        {"a taken line rejected", false,
         [](DocumentDraft& d) {
             lineOf(d, 1)["STATUS"] = StatusRefused;
             lineOf(d, 1)["REJECTREASON"] = "Bütçe yok";
         },
         ""},
        {"an approved request's description", true, [](DocumentDraft& d) { d.header["DESCRIPTION"] = "Acil"; }, ""},
        {"an open line's quantity raised", false, quantity(2, 6), ""},
        {"an open line's quantity lowered", false, quantity(2, 3), ""},
        {"a line added", false, newLine, ""},
        {"the final approval taken back with a line", true,
         [](DocumentDraft& d) {
             d.header["APPROVE"] = false;
             lineOf(d, 2)["QUANTITY"] = 7;
         },
         ""},
        {"an open line deleted", false, [](DocumentDraft& d) { dropLine(d, 2); }, ""},
        {"the second approval before the first", false, [](DocumentDraft& d) { d.header["APPROVE3"] = true; },
         outOfTurn},
        {"the final approval out of turn, above her limit", false, [](DocumentDraft& d) { d.header["APPROVE"] = true; },
         outOfTurn},
        {"the final approval by the last stage, out of turn", false,
         [](DocumentDraft& d) {
             session().EmployeeId = Cem;
             d.header["APPROVE"] = true;
         },
         ""},
        {"the first approval", false, [](DocumentDraft& d) { d.header["APPROVE2"] = true; }, ""},
    };
    const auto stored = [] {
        return rows(
            "SELECT H.TRANSDATE, H.DESCRIPTION, H.APPROVE, H.APPROVE2, H.APPROVE3, I.ITEMNO, I.STOCKID, I.QUANTITY, I.DESCRIPTION, "
            "I.STATUS, I.REJECTREASON, I.REQUIREDDATE FROM REQUEST H LEFT JOIN REQUESTITEM I ON I.RECEIPTID = H.RECEIPTID "
            "ORDER BY I.ITEMNO");
    };
    for (const RequestChangeCase& test : cases) {
        SCOPED_TRACE(test.name);
        session().EmployeeId = Ayse;
        seed(QString("UPDATE REQUEST SET APPROVE = %1").arg(test.approved ? 1 : 0));
        const QStringList before = stored();
        DocumentDraft draft = loadDraft(322, id);
        test.change(draft);
        QString refusal;
        try {
            saveDocument(draft);
        } catch (const SaveRefused& refused) {
            refusal = refused.message();
        }
        EXPECT_EQ(refusal, test.refusal);
        if (!test.refusal.isEmpty())
            EXPECT_EQ(stored(), before) << "nothing changed";
        else
            EXPECT_NE(stored(), before) << "the change is stored";
    }

    // Where past dates are not refused, a line needed in the past is needed today, as its screen dates it.
    session().EmployeeId = Ayse;
    seed("UPDATE REQUEST SET APPROVE = 0, APPROVE2 = 0");
    setSwitch("YESNO_ISTTARIHKONTROL", false);
    DocumentDraft dated = loadDraft(322, id);
    lineOf(dated, 4)["REQUIREDDATE"] = yesterday;
    saveDocument(dated);
    EXPECT_THAT(rows("SELECT CAST(REQUIREDDATE AS DATE) FROM REQUESTITEM WHERE ITEMNO = 4"),
                ElementsAre(ServerDate().toString("yyyy-MM-dd") + " 00:00:00.000"));

    // The screen refuses a taken line's delete as it refuses its change, and saves its rejection.
    db().execute("UPDATE STOCK SET MINREQQUANTITY = 0 WHERE STOCKID = :ID", firm::Paper);
    auto screen = openRequests();
    screen.goTo("RECEIPTID", id).change();
    DataSet& lines = screen.form().get<DataSet>("tmpDetail");
    ASSERT_TRUE(lines.Locate("ITEMNO", {1}));
    expectMessage("Bu Satır Teklif veya Siparişlere Bağlanmıştır. Düzenlenemez.!");
    EXPECT_THROW(lines.Delete(), Abort);
    EXPECT_EQ(lines.rowCount(), 3);
    screen.clickCell("DBGDetail", 0, "STATUS").type("Aktif\t");
    EXPECT_FALSE(screen.save().editing());
    EXPECT_THAT(rows("SELECT ITEMNO, STATUS FROM REQUESTITEM ORDER BY ITEMNO"), ElementsAre("1|2", "3|3", "4|2"));
    screen.screenshot("purchase_request_taken_line");
}

/// A save answers for the lines that it adds or changes: a stored line that a later minimum leaves below it, or that
/// is needed on a day since passed, is kept as it stands, from the screen and by code alike.
TEST_F(PurchaseRequests, ALineThatTheSaveLeavesAsItIsIsNotCheckedAgain) {
    auto requests = request({{"KALEM", 4, 6}});
    const int id = requests["RECEIPTID"].AsInteger();
    db().execute("UPDATE STOCK SET MINREQQUANTITY = 5 WHERE STOCKID = :ID", firm::Pen);
    {
        const DocumentSeeding seeding; // the day that it was needed by has passed
        db().execute("UPDATE REQUESTITEM SET REQUIREDDATE = :D", QDateTime(ServerDate().addDays(-3), {}));
    }
    const QString neededBy = ServerDate().addDays(-3).toString("yyyy-MM-dd") + " 00:00:00.000";
    for (const bool pastDatesRefused : {true, false}) {
        SCOPED_TRACE(pastDatesRefused ? "past dates refused" : "past dates become today");
        setSwitch("YESNO_ISTTARIHKONTROL", pastDatesRefused);
        auto screen = openRequests();
        screen.goTo("RECEIPTID", id).change();
        enterLine(screen, {"DEFTER", 2, 15, {{"REQUIREDDATE", tomorrow()}}});
        EXPECT_FALSE(screen.save().editing()) << "the screen saved the added line";
        DocumentDraft draft = loadDraft(322, id);
        Record added = lineOf(draft, 2);
        added.remove("ITEMNO");
        draft.lines.push_back(added);
        EXPECT_NO_THROW(saveDocument(draft));
        EXPECT_THAT(rows("SELECT ITEMNO, QUANTITY, REQUIREDDATE FROM REQUESTITEM WHERE STOCKID = " +
                         QString::number(firm::Pen)),
                    ElementsAre("1|4|" + neededBy))
            << "the untouched line stays as it was stored";
        // A change of the stored line is checked as it is typed.
        DocumentDraft changed = loadDraft(322, id);
        lineOf(changed, 1)["QUANTITY"] = 3;
        EXPECT_THROW(saveDocument(changed), SaveRefused);
        const DocumentSeeding seeding;
        db().execute("DELETE FROM REQUESTITEM WHERE ITEMNO > 1");
    }
    EXPECT_EQ(count("REQUESTITEM"), 1);
}

/// A line taken from a mould line marks it as requested, with a movement under the request's number; a line of a
/// production order's line counts in what that line has requested, and gives it back as far as it asks less or goes.
TEST_F(PurchaseRequests, TheLinesOfMouldsAndProductionOrdersKeepTheirSourcesInStep) {
    insert("PMOULDSITEM", {{"PMOULDSID", 70}, {"ITEMNO", 1}, {"STOCKID", firm::Pen}, {"MOULDPROCSTATUS", 0}});
    insert("PMOULDSTRANS", {{"PMOULDSID", 70}, {"ITEMNO", 1}, {"TRANSITEMNO", 1}, {"ROOT", 1}, {"ROOTID", 1}});
    insert("PORDERSITEM", {{"PORDERSID", 80}, {"ITEMID", 3}, {"PARENTID", 0}, {"QREQUEST", 50}});
    auto requests = openRequests();
    requests.add();
    for (const TradeLine& line : TradeLines{{"KALEM", 10, 6}, {"DEFTER", 3, 15}})
        enterLine(requests, {line.stockNumber, line.quantity, line.price, {{"REQUIREDDATE", tomorrow()}}});
    DataSet& lines = requests.form().get<DataSet>("tmpDetail");
    const auto edit = [&](int itemNo, const std::vector<std::pair<const char*, Value>>& values) {
        ASSERT_TRUE(lines.Locate("ITEMNO", {itemNo}));
        lines.Edit();
        for (const auto& [column, value] : values)
            lines[column] = value;
        lines.Post();
    };
    edit(1, {{"ROOT", 8034}, {"ROOTID", 70}, {"ROOTRECEIPTITEMNO", 1}});
    edit(2, {{"ROOT", 8021}, {"ROOTID", 80}, {"ROOTRECEIPTITEMNO", 3}});
    requests.save();
    ASSERT_FALSE(requests.editing());
    const QString request = requests["RECEIPTID"].AsString(), number = requests["RECEIPTNO"].AsString();
    const auto mould = [] {
        return rows("SELECT ROOT, ROOTID, ROOTRECEIPTNO, TRANSITEMNO, MOULDPROCSTATUS FROM PMOULDSTRANS "
                    "WHERE ROOT = 322 UNION ALL SELECT 0, 0, '', 0, MOULDPROCSTATUS FROM PMOULDSITEM");
    };
    const auto requested = [] { return rows("SELECT QREQUEST FROM PORDERSITEM"); };
    EXPECT_THAT(mould(), ElementsAre("322|" + request + "|" + number + "|2|15920", "0|0||0|15920"));
    EXPECT_THAT(requested(), ElementsAre("50")) << "the production order counted the line when it asked";

    requests.change();
    edit(2, {{"QUANTITY", 2}});
    requests.save();
    EXPECT_THAT(requested(), ElementsAre("49")) << "the line asks one less";
    EXPECT_THAT(mould(), ElementsAre("322|" + request + "|" + number + "|2|15920", "0|0||0|15920"))
        << "written again in its place";

    requests.change();
    ASSERT_TRUE(lines.Locate("ITEMNO", {1}));
    lines.Delete();
    requests.save();
    EXPECT_THAT(mould(), ElementsAre("0|0||0|0")) << "no longer requested";

    answer(Yes).to("Silmek");
    requests.remove();
    EXPECT_EQ(count("REQUEST"), 0);
    EXPECT_THAT(requested(), ElementsAre("47")) << "what the request still asked is given back";
}

/// Whether documents are attached is noted on the stored request once their window closes: a mark of the request,
/// which the guard of its tables lets by.
TEST_F(PurchaseRequests, TheDocumentsButtonNotesWhetherDocumentsAreAttached) {
    auto requests = request({{"KALEM", 10, 6}});
    const Value id = requests["RECEIPTID"].value();
    const auto attached = [&] {
        whenShown("TfrmDocuments", [](CardDriver window) { window.click("BTNKapat"); });
        requests.command("Documents");
        return rows("SELECT CAST(AVAILLINKDOC AS INT) FROM REQUEST");
    };
    EXPECT_THAT(attached(), ElementsAre("0"));
    insert("DOCUMENTS", {{"ROOT", "VE_REQUEST"}, {"ROOTID", id}, {"ITEMNO", 1}, {"DESCRIPTION", "Teklif"}});
    EXPECT_THAT(attached(), ElementsAre("1"));
}

TEST_F(PurchaseRequests, AStockExitTakesTheOpenLinesOfMaterialRequests) {
    insert("STOCKREQ", {{"RECEIPTID", 70},
                        {"TRANSTYPE", 315},
                        {"RECEIPTNO", "315-00001"},
                        {"TRANSDATE", QDateTime(ServerDate(), {})},
                        {"STATUS", 2},
                        {"DEPOTIDREQ", firm::MainDepot}});
    insert("STOCKREQITEM", {{"RECEIPTID", 70},
                            {"ITEMNO", 1},
                            {"STOCKID", firm::Pen},
                            {"QUANTITY", 8},
                            {"STATUS", 2},
                            {"DEPOTIDREQ", firm::MainDepot}});
    auto exit = draft(303, {}, {});
    whenShown("TfrmStokTalepSelect", [](Screen picker) {
        EXPECT_THAT(picker.rows("dbgSecilen", {"RECEIPTNO", "CARDNO", "QUANTITY"}), ElementsAre("315-00001|KALEM|8"));
        picker.clickCell("dbgSecilen", 0, "SEC").clickCell("dbgSecilen", 0, "SQUANTITY").type("5\t");
        picker.click("BtnTamam");
    });
    exit.chooseFromMenu("DBGDetail", "miStokTalep");
    EXPECT_THAT(exit.lines({"STOCKNO", "QUANTITY"}), ElementsAre("KALEM|5"));
    EXPECT_FALSE(exit.save().editing());
    EXPECT_THAT(rows("SELECT RECEIPTID, ITEMNO, ROOT, QUANTITY FROM STOCKREQTRANS"), ElementsAre("70|1|303|5"));
    EXPECT_THAT(rows("SELECT DQUANTITY FROM STOCKREQITEM"), ElementsAre("5"));
}

TEST_F(PurchaseRequests, APurchaseRequestTakingMaterialRequestsAgainGivesBackWhatItTookAndJoinsLinesOfOneStock) {
    requestMaterials({{70, 5, 0, 1}, {71, 3, 0, 1}});
    auto requests = openRequests();
    requests.add();
    enterLine(requests, {"KALEM", 2, 6, {{"REQUIREDDATE", tomorrow()}}});
    takeMaterialRequests(requests, {70, 71});
    EXPECT_THAT(requests.lines({"CARDNO", "QUANTITY"}), ElementsAre("KALEM|10"))
        << "the requests' lines join the line typed by hand, whatever the switch of joining order lines says";
    takeMaterialRequests(requests, {70});
    EXPECT_THAT(requests.lines({"CARDNO", "QUANTITY"}), ElementsAre("KALEM|7")) << "the unticked request is given back";
    takeMaterialRequests(requests, {});
    EXPECT_THAT(requests.lines({"CARDNO", "QUANTITY"}), ElementsAre("KALEM|2")) << "what was typed stays";
    takeMaterialRequests(requests, {70, 71});
    EXPECT_FALSE(requests.save().editing());
    EXPECT_THAT(rows("SELECT RECEIPTID, QUANTITY FROM STOCKREQTRANS ORDER BY RECEIPTID"), ElementsAre("70|5", "71|3"));
    EXPECT_THAT(rows("SELECT QUANTITY FROM REQUESTITEM"), ElementsAre("10"));
}

TEST_F(PurchaseRequests, PurchaseDocumentsCountOnlyWhatTransfersAndTheirOwnKindTookOfAMaterialRequest) {
    requestMaterials({{70, 10, 0, 0, true, 9}, {71, 4, 0, 0, true, 4}, {72, 6, 0, 0, false, 2.5}});
    // What each document took of the lines: a transfer, another purchase request, a stock exit, an offer.
    int link = 0;
    for (const auto& [request, root, quantity] : std::vector<std::tuple<int, int, double>>{
             {70, 304, 3}, {70, 322, 2}, {70, 303, 4}, {71, 304, 1}, {71, 322, 3}, {72, 213, 2.5}})
        insert("STOCKREQTRANS", {{"RECEIPTID", request},
                                 {"ITEMNO", 1},
                                 {"TRANSITEMNO", ++link},
                                 {"ROOT", root},
                                 {"ROOTID", 900 + link},
                                 {"ROOTRECEIPTITEMNO", 1},
                                 {"QUANTITY", quantity}});
    setSwitch("YESNO_APPROVE_315");
    const auto offered = [this](QStringList& listed, const char* picture = nullptr) {
        whenShown("TfrmStokTalepSelect", [&listed, picture](Screen picker) {
            listed = picker.rows("dbgSecilen", {"RECEIPTNO", "QUANTITY", "QREM"});
            if (picture)
                picker.clickCell("dbgSecilen", 0, "SEC").screenshot(picture);
            picker.click("BtnVazgec");
        });
    };

    QStringList listed;
    auto requests = openRequests();
    requests.add();
    offered(listed, "material_requests_for_purchase_request");
    requests.chooseFromMenu("DBGDetail", "miStokTalep");
    EXPECT_THAT(listed, ElementsAre("315-00070|10|5"))
        << "the transfer's 3 and the other purchase request's 2 are taken; the stock exit's 4 are not counted; the "
           "wholly taken line and the unapproved request are not offered";
    answer(Yes).to("Vazgeçmek İstediğinize Eminmisiniz?");
    requests.cancel();

    CardDriver offer = openCard("frmTeklifler", 213);
    offer.add().enter({{"ACTNO", "320.001"}});
    offered(listed);
    takeMaterialRequestLines(offer.as<TfrmFISPARAMIKTARCLASS>());
    EXPECT_THAT(listed, ElementsAre("315-00070|10|7", "315-00071|4|3", "315-00072|6|3,5"))
        << "an offer counts the transfers and the offers only, and lists unapproved requests";
}

TEST_F(PurchaseRequests, APurchaseRequestKeepsMaterialsOfOtherDaysAndWhereAskedOfOtherWorkOrdersApart) {
    requestMaterials({{70, 4, 1}, {71, 6, 1}, {72, 1, 2}, {73, 2, 1, 1}});
    setSwitch("YESNO_ISEMRIAYRISATIR_322");
    auto requests = openRequests();
    requests.add();
    takeMaterialRequests(requests, {70, 71, 72, 73});
    EXPECT_THAT(requests.lines({"QUANTITY", "PJOBORDERID"}), ElementsAre("10|1", "1|2", "2|1"));
}

TEST_F(PurchaseRequests, APurchaseOrderShowsWhereItsPricesDifferFromItsRequests) {
    request({{"KALEM", 10, 6}});
    auto order = openCard("frmOrders", 203);
    order.add().enter({{"ACTNO", "320.001"}, {"DELIVERYDATE", tomorrow()}});
    whenShown("TfrmSatinalmaTalepSelect",
              [](Screen picker) { picker.clickCell("dbgSecilen", 0, "SEC").click("BtnTamam"); });
    order.chooseFromMenu("DBGDetail", "miSatinalmaTalep");
    order.clickCell("DBGDetail", 0, "PRICE").type("7\t");
    whenShown("TfrmChangedTransPrice", [](Screen window) {
        EXPECT_TRUE(window.form().Caption().contains("Fiyat veya Miktar Değişikliği Var"));
        EXPECT_THAT(window.rows("grdSatirlar", {"RECEIPTNO", "QUANTITY", "NETPRICE", "NEWNETPRICE"}),
                    ElementsAre("322-00001|10|6,00|7,00"));
        EXPECT_EQ(window.text("edtKime"), "ayse@firma.test;") << "the requester";
        window.screenshot("request_prices");
        window.click("Kapat");
    });
    EXPECT_TRUE(order.form()
                    .get<MenuItem>("miTalepButceFiyatKontrol")
                    .Hint()
                    .startsWith("Satınalma Talebi,Teklif,Sipariş ve İrsaliyeden gelen kayıtlar"));
    order.chooseFromMenu("DBGDetail", "miTalepButceFiyatKontrol");

    // Under the rule 921 a newly approved order that differs is refused.
    setParameter("STOKMIKTARKONTROL_TRANSCP_200", "921");
    whenShown("TfrmChangedTransPrice", [](Screen window) { window.click("Kapat"); });
    expectMessage("Bağlı Talepler ile Siparişteki Miktar ve Fiyatlar Farklı");
    order.click("cbOnay");
    EXPECT_TRUE(order.save().editing());
    EXPECT_EQ(count("ORDERS"), 0);
}

TEST_F(PurchaseRequests, ARequestWaitsForItsOrdersFinalApprovalAndIsOrderedOnceItIsGiven) {
    request({{"KALEM", 10, 6}});
    {
        const DocumentSeeding seeding;
        db().execute("UPDATE REQUEST SET APPROVE = 1");
    }
    auto order = openCard("frmOrders", 203);
    order.add().enter({{"ACTNO", "320.001"}, {"DELIVERYDATE", tomorrow()}});
    whenShown("TfrmSatinalmaTalepSelect",
              [](Screen picker) { picker.clickCell("dbgSecilen", 0, "SEC").click("BtnTamam"); });
    order.chooseFromMenu("DBGDetail", "miSatinalmaTalep");
    EXPECT_FALSE(order.save().editing());
    const QString states =
        "SELECT H.REQSTATUS, I.REQSTATUS FROM REQUEST H JOIN REQUESTITEM I ON I.RECEIPTID = H.RECEIPTID";
    EXPECT_THAT(rows(states), ElementsAre("9616|9625")) << "the line is ordered, the request waits for the approval";

    answer(Yes).to("Taleplerden Gelen Satırlar var");
    order.change().click("cbOnay");
    EXPECT_FALSE(order.save().editing());
    EXPECT_THAT(rows(states), ElementsAre("9625|9625"));
}

TEST_F(PurchaseRequests, ARequestReachedThroughAnOfferFollowsTheApprovalOfTheOrderThatTookTheOffer) {
    request({{"KALEM", 10, 6}});
    {
        const DocumentSeeding seeding;
        db().execute("UPDATE REQUEST SET APPROVE = 1");
    }
    const StoredDocument offer(
        213, {{"ACTID", firm::Supplier}},
        {{{"ACTIONCODE", "STOCK"}, {"STOCKID", firm::Pen}, {"QUANTITY", 10}, {"PRICE", 6}, {"STATUS", 2}}});
    firm::insertAll("REQUESTTRANS", {{{"RECEIPTID", db().scalar("SELECT RECEIPTID FROM REQUEST")},
                                      {"ITEMNO", 1},
                                      {"TRANSITEMNO", 1},
                                      {"ROOT", 213},
                                      {"ROOTID", offer.id()},
                                      {"ROOTRECEIPTITEMNO", 1},
                                      {"QUANTITY", 10}}});
    auto order = openCard("frmOrders", 203);
    order.add().enter({{"ACTNO", "320.001"}, {"DELIVERYDATE", tomorrow()}});
    whenShown("TfrmTeklifSelect", [](Screen picker) { picker.clickCell("dbgSecilen", 0, "SEC").click("BtnTamam"); });
    order.chooseFromMenu("DBGDetail", "miTeklif");
    EXPECT_FALSE(order.save().editing());
    const QString states =
        "SELECT H.REQSTATUS, I.REQSTATUS FROM REQUEST H JOIN REQUESTITEM I ON I.RECEIPTID = H.RECEIPTID";
    EXPECT_THAT(rows(states), ElementsAre("9616|9625")) << "the request waits for the order's approval";

    order.change().click("cbOnay");
    EXPECT_FALSE(order.save().editing());
    EXPECT_THAT(rows(states), ElementsAre("9625|9625"));

    // Deleted by code, the order leaves the request to its offer, as the screen's delete does.
    withdrawDocument({.kind = 203, .id = order["RECEIPTID"].AsInteger(), .formCode = 203});
    EXPECT_EQ(count("ORDERS"), 0);
    EXPECT_THAT(rows(states), ElementsAre("9620|9620")) << "the offer is all that the request went into once more";
}

TEST_F(PurchaseRequests, TheStatesOfTheListedRequestsAreWorkedOutAgainOnRequest) {
    // The user sees the next period too, where a finally approved request was entered.
    const int nextPeriod = session().CPeriodId + 1;
    session().otherPeriods = {nextPeriod};
    const auto onePeriod = qScopeGuard([] { session().otherPeriods.clear(); });
    insert("REQUEST", {{"CPERIODID", nextPeriod},
                       {"RECEIPTID", 90},
                       {"TRANSTYPE", 322},
                       {"RECEIPTNO", "322-00090"},
                       {"TRANSDATE", QDateTime(ServerDate(), {})},
                       {"STATUS", 2},
                       {"APPROVE", 1},
                       {"REQSTATUS", 9610}});
    insert("REQUESTITEM", {{"CPERIODID", nextPeriod},
                           {"RECEIPTID", 90},
                           {"ITEMNO", 1},
                           {"STOCKID", firm::Pen},
                           {"QUANTITY", 3},
                           {"STATUS", 2},
                           {"REQSTATUS", 9610}});
    auto requests = request({{"KALEM", 10, 6}});
    {
        const DocumentSeeding seeding;
        db().execute("UPDATE REQUESTITEM SET REQSTATUS = 9635");
    }
    {
        const DocumentSeeding seeding;
        db().execute("UPDATE REQUEST SET REQSTATUS = 9635");
    }
    answer(Yes).to("Durum 2(REQSTATUS) Alanı Yeniden Kontrol Edilsin mi?");
    requests.chooseFromMenu("DBGDetail", "miSetReqStatus");
    EXPECT_THAT(rows("SELECT H.RECEIPTNO, H.REQSTATUS, I.REQSTATUS FROM REQUEST H JOIN REQUESTITEM I ON I.RECEIPTID = "
                     "H.RECEIPTID ORDER BY H.RECEIPTNO"),
                ElementsAre("322-00001|9610|9610", "322-00090|9615|9615"))
        << "the first awaits its final approval, the one of the next period is in the pool";
}

} // namespace
} // namespace kavrel
